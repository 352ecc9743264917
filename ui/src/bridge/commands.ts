// Every host command the page calls, with its arguments and answer. One line per command; the
// host's command table is the other half of this list.
import type { StoreFields } from '../store/store_fields';

export interface BiometricStatusAnswer {
  available: boolean;
  kind: string;
}

export interface CommandMap {
  store_snapshot: { args: { autoUnlock?: boolean }; result: Partial<StoreFields> };
  page_ready: { args: Record<string, never>; result: null };
  open_url: { args: { url: string }; result: null };
  biometric_status: { args: Record<string, never>; result: BiometricStatusAnswer };
  biometric_store: { args: { key: string; secret: string; reason: string }; result: null };
  biometric_retrieve: { args: { key: string; reason: string }; result: string | null };
  biometric_remove: { args: { key: string }; result: null };
}

export type CommandName = keyof CommandMap;
