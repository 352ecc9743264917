// The store fields the page mirrors. The core's AppStore owns them; the page only displays them.
export type StoreStatus = 'loggedOut' | 'locked' | 'unlocked';
export type ThemeChoice = 'system' | 'light' | 'dark';

export interface AccountSummary {
  userId: string;
  email: string;
  name?: string | null;
  serverUrl?: string;
  // The core's verdict on `serverUrl`: plain http:// to another machine.
  serverUrlInsecure?: boolean;
  avatarColor?: string | null;
  biometricUnlock?: boolean;
  // ISO 8601 time of the last finished sync (the active account only).
  lastSync?: string | null;
}

export interface ToastRecord {
  id: number;
  message: string;
  kind: 'success' | 'error';
}

export type TimeoutAction = 'lock' | 'logout';

export interface SettingsMirror {
  theme: ThemeChoice;
  // Minutes; 0 when the window is hidden, -1 on app restart, -2 never.
  vaultTimeout: number;
  timeoutAction?: TimeoutAction;
  // Seconds after a copy; 0 never clears.
  clearClipboard?: number;
  showIcons?: boolean;
  showTotpOnList?: boolean;
  pinLockOnRestart?: boolean;
  // A website match type; null is the base domain.
  defaultUriMatch?: number | null;
  // The generator's option groups as stored; the generator screens read and fill their defaults.
  generator?: Record<string, unknown>;
}

// One value the user took from a generator, newest first.
export interface GeneratorHistoryEntry {
  value: string;
  date: string;
}

export interface StoreFields {
  status: StoreStatus;
  account: AccountSummary | null;
  settings: SettingsMirror;
  accounts: AccountSummary[];
  addingAccount: boolean;
  toasts: ToastRecord[];
  serverUrl: string;
  // The core's verdict on `serverUrl`: plain http:// to another machine.
  serverUrlInsecure: boolean;
  hasBuiltInServer: boolean;
  // The name of the CA file trusted for the server besides the system's, if one is set; the host
  // keeps its path.
  serverCaFileName: string | null;
  // The CA file was given with --ca-file for this run, so the server dialog cannot change it.
  serverCaFileForRun: boolean;
  canUnlockWithPin: boolean;
  rememberedEmail: string | null;
  // How many accounts the core keeps signed in at most.
  maxAccounts: number;
  clientVersion: string;
  // Public pages this build links to; empty when the build names none.
  serverSourceUrl: string;
  fingerprintHelpUrl: string;
  // Milliseconds since the epoch of the last input, stamped by the core's `touch`.
  lastActivity: number;
  // Grows with every change of the decrypted vault: the vault screens query again when it moves.
  vaultRevision: number;
  syncing: boolean;
  generatorHistory: GeneratorHistoryEntry[];
}
