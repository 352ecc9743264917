// "My account": the display name, saved on the server. It starts from the stored name at every
// opening; a refused save keeps what was typed.
import { useId, useLayoutEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { TextField } from '../components/fields';
import { useSingleFlight } from '../components/use_single_flight';
import { account } from '../store/store_mirror';
import './settings_commands';

export function ProfileDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const formId = useId();
  const [name, setName] = useState('');
  const [saving, run] = useSingleFlight();

  useLayoutEffect(() => {
    if (open) setName(account.peek()?.name ?? '');
  }, [open]);

  const save = () =>
    run(async () => {
      try {
        await invoke('profile_save', { name });
        onClose();
      } catch (error) {
        await showFailure(error);
      }
    });

  return (
    <Dialog
      open={open}
      onClose={onClose}
      title="My account"
      footer={
        <Button type="submit" form={formId} loading={saving}>
          Save
        </Button>
      }
    >
      <form
        id={formId}
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <TextField label="Name" value={name} onInput={setName} autoComplete="name" autoFocus />
        <TextField label="Email" value={account.value?.email ?? ''} onInput={() => {}} disabled />
      </form>
    </Dialog>
  );
}
