// The vault screen's host commands: list slices and counts from the core's index, per-item
// actions by id (the host reads the secrets it copies itself), folder changes.
import type { VaultRow } from './vault_row';

export interface VaultListAnswer {
  total: number;
  offset: number;
  rows: VaultRow[];
  // What is in force after the fallbacks: an unknown scope reads as "all", a malformed filter as none.
  scope: string;
  filter: string | null;
  title: string;
  // The filter's own title ("Vault" without one), which the search box names.
  filterTitle: string;
  scopeName: string;
}

export interface VaultCounts {
  vaults: { all: number; mine: number; organizations: Record<string, number> };
  allItems: number;
  favorites: number;
  verificationCodes: number;
  types: Record<string, number>;
  folders: Record<string, number>;
  noFolder: number;
  collections: Record<string, number>;
  trash: number;
}

export interface NamedRecord {
  id: string;
  name: string;
}

export interface VaultSidebarAnswer {
  scope: string;
  scopeName: string;
  itemCount: number;
  counts: VaultCounts;
  organizations: NamedRecord[];
  folders: NamedRecord[];
  collections: (NamedRecord & { organizationId: string })[];
}

export type CopyField = 'username' | 'password' | 'totp' | 'number' | 'code' | 'notes';

declare module '../bridge/commands' {
  interface CommandMap {
    vault_list: {
      args: { scope?: string; filter?: string; search?: string; offset: number; limit: number };
      result: VaultListAnswer;
    };
    vault_sidebar: { args: { scope?: string }; result: VaultSidebarAnswer };
    item_copy: { args: { id: string; field: CopyField }; result: boolean };
    item_launch: { args: { id: string }; result: null };
    item_toggle_favorite: { args: { id: string }; result: { favorite: boolean } };
    item_delete: { args: { id: string; permanent: boolean }; result: null };
    item_restore: { args: { id: string }; result: null };
    folder_save: { args: { id?: string; name: string }; result: { id: string } };
    folder_delete: { args: { id: string }; result: null };
  }
}
