// Logging out removes the account and its keys from this device, so the user is asked first.
import { invoke } from '../bridge/invoke';
import { confirmAction } from '../components/confirm_action';

export async function confirmLogout(): Promise<void> {
  const confirmed = await confirmAction({
    title: 'Log out',
    body: 'Are you sure you want to log out?',
    confirmLabel: 'Log out',
  });
  if (confirmed) await invoke('logout').catch(() => {});
}
