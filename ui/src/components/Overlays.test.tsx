import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { installFakeHost } from '../testing/fake_host';
import { account, toasts } from '../store/store_mirror';
import { askMasterPassword } from './ask_master_password';
import { confirmAction } from './confirm_action';
import { Overlays } from './Overlays';

describe('Overlays', () => {
  beforeEach(() => {
    account.value = { userId: 'u1', email: 'a@example.com' };
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    toasts.value = [];
  });

  it('keeps the master-password dialog open on a wrong password and returns the right one', async () => {
    const host = installFakeHost({ verify_master_password: (args) => args['password'] === 'right one' });
    render(<Overlays />);
    let answer: Promise<string | null> = Promise.resolve(null);
    act(() => void (answer = askMasterPassword()));
    expect(await screen.findByText('Master password re-prompt')).toBeTruthy();
    expect(screen.getByText('This item is protected. Please verify your master password to continue.')).toBeTruthy();

    fireEvent.input(screen.getByLabelText('Master password'), { target: { value: 'wrong' } });
    fireEvent.click(screen.getByText('Confirm'));
    expect(await screen.findByText('Invalid master password')).toBeTruthy();

    fireEvent.input(screen.getByLabelText('Master password'), { target: { value: 'right one' } });
    fireEvent.click(screen.getByText('Confirm'));
    expect(await answer).toBe('right one');
    expect(host.callsOf('verify_master_password')).toHaveLength(2);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('answers nothing without an active account, without asking the core', async () => {
    const host = installFakeHost();
    account.value = null;
    render(<Overlays />);
    let answer: Promise<string | null> = Promise.resolve('unset');
    act(() => void (answer = askMasterPassword('Title', 'Body')));
    fireEvent.input(await screen.findByLabelText('Master password'), { target: { value: 'x' } });
    fireEvent.click(screen.getByText('Confirm'));
    expect(await answer).toBeNull();
    expect(host.calls).toHaveLength(0);
  });

  it.each([
    ['the confirm button', () => fireEvent.click(screen.getByText('Delete')), true],
    ['Cancel', () => fireEvent.click(screen.getByText('Cancel')), false],
    ['Close', () => fireEvent.click(screen.getByLabelText('Close')), false],
    ['Escape', () => fireEvent.keyDown(window, { key: 'Escape' }), false],
    ['the backdrop', () => fireEvent.click(document.querySelector('.dialog-backdrop') as Element), false],
  ])('confirmAction resolves through %s', async (_how, act2, expected) => {
    installFakeHost();
    render(<Overlays />);
    let answer: Promise<boolean> = Promise.resolve(!expected);
    act(
      () =>
        void (answer = confirmAction({ title: 'Delete item', body: 'Sure?', confirmLabel: 'Delete', danger: true })),
    );
    await screen.findByText('Sure?');
    act2();
    expect(await answer).toBe(expected);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('labels the confirm button "Yes" by default', async () => {
    installFakeHost();
    render(<Overlays />);
    act(() => void confirmAction({ title: 'Go', body: 'Really?' }));
    expect(await screen.findByText('Yes')).toBeTruthy();
    fireEvent.click(screen.getByText('Yes'));
  });

  it('dismisses a toast when it is clicked', async () => {
    const host = installFakeHost();
    toasts.value = [{ id: 7, message: 'Vault synced', kind: 'success' }];
    render(<Overlays />);
    fireEvent.click(screen.getByText('Vault synced'));
    await Promise.resolve();
    expect(host.callsOf('dismiss_toast')).toEqual([{ id: 7 }]);
  });
});
