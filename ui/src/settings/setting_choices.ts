// The choices of the settings screen's selects, in the order they are offered. A select holds
// text, so each choice has the text form of its stored value.
import type { SelectOption } from '../components/fields';

export const NEVER_TIMEOUT = -2;

export const vaultTimeoutChoices: SelectOption[] = [
  { value: '0', label: 'Immediately' },
  { value: '1', label: '1 minute' },
  { value: '5', label: '5 minutes' },
  { value: '15', label: '15 minutes' },
  { value: '30', label: '30 minutes' },
  { value: '60', label: '1 hour' },
  { value: '240', label: '4 hours' },
  { value: '-1', label: 'On app restart' },
  { value: String(NEVER_TIMEOUT), label: 'Never' },
];

export const timeoutActionChoices: SelectOption[] = [
  { value: 'lock', label: 'Lock' },
  { value: 'logout', label: 'Log out' },
];

export const themeChoices: SelectOption[] = [
  { value: 'system', label: 'System default' },
  { value: 'light', label: 'Light' },
  { value: 'dark', label: 'Dark' },
];

export const clearClipboardChoices: SelectOption[] = [
  { value: '0', label: 'Never' },
  { value: '10', label: '10 seconds' },
  { value: '20', label: '20 seconds' },
  { value: '30', label: '30 seconds' },
  { value: '60', label: '1 minute' },
  { value: '120', label: '2 minutes' },
  { value: '300', label: '5 minutes' },
];

// The base domain is no match type of its own: it is stored as null, here the empty text.
export const uriMatchChoices: SelectOption[] = [
  { value: '', label: 'Base domain (default)' },
  { value: '1', label: 'Host' },
  { value: '2', label: 'Starts with' },
  { value: '4', label: 'Regular expression' },
  { value: '3', label: 'Exact' },
  { value: '5', label: 'Never' },
];

export function uriMatchValue(choice: string): number | null {
  return choice === '' ? null : Number(choice);
}
