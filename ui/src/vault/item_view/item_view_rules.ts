// What the item view shows for an item, as plain functions of the item: which sections and rows
// appear, and the texts that are computed rather than stored.
import type { MenuItem } from '../../components/Menu';
import { cipherTypeLabels } from '../cipher_types';
import { CipherType, inTrash } from '../vault_row';
import type { ItemDisplay } from './item_commands';

export const FieldTypes = { Text: 0, Hidden: 1, Boolean: 2, Linked: 3 } as const;
export const REPROMPT_PASSWORD = 1;

export function viewTitle(type: number): string {
  return `View ${cipherTypeLabels(type)?.lowerCaseLabel ?? 'item'}`;
}

// "03 / 2030"; "--" for an empty month, "----" for an empty year; empty when neither is set.
export function expirationText(month: string, year: string): string {
  if (!month && !year) return '';
  return `${month ? month.padStart(2, '0') : '--'} / ${year || '----'}`;
}

export function linkedFieldText(linkedId: number | null): string {
  if (linkedId === 100) return 'Linked: Username';
  if (linkedId === 101) return 'Linked: Password';
  return `Linked: #${linkedId ?? ''}`;
}

// A website gets a Launch button when it starts with http:// or https://, or looks like a host name.
export function isLaunchable(website: string): boolean {
  return /^https?:\/\//i.test(website) || /^[\w-]+\.[\w.-]+/.test(website);
}

const identity = (item: ItemDisplay, key: string) => item.identity?.[key] ?? '';

export function identityName(item: ItemDisplay): string {
  return ['title', 'firstName', 'middleName', 'lastName']
    .map((key) => identity(item, key))
    .filter(Boolean)
    .join(' ');
}

// Empty when address line 1, city and country are all empty (the section is then left out).
export function identityAddress(item: ItemDisplay): string {
  if (!identity(item, 'address1') && !identity(item, 'city') && !identity(item, 'country')) return '';
  const place = ['city', 'state', 'postalCode']
    .map((key) => identity(item, key))
    .filter(Boolean)
    .join(', ');
  return [
    identity(item, 'address1'),
    identity(item, 'address2'),
    identity(item, 'address3'),
    place,
    identity(item, 'country'),
  ]
    .filter(Boolean)
    .join('\n');
}

export const identityRows: [key: string, label: string][] = [
  ['company', 'Company'],
  ['ssn', 'Social Security number'],
  ['passportNumber', 'Passport number'],
  ['licenseNumber', 'License number'],
  ['email', 'Email'],
  ['phone', 'Phone'],
  ['username', 'Username'],
];

export function hasLoginCredentials(item: ItemDisplay): boolean {
  const login = item.login;
  return (
    item.type === CipherType.Login &&
    login !== null &&
    (login.username !== '' || login.hasPassword || login.hasTotp || login.hasPasskey)
  );
}

export function websites(item: ItemDisplay): string[] {
  if (item.type !== CipherType.Login || !item.login) return [];
  return item.login.uris.map((uri) => uri.uri).filter(Boolean);
}

export function notesSectionTitle(item: ItemDisplay): string {
  return item.type === CipherType.SecureNote ? 'Note' : 'Additional options';
}

// Who may add or delete attachments: an editor of an item outside the trash.
export const mayChange = (item: ItemDisplay) => item.edit && !inTrash(item);

export function showsAttachments(item: ItemDisplay): boolean {
  return item.attachments.length > 0 || mayChange(item);
}

export function showsPasswordHistoryLink(item: ItemDisplay): boolean {
  return item.passwordHistory.length > 0 && item.viewPassword;
}

// The item menu of the view: without "Edit", with "Move to organization" or "Collections" just
// before the last entry when they apply.
export function viewMenu(
  item: ItemDisplay,
  entries: MenuItem[],
  extra: { moveToOrganization: MenuItem; collections: MenuItem },
  userHasOrganizations: boolean,
): MenuItem[] {
  const menu = entries.filter((entry) => entry.label !== 'Edit');
  const additions: MenuItem[] = [];
  if (!inTrash(item) && item.organizationId === null && userHasOrganizations) additions.push(extra.moveToOrganization);
  if (!inTrash(item) && item.organizationId !== null && item.edit) additions.push(extra.collections);
  menu.splice(Math.max(menu.length - 1, 0), 0, ...additions);
  return menu;
}

// The collections an item may be put in within an organisation: those not read-only.
export function writableCollections(item: ItemDisplay, organizationId: string | null) {
  return item.collectionChoices.filter(
    (collection) => collection.organizationId === organizationId && !collection.readOnly,
  );
}
