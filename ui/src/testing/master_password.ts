// Answers the open master-password dialog as the user would: the typed text goes through the
// dialog's check first, and only a text the check accepts closes it. True when it was accepted.
import { act } from '@testing-library/preact';

import { invoke } from '../bridge/invoke';
import { pendingPassword } from '../components/ask_master_password';

export async function confirmMasterPassword(password: string): Promise<boolean> {
  let accepted = false;
  await act(async () => {
    const pending = pendingPassword.peek();
    if (!pending) return;
    const check = pending.check ?? ((typed: string) => invoke('verify_master_password', { password: typed }));
    accepted = await check(password);
    if (accepted) pending.answer(password);
  });
  return accepted;
}
