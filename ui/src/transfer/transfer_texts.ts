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

const STEP_LABELS: Readonly<Record<string, string>> = {
  reading: 'Reading the file',
  derivingKey: 'Deriving the file key',
  encrypting: 'Encrypting',
  writing: 'Writing the file',
  uploading: 'Uploading',
  syncing: 'Syncing',
};

// "Encrypting 40%"; a step of unknown size has no percentage.
export function progressText({ step, done, total }: { step: string; done: number; total: number }): string {
  const label = STEP_LABELS[step] ?? step;
  return total > 0 ? `${label} ${Math.floor((done * 100) / total)}%` : label;
}
