import { invoke } from '../bridge/invoke';
import { askMasterPassword, DEFAULT_REPROMPT_BODY, DEFAULT_REPROMPT_TITLE } from './ask_master_password';

export const REPROMPT_MEMORY_MS = 300_000;
const REPROMPT_PASSWORD = 1;

export interface ProtectableItem {
  id: string;
  reprompt: number;
}

declare module '../bridge/commands' {
  interface CommandMap {
    // Checks the master password in the core and, when right, lets the core hand out the item's
    // secrets for five minutes (until the vault locks).
    item_reprompt: { args: { id: string; password: string }; result: boolean };
  }
}

// Items whose re-prompt was passed lately, each with the timer that forgets it. Memory only. The
// core keeps its own passes and is the one that refuses; this memory only spares the question
// while the core's pass is sure to hold, so each entry ends no later than the core's.
const repromptMemory = new Map<string, ReturnType<typeof setTimeout>>();

function remember(id: string, askedAt: number): void {
  forgetReprompt(id);
  const left = REPROMPT_MEMORY_MS - (Date.now() - askedAt);
  repromptMemory.set(
    id,
    setTimeout(() => repromptMemory.delete(id), left),
  );
}

// The core refused the item: whatever this memory says, the question must be asked again.
export function forgetReprompt(id: string): void {
  const earlier = repromptMemory.get(id);
  if (earlier !== undefined) clearTimeout(earlier);
  repromptMemory.delete(id);
}

// Whether the gate would open now without asking.
export function repromptPassed(item: ProtectableItem): boolean {
  return item.reprompt !== REPROMPT_PASSWORD || repromptMemory.has(item.id);
}

export async function repromptGate(item: ProtectableItem): Promise<boolean> {
  if (repromptPassed(item)) return true;
  let askedAt = Date.now();
  const password = await askMasterPassword(DEFAULT_REPROMPT_TITLE, DEFAULT_REPROMPT_BODY, (typed) => {
    askedAt = Date.now();
    return invoke('item_reprompt', { id: item.id, password: typed });
  });
  if (password === null) return false;
  remember(item.id, askedAt);
  return true;
}

// Every lock ends the core's passes, and the root forgets these with them.
export function clearRepromptMemory(): void {
  for (const timer of repromptMemory.values()) clearTimeout(timer);
  repromptMemory.clear();
}
