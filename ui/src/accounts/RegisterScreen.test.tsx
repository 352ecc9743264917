import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { pendingConfirm } from '../components/confirm_action';
import { serverUrl } from '../store/store_mirror';
import { type FakeHost, installFakeHost } from '../testing/fake_host';
import { takeHandedOverEmail } from './handover';
import { RegisterScreen } from './RegisterScreen';

let host: FakeHost;
let score = 4;

function fill(values: Record<string, string>) {
  for (const [label, value] of Object.entries(values)) {
    fireEvent.input(screen.getByLabelText(label), { target: { value } });
  }
}

const submit = () =>
  fireEvent.click(screen.getAllByText('Create account').find((node) => node.closest('button')) as Element);

describe('RegisterScreen', () => {
  beforeEach(() => {
    serverUrl.value = 'https://vault.example.org';
    score = 4;
    host = installFakeHost({ password_strength: () => ({ score, label: score < 2 ? 'Weak' : 'Strong', bits: 40 }) });
    render(<RegisterScreen />);
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    pendingConfirm.value?.answer(false);
  });

  it('asks the core for the rules with what was typed, shows its answer and registers nothing', async () => {
    const refusal = 'Master password must be at least 12 characters long.';
    host = installFakeHost({ registration_problem: () => refusal });
    fill({
      'Email address': 'new@example.com',
      'Master password': 'abcdefghijk',
      'Confirm master password': 'abcdefghijK',
      'Master password hint (optional)': 'hint',
    });
    submit();
    expect(await screen.findByText(refusal)).toBeTruthy();
    expect(host.callsOf('registration_problem')).toEqual([
      { email: 'new@example.com', password: 'abcdefghijk', confirmation: 'abcdefghijK', hint: 'hint' },
    ]);
    expect(host.callsOf('register_account')).toHaveLength(0);
  });

  it('asks before using a weak password, and stops quietly when the user declines', async () => {
    score = 1;
    fill({
      'Email address': 'new@example.com',
      'Master password': 'aaaaaaaaaaaa',
      'Confirm master password': 'aaaaaaaaaaaa',
    });
    submit();
    await waitFor(() => expect(pendingConfirm.value).not.toBeNull());
    expect(pendingConfirm.value).toMatchObject({ title: 'Weak master password', confirmLabel: 'Yes, continue' });
    pendingConfirm.value?.answer(false);
    await waitFor(() => expect(pendingConfirm.value).toBeNull());
    expect(host.callsOf('register_account')).toHaveLength(0);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('registers with the chosen key derivation and hands the e-mail to the sign-in screen', async () => {
    fill({
      'Email address': ' new@example.com ',
      Name: 'New User',
      'Master password': 'a strong enough master password',
      'Confirm master password': 'a strong enough master password',
      'Master password hint (optional)': 'the usual',
    });
    fireEvent.change(screen.getByLabelText('Key derivation function'), { target: { value: 'argon2id' } });
    submit();
    await waitFor(() => expect(window.location.hash).toBe('#/login'));
    expect(host.callsOf('register_account')).toEqual([
      {
        email: 'new@example.com',
        name: 'New User',
        password: 'a strong enough master password',
        hint: 'the usual',
        kdf: 'argon2id',
      },
    ]);
    expect(host.callsOf('set_remembered_email')).toEqual([{ email: 'new@example.com' }]);
    expect(host.callsOf('toast')).toEqual([
      { message: 'Your new account has been created! You may now log in.', kind: 'success' },
    ]);
    expect(takeHandedOverEmail()).toBe('new@example.com');
  });

  it('shows the strength bar only while a password is typed', async () => {
    expect(screen.queryByRole('meter')).toBeNull();
    fill({ 'Master password': 'something' });
    expect(await screen.findByRole('meter')).toBeTruthy();
    expect(host.callsOf('password_strength').at(-1)).toEqual({ password: 'something', inputs: ['', ''] });
  });
});
