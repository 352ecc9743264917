// The generator as a dialog of the item form. Its panel exists only while it is open, so every
// opening starts afresh with a new value.
import { Dialog } from '../components/Dialog';
import { GeneratorPanel } from './GeneratorPanel';

export function GeneratorDialog({
  open,
  only,
  onUse,
  onClose,
}: {
  open: boolean;
  only: 'password' | 'username';
  onUse: (value: string) => void;
  onClose: () => void;
}) {
  return (
    <Dialog open={open} onClose={onClose} wide title={only === 'username' ? 'Generate username' : 'Generate password'}>
      {open && (
        <GeneratorPanel
          only={only}
          onUse={(value) => {
            onUse(value);
            onClose();
          }}
        />
      )}
    </Dialog>
  );
}
