import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { pendingPassword } from '../components/ask_master_password';
import { clearRepromptMemory, repromptGate } from '../components/reprompt_gate';
import { applyStoreFields, status } from '../store/store_mirror';
import { installFakeHost, type FakeHost } from '../testing/fake_host';
import { INACTIVITY_CHECK_MS } from './inactivity_lock';
import { SYNC_INTERVAL_MS } from './periodic_sync';
import { startUnlockedDuties } from './unlocked_duties';

const SECOND = 1000;
const MINUTE = 60 * SECOND;

let host: FakeHost;
let stopDuties: () => void;
let visibility: DocumentVisibilityState;

// The core answers `touch` by stamping lastActivity with its clock, which the mirror receives.
function startUnlocked(vaultTimeout: number) {
  host = installFakeHost({
    touch: () => applyStoreFields({ lastActivity: Date.now() }),
    sync: () => {
      throw new Error('Sync failed');
    },
  });
  applyStoreFields({ status: 'unlocked', lastActivity: Date.now(), settings: { theme: 'system', vaultTimeout } });
  stopDuties = startUnlockedDuties();
}

function setVisibility(next: DocumentVisibilityState) {
  visibility = next;
  document.dispatchEvent(new Event('visibilitychange'));
}

const timeouts = () => host.callsOf('timeout_now').length;
const syncs = () => host.callsOf('sync');

function press(key: string, modifiers: Partial<KeyboardEventInit> = {}): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true, ...modifiers });
  window.dispatchEvent(event);
  return event;
}

// Passes the re-prompt for an item, answering the dialog if it opens; tells whether it asked.
async function repromptAsks(id: string): Promise<boolean> {
  const passed = repromptGate({ id, reprompt: 1 });
  await Promise.resolve();
  const asked = pendingPassword.value !== null;
  pendingPassword.value?.answer('master password');
  await passed;
  return asked;
}

beforeEach(() => {
  vi.useFakeTimers();
  visibility = 'visible';
  vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
});

afterEach(() => {
  stopDuties();
  status.value = 'loggedOut';
  clearRepromptMemory();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.useRealTimers();
  window.location.hash = '';
  document.body.innerHTML = '';
});

describe('inactivity lock', () => {
  it('times out between 60 and 70 s after the last input with a one-minute timeout', () => {
    startUnlocked(1);
    vi.advanceTimersByTime(5 * SECOND);
    window.dispatchEvent(new MouseEvent('pointerdown'));
    vi.advanceTimersByTime(MINUTE - 1);
    expect(timeouts()).toBe(0);
    vi.advanceTimersByTime(INACTIVITY_CHECK_MS);
    expect(timeouts()).toBe(1);
  });

  it.each([
    ['keydown', () => new KeyboardEvent('keydown', { key: 'a' })],
    ['wheel', () => new WheelEvent('wheel')],
    ['touchstart', () => new Event('touchstart')],
  ])('counts %s as input', (_name, makeEvent) => {
    startUnlocked(1);
    vi.advanceTimersByTime(50 * SECOND);
    window.dispatchEvent(makeEvent());
    vi.advanceTimersByTime(50 * SECOND);
    expect(timeouts()).toBe(0);
  });

  it('forgets passed re-prompts when it times out, and times out only once', async () => {
    startUnlocked(1);
    expect(await repromptAsks('item-1')).toBe(true);
    expect(await repromptAsks('item-1')).toBe(false);
    // The core's status change has not arrived yet: a later check must not time out again
    // (with the "logout" action that would remove the next account as well).
    vi.advanceTimersByTime(MINUTE + 3 * INACTIVITY_CHECK_MS);
    expect(timeouts()).toBe(1);
    expect(await repromptAsks('item-1')).toBe(true);
  });

  it('with timeout 0 never locks an open idle window, but locks at once when it is hidden', () => {
    startUnlocked(0);
    vi.advanceTimersByTime(120 * MINUTE);
    expect(timeouts()).toBe(0);
    host.calls.length = 0;
    setVisibility('hidden');
    expect(host.calls.map((call) => call.command)).toEqual(['touch', 'timeout_now']);
  });

  it('counts hidden time from the moment of hiding and checks as soon as the window shows again', () => {
    startUnlocked(1);
    vi.advanceTimersByTime(35 * SECOND);
    setVisibility('hidden');
    // The checks at 40 … 90 s find less than a minute since hiding; the next is due at 100 s.
    vi.advanceTimersByTime(60 * SECOND);
    expect(timeouts()).toBe(0);
    setVisibility('visible');
    expect(timeouts()).toBe(1);
  });

  it.each([
    ['On app restart', -1],
    ['Never', -2],
  ])('runs no timer and watches no hiding with "%s"', (_label, vaultTimeout) => {
    startUnlocked(vaultTimeout);
    applyStoreFields({ lastActivity: 0 });
    vi.advanceTimersByTime(24 * 60 * MINUTE);
    setVisibility('hidden');
    window.dispatchEvent(new MouseEvent('pointerdown'));
    expect(host.calls.filter((call) => call.command !== 'sync')).toEqual([]);
  });

  it('follows a changed timeout at the next check', () => {
    startUnlocked(5);
    vi.advanceTimersByTime(2 * MINUTE);
    expect(timeouts()).toBe(0);
    applyStoreFields({ settings: { theme: 'system', vaultTimeout: 1 } });
    vi.advanceTimersByTime(INACTIVITY_CHECK_MS);
    expect(timeouts()).toBe(1);
  });
});

describe('periodic sync', () => {
  it('syncs silently on focus at most once a minute, never in the first minute after unlocking', () => {
    startUnlocked(-1);
    vi.advanceTimersByTime(30 * SECOND);
    window.dispatchEvent(new FocusEvent('focus'));
    expect(syncs()).toEqual([]);
    vi.advanceTimersByTime(31 * SECOND);
    window.dispatchEvent(new FocusEvent('focus'));
    window.dispatchEvent(new FocusEvent('focus'));
    expect(syncs()).toEqual([{ silent: true }]);
    vi.advanceTimersByTime(MINUTE);
    setVisibility('visible');
    expect(syncs()).toHaveLength(2);
  });

  it('forgets passed re-prompts at every lock, as the core does', async () => {
    startUnlocked(-1);
    expect(await repromptAsks('item-1')).toBe(true);
    expect(await repromptAsks('item-1')).toBe(false);
    status.value = 'locked';
    status.value = 'unlocked';
    expect(await repromptAsks('item-1')).toBe(true);
  });

  it('syncs every five minutes while unlocked and stops when locked', () => {
    startUnlocked(-1);
    vi.advanceTimersByTime(2 * SYNC_INTERVAL_MS);
    expect(syncs()).toHaveLength(2);
    status.value = 'locked';
    vi.advanceTimersByTime(2 * SYNC_INTERVAL_MS);
    window.dispatchEvent(new FocusEvent('focus'));
    expect(syncs()).toHaveLength(2);
  });
});

describe('keyboard shortcuts', () => {
  it.each([
    ['Ctrl+L locks', 'l', { ctrlKey: true }, 'lock', ''],
    ['Meta+L locks', 'L', { metaKey: true }, 'lock', ''],
    ['Ctrl+N opens a new login', 'n', { ctrlKey: true }, null, '#/vault/new?type=1'],
    ['Ctrl+G opens the generator', 'g', { ctrlKey: true }, null, '#/generator'],
  ])('%s', (_name, key, modifiers, command, hash) => {
    startUnlocked(-1);
    const event = press(key, modifiers);
    expect(event.defaultPrevented).toBe(true);
    expect(host.calls.map((call) => call.command)).toEqual(command ? [command] : []);
    expect(window.location.hash).toBe(hash);
  });

  it.each([
    ['Ctrl+Alt+L', 'l', { ctrlKey: true, altKey: true }],
    ['Ctrl+Shift+N', 'N', { ctrlKey: true, shiftKey: true }],
    ['plain L', 'l', {}],
    ['Ctrl+F without a search field', 'f', { ctrlKey: true }],
  ])('%s does nothing and leaves the key to the web view', (_name, key, modifiers) => {
    startUnlocked(-1);
    const event = press(key, modifiers);
    expect(event.defaultPrevented).toBe(false);
    expect(host.calls).toEqual([]);
    expect(window.location.hash).toBe('');
  });

  it('Ctrl+F focuses and selects the search field of the screen', () => {
    document.body.innerHTML = '<input placeholder="Name"><input placeholder="Search vault" value="mail">';
    startUnlocked(-1);
    expect(press('f', { ctrlKey: true }).defaultPrevented).toBe(true);
    const field = document.querySelector<HTMLInputElement>('input[placeholder="Search vault"]');
    expect(document.activeElement).toBe(field);
    expect([field?.selectionStart, field?.selectionEnd]).toEqual([0, 4]);
  });

  it('are gone while locked', () => {
    startUnlocked(-1);
    status.value = 'locked';
    expect(press('l', { ctrlKey: true }).defaultPrevented).toBe(false);
    expect(host.calls).toEqual([]);
  });
});
