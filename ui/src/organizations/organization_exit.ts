// Leaving an organisation (every role but owner) and deleting it (owners, with the master
// password); both end on the organisations list, replacing the organisation's screen.
import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { askMasterPassword } from '../components/ask_master_password';
import { confirmAction } from '../components/confirm_action';
import { navigate } from '../navigation/location';
import './organization_commands';

async function finish(message: string) {
  await invoke('toast', { message, kind: 'success' });
  navigate('/settings/organizations', { replace: true });
}

export async function leaveOrganization(id: string, name: string): Promise<void> {
  const confirmed = await confirmAction({
    title: 'Leave organization',
    body: `Are you sure you want to leave ${name}? You will lose access to its shared items.`,
    confirmLabel: 'Leave',
    danger: true,
  });
  if (!confirmed) return;
  try {
    await invoke('organization_leave', { id });
    await finish(`You left ${name}`);
  } catch (error) {
    await showFailure(error);
  }
}

export async function deleteOrganization(id: string, name: string): Promise<void> {
  const confirmed = await confirmAction({
    title: 'Delete organization',
    body: `Deleting ${name} permanently deletes all of its shared items. This cannot be undone.`,
    confirmLabel: 'Continue',
    danger: true,
  });
  if (!confirmed) return;
  const password = await askMasterPassword('Delete organization', 'Enter your master password to confirm.');
  if (password === null) return;
  try {
    await invoke('organization_delete', { id, password });
    await finish('Organization deleted');
  } catch (error) {
    await showFailure(error);
  }
}
