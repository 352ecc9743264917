// The store commands the sign-in, lock and shared screens call. They extend the host's command
// list; the core's AppStore answers them, and a rejection's message is the text to show.
import { invoke } from './invoke';

export type KdfChoice = 'pbkdf2' | 'argon2id';

export interface TwoFactorAnswer {
  provider: number;
  token: string;
  remember: boolean;
}

export type LoginAnswer =
  | { ok: true }
  | { twoFactorRequired: true; providers: number[]; providerData: Record<string, Record<string, unknown> | null> };

export interface TwoFactorProvider {
  type: number;
  name: string;
  description: string;
  inputMode: 'numeric' | 'text';
}

// The methods in the order they are shown, the order the two-step step picks its first one, and
// what to say when the server offers none of them.
export interface TwoFactorMethods {
  methods: TwoFactorProvider[];
  preference: number[];
  unsupported: string;
}

export interface StrengthAnswer {
  score: number;
  label: string;
  bits: number;
}

export interface ServerCaFileFields {
  serverCaFileName: string | null;
  serverCaFileForRun: boolean;
}

type NoArgs = Record<string, never>;

declare module './commands' {
  interface CommandMap {
    login: { args: { email: string; password: string; twoFactor?: TwoFactorAnswer }; result: LoginAnswer };
    two_factor_methods: { args: NoArgs; result: TwoFactorMethods };
    // "Please enter a valid email address." for a typed address without the shape of one.
    email_problem: { args: { email: string }; result: string | null };
    // The first registration rule the form breaks (server, address, master password, hint), or null.
    registration_problem: {
      args: { email: string; password: string; confirmation: string; hint: string };
      result: string | null;
    };
    send_email_login_code: { args: { email: string; password: string }; result: unknown };
    forget_login: { args: NoArgs; result: unknown };
    register_account: {
      args: { email: string; name: string; password: string; hint: string; kdf: KdfChoice };
      result: unknown;
    };
    password_hint: { args: { email: string }; result: unknown };
    set_server_url: {
      args: { url: string };
      result: { serverUrl: string; serverUrlInsecure: boolean } & ServerCaFileFields;
    };
    // Null when the user closed the chooser; the token names the chosen file to the host.
    server_ca_file_choose: { args: NoArgs; result: { token: string; name: string } | null };
    // Checks and keeps the chosen file for the server at serverUrl; without a token, removes that
    // server's file. The answer names the sign-in server's file.
    set_server_ca_file: { args: { serverUrl: string; token?: string }; result: ServerCaFileFields };
    set_remembered_email: { args: { email: string | null }; result: unknown };
    unlock_with_password: { args: { password: string }; result: unknown };
    unlock_with_pin: { args: { pin: string }; result: unknown };
    unlock_with_biometrics: { args: NoArgs; result: unknown };
    verify_master_password: { args: { password: string }; result: boolean };
    lock: { args: NoArgs; result: unknown };
    timeout_now: { args: NoArgs; result: unknown };
    touch: { args: NoArgs; result: unknown };
    logout: { args: NoArgs; result: unknown };
    switch_account: { args: { userId: string }; result: unknown };
    begin_add_account: { args: NoArgs; result: unknown };
    cancel_add_account: { args: NoArgs; result: unknown };
    sync: { args: { silent: boolean }; result: unknown };
    update_settings: { args: { patch: Record<string, unknown> }; result: unknown };
    toast: { args: { message: string; kind: 'success' | 'error' }; result: unknown };
    dismiss_toast: { args: { id: number }; result: unknown };
    copy: { args: { text: string; label?: string }; result: unknown };
    password_strength: { args: { password: string; inputs: string[] }; result: StrengthAnswer };
  }
}

// The text to show for a failed command: its own message, or the screen's fallback.
export function failureText(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return fallback;
}

// Shows a failed command's message as an error toast; a toast that cannot be shown is dropped.
export async function showFailure(error: unknown, fallback = 'Something went wrong'): Promise<void> {
  await invoke('toast', { message: failureText(error, fallback), kind: 'error' }).catch(() => {});
}

// Runs a user's action: true when it worked; otherwise its failure is shown and the answer is false.
export async function runShowingFailure(action: () => Promise<unknown>): Promise<boolean> {
  try {
    await action();
    return true;
  } catch (error) {
    await showFailure(error);
    return false;
  }
}

export const toastSuccess = (message: string) => invoke('toast', { message, kind: 'success' });
