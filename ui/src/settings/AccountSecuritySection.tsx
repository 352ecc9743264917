// How the vault locks and unlocks, and the account's security: PIN, timeout, fingerprint,
// master password, two-step login, lock and log out.
import { ExternalLink, Fingerprint, KeyRound, Lock, LogOut, Smartphone } from 'lucide-preact';

import { confirmLogout } from '../accounts/public';
import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Banner, SelectField, SwitchRow } from '../components/fields';
import { Row } from '../components/Row';
import { Section } from '../components/Section';
import { canUnlockWithPin, settings } from '../store/store_mirror';
import type { TimeoutAction } from '../store/store_fields';
import { NEVER_TIMEOUT, timeoutActionChoices, vaultTimeoutChoices } from './setting_choices';
import { openWebVault, saveSettings } from './settings_actions';
import type { SettingsDialog } from './settings_dialog';

export function AccountSecuritySection({ onOpen }: { onOpen: (dialog: SettingsDialog) => void }) {
  const current = settings.value;
  // Switching on only asks for the PIN: the switch follows the core, so it turns on once one is saved.
  const switchPin = (on: boolean) => (on ? onOpen('pin') : void invoke('pin_disable').catch(showFailure));
  return (
    <Section title="Account security">
      <div class="settings-controls">
        <SwitchRow label="Unlock with PIN" checked={canUnlockWithPin.value} onChange={switchPin} />
        <SelectField
          label="Vault timeout"
          value={String(current.vaultTimeout)}
          options={vaultTimeoutChoices}
          onChange={(choice) => saveSettings({ vaultTimeout: Number(choice) })}
        />
        {current.vaultTimeout === NEVER_TIMEOUT && (
          <Banner tone="warning">
            Setting your vault timeout to "Never" keeps your encryption key on this device. Make sure your device is
            adequately protected.
          </Banner>
        )}
        <SelectField
          label="Vault timeout action"
          value={current.timeoutAction ?? 'lock'}
          options={timeoutActionChoices}
          onChange={(choice) => saveSettings({ timeoutAction: choice as TimeoutAction })}
        />
      </div>
      <Row
        icon={<Fingerprint size={20} />}
        title="Account fingerprint phrase"
        chevron
        onClick={() => onOpen('fingerprint')}
      />
      <Row icon={<KeyRound size={20} />} title="Change master password" chevron onClick={() => onOpen('password')} />
      <Row
        icon={<Smartphone size={20} />}
        title="Two-step login"
        subtitle="Manage in the web vault"
        trailing={<ExternalLink size={16} aria-hidden="true" />}
        onClick={() => openWebVault('twoStepLogin')}
      />
      <Row icon={<Lock size={20} />} title="Lock now" onClick={() => void invoke('lock').catch(showFailure)} />
      <Row icon={<LogOut size={20} />} title="Log out" danger onClick={() => void confirmLogout()} />
    </Section>
  );
}
