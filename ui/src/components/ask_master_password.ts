import { signal } from '@preact/signals';

export const DEFAULT_REPROMPT_TITLE = 'Master password re-prompt';
export const DEFAULT_REPROMPT_BODY = 'This item is protected. Please verify your master password to continue.';

interface PendingPassword {
  title: string;
  body: string;
  answer: (password: string | null) => void;
}

// The one open master-password request; the root's MasterPasswordDialog shows it.
export const pendingPassword = signal<PendingPassword | null>(null);

// The verified master password, or null when the user cancelled (or no account is active).
export function askMasterPassword(
  title = DEFAULT_REPROMPT_TITLE,
  body = DEFAULT_REPROMPT_BODY,
): Promise<string | null> {
  pendingPassword.value?.answer(null);
  return new Promise((resolve) => {
    const pending: PendingPassword = {
      title,
      body,
      answer: (password) => {
        if (pendingPassword.peek() === pending) pendingPassword.value = null;
        resolve(password);
      },
    };
    pendingPassword.value = pending;
  });
}
