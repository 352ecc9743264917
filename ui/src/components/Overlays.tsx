// The overlays any screen may raise, mounted once above all screens by the root.
import { useEffect, useRef, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import '../bridge/store_commands';
import { account, toasts } from '../store/store_mirror';
import { pendingPassword } from './ask_master_password';
import { Button } from './Button';
import { pendingConfirm } from './confirm_action';
import { Dialog } from './Dialog';
import { SecretField } from './fields';
import './Overlays.css';

export function ToastStack() {
  return (
    <div class="toast-stack" aria-live="polite">
      {toasts.value.map((toast) => (
        <div
          key={toast.id}
          class={`toast${toast.kind === 'error' ? ' toast-error' : ''}`}
          role={toast.kind === 'error' ? 'alert' : 'status'}
          onClick={() => void invoke('dismiss_toast', { id: toast.id }).catch(() => {})}
        >
          {toast.message}
        </div>
      ))}
    </div>
  );
}

export function ConfirmDialog() {
  const request = pendingConfirm.value;
  const cancel = () => request?.answer(false);
  return (
    <Dialog
      open={request !== null}
      onClose={cancel}
      title={request?.title ?? ''}
      footer={
        <>
          <Button variant="secondary" onClick={cancel}>
            Cancel
          </Button>
          <Button
            variant="primary"
            class={request?.danger ? 'btn-danger-filled' : undefined}
            onClick={() => request?.answer(true)}
          >
            {request?.confirmLabel ?? 'Yes'}
          </Button>
        </>
      }
    >
      <p class="dialog-body-text">{request?.body}</p>
    </Dialog>
  );
}

export function MasterPasswordDialog() {
  const request = pendingPassword.value;
  const [password, setPassword] = useState('');
  const [error, setError] = useState<string | undefined>(undefined);
  const [busy, setBusy] = useState(false);
  const inputRef = useRef<HTMLInputElement>(null);

  // Every request starts empty, focused and without an error.
  useEffect(() => {
    setPassword('');
    setError(undefined);
    setBusy(false);
    if (request) inputRef.current?.focus();
  }, [request]);

  const cancel = () => request?.answer(null);
  const submit = async (event?: Event) => {
    event?.preventDefault();
    if (!request || busy) return;
    if (account.peek() === null) return request.answer(null);
    setBusy(true);
    try {
      const valid = await (request.check ?? ((typed) => invoke('verify_master_password', { password: typed })))(
        password,
      );
      if (valid) return request.answer(password);
      setError('Invalid master password');
    } catch {
      setError('Invalid master password');
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      open={request !== null}
      onClose={cancel}
      title={request?.title ?? ''}
      footer={
        <>
          <Button variant="secondary" onClick={cancel}>
            Cancel
          </Button>
          <Button variant="primary" loading={busy} onClick={() => void submit()}>
            Confirm
          </Button>
        </>
      }
    >
      <form onSubmit={(event) => void submit(event)}>
        <p class="dialog-body-text">{request?.body}</p>
        <SecretField
          label="Master password"
          value={password}
          onInput={setPassword}
          error={error}
          inputRef={inputRef}
          autoFocus
        />
      </form>
    </Dialog>
  );
}

export function Overlays() {
  return (
    <>
      <ConfirmDialog />
      <MasterPasswordDialog />
      <ToastStack />
    </>
  );
}
