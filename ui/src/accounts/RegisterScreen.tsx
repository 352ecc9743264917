import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { failureText, type KdfChoice, type StrengthAnswer } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { confirmAction } from '../components/confirm_action';
import { Banner, SecretField, SelectField, TextField } from '../components/fields';
import { StrengthBar } from '../components/StrengthBar';
import { navigate } from '../navigation/location';
import { AuthLayout } from './AuthLayout';
import { handOverEmail } from './handover';
import { ServerUrlButton } from './ServerUrlButton';

const KDF_OPTIONS: { value: KdfChoice; label: string }[] = [
  { value: 'pbkdf2', label: 'PBKDF2 SHA-256 (600,000 iterations)' },
  { value: 'argon2id', label: 'Argon2id (3 iterations, 64 MiB, 4 threads)' },
];

const WEAK_PASSWORD_SCORE = 2;

export function RegisterScreen() {
  const [email, setEmail] = useState('');
  const [name, setName] = useState('');
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [hint, setHint] = useState('');
  const [kdf, setKdf] = useState<KdfChoice>('pbkdf2');
  const [strength, setStrength] = useState<StrengthAnswer | null>(null);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const strengthOf = () => invoke('password_strength', { password, inputs: [email, name] });

  // Only the answer for the text still in the field is shown; a slower earlier answer is dropped.
  useEffect(() => {
    if (password === '') return setStrength(null);
    let current = true;
    strengthOf()
      .then((answer) => current && setStrength(answer))
      .catch(() => current && setStrength(null));
    return () => {
      current = false;
    };
  }, [password, email, name]);

  const createAccount = async (event: Event) => {
    event.preventDefault();
    setError('');
    try {
      // The rules are the core's; it answers the first one broken, in the order the user is told.
      const problem = await invoke('registration_problem', { email, password, confirmation, hint });
      if (problem) return setError(problem);
      const { score } = await strengthOf();
      if (score < WEAK_PASSWORD_SCORE) {
        const goOn = await confirmAction({
          title: 'Weak master password',
          body: 'The password you chose is weak. Use a strong password to properly protect your account. Are you sure you want to use a weak password?',
          confirmLabel: 'Yes, continue',
        });
        if (!goOn) return;
      }
      setBusy(true);
      await invoke('register_account', { email: email.trim(), name, password, hint, kdf });
    } catch (failure) {
      setBusy(false);
      return setError(failureText(failure, 'Registration failed'));
    }
    // The account exists now; what follows only eases the first sign-in, so it cannot fail it.
    await Promise.allSettled([
      invoke('toast', { message: 'Your new account has been created! You may now log in.', kind: 'success' }),
      invoke('set_remembered_email', { email: email.trim() }),
    ]);
    setBusy(false);
    handOverEmail(email.trim());
    navigate('/login', { replace: true });
  };

  return (
    <AuthLayout
      title="Create account"
      footer={
        <>
          Already have an account?{' '}
          <a href="#/login" onClick={(event) => (event.preventDefault(), navigate('/login'))}>
            Log in
          </a>
        </>
      }
    >
      <form onSubmit={(event) => void createAccount(event)} noValidate>
        <TextField
          label="Email address"
          type="email"
          inputMode="email"
          autoCapitalize="none"
          autoComplete="email"
          value={email}
          onInput={setEmail}
          required
          autoFocus
        />
        <TextField label="Name" autoComplete="name" value={name} onInput={setName} />
        <SecretField
          label="Master password"
          autoComplete="new-password"
          value={password}
          onInput={setPassword}
          hint="Important: Your master password cannot be recovered if you forget it! 12 characters minimum."
        />
        {password !== '' && strength && <StrengthBar score={strength.score} label={strength.label} />}
        <SecretField
          label="Confirm master password"
          autoComplete="new-password"
          value={confirmation}
          onInput={setConfirmation}
        />
        <TextField
          label="Master password hint (optional)"
          value={hint}
          onInput={setHint}
          hint="A hint can help you remember your password if you forget it."
        />
        <SelectField
          label="Key derivation function"
          value={kdf}
          options={KDF_OPTIONS}
          onChange={(value) => setKdf(value as KdfChoice)}
        />
        {error && <Banner tone="danger">{error}</Banner>}
        <Button type="submit" block loading={busy}>
          Create account
        </Button>
      </form>
      <ServerUrlButton />
    </AuthLayout>
  );
}
