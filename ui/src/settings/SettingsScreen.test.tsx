import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { pendingPassword } from '../components/ask_master_password';
import { pendingConfirm } from '../components/confirm_action';
import { currentPath } from '../navigation/location';
import {
  account,
  canUnlockWithPin,
  clientVersion,
  fingerprintHelpUrl,
  serverSourceUrl,
  settings,
  syncing,
} from '../store/store_mirror';
import { type FakeHandler, type FakeHost, installFakeHost } from '../testing/fake_host';
import { SettingsScreen } from './SettingsScreen';

let host: FakeHost;

function start(handlers: Record<string, FakeHandler> = {}) {
  host = installFakeHost({ server_version: () => '2025.10.1', fingerprint_phrase: () => null, ...handlers });
  render(<SettingsScreen />);
}

const sectionTitles = () => screen.getAllByRole('heading', { level: 3 }).map((heading) => heading.textContent);
const sectionNamed = (title: string) => screen.getByRole('region', { name: title });
const rowTitles = (title: string) =>
  [...sectionNamed(title).querySelectorAll('.row-title, .switch-row-label, .field > label')].map(
    (element) => element.textContent,
  );

describe('SettingsScreen', () => {
  beforeEach(() => {
    account.value = {
      userId: 'u1',
      email: 'ada@example.com',
      name: '',
      serverUrl: 'https://vault.example.org:8443',
      lastSync: null,
    };
    settings.value = { theme: 'dark', vaultTimeout: 15, timeoutAction: 'lock', clearClipboard: 0 };
    canUnlockWithPin.value = false;
    clientVersion.value = '2025.9.0';
    serverSourceUrl.value = '';
    fingerprintHelpUrl.value = '';
    syncing.value = false;
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    pendingConfirm.value = null;
    pendingPassword.value = null;
  });

  it('shows the account card and every section with its rows in order', async () => {
    start();
    const card = screen.getByRole('button', { name: /ada@example.com/ });
    expect(within(card).getByText('ada@example.com', { selector: 'strong' })).toBeTruthy();
    expect(card.textContent).toContain('vault.example.org:8443');

    expect(sectionTitles()).toEqual(['Account security', 'Vault', 'Appearance', 'Other', 'About', 'Danger zone']);
    expect(rowTitles('Account security')).toEqual([
      'Unlock with PIN',
      'Vault timeout',
      'Vault timeout action',
      'Account fingerprint phrase',
      'Change master password',
      'Two-step login',
      'Lock now',
      'Log out',
    ]);
    expect(rowTitles('Vault')).toEqual([
      'Vaults & organizations',
      'Folders',
      'Vault health reports',
      'Export vault',
      'Import items',
      'Sync vault now',
    ]);
    expect(rowTitles('Appearance')).toEqual(['Theme', 'Show website icons', 'Show verification codes in list']);
    expect(rowTitles('Other')).toEqual(['Clear clipboard', 'Default URI match detection']);
    expect(screen.getByText('Never synced')).toBeTruthy();
    expect(screen.getByText('Version 2025.9.0')).toBeTruthy();
    await waitFor(() => expect(screen.getByText('https://vault.example.org:8443 · Quorvath 2025.10.1')).toBeTruthy());
    expect(rowTitles('About')).toEqual(['Zandrel client', 'Server', 'Open web vault']);
  });

  it('shows no server version when the server does not tell, and the source link only when built with one', async () => {
    serverSourceUrl.value = 'https://source.example.org/server';
    start({
      server_version: () => {
        throw new Error('Request failed (404)');
      },
    });
    await waitFor(() => expect(host.callsOf('server_version')).toHaveLength(1));
    expect(screen.getByText('https://vault.example.org:8443')).toBeTruthy();
    fireEvent.click(screen.getByText('Quorvath on GitHub'));
    await waitFor(() => expect(host.callsOf('open_url')).toEqual([{ url: 'https://source.example.org/server' }]));
    fireEvent.click(screen.getByText('Two-step login'));
    fireEvent.click(screen.getByText('Open web vault'));
    await waitFor(() => expect(host.callsOf('web_vault_open')).toEqual([{ page: 'twoStepLogin' }, { page: 'vault' }]));
  });

  it('saves each choice at once, in its stored form', async () => {
    start();
    const choose = (label: string, value: string) =>
      fireEvent.change(screen.getByLabelText(label), { target: { value } });
    choose('Vault timeout', '-1');
    choose('Vault timeout action', 'logout');
    choose('Theme', 'system');
    choose('Clear clipboard', '30');
    choose('Default URI match detection', '4');
    choose('Default URI match detection', '');
    fireEvent.click(screen.getByText('Show website icons'));
    await waitFor(() =>
      expect(host.callsOf('update_settings').map((call) => call.patch)).toEqual([
        { vaultTimeout: -1 },
        { timeoutAction: 'logout' },
        { theme: 'system' },
        { clearClipboard: 30 },
        { defaultUriMatch: 4 },
        { defaultUriMatch: null },
        { showIcons: false },
      ]),
    );
  });

  it('warns under the account card only when the core judged its server insecure', () => {
    const warning = /starts with http:\/\/ and leads to another machine/;
    start();
    expect(screen.queryByText(warning)).toBeNull();
    cleanup();
    account.value = { ...account.value!, serverUrl: 'http://vault.example.org', serverUrlInsecure: true };
    start();
    expect(screen.getByText(warning)).toBeTruthy();
  });

  it('warns while the vault never locks', async () => {
    start();
    const warning = 'keeps your encryption key on this device';
    expect(screen.queryByText(warning, { exact: false })).toBeNull();
    await act(() => {
      settings.value = { ...settings.value, vaultTimeout: -2 };
    });
    expect(
      screen.getByText(
        'Setting your vault timeout to "Never" keeps your encryption key on this device. Make sure your device is adequately protected.',
      ),
    ).toBeTruthy();
  });

  it('asks for a PIN when the switch goes on and leaves it off until one is saved; turns it off at once', async () => {
    start();
    const pinSwitch = () => screen.getByRole('switch', { name: 'Unlock with PIN' });
    fireEvent.click(pinSwitch());
    expect(screen.getByRole('dialog', { name: 'Enter PIN code' })).toBeTruthy();
    fireEvent.click(screen.getByText('Cancel'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(pinSwitch().getAttribute('aria-checked')).toBe('false');

    await act(() => {
      canUnlockWithPin.value = true;
    });
    fireEvent.click(pinSwitch());
    await waitFor(() => expect(host.callsOf('pin_disable')).toHaveLength(1));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('syncs by hand with the icon spinning while the store syncs', () => {
    account.value = { ...account.value!, lastSync: '2026-03-04T05:06:07Z' };
    syncing.value = true;
    start();
    expect(screen.getByText(/^Last sync: /)).toBeTruthy();
    const row = screen.getByRole('button', { name: /Sync vault now/ });
    expect(row.querySelector('.settings-spinning')).toBeTruthy();
    fireEvent.click(row);
    expect(host.callsOf('sync')).toEqual([{ silent: false }]);
  });

  it('leads the vault rows to their routes', () => {
    start();
    fireEvent.click(screen.getByText('Folders'));
    expect(currentPath.value).toBe('/settings/folders');
    fireEvent.click(screen.getByText('Import items'));
    expect(currentPath.value).toBe('/settings/import');
  });

  it('deletes the account only after the warning and the master password, then shows the sign-in', async () => {
    start();
    fireEvent.click(screen.getByText('Delete account'));
    await waitFor(() =>
      expect(pendingConfirm.value).toMatchObject({
        title: 'Delete account',
        body: 'Deleting your account is permanent. It cannot be undone. All your vault data will be lost.',
        confirmLabel: 'Continue',
        danger: true,
      }),
    );
    pendingConfirm.value?.answer(false);
    fireEvent.click(screen.getByText('Delete account'));
    await waitFor(() => expect(pendingConfirm.value).not.toBeNull());
    pendingConfirm.value?.answer(true);
    await waitFor(() =>
      expect(pendingPassword.value).toMatchObject({
        title: 'Delete account',
        body: 'Enter your master password to confirm account deletion.',
      }),
    );
    expect(host.callsOf('account_delete')).toEqual([]);
    pendingPassword.value?.answer('the master password');
    await waitFor(() => expect(host.callsOf('account_delete')).toEqual([{ password: 'the master password' }]));
    await waitFor(() => expect(currentPath.value).toBe('/login'));
  });

  it('keeps the screen when the server refuses the deletion', async () => {
    start({
      account_delete: () => {
        throw new Error('Invalid password.');
      },
    });
    window.location.hash = '#/settings';
    fireEvent.click(screen.getByText('Delete account'));
    await waitFor(() => expect(pendingConfirm.value).not.toBeNull());
    pendingConfirm.value?.answer(true);
    await waitFor(() => expect(pendingPassword.value).not.toBeNull());
    pendingPassword.value?.answer('a password');
    await waitFor(() => expect(host.callsOf('toast')).toEqual([{ message: 'Invalid password.', kind: 'error' }]));
    expect(window.location.hash).toBe('#/settings');
  });
});
