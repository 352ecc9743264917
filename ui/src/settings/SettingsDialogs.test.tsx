import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import type { ComponentChildren } from 'preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { account, fingerprintHelpUrl, settings } from '../store/store_mirror';
import { type FakeHandler, type FakeHost, installFakeHost } from '../testing/fake_host';
import { ChangePasswordDialog } from './ChangePasswordDialog';
import { FingerprintDialog } from './FingerprintDialog';
import { PinDialog } from './PinDialog';
import { ProfileDialog } from './ProfileDialog';

let host: FakeHost;
const onClose = vi.fn();

// An answer that waits until the test lets it go, so a second press lands while the first is out.
function held(): { handler: FakeHandler; release: () => void } {
  let release = () => {};
  const gate = new Promise<void>((resolve) => (release = resolve));
  return { handler: () => gate.then(() => ({})), release };
}

const refusing = (message: string) => () => {
  throw new Error(message);
};

const type = (label: string, value: string) => fireEvent.input(screen.getByLabelText(label), { target: { value } });
const buttonNamed = (name: string) => screen.getByRole('button', { name });

describe('settings dialogs', () => {
  beforeEach(() => {
    account.value = { userId: 'u1', email: 'ada@example.com', name: 'Ada', serverUrl: 'https://vault.example.org' };
    settings.value = { theme: 'dark', vaultTimeout: 15, pinLockOnRestart: true };
    fingerprintHelpUrl.value = '';
    onClose.mockReset();
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  describe.each<[string, string, string, () => ComponentChildren, () => void]>([
    ['My account', 'profile_save', 'Save', () => <ProfileDialog open onClose={onClose} />, () => {}],
    ['Enter PIN code', 'pin_enable', 'Save', () => <PinDialog open onClose={onClose} />, () => type('PIN', '1234')],
    [
      'Change master password',
      'master_password_change',
      'Change master password',
      () => <ChangePasswordDialog onClose={onClose} />,
      () => type('New master password', 'a long new password'),
    ],
  ])('%s', (title, command, save, dialog, fill) => {
    it('sends one request when Save is pressed twice, and closes when it is done', async () => {
      const answer = held();
      host = installFakeHost({ [command]: answer.handler, password_strength: () => ({ score: 4, label: 'Strong' }) });
      render(<>{dialog()}</>);
      expect(screen.getByRole('dialog', { name: title })).toBeTruthy();
      fill();
      fireEvent.click(buttonNamed(save));
      fireEvent.click(buttonNamed(save));
      fireEvent.submit((buttonNamed(save) as HTMLButtonElement).form!);
      answer.release();
      await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
      expect(host.callsOf(command)).toHaveLength(1);
    });
  });

  it('"My account" saves the typed name and keeps it when the server refuses', async () => {
    host = installFakeHost({ profile_save: refusing('The field Name must be a string with a maximum length of 50.') });
    render(<ProfileDialog open onClose={onClose} />);
    expect((screen.getByLabelText('Name') as HTMLInputElement).value).toBe('Ada');
    expect((screen.getByLabelText('Email') as HTMLInputElement).disabled).toBe(true);
    type('Name', 'Ada Lovelace');
    fireEvent.click(buttonNamed('Save'));
    await waitFor(() =>
      expect(host.callsOf('toast')).toEqual([
        { message: 'The field Name must be a string with a maximum length of 50.', kind: 'error' },
      ]),
    );
    expect(host.callsOf('profile_save')).toEqual([{ name: 'Ada Lovelace' }]);
    expect(onClose).not.toHaveBeenCalled();
    expect((screen.getByLabelText('Name') as HTMLInputElement).value).toBe('Ada Lovelace');
  });

  it('the PIN dialog sends any characters with the restart choice, and empties the field once saved', async () => {
    host = installFakeHost();
    const { rerender } = render(<PinDialog open onClose={onClose} />);
    expect(
      screen.getByText(
        'Set your PIN code for unlocking Zandrel. Your PIN settings will be reset if you ever fully log out of the application.',
      ),
    ).toBeTruthy();
    expect(screen.getByLabelText('PIN').getAttribute('inputmode')).toBe('numeric');
    const restart = screen.getByLabelText('Lock with master password on app restart') as HTMLInputElement;
    expect(restart.checked).toBe(true);
    fireEvent.click(restart);
    type('PIN', ' a ß ');
    fireEvent.click(buttonNamed('Save'));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(host.callsOf('pin_enable')).toEqual([{ pin: ' a ß ', lockOnRestart: false }]);
    rerender(<PinDialog open={false} onClose={onClose} />);
    rerender(<PinDialog open onClose={onClose} />);
    expect((screen.getByLabelText('PIN') as HTMLInputElement).value).toBe('');
  });

  it('the PIN dialog keeps the PIN and stays open when the core refuses it', async () => {
    host = installFakeHost({ pin_enable: refusing('PIN must be at least 4 characters') });
    render(<PinDialog open onClose={onClose} />);
    type('PIN', '123');
    fireEvent.click(buttonNamed('Save'));
    await waitFor(() =>
      expect(host.callsOf('toast')).toEqual([{ message: 'PIN must be at least 4 characters', kind: 'error' }]),
    );
    expect(onClose).not.toHaveBeenCalled();
    expect((screen.getByLabelText('PIN') as HTMLInputElement).value).toBe('123');
  });

  it('the password change shows its warning, the strength hint, and the refusal in the banner', async () => {
    let refusal: Error | string = new Error('Current master password is incorrect.');
    host = installFakeHost({
      password_strength: (args) => ({ score: 1, label: args.password === 'password1234' ? 'Weak' : 'Strong', bits: 0 }),
      master_password_change: () => {
        throw refusal;
      },
    });
    render(<ChangePasswordDialog onClose={onClose} />);
    expect(
      screen.getByText(
        'Proceeding will log you out of your current session, requiring you to log back in. Active sessions on other devices may continue to remain active for up to one hour.',
      ),
    ).toBeTruthy();
    expect(screen.getByText('At least 12 characters.')).toBeTruthy();
    type('Current master password', 'the old one');
    type('New master password', 'password1234');
    await waitFor(() => expect(screen.getByText('Strength: Weak')).toBeTruthy());
    expect(host.callsOf('password_strength').at(-1)).toEqual({
      password: 'password1234',
      inputs: ['ada@example.com', 'Ada'],
    });
    type('Confirm new master password', 'password1234');
    type('Master password hint (optional)', 'the usual');
    fireEvent.click(buttonNamed('Change master password'));
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('Current master password is incorrect.'));
    expect(host.callsOf('master_password_change')).toEqual([
      { current: 'the old one', next: 'password1234', confirmation: 'password1234', hint: 'the usual' },
    ]);

    refusal = '';
    fireEvent.click(buttonNamed('Change master password'));
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('Could not change password'));
    expect(onClose).not.toHaveBeenCalled();
  });

  it('the fingerprint dialog shows the phrase, or "Unavailable" without a key pair', async () => {
    let phrase: string | null = 'alpha-bravo-charlie-delta-echo';
    host = installFakeHost({ fingerprint_phrase: () => phrase });
    const { rerender } = render(<FingerprintDialog open onClose={onClose} />);
    expect(screen.getByRole('progressbar')).toBeTruthy();
    await waitFor(() => expect(screen.getByText('alpha-bravo-charlie-delta-echo')).toBeTruthy());
    expect(screen.queryByText('Learn more')).toBeNull();

    phrase = null;
    fingerprintHelpUrl.value = 'https://help.example.org/fingerprint';
    rerender(<FingerprintDialog open={false} onClose={onClose} />);
    rerender(<FingerprintDialog open onClose={onClose} />);
    await waitFor(() => expect(screen.getByText('Unavailable')).toBeTruthy());
    fireEvent.click(screen.getByText('Learn more'));
    await waitFor(() => expect(host.callsOf('open_url')).toEqual([{ url: 'https://help.example.org/fingerprint' }]));
  });
});
