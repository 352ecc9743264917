// The item view's host commands. `vault_item` answers an item without the secrets its rows keep
// masked; `vault_item_secret` hands over one of them when the user presses Show, and
// `copy_item_secret` copies one without it passing through the page.
export interface ItemField {
  name: string;
  value: string; // empty for a hidden field: its value is a masked secret
  hasValue: boolean;
  type: number;
  linkedId: number | null;
}

export interface ItemAttachment {
  id: string;
  fileName: string;
  size: string;
  sizeName: string;
}

export interface NamedChoice {
  id: string;
  name: string;
}

export interface CollectionChoice extends NamedChoice {
  organizationId: string;
  readOnly: boolean;
}

export interface ItemDisplay {
  id: string;
  organizationId: string | null;
  folderId: string | null;
  type: number;
  name: string;
  notes: string;
  favorite: boolean;
  edit: boolean;
  viewPassword: boolean;
  reprompt: number;
  login: {
    username: string;
    hasPassword: boolean;
    hasTotp: boolean;
    passwordRevisionDate: string | null;
    uris: { uri: string }[];
    hasPasskey: boolean;
  } | null;
  card: {
    cardholderName: string;
    brand: string;
    expMonth: string;
    expYear: string;
    hasNumber: boolean;
    hasCode: boolean;
  } | null;
  identity: Record<string, string> | null;
  sshKey: { publicKey: string; keyFingerprint: string; hasPrivateKey: boolean } | null;
  fields: ItemField[];
  passwordHistory: string[]; // the entries' dates; their passwords are masked secrets
  attachments: ItemAttachment[];
  collectionIds: string[];
  creationDate: string;
  revisionDate: string;
  deletedDate: string | null;
  decryptionFailed?: boolean;
  launchUri: string | null;
  iconUrl: string | null;
  organizationName: string | null;
  folderName: string | null;
  collections: NamedChoice[];
  organizationChoices: NamedChoice[];
  collectionChoices: CollectionChoice[];
}

// A protected item before the master password was typed for it: the core shows nothing else of it.
export interface ItemRepromptRequired {
  id: string;
  reprompt: number;
  repromptRequired: true;
}

// "password", "cardNumber", "cardCode", "sshPrivateKey", "field:<index>", "history:<index>".
export type SecretName = string;

declare module '../../bridge/commands' {
  interface CommandMap {
    vault_item: { args: { id: string }; result: ItemDisplay | ItemRepromptRequired | null };
    vault_item_secret: { args: { id: string; name: SecretName }; result: string };
    copy_item_secret: { args: { id: string; name: SecretName; label: string }; result: unknown };
    exposed_count: { args: { id: string }; result: number };
    add_attachment: { args: { id: string }; result: { added: boolean } };
    download_attachment: { args: { id: string; attachmentId: string }; result: { saved: boolean } };
    delete_attachment: { args: { id: string; attachmentId: string }; result: unknown };
    move_to_organization: { args: { id: string; organizationId: string; collectionIds: string[] }; result: unknown };
    update_collections: { args: { id: string; collectionIds: string[] }; result: unknown };
  }
}
