import { useEffect, useState } from 'preact/hooks';
import { Fingerprint, Lock } from 'lucide-preact';

import { invoke } from '../bridge/invoke';
import { failureText } from '../bridge/store_commands';
import { Avatar } from '../components/Avatar';
import { Button } from '../components/Button';
import { SecretField } from '../components/fields';
import { account, accounts, canUnlockWithPin, maxAccounts } from '../store/store_mirror';
import { AuthLayout } from './AuthLayout';
import { serverHost } from './server_host';

function useBiometricLabel(): string | null {
  const [label, setLabel] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    invoke('biometric_status')
      .then((status) => current && setLabel(status.available ? status.kind : null))
      .catch(() => current && setLabel(null));
    return () => {
      current = false;
    };
  }, []);
  return label;
}

export function LockScreen() {
  const active = account.value;
  const userId = active?.userId ?? '';
  const [pinMode, setPinMode] = useState(canUnlockWithPin.value);
  const [secret, setSecret] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const biometricLabel = useBiometricLabel();
  const offerBiometrics = biometricLabel !== null && active?.biometricUnlock === true;

  // Follows the PIN set-up of whichever account is shown.
  useEffect(() => setPinMode(canUnlockWithPin.value), [canUnlockWithPin.value, userId]);

  const showFailure = (failure: unknown, quietWhenCancelled = false) => {
    const text = failureText(failure, 'Unlock failed');
    if (!(quietWhenCancelled && /cancel/iu.test(text))) setError(text);
  };

  const unlockWithBiometrics = async () => {
    setError('');
    try {
      await invoke('unlock_with_biometrics');
    } catch (failure) {
      showFailure(failure, true);
    }
  };

  // The system prompt opens by itself once for each account shown with biometric unlock.
  useEffect(() => {
    if (offerBiometrics) void unlockWithBiometrics();
  }, [offerBiometrics, userId]);

  const unlock = async (event: Event) => {
    event.preventDefault();
    if (secret === '' || busy) return;
    setBusy(true);
    setError('');
    // The core counts wrong PINs and logs out after the last one allowed, with its own toast.
    try {
      if (pinMode) await invoke('unlock_with_pin', { pin: secret });
      else await invoke('unlock_with_password', { password: secret });
    } catch (failure) {
      showFailure(failure);
    } finally {
      // Each attempt starts from an empty field, so no typed secret stays in the page.
      setSecret('');
      setBusy(false);
    }
  };

  const switchMode = () => {
    setPinMode(!pinMode);
    setSecret('');
    setError('');
  };

  const switchTo = (otherId: string) => {
    setSecret('');
    setError('');
    void invoke('switch_account', { userId: otherId }).catch((failure: unknown) => showFailure(failure));
  };

  const others = accounts.value.filter((summary) => summary.userId !== userId);

  return (
    <AuthLayout
      title="Your vault is locked"
      subtitle={pinMode ? 'Verify your PIN to continue.' : 'Verify your master password to continue.'}
    >
      {active && (
        <div class="lock-account">
          <Avatar name={active.name} email={active.email} color={active.avatarColor} />
          <div class="lock-account-text">
            <strong>{active.name || active.email}</strong>
            <span class="lock-account-detail">
              {active.email} · {serverHost(active.serverUrl ?? '')}
            </span>
          </div>
        </div>
      )}
      {offerBiometrics && (
        <Button variant="secondary" block class="auth-second-button" onClick={() => void unlockWithBiometrics()}>
          <Fingerprint size={18} /> Unlock with {biometricLabel}
        </Button>
      )}
      <form onSubmit={(event) => void unlock(event)}>
        {pinMode ? (
          <SecretField
            key="pin"
            label="PIN"
            inputMode="numeric"
            value={secret}
            onInput={setSecret}
            autoFocus
            error={error || undefined}
          />
        ) : (
          <SecretField
            key="password"
            label="Master password"
            autoComplete="current-password"
            value={secret}
            onInput={setSecret}
            autoFocus
            error={error || undefined}
          />
        )}
        <Button type="submit" block loading={busy}>
          <Lock size={18} /> Unlock
        </Button>
      </form>
      {canUnlockWithPin.value && (
        <Button variant="secondary" block class="auth-second-button" onClick={switchMode}>
          {pinMode ? 'Unlock with master password' : 'Unlock with PIN'}
        </Button>
      )}
      <p class="auth-link-line">
        <button
          type="button"
          class="btn btn-link"
          onClick={() => void invoke('logout').catch((failure: unknown) => showFailure(failure))}
        >
          Log out
        </button>
      </p>
      {accounts.value.length > 1 && (
        <section class="lock-switch">
          <h2 class="lock-switch-title">Switch account</h2>
          {others.map((other) => (
            <button key={other.userId} type="button" class="lock-switch-row" onClick={() => switchTo(other.userId)}>
              <Avatar name={other.name} email={other.email} color={other.avatarColor} size={28} />
              <span class="lock-switch-email">{other.email}</span>
              <Lock size={16} aria-hidden="true" />
            </button>
          ))}
        </section>
      )}
      {accounts.value.length < maxAccounts.value && (
        <Button variant="ghost" block onClick={() => void invoke('begin_add_account').catch(() => {})}>
          + Add account
        </Button>
      )}
    </AuthLayout>
  );
}
