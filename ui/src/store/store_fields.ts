// The store fields the page mirrors. The core's AppStore owns them; the page only displays them.
export type StoreStatus = 'loggedOut' | 'locked' | 'unlocked';
export type ThemeChoice = 'system' | 'light' | 'dark';

export interface AccountSummary {
  userId: string;
  email: string;
  name?: string | null;
  serverUrl?: string;
  avatarColor?: string | null;
  biometricUnlock?: boolean;
}

export interface ToastRecord {
  id: number;
  message: string;
  kind: 'success' | 'error';
}

export interface SettingsMirror {
  theme: ThemeChoice;
  vaultTimeout: number;
  showIcons?: boolean;
  showTotpOnList?: boolean;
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
  canUnlockWithPin: boolean;
  rememberedEmail: string | null;
  // How many accounts the core keeps signed in at most.
  maxAccounts: number;
  // Milliseconds since the epoch of the last input, stamped by the core's `touch`.
  lastActivity: number;
  // Grows with every change of the decrypted vault: the vault screens query again when it moves.
  vaultRevision: number;
  syncing: boolean;
  generatorHistory: GeneratorHistoryEntry[];
}
