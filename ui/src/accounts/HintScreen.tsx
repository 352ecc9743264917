import { useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { failureText } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { TextField } from '../components/fields';
import { rememberedEmail } from '../store/store_mirror';
import { AuthLayout } from './AuthLayout';
import { takeHandedOverEmail } from './handover';

const goBack = () => window.history.back();

export function HintScreen() {
  const [email, setEmail] = useState(() => takeHandedOverEmail() ?? rememberedEmail.peek() ?? '');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const submit = async (event: Event) => {
    event.preventDefault();
    setBusy(true);
    setError('');
    try {
      await invoke('password_hint', { email: email.trim() });
      await invoke('toast', { message: "We've sent you an email with your master password hint.", kind: 'success' });
      goBack();
    } catch (failure) {
      setError(failureText(failure, 'Request failed'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <AuthLayout
      title="Master password hint"
      subtitle="Enter your account email address and your password hint will be sent to you."
    >
      <form onSubmit={(event) => void submit(event)} noValidate>
        <TextField
          label="Email address"
          type="email"
          inputMode="email"
          autoCapitalize="none"
          value={email}
          onInput={setEmail}
          autoFocus
          error={error || undefined}
        />
        <Button type="submit" block loading={busy}>
          Submit
        </Button>
        <Button variant="secondary" block class="auth-second-button" onClick={goBack}>
          Cancel
        </Button>
      </form>
    </AuthLayout>
  );
}
