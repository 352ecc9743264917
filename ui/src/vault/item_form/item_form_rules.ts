// The item form's rules that need no host: what the address asks for, where Back and Save lead,
// the title, the card brand read from a number, and how a custom field changes with its type.
import type { SelectOption } from '../../components/fields';
import { cipherTypeLabels } from '../cipher_types';
import type { FormField, ItemFormArgs } from './item_form_commands';

// Parameters that only say how a new item starts; the vault screen's own `v`, `f`, `q` stay.
const NEW_ITEM_PARAMS = ['type', 'clone', 'folderId', 'organizationId', 'collectionId'];

const FIRST_TYPE = 1;
const LAST_TYPE = 5;

// A missing type, one that is not a number or one outside the known types starts a login.
export function typeFromQuery(text: string | null): number {
  const type = Number(text);
  return text !== null && Number.isInteger(type) && type >= FIRST_TYPE && type <= LAST_TYPE ? type : FIRST_TYPE;
}

export function formRequest(editId: string | null, query: URLSearchParams): ItemFormArgs {
  if (editId !== null) return { id: editId };
  const request: ItemFormArgs = { type: typeFromQuery(query.get('type')) };
  for (const name of ['clone', 'folderId', 'organizationId', 'collectionId'] as const) {
    const value = query.get(name);
    if (value !== null && value !== '') request[name] = value;
  }
  return request;
}

function withoutParams(path: string, query: URLSearchParams, names: readonly string[]): string {
  const kept = new URLSearchParams(query);
  for (const name of names) kept.delete(name);
  const text = kept.toString();
  return text ? `${path}?${text}` : path;
}

const itemPath = (id: string) => `/vault/${encodeURIComponent(id)}`;

// Back and Cancel: the item when editing, the list when new.
export function backTarget(editId: string | null, query: URLSearchParams): string {
  if (editId !== null) return withoutParams(itemPath(editId), query, ['clone']);
  return withoutParams('/vault', query, NEW_ITEM_PARAMS);
}

export function savedTarget(id: string, query: URLSearchParams): string {
  return withoutParams(itemPath(id), query, NEW_ITEM_PARAMS);
}

export function formTitle(isNew: boolean, type: number): string {
  return `${isNew ? 'New' : 'Edit'} ${cipherTypeLabels(type)?.lowerCaseLabel ?? 'item'}`;
}

function startsWithin(digits: string, length: number, from: number, to: number): boolean {
  const start = Number(digits.slice(0, length));
  return digits.length >= length && start >= from && start <= to;
}

// The first rule that matches the start of the digits wins.
const BRAND_RULES: readonly [string, (digits: string) => boolean][] = [
  ['Visa', (digits) => digits.startsWith('4')],
  ['Mastercard', (digits) => startsWithin(digits, 2, 51, 55) || startsWithin(digits, 2, 22, 27)],
  ['Amex', (digits) => digits.startsWith('34') || digits.startsWith('37')],
  ['Discover', (digits) => digits.startsWith('6011') || digits.startsWith('65')],
  ['Diners Club', (digits) => startsWithin(digits, 3, 300, 305) || digits.startsWith('36') || digits.startsWith('38')],
  ['JCB', (digits) => digits.startsWith('35')],
];

export function cardBrandFromNumber(number: string): string {
  const digits = number.replace(/\D/g, '');
  return BRAND_RULES.find(([, matches]) => matches(digits))?.[0] ?? '';
}

// The number fills in the brand only while none is chosen.
export function brandAfterNumber(brand: string, number: string): string {
  return brand === '' ? cardBrandFromNumber(number) : brand;
}

export const CARD_BRANDS = [
  'Visa',
  'Mastercard',
  'Amex',
  'Discover',
  'Diners Club',
  'JCB',
  'Maestro',
  'UnionPay',
  'RuPay',
  'Other',
];

const SELECT_NONE: SelectOption = { value: '', label: '-- Select --' };

// A stored brand this list does not know stays choosable, as the last option.
export function brandOptions(brand: string): SelectOption[] {
  const known = CARD_BRANDS.map((name) => ({ value: name, label: name }));
  const extra = brand !== '' && !CARD_BRANDS.includes(brand) ? [{ value: brand, label: brand }] : [];
  return [SELECT_NONE, ...known, ...extra];
}

const MONTH_NAMES = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
];

export const MONTH_OPTIONS: SelectOption[] = [
  SELECT_NONE,
  ...MONTH_NAMES.map((name, index) => ({
    value: String(index + 1),
    label: `${String(index + 1).padStart(2, '0')} - ${name}`,
  })),
];

export const TITLE_OPTIONS: SelectOption[] = [
  SELECT_NONE,
  ...['Mr', 'Mrs', 'Ms', 'Mx', 'Dr'].map((title) => ({ value: title, label: title })),
];

// "Default" is no match rule of its own; the select holds it as the empty value.
export const MATCH_OPTIONS: SelectOption[] = [
  { value: '', label: 'Default' },
  { value: '0', label: 'Base domain' },
  { value: '1', label: 'Host' },
  { value: '2', label: 'Starts with' },
  { value: '4', label: 'Regular expression' },
  { value: '3', label: 'Exact' },
  { value: '5', label: 'Never' },
];

export const FieldType = { Text: 0, Hidden: 1, Checkbox: 2, Linked: 3 } as const;
export const LINKED_USERNAME = 100;
export const LINKED_PASSWORD = 101;

export function fieldTypeOptions(isLogin: boolean): SelectOption[] {
  const options = [
    { value: String(FieldType.Text), label: 'Text' },
    { value: String(FieldType.Hidden), label: 'Hidden' },
    { value: String(FieldType.Checkbox), label: 'Checkbox' },
  ];
  return isLogin ? [...options, { value: String(FieldType.Linked), label: 'Linked' }] : options;
}

// A checkbox starts unchecked and a linked field empty; other values carry over.
export function changeFieldType(field: FormField, type: number): FormField {
  const value = type === FieldType.Checkbox ? 'false' : type === FieldType.Linked ? '' : field.value;
  return { ...field, type, value, linkedId: type === FieldType.Linked ? LINKED_USERNAME : null };
}

export const NEW_FIELD: FormField = { name: '', value: '', type: FieldType.Text, linkedId: null };

// Under a password: a badge only for weak ones, the weakest in the danger tone.
export function strengthTone(score: number): 'danger' | 'warning' | null {
  if (score < 2) return 'danger';
  return score === 2 ? 'warning' : null;
}
