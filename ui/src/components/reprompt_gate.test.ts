import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { pendingPassword } from './ask_master_password';
import { clearRepromptMemory, REPROMPT_MEMORY_MS, repromptGate } from './reprompt_gate';

const protectedItem = { id: 'item-1', reprompt: 1 };

// Starts the gate and answers the master-password dialog it opens (null = cancel).
async function passGate(item: { id: string; reprompt: number }, answer: string | null) {
  const result = repromptGate(item);
  await Promise.resolve();
  const asked = pendingPassword.value !== null;
  pendingPassword.value?.answer(answer);
  return { asked, passed: await result };
}

describe('repromptGate', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    clearRepromptMemory();
    vi.useRealTimers();
  });

  it('lets unprotected items through without asking', async () => {
    expect(await passGate({ id: 'plain', reprompt: 0 }, null)).toEqual({ asked: false, passed: true });
  });

  it('asks once and then remembers the item for five minutes', async () => {
    expect(await passGate(protectedItem, 'master')).toEqual({ asked: true, passed: true });
    vi.advanceTimersByTime(REPROMPT_MEMORY_MS - 1);
    expect(await passGate(protectedItem, null)).toEqual({ asked: false, passed: true });
    vi.advanceTimersByTime(1);
    expect(await passGate(protectedItem, null)).toEqual({ asked: true, passed: false });
  });

  it('remembers nothing when the prompt is cancelled', async () => {
    expect(await passGate(protectedItem, null)).toEqual({ asked: true, passed: false });
    expect(await passGate(protectedItem, 'master')).toEqual({ asked: true, passed: true });
  });

  it('remembers each item on its own', async () => {
    await passGate(protectedItem, 'master');
    expect(await passGate({ id: 'item-2', reprompt: 1 }, null)).toEqual({ asked: true, passed: false });
  });

  it('forgets everything when the memory is cleared', async () => {
    await passGate(protectedItem, 'master');
    clearRepromptMemory();
    expect(await passGate(protectedItem, null)).toEqual({ asked: true, passed: false });
  });
});
