// The screens' fixed texts that depend on a choice.
import type { ExportFormatValue } from './transfer_commands';

export const EXPORT_FORMATS: readonly { value: ExportFormatValue; label: string }[] = [
  { value: 'json', label: '.json' },
  { value: 'csv', label: '.csv' },
  { value: 'encrypted_json', label: '.json (Encrypted)' },
];

export function exportWarning(format: ExportFormatValue): string {
  return format === 'encrypted_json'
    ? 'This file export will be encrypted. Keep it safe.'
    : 'This export contains your vault data in an unencrypted format. You should not store or send the exported file over unsecure channels (such as email). Delete it immediately after you are done using it.';
}

export const importQuestion = (items: number) => `${items} item(s) will be imported into your vault.`;
export const importedToast = (items: number) => `Imported ${items} item(s)`;
