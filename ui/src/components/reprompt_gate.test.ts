import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { pendingPassword } from './ask_master_password';
import { installFakeHost } from '../testing/fake_host';
import { clearRepromptMemory, forgetReprompt, REPROMPT_MEMORY_MS, repromptGate } from './reprompt_gate';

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
    vi.unstubAllGlobals();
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

  it('asks the core to check the password for the item, and forgets an item the core refused', async () => {
    const host = installFakeHost({ item_reprompt: (args) => args['password'] === 'master' });
    const passed = repromptGate(protectedItem);
    await Promise.resolve();
    const check = pendingPassword.value?.check;
    expect(await check?.('wrong')).toBe(false);
    expect(await check?.('master')).toBe(true);
    pendingPassword.value?.answer('master');
    expect(await passed).toBe(true);
    expect(host.callsOf('item_reprompt')).toEqual([
      { id: 'item-1', password: 'wrong' },
      { id: 'item-1', password: 'master' },
    ]);
    forgetReprompt(protectedItem.id);
    expect(await passGate(protectedItem, null)).toEqual({ asked: true, passed: false });
  });

  it('forgets everything when the memory is cleared', async () => {
    await passGate(protectedItem, 'master');
    clearRepromptMemory();
    expect(await passGate(protectedItem, null)).toEqual({ asked: true, passed: false });
  });
});
