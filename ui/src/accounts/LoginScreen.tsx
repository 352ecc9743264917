import { useEffect, useState } from 'preact/hooks';
import { KeyRound, Mail, Smartphone } from 'lucide-preact';

import { invoke } from '../bridge/invoke';
import { failureText, type LoginAnswer, type TwoFactorMethods } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { CheckboxField, SecretField, TextField } from '../components/fields';
import { currentPath, navigate } from '../navigation/location';
import { addingAccount, rememberedEmail, serverUrl } from '../store/store_mirror';
import { AuthLayout } from './AuthLayout';
import { handOverEmail, takeHandedOverEmail } from './handover';
import { ServerUrlButton } from './ServerUrlButton';
import {
  emailProviderAddress,
  preferredProvider,
  providerInfo,
  TwoFactorProviderType,
  usableProviders,
} from './two_factor_providers';

type Step = 'email' | 'password' | '2fa';

interface TwoStepRefusal {
  providers: number[];
  providerData: Record<string, Record<string, unknown> | null>;
}

const NO_METHODS: TwoFactorMethods = { methods: [], preference: [], unsupported: '' };

const providerIcons: Record<number, preact.ComponentChildren> = {
  [TwoFactorProviderType.Authenticator]: <Smartphone size={20} />,
  [TwoFactorProviderType.Email]: <Mail size={20} />,
  [TwoFactorProviderType.YubiKey]: <KeyRound size={20} />,
};

function initialEmail(): string {
  const handed = takeHandedOverEmail();
  if (handed !== null) return handed;
  return addingAccount.peek() ? '' : (rememberedEmail.peek() ?? '');
}

export function LoginScreen() {
  const [step, setStep] = useState<Step>('email');
  const [email, setEmail] = useState(initialEmail);
  const [rememberEmail, setRememberEmail] = useState(() => Boolean(rememberedEmail.peek()));
  const [password, setPassword] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  // The core holds the derived keys of this attempt; the page only knows that it does.
  const [prepared, setPrepared] = useState(false);
  const [refusal, setRefusal] = useState<TwoStepRefusal>({ providers: [], providerData: {} });
  const [methods, setMethods] = useState<TwoFactorMethods>(NO_METHODS);
  const [provider, setProvider] = useState<number>(TwoFactorProviderType.Authenticator);
  const [code, setCode] = useState('');
  const [rememberMe, setRememberMe] = useState(false);
  const [optionsOpen, setOptionsOpen] = useState(false);

  const normalizedEmail = () => email.trim().toLowerCase();

  // Leaving the screen or the two-step prompt ends the attempt: the core drops its password and keys.
  const forgetAttempt = () => void invoke('forget_login').catch(() => {});
  useEffect(() => forgetAttempt, []);

  const continueWithEmail = async (event: Event) => {
    event.preventDefault();
    if (!serverUrl.peek()) return setError('Please set your server URL first.');
    try {
      const problem = await invoke('email_problem', { email });
      if (problem) return setError(problem);
      await invoke('set_remembered_email', { email: rememberEmail ? email.trim() : null });
    } catch (failure) {
      return setError(failureText(failure, 'Login failed'));
    }
    setError('');
    setStep('password');
  };

  // Only called while the core holds this attempt's prepared login.
  const sendEmailCode = async () => {
    try {
      await invoke('send_email_login_code', { email: normalizedEmail(), password });
      await invoke('toast', { message: 'Verification email sent', kind: 'success' });
    } catch (failure) {
      setError(failureText(failure, 'Could not send email'));
    }
  };

  // The root usually leaves /login as soon as the vault opens; a route taken since then stays.
  const finishLogin = () => {
    if (currentPath.peek() === '/login') navigate('/vault', { replace: true });
  };

  // The core keeps the refused attempt's derived keys for the second factor.
  const enterTwoStep = async (answer: Extract<LoginAnswer, { twoFactorRequired: true }>) => {
    setPrepared(true);
    const table = await invoke('two_factor_methods');
    setMethods(table);
    setRefusal({ providers: answer.providers, providerData: answer.providerData });
    const first = preferredProvider(table, answer.providers);
    if (first === undefined) return setError(table.unsupported);
    setProvider(first);
    setCode('');
    setStep('2fa');
    if (first === TwoFactorProviderType.Email && answer.providers.length === 1) await sendEmailCode();
  };

  const logIn = async (event: Event) => {
    event.preventDefault();
    if (password === '') return setError('Master password is required.');
    setBusy(true);
    setError('');
    try {
      const answer = await invoke('login', { email: normalizedEmail(), password });
      if ('twoFactorRequired' in answer) await enterTwoStep(answer);
      else finishLogin();
    } catch (failure) {
      setError(failureText(failure, 'Login failed'));
    } finally {
      setBusy(false);
    }
  };

  const submitCode = async (event: Event) => {
    event.preventDefault();
    if (!prepared || code.trim() === '') return;
    setBusy(true);
    setError('');
    try {
      const answer = await invoke('login', {
        email: normalizedEmail(),
        password,
        twoFactor: { provider, token: code.replace(/\s+/gu, ''), remember: rememberMe },
      });
      if ('twoFactorRequired' in answer) setError('Invalid verification code');
      else finishLogin();
    } catch (failure) {
      setError(failureText(failure, 'Login failed'));
    } finally {
      setBusy(false);
    }
  };

  const chooseProvider = (type: number) => {
    setProvider(type);
    setOptionsOpen(false);
    setCode('');
    if (type === TwoFactorProviderType.Email && prepared) void sendEmailCode();
  };

  if (step === 'email') {
    return (
      <AuthLayout
        title={addingAccount.value ? 'Add account' : 'Log in to Zandrel'}
        footer={
          <>
            New around here?{' '}
            <a href="#/register" onClick={(event) => (event.preventDefault(), navigate('/register'))}>
              Create account
            </a>
          </>
        }
      >
        <form onSubmit={(event) => void continueWithEmail(event)} noValidate>
          <TextField
            label="Email address"
            type="email"
            inputMode="email"
            autoCapitalize="none"
            autoComplete="email"
            value={email}
            onInput={setEmail}
            autoFocus={email === ''}
            error={error || undefined}
          />
          <CheckboxField label="Remember email" checked={rememberEmail} onChange={setRememberEmail} />
          <Button type="submit" block>
            Continue
          </Button>
          {addingAccount.value && (
            <Button
              variant="secondary"
              block
              class="auth-second-button"
              onClick={() => void invoke('cancel_add_account').catch(() => {})}
            >
              Cancel
            </Button>
          )}
        </form>
        <ServerUrlButton />
      </AuthLayout>
    );
  }

  if (step === 'password') {
    return (
      <AuthLayout title="Enter your master password" subtitle={email}>
        <form onSubmit={(event) => void logIn(event)}>
          <SecretField
            label="Master password"
            value={password}
            onInput={setPassword}
            autoComplete="current-password"
            autoFocus
            error={error || undefined}
          />
          <p class="auth-link-line">
            <a
              href="#/hint"
              onClick={(event) => {
                event.preventDefault();
                handOverEmail(email);
                navigate('/hint');
              }}
            >
              Get master password hint
            </a>
          </p>
          <Button type="submit" block loading={busy}>
            {busy ? 'Logging in…' : 'Log in with master password'}
          </Button>
          <Button
            variant="secondary"
            block
            class="auth-second-button"
            onClick={() => {
              setStep('email');
              setPassword('');
              setError('');
              setPrepared(false);
            }}
          >
            Use a different account
          </Button>
        </form>
      </AuthLayout>
    );
  }

  const info = providerInfo(methods, provider);
  const usable = usableProviders(methods, refusal.providers);
  const address = provider === TwoFactorProviderType.Email ? emailProviderAddress(refusal.providerData) : undefined;
  return (
    <AuthLayout title={info?.name ?? ''} subtitle={address ? `Enter the code sent to ${address}.` : info?.description}>
      <form onSubmit={(event) => void submitCode(event)}>
        <TextField
          label="Verification code"
          value={code}
          onInput={setCode}
          inputMode={info?.inputMode ?? 'numeric'}
          autoComplete="one-time-code"
          autoCapitalize="none"
          autoFocus
          error={error || undefined}
        />
        <CheckboxField label="Remember me" checked={rememberMe} onChange={setRememberMe} />
        <Button type="submit" block loading={busy}>
          Continue
        </Button>
        {provider === TwoFactorProviderType.Email && (
          <Button variant="secondary" block class="auth-second-button" onClick={() => prepared && void sendEmailCode()}>
            Resend code
          </Button>
        )}
        {usable.length > 1 && (
          <p class="auth-link-line">
            <button type="button" class="btn btn-link" onClick={() => setOptionsOpen(true)}>
              Use another two-step login method
            </button>
          </p>
        )}
        <p class="auth-link-line">
          <button
            type="button"
            class="btn btn-link"
            onClick={() => {
              forgetAttempt();
              setPrepared(false);
              setStep('password');
              setCode('');
              setError('');
            }}
          >
            Cancel
          </button>
        </p>
      </form>
      <Dialog open={optionsOpen} onClose={() => setOptionsOpen(false)} title="Two-step login options">
        <div class="provider-list">
          {usable.map((option) => (
            <button key={option.type} type="button" class="provider-option" onClick={() => chooseProvider(option.type)}>
              <span class="provider-icon">{providerIcons[option.type]}</span>
              <span>
                <strong>{option.name}</strong>
                <span class="provider-description">{option.description}</span>
              </span>
            </button>
          ))}
        </div>
      </Dialog>
    </AuthLayout>
  );
}
