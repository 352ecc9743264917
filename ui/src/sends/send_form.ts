// The send edit screen's working record: how it starts, how it is checked, and what is handed to
// the core when it is saved.
import type { ChosenFile, SaveSendArgs, SendEntry, SendForm } from './send_commands';

export const TEXT = 0;
export const FILE = 1;
const DAY_MS = 86_400_000;
export const NEW_DELETION_DAYS = 7;

// "custom" keeps the form's own date; a number counts days from the moment of saving.
export type DateChoice = number | 'custom';
// Expiration may also be never.
export type ExpirationChoice = DateChoice | 'never';

export const deletionChoices: { value: DateChoice; label: string }[] = [
  { value: 1, label: '1 day' },
  { value: 2, label: '2 days' },
  { value: 3, label: '3 days' },
  { value: 7, label: '7 days' },
  { value: 14, label: '14 days' },
  { value: 30, label: '30 days' },
  { value: 'custom', label: 'Custom' },
];

export const expirationChoices: { value: ExpirationChoice; label: string }[] = [
  { value: 'never', label: 'Never' },
  { value: 1, label: '1 day' },
  { value: 2, label: '2 days' },
  { value: 3, label: '3 days' },
  { value: 7, label: '7 days' },
  { value: 'custom', label: 'Custom' },
];

export interface WorkingSend {
  form: SendForm;
  file: ChosenFile | null;
  deletion: DateChoice;
  expiration: ExpirationChoice;
}

// A missing or unreadable type is a text send.
export function sendTypeFromQuery(type: string | null): number {
  return Number(type ?? '') === FILE ? FILE : TEXT;
}

export function newWorkingSend(type: number, now: number): WorkingSend {
  return {
    form: {
      type,
      name: '',
      notes: '',
      text: '',
      hidden: false,
      fileName: null,
      deletionDate: new Date(now + NEW_DELETION_DAYS * DAY_MS).toISOString(),
      expirationDate: null,
      maxAccessCount: null,
      password: '',
      disabled: false,
      hideEmail: false,
    },
    file: null,
    deletion: NEW_DELETION_DAYS,
    expiration: 'never',
  };
}

export function existingWorkingSend(send: SendEntry): WorkingSend {
  return {
    form: {
      id: send.id,
      type: send.type,
      name: send.name,
      notes: send.notes,
      text: send.text?.text ?? '',
      hidden: send.text?.hidden ?? false,
      fileName: send.file?.fileName ?? null,
      deletionDate: send.deletionDate,
      expirationDate: send.expirationDate,
      maxAccessCount: send.maxAccessCount,
      password: '',
      disabled: send.disabled,
      hideEmail: send.hideEmail,
      keyMaterial: send.keyMaterial,
    },
    file: null,
    deletion: 'custom',
    expiration: send.expirationDate ? 'custom' : 'never',
  };
}

// The first problem, in the order the screen checks them; null when the send may be saved.
export function sendProblem(working: WorkingSend): string | null {
  const { form, file } = working;
  const isNew = form.id === undefined;
  if (form.name.trim() === '') return 'Name is required.';
  if (isNew && form.type === FILE && !file) return 'You must select a file.';
  if (isNew && form.type === TEXT && form.text === '') return 'Text is required.';
  if (file?.tooLarge) return 'Maximum file size is 500 MB.';
  return null;
}

export function saveArgs(working: WorkingSend): SaveSendArgs {
  const { form, file, deletion, expiration } = working;
  const args: SaveSendArgs = {
    form: {
      ...form,
      name: form.name.trim(),
      fileName: file?.name ?? form.fileName,
      expirationDate: expiration === 'never' ? null : form.expirationDate,
    },
  };
  if (file) args.fileToken = file.token;
  if (deletion !== 'custom') args.deletionDays = deletion;
  if (typeof expiration === 'number') args.expirationDays = expiration;
  return args;
}

// The date-and-time field's value: the moment in local time, to the minute.
export function localInputValue(iso: string | null): string {
  if (!iso) return '';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  const pad = (n: number) => String(n).padStart(2, '0');
  return (
    `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}` +
    `T${pad(date.getHours())}:${pad(date.getMinutes())}`
  );
}

// The field's local value as a UTC moment; null for an empty or unreadable value.
export function isoFromLocalInput(value: string): string | null {
  if (value === '') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}

// A typed maximum below 1 becomes 1; empty means no limit.
export function maxAccessFromInput(value: string): number | null {
  if (value.trim() === '') return null;
  const number = Math.floor(Number(value));
  if (Number.isNaN(number)) return null;
  return Math.max(1, number);
}
