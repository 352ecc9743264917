import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { AccountSummary } from '../store/store_fields';
import { account, accounts, canUnlockWithPin, maxAccounts } from '../store/store_mirror';
import { type FakeHost, installFakeHost } from '../testing/fake_host';
import { LockScreen } from './LockScreen';

const summary = (n: number): AccountSummary => ({
  userId: `u${n}`,
  email: `user${n}@example.com`,
  name: n === 1 ? 'First User' : '',
  serverUrl: 'https://vault.example.org',
});

let host: FakeHost;

function wrongEverything() {
  host = installFakeHost({
    unlock_with_pin: () => {
      throw new Error('Invalid PIN');
    },
    unlock_with_password: () => {
      throw new Error('Invalid master password');
    },
    biometric_status: () => ({ available: false, kind: 'none' }),
  });
}

async function attempt(secret: string) {
  fireEvent.input(screen.getByLabelText(/^(PIN|Master password)$/), { target: { value: secret } });
  fireEvent.click(screen.getByText('Unlock'));
  await waitFor(() => expect((screen.getByText('Unlock').closest('button') as HTMLButtonElement).disabled).toBe(false));
}

const loggedOut = () => host.callsOf('logout').length > 0;

describe('LockScreen', () => {
  beforeEach(() => {
    account.value = summary(1);
    accounts.value = [summary(1), summary(2)];
    maxAccounts.value = 5;
    canUnlockWithPin.value = true;
    wrongEverything();
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('shows the account and opens in PIN mode when a PIN is set up', () => {
    render(<LockScreen />);
    expect(screen.getByText('Your vault is locked')).toBeTruthy();
    expect(screen.getByText('Verify your PIN to continue.')).toBeTruthy();
    expect(screen.getByText('First User')).toBeTruthy();
    expect(screen.getByText('user1@example.com · vault.example.org')).toBeTruthy();
    fireEvent.click(screen.getByText('Unlock with master password'));
    expect(screen.getByText('Verify your master password to continue.')).toBeTruthy();
    expect(screen.getByLabelText('Master password')).toBeTruthy();
  });

  it("shows the core's refusal of a wrong PIN and leaves counting to it", async () => {
    render(<LockScreen />);
    for (let i = 0; i < 5; i++) await attempt(`000${i}`);
    expect(screen.getByText('Invalid PIN')).toBeTruthy();
    expect(host.callsOf('unlock_with_pin')).toHaveLength(5);
    expect(loggedOut()).toBe(false);
  });

  it('falls back to "Unlock failed" and ignores an empty field', async () => {
    host = installFakeHost({
      unlock_with_pin: () => {
        throw new Error('');
      },
    });
    render(<LockScreen />);
    fireEvent.click(screen.getByText('Unlock'));
    expect(host.callsOf('unlock_with_pin')).toHaveLength(0);
    await attempt('1234');
    expect(screen.getByText('Unlock failed')).toBeTruthy();
  });

  it('offers to add an account only below five, and no PIN switch without a PIN', () => {
    canUnlockWithPin.value = false;
    accounts.value = [1, 2, 3, 4, 5].map(summary);
    render(<LockScreen />);
    expect(screen.queryByText('+ Add account')).toBeNull();
    expect(screen.queryByText('Unlock with PIN')).toBeNull();
    expect(screen.getByLabelText('Master password')).toBeTruthy();
    act(() => {
      accounts.value = [1, 2, 3, 4].map(summary);
    });
    expect(screen.getByText('+ Add account')).toBeTruthy();
  });

  it('logs out at once from the link', async () => {
    render(<LockScreen />);
    fireEvent.click(screen.getByText('Log out'));
    await waitFor(() => expect(loggedOut()).toBe(true));
  });
});
