// Deleting the account: asked twice (the warning, then the master password) before the core
// deletes it on the server and logs it out of this device.
import { Trash2 } from 'lucide-preact';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { askMasterPassword } from '../components/ask_master_password';
import { confirmAction } from '../components/confirm_action';
import { Row } from '../components/Row';
import { Section } from '../components/Section';
import { navigate } from '../navigation/location';
import './settings_commands';

async function deleteAccount(): Promise<void> {
  const confirmed = await confirmAction({
    title: 'Delete account',
    body: 'Deleting your account is permanent. It cannot be undone. All your vault data will be lost.',
    confirmLabel: 'Continue',
    danger: true,
  });
  if (!confirmed) return;
  const password = await askMasterPassword('Delete account', 'Enter your master password to confirm account deletion.');
  if (password === null) return;
  try {
    await invoke('account_delete', { password });
    navigate('/login');
  } catch (error) {
    await showFailure(error);
  }
}

export function DangerZoneSection() {
  return (
    <Section title="Danger zone">
      <Row icon={<Trash2 size={20} />} title="Delete account" danger onClick={() => void deleteAccount()} />
    </Section>
  );
}
