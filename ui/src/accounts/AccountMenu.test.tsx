import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { pendingConfirm } from '../components/confirm_action';
import type { AccountSummary } from '../store/store_fields';
import { account, accounts, maxAccounts } from '../store/store_mirror';
import { type FakeHost, installFakeHost } from '../testing/fake_host';
import { AccountMenu } from './AccountMenu';

const summary = (n: number): AccountSummary => ({ userId: `u${n}`, email: `user${n}@example.com` });

let host: FakeHost;

function openMenu() {
  fireEvent.click(screen.getByLabelText('Account'));
  return screen.getAllByRole('menuitem').map((item) => item.textContent);
}

describe('AccountMenu', () => {
  beforeEach(() => {
    host = installFakeHost();
    account.value = summary(1);
    maxAccounts.value = 5;
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('lists the active account, the others, then the actions', () => {
    accounts.value = [summary(1), summary(2)];
    render(<AccountMenu />);
    expect(openMenu()).toEqual([
      '✓ user1@example.com',
      'user2@example.com (locked)',
      'Add account',
      'Sync now',
      'Lock now',
      'Log out',
    ]);
  });

  it('offers no further account with five stored', () => {
    accounts.value = [1, 2, 3, 4, 5].map(summary);
    render(<AccountMenu />);
    expect(openMenu()).not.toContain('Add account');
  });

  it('switches to another account and syncs with toasts', async () => {
    accounts.value = [summary(1), summary(2)];
    render(<AccountMenu />);
    openMenu();
    fireEvent.click(screen.getByText('user2@example.com (locked)'));
    openMenu();
    fireEvent.click(screen.getByText('Sync now'));
    await waitFor(() => expect(host.callsOf('switch_account')).toEqual([{ userId: 'u2' }]));
    await waitFor(() => expect(host.callsOf('sync')).toEqual([{ silent: false }]));
  });

  it('logs out only after the confirmation', async () => {
    accounts.value = [summary(1)];
    render(<AccountMenu />);
    openMenu();
    fireEvent.click(screen.getByText('Log out'));
    await waitFor(() =>
      expect(pendingConfirm.value).toMatchObject({
        title: 'Log out',
        body: 'Are you sure you want to log out?',
        confirmLabel: 'Log out',
      }),
    );
    expect(host.callsOf('logout')).toHaveLength(0);
    pendingConfirm.value?.answer(true);
    await waitFor(() => expect(host.callsOf('logout')).toHaveLength(1));
  });
});
