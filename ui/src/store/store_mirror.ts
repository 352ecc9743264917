// Signals holding the page's copy of the store fields it shows. They change only when the host
// sends a snapshot or a `store` event; screens read them and call commands to act.
import { signal } from '@preact/signals';

import { onHostEvent } from '../bridge/host_events';
import { invoke } from '../bridge/invoke';
import type { StoreFields } from './store_fields';

export const status = signal<StoreFields['status']>('loggedOut');
export const account = signal<StoreFields['account']>(null);
export const settings = signal<StoreFields['settings']>({ theme: 'system', vaultTimeout: 15 });

export const accounts = signal<StoreFields['accounts']>([]);
export const addingAccount = signal(false);
export const toasts = signal<StoreFields['toasts']>([]);
export const serverUrl = signal('');
export const serverUrlInsecure = signal(false);
export const hasBuiltInServer = signal(false);
export const serverCaFileName = signal<string | null>(null);
export const serverCaFileForRun = signal(false);
export const canUnlockWithPin = signal(false);
export const rememberedEmail = signal<string | null>(null);
export const maxAccounts = signal(0);
export const clientVersion = signal('');
export const serverSourceUrl = signal('');
export const fingerprintHelpUrl = signal('');
export const lastActivity = signal(0);
export const vaultRevision = signal(0);
export const syncing = signal(false);
export const generatorHistory = signal<StoreFields['generatorHistory']>([]);

const mirrors: { [K in keyof StoreFields]: { value: StoreFields[K] } } = {
  status,
  account,
  settings,
  accounts,
  addingAccount,
  toasts,
  serverUrl,
  serverUrlInsecure,
  hasBuiltInServer,
  serverCaFileName,
  serverCaFileForRun,
  canUnlockWithPin,
  rememberedEmail,
  maxAccounts,
  clientVersion,
  serverSourceUrl,
  fingerprintHelpUrl,
  lastActivity,
  vaultRevision,
  syncing,
  generatorHistory,
};

function isMirrored(name: string): name is keyof StoreFields {
  return Object.prototype.hasOwnProperty.call(mirrors, name);
}

// Whole fields are replaced, as the store replaces them; unknown fields are for other screens.
export function applyStoreFields(fields: Record<string, unknown>): void {
  for (const [name, value] of Object.entries(fields)) {
    if (isMirrored(name)) (mirrors[name] as { value: unknown }).value = value;
  }
}

// Subscribes to changes first, so nothing sent between the snapshot and the subscription is lost.
// With `autoUnlock`, a locked account that opens by itself is opened before the snapshot is taken.
export async function startStoreMirror(options: { autoUnlock?: boolean } = {}): Promise<() => void> {
  const stop = onHostEvent('store', (event) => applyStoreFields(event.fields));
  applyStoreFields(await invoke('store_snapshot', options));
  return stop;
}
