import { signal } from '@preact/signals';

export const DEFAULT_REPROMPT_TITLE = 'Master password re-prompt';
export const DEFAULT_REPROMPT_BODY = 'This item is protected. Please verify your master password to continue.';

// Whether the typed text is the master password; the dialog asks it before it answers.
export type PasswordCheck = (password: string) => Promise<boolean>;

interface PendingPassword {
  title: string;
  body: string;
  check?: PasswordCheck;
  answer: (password: string | null) => void;
}

// The one open master-password request; the root's MasterPasswordDialog shows it.
export const pendingPassword = signal<PendingPassword | null>(null);

// The verified master password, or null when the user cancelled (or no account is active). Without
// `check`, the core only compares the text with the account's master password.
export function askMasterPassword(
  title = DEFAULT_REPROMPT_TITLE,
  body = DEFAULT_REPROMPT_BODY,
  check?: PasswordCheck,
): Promise<string | null> {
  pendingPassword.value?.answer(null);
  return new Promise((resolve) => {
    const pending: PendingPassword = {
      title,
      body,
      check,
      answer: (password) => {
        if (pendingPassword.peek() === pending) pendingPassword.value = null;
        resolve(password);
      },
    };
    pendingPassword.value = pending;
  });
}
