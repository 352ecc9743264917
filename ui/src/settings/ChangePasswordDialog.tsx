// Changes the master password. The core checks the new password's length, the confirmation and
// the current password in that order, then changes it on the server and logs the account out;
// whatever it refuses with is shown in the banner. Mounted afresh at every opening, so it
// starts empty.
import { useEffect, useId, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { failureText } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { Banner, SecretField, TextField } from '../components/fields';
import { useSingleFlight } from '../components/use_single_flight';
import { account } from '../store/store_mirror';
import './settings_commands';

// "Strength: <label>" for a typed password, from the core's meter with the account's own words.
function useStrengthHint(password: string): string {
  const [label, setLabel] = useState('');
  useEffect(() => {
    if (password === '') return;
    let current = true;
    const active = account.peek();
    invoke('password_strength', { password, inputs: [active?.email ?? '', active?.name ?? ''] }).then(
      (strength) => current && setLabel(strength.label),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [password]);
  if (password === '') return 'At least 12 characters.';
  return label ? `Strength: ${label}` : '';
}

export function ChangePasswordDialog({ onClose }: { onClose: () => void }) {
  const formId = useId();
  const [current, setCurrent] = useState('');
  const [next, setNext] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [hint, setHint] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [saving, run] = useSingleFlight();
  const strengthHint = useStrengthHint(next);

  const submit = () =>
    run(async () => {
      setError(null);
      try {
        await invoke('master_password_change', { current, next, confirmation, hint });
        onClose();
      } catch (failure) {
        setError(failureText(failure, 'Could not change password'));
      }
    });

  return (
    <Dialog
      open
      onClose={onClose}
      title="Change master password"
      footer={
        <>
          <Button variant="secondary" onClick={onClose}>
            Cancel
          </Button>
          <Button type="submit" form={formId} loading={saving}>
            Change master password
          </Button>
        </>
      }
    >
      <Banner tone="warning">
        Proceeding will log you out of your current session, requiring you to log back in. Active sessions on other
        devices may continue to remain active for up to one hour.
      </Banner>
      <form
        id={formId}
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <SecretField
          label="Current master password"
          value={current}
          onInput={setCurrent}
          autoComplete="current-password"
          autoFocus
        />
        <SecretField
          label="New master password"
          value={next}
          onInput={setNext}
          autoComplete="new-password"
          hint={strengthHint || undefined}
        />
        <SecretField
          label="Confirm new master password"
          value={confirmation}
          onInput={setConfirmation}
          autoComplete="new-password"
        />
        <TextField label="Master password hint (optional)" value={hint} onInput={setHint} autoComplete="off" />
        {error && <Banner tone="danger">{error}</Banner>}
      </form>
    </Dialog>
  );
}
