// How the form's sections change the working copy: each hands a patch of its own record, applied
// to the latest copy so quick edits in a row never undo one another.
import type { FormCard, FormItem, FormLogin, FormSshKey } from './item_form_commands';

export type ItemUpdate = (change: (item: FormItem) => FormItem) => void;

export interface SectionProps {
  item: FormItem;
  update: ItemUpdate;
}

export const patchItem = (update: ItemUpdate, patch: Partial<FormItem>) => update((item) => ({ ...item, ...patch }));

type SubRecord = { login: FormLogin; card: FormCard; sshKey: FormSshKey; identity: Record<string, string> };

export function patchRecord<K extends keyof SubRecord>(update: ItemUpdate, key: K, patch: Partial<SubRecord[K]>) {
  update((item) => ({ ...item, [key]: { ...(item[key] as SubRecord[K]), ...patch } }));
}
