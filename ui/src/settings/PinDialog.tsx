// Sets the PIN. The PIN is a secret, not a number: the field asks for a numeric keyboard but takes
// any characters, and the core says when it is too short. What was typed stays when the dialog is
// cancelled and goes once a PIN is saved.
import { useId, useLayoutEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { CheckboxField, SecretField } from '../components/fields';
import { useSingleFlight } from '../components/use_single_flight';
import { settings } from '../store/store_mirror';
import './settings_commands';

export function PinDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const formId = useId();
  const [pin, setPin] = useState('');
  const [lockOnRestart, setLockOnRestart] = useState(true);
  const [saving, run] = useSingleFlight();

  useLayoutEffect(() => {
    if (open) setLockOnRestart(settings.peek().pinLockOnRestart !== false);
  }, [open]);

  const save = () =>
    run(async () => {
      try {
        await invoke('pin_enable', { pin, lockOnRestart });
        setPin('');
        onClose();
      } catch (error) {
        await showFailure(error);
      }
    });

  return (
    <Dialog
      open={open}
      onClose={onClose}
      title="Enter PIN code"
      footer={
        <>
          <Button variant="secondary" onClick={onClose}>
            Cancel
          </Button>
          <Button type="submit" form={formId} loading={saving}>
            Save
          </Button>
        </>
      }
    >
      <form
        id={formId}
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <p class="dialog-body-text">
          Set your PIN code for unlocking Zandrel. Your PIN settings will be reset if you ever fully log out of the
          application.
        </p>
        <SecretField label="PIN" value={pin} onInput={setPin} inputMode="numeric" autoFocus />
        <CheckboxField
          label="Lock with master password on app restart"
          checked={lockOnRestart}
          onChange={setLockOnRestart}
        />
      </form>
    </Dialog>
  );
}
