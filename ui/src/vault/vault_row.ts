// One line of the item list as the core's index answers it: what the row, its marks, its menu
// and its buttons need, never the item's secrets.
export const CipherType = { Login: 1, SecureNote: 2, Card: 3, Identity: 4, SshKey: 5 } as const;

// What the per-item actions and the item menu need to know about an item. The item view passes
// the same facts for the item it shows.
export interface ItemFacts {
  id: string;
  type: number;
  reprompt: number;
  favorite: boolean;
  organizationId: string | null;
  deletedDate: string | null;
  edit: boolean;
  viewPassword: boolean;
  hasUsername: boolean;
  hasPassword: boolean;
  hasTotp: boolean;
  hasCardNumber: boolean;
  hasCardCode: boolean;
  hasNotes: boolean;
  launchUri: string | null;
}

export interface VaultRow extends ItemFacts {
  name: string;
  subtitle: string;
  folderId: string | null;
  hasAttachments: boolean;
  iconUrl: string | null;
  decryptionFailed: boolean;
}

export const inTrash = (item: Pick<ItemFacts, 'deletedDate'>) => item.deletedDate !== null;
