// The actions on one send, shared by the list's rows and menus and the edit screen. A failing
// remove or delete ends in an error toast with its message and changes nothing else.
import { invoke } from '../bridge/invoke';
import { runShowingFailure, toastSuccess } from '../bridge/store_commands';
import { confirmAction } from '../components/confirm_action';
import { copyToClipboard } from '../components/CopyButton';
import { navigate } from '../navigation/location';
import './send_commands';

const toast = toastSuccess;

const run = runShowingFailure;

// Through the store's copy, which toasts "<label> copied" and later clears the clipboard.
export function copySendLink(send: { link: string }, label = 'Send link'): void {
  copyToClipboard(send.link, label);
}

export function editSend(id: string): void {
  navigate(`/send/${encodeURIComponent(id)}`);
}

export async function removeSendPassword(id: string): Promise<boolean> {
  const confirmed = await confirmAction({
    title: 'Remove password',
    body: 'Are you sure you want to remove the password?',
    confirmLabel: 'Remove',
  });
  if (!confirmed) return false;
  return run(async () => {
    await invoke('send_remove_password', { id });
    await toast('Password removed');
  });
}

// `then` runs only after the send is gone.
export async function deleteSend(id: string, then: () => void = () => {}): Promise<boolean> {
  const confirmed = await confirmAction({
    title: 'Delete Send',
    body: 'Are you sure you want to delete this Send?',
    confirmLabel: 'Delete',
    danger: true,
  });
  if (!confirmed) return false;
  const deleted = await run(async () => {
    await invoke('send_delete', { id });
    await toast('Send deleted');
  });
  if (deleted) then();
  return deleted;
}
