// The settings screen's host commands. The core runs each account change whole (checks, server
// call, toast, the logout that follows some of them); a rejection's message is what to show.
type NoArgs = Record<string, never>;

export type WebVaultPage = 'vault' | 'twoStepLogin';

declare module '../bridge/commands' {
  interface CommandMap {
    profile_save: { args: { name: string }; result: unknown };
    pin_enable: { args: { pin: string; lockOnRestart: boolean }; result: unknown };
    pin_disable: { args: NoArgs; result: unknown };
    master_password_change: {
      args: { current: string; next: string; confirmation: string; hint: string };
      result: unknown;
    };
    account_delete: { args: { password: string }; result: unknown };
    // Null when the account has no key pair this user key opens.
    fingerprint_phrase: { args: NoArgs; result: string | null };
    server_version: { args: NoArgs; result: string | null };
    web_vault_open: { args: { page: WebVaultPage }; result: null };
    folder_list: { args: NoArgs; result: { id: string; name: string }[] };
  }
}
