import { askMasterPassword } from './ask_master_password';

export const REPROMPT_MEMORY_MS = 300_000;
const REPROMPT_PASSWORD = 1;

export interface ProtectableItem {
  id: string;
  reprompt: number;
}

// Items whose re-prompt was passed lately, each with the timer that forgets it. Memory only.
const repromptMemory = new Map<string, ReturnType<typeof setTimeout>>();

function remember(id: string): void {
  const earlier = repromptMemory.get(id);
  if (earlier !== undefined) clearTimeout(earlier);
  repromptMemory.set(
    id,
    setTimeout(() => repromptMemory.delete(id), REPROMPT_MEMORY_MS),
  );
}

// Whether the gate would open now without asking.
export function repromptPassed(item: ProtectableItem): boolean {
  return item.reprompt !== REPROMPT_PASSWORD || repromptMemory.has(item.id);
}

export async function repromptGate(item: ProtectableItem): Promise<boolean> {
  if (repromptPassed(item)) return true;
  const password = await askMasterPassword();
  if (password === null) return false;
  remember(item.id);
  return true;
}

// Only the inactivity lock forgets everything at once; other locks let entries expire.
export function clearRepromptMemory(): void {
  for (const timer of repromptMemory.values()) clearTimeout(timer);
  repromptMemory.clear();
}
