// The item form's host commands. `item_form` answers everything the form draws in one call;
// `item_save` takes the edited fields back and the core lays them over the item as stored, so
// attachments, passkeys, the item key and the password history never travel through the page.
import type { NamedChoice } from '../item_view/item_commands';

export interface FormUri {
  uri: string;
  match: number | null;
}

export interface FormField {
  name: string;
  // Null: a hidden value the item may not show, kept by the core unless the user types a new one.
  value: string | null;
  type: number;
  linkedId: number | null;
  source?: number;
}

export interface FormLogin {
  username: string;
  // Null when the item may not show its password; the core keeps the stored one.
  password: string | null;
  totp: string;
  uris: FormUri[];
  hasPasskey: boolean;
}

export interface FormCard {
  cardholderName: string;
  brand: string;
  number: string;
  expMonth: string;
  expYear: string;
  code: string;
}

export interface FormSshKey {
  privateKey: string;
  publicKey: string;
  keyFingerprint: string;
}

export interface FormItem {
  id: string;
  type: number;
  organizationId: string | null;
  folderId: string | null;
  name: string;
  notes: string;
  favorite: boolean;
  reprompt: number;
  edit: boolean;
  viewPassword: boolean;
  revisionDate: string;
  collectionIds: string[];
  login: FormLogin | null;
  card: FormCard | null;
  identity: Record<string, string> | null;
  sshKey: FormSshKey | null;
  fields: FormField[];
}

export interface FormCollection extends NamedChoice {
  organizationId: string;
}

export interface ItemFormAnswer {
  item: FormItem;
  collectionIds: string[];
  ownerLabel: string;
  organizations: NamedChoice[];
  folders: NamedChoice[];
  collections: FormCollection[];
}

export type ItemFormArgs = {
  id?: string;
  clone?: string;
  type?: number;
  folderId?: string;
  organizationId?: string;
  collectionId?: string;
};

// The item to edit or clone is protected and the master password was not confirmed for it.
export interface ItemFormRepromptRequired {
  repromptRequired: true;
  id: string;
}

export type ItemFormStart = ItemFormAnswer | ItemFormRepromptRequired | null;

export function asksReprompt(start: ItemFormStart): start is ItemFormRepromptRequired {
  return start !== null && 'repromptRequired' in start;
}

declare module '../../bridge/commands' {
  interface CommandMap {
    item_form: { args: ItemFormArgs; result: ItemFormStart };
    item_save: { args: { item: FormItem; collectionIds: string[] }; result: { id: string } };
    password_exposed_count: { args: { password: string }; result: number };
  }
}
