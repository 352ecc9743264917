import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { pendingPassword } from '../../components/ask_master_password';
import { clearRepromptMemory } from '../../components/reprompt_gate';
import { currentLocation } from '../../navigation/location';
import { vaultRevision } from '../../store/store_mirror';
import { installFakeHost, type FakeHandler } from '../../testing/fake_host';
import { confirmMasterPassword } from '../../testing/master_password';
import type { ItemDisplay } from './item_commands';
import { ItemViewScreen } from './ItemViewScreen';
import { displayItem } from './test_items';

async function settle() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

async function showItem(item: ItemDisplay | null, handlers: Record<string, FakeHandler> = {}) {
  const host = installFakeHost({ vault_item: () => item, totp_codes: () => ({}), ...handlers });
  render(<ItemViewScreen params={{ id: item?.id ?? 'item-1' }} />);
  await settle();
  return host;
}

const TRASHED = '2026-03-01T00:00:00.000Z';

describe('ItemViewScreen', () => {
  afterEach(() => {
    cleanup();
    pendingPassword.value?.answer(null);
    clearRepromptMemory();
    vi.unstubAllGlobals();
  });

  it('reports an item that is not in the vault', async () => {
    await showItem(null);
    expect(screen.getByText('Item')).toBeTruthy();
    expect(screen.getByText('Item not found')).toBeTruthy();
    expect(screen.getByText('This item may have been deleted.')).toBeTruthy();
  });

  it('asks again when the vault changes, and reports an item deleted meanwhile', async () => {
    let item: ItemDisplay | null = displayItem();
    await showItem(null, { vault_item: () => item });
    expect(screen.getByText('Item details')).toBeTruthy();
    item = null;
    await act(async () => {
      vaultRevision.value += 1;
    });
    await settle();
    expect(screen.getByText('Item not found')).toBeTruthy();
  });

  it('reveals the password only on Show and hides it again', async () => {
    const host = await showItem(displayItem(), { vault_item_secret: () => 'hunter2' });
    expect(screen.getByText('••••••••')).toBeTruthy();
    fireEvent.click(screen.getByLabelText('Show'));
    await settle();
    expect(host.callsOf('vault_item_secret')).toEqual([{ id: 'item-1', name: 'password' }]);
    const shown = () => document.querySelector('.password-text')?.textContent;
    await waitFor(() => expect(shown()).toBe('hunter2'));
    fireEvent.click(screen.getByLabelText('Hide'));
    expect(shown()).toBeUndefined();
    expect(screen.getByText('••••••••')).toBeTruthy();
    fireEvent.click(screen.getByLabelText('Copy password'));
    expect(host.callsOf('copy_item_secret')).toEqual([{ id: 'item-1', name: 'password', label: 'Password' }]);
  });

  it('keeps password and hidden fields masked without buttons when the password may not be seen', async () => {
    await showItem(
      displayItem({
        viewPassword: false,
        login: {
          username: 'jane',
          hasPassword: true,
          hasTotp: true,
          passwordRevisionDate: null,
          uris: [],
          hasPasskey: false,
        },
        fields: [{ name: 'PIN', value: '', hasValue: true, type: 1, linkedId: null }],
        passwordHistory: ['2026-01-01T00:00:00.000Z'],
      }),
      { totp_codes: () => ({ 'item-1': { code: '123456', period: 30, remaining: 20 } }) },
    );
    expect(screen.getAllByText('••••••••')).toHaveLength(2);
    expect(screen.queryByLabelText('Show')).toBeNull();
    expect(screen.queryByLabelText('Copy password')).toBeNull();
    expect(screen.queryByText('Check if password has been exposed')).toBeNull();
    expect(screen.queryByText(/Password history/)).toBeNull();
    expect(await screen.findByText('123 456')).toBeTruthy();
  });

  it('shows an item in the trash as such', async () => {
    await showItem(displayItem({ deletedDate: TRASHED }));
    expect(screen.getByText('This item is in the trash. Restore it to make changes.')).toBeTruthy();
    expect(screen.getByText('Restore')).toBeTruthy();
    expect(screen.queryByText('Edit')).toBeNull();
    expect(screen.queryByLabelText('Favorite')).toBeNull();
    expect(screen.queryByText('Attachments')).toBeNull();
    expect(screen.getByText('Delete permanently')).toBeTruthy();
  });

  it('shows card details, a vanished folder, linked fields and the history texts', async () => {
    await showItem(
      displayItem({
        type: 3,
        login: null,
        folderId: 'gone',
        card: {
          cardholderName: 'Jane Doe',
          brand: 'Visa',
          expMonth: '3',
          expYear: '2030',
          hasNumber: true,
          hasCode: true,
        },
        fields: [{ name: 'Linked thing', value: '', hasValue: false, type: 3, linkedId: 102 }],
      }),
    );
    expect(screen.getByText('View card')).toBeTruthy();
    expect(screen.getByText('03 / 2030')).toBeTruthy();
    expect(screen.getByText('—')).toBeTruthy();
    expect(screen.getByText('Linked: #102')).toBeTruthy();
    expect(screen.getAllByLabelText('Show')).toHaveLength(2);
    expect(screen.getByText(/^Last edited: /)).toBeTruthy();
  });

  it.each([
    [
      'an SSH key, whose three rows show even when empty',
      displayItem({ type: 5, login: null, sshKey: { publicKey: '', keyFingerprint: '', hasPrivateKey: false } }),
      ['View SSH key', 'SSH key', 'Private key', 'Public key', 'Fingerprint'],
      ['Login credentials'],
    ],
    [
      'a secure note, whose notes stand under "Note"',
      displayItem({ type: 2, login: null, notes: 'line one\nline two' }),
      ['View note', 'Note', 'Notes'],
      ['Additional options', 'Login credentials'],
    ],
    [
      'a login with notes and websites',
      displayItem({
        notes: 'remember',
        login: {
          username: '',
          hasPassword: false,
          hasTotp: false,
          passwordRevisionDate: null,
          uris: [{ uri: 'example.com' }],
          hasPasskey: false,
        },
      }),
      ['Additional options', 'Autofill options', 'Website', 'Launch'],
      ['Login credentials', 'Note'],
    ],
    [
      'an identity without a first address line, city or country',
      displayItem({
        type: 4,
        login: null,
        identity: { firstName: 'Jane', lastName: 'Doe', address2: 'Flat 2', email: 'jane@example.com' },
      }),
      ['Personal details', 'Name', 'Jane Doe', 'Email'],
      ['Address', 'Company'],
    ],
  ])('shows the sections of %s', async (_, item, shown, absent) => {
    await showItem(item);
    for (const text of shown)
      expect(screen.queryAllByText(text).length + screen.queryAllByLabelText(text).length).toBeGreaterThan(0);
    for (const text of absent) expect(screen.queryByText(text)).toBeNull();
  });

  it('shows the breach count with digit grouping, and brings the link back after a failure', async () => {
    let answer: () => unknown = () => 1234567;
    const host = await showItem(displayItem(), { exposed_count: () => answer() });
    fireEvent.click(screen.getByText('Check if password has been exposed'));
    await settle();
    expect(screen.getByText(`Exposed ${(1234567).toLocaleString()} times`)).toBeTruthy();

    cleanup();
    answer = () => {
      throw new Error('Could not reach Have I Been Pwned');
    };
    render(<ItemViewScreen params={{ id: 'item-1' }} />);
    await settle();
    fireEvent.click(screen.getByText('Check if password has been exposed'));
    await settle();
    expect(host.callsOf('toast')).toContainEqual({ message: 'Could not reach Have I Been Pwned', kind: 'error' });
    expect(screen.getByText('Check if password has been exposed')).toBeTruthy();
  });

  // The core answers a protected item with the bare fact until the master password was confirmed
  // for it; this fake opens it on the right password as the core does.
  function protectedItemHost() {
    let opened = false;
    return installFakeHost({
      vault_item: () => (opened ? displayItem({ reprompt: 1 }) : { id: 'item-1', reprompt: 1, repromptRequired: true }),
      item_reprompt: (args) => (opened = args['password'] === 'master'),
      totp_codes: () => ({}),
    });
  }

  it('shows nothing of a protected item until the core opens it; cancelling goes back to the list', async () => {
    const host = protectedItemHost();
    currentLocation.value = { path: '/vault/item-1', query: new URLSearchParams('f=favorites') };
    render(<ItemViewScreen params={{ id: 'item-1' }} />);
    await settle();
    expect(screen.queryByText('Item details')).toBeNull();
    await act(async () => pendingPassword.value?.answer(null));
    await settle();
    expect(currentLocation.value.path).toBe('/vault');
    expect(currentLocation.value.query.get('f')).toBe('favorites');
    cleanup();

    render(<ItemViewScreen params={{ id: 'item-1' }} />);
    await settle();
    expect(await confirmMasterPassword('wrong')).toBe(false);
    expect(await confirmMasterPassword('master')).toBe(true);
    await settle();
    expect(host.callsOf('item_reprompt')).toEqual([
      { id: 'item-1', password: 'wrong' },
      { id: 'item-1', password: 'master' },
    ]);
    expect(screen.getByText('Item details')).toBeTruthy();
    expect(screen.getByText('Master password re-prompt is enabled for this item.')).toBeTruthy();
  });

  it('asks again when the core has forgotten an item the page remembers', async () => {
    protectedItemHost();
    render(<ItemViewScreen params={{ id: 'item-1' }} />);
    await settle();
    await confirmMasterPassword('master');
    await settle();
    cleanup();

    installFakeHost({
      vault_item: () => ({ id: 'item-1', reprompt: 1, repromptRequired: true }),
      totp_codes: () => ({}),
    });
    render(<ItemViewScreen params={{ id: 'item-1' }} />);
    await settle();
    expect(pendingPassword.value).not.toBeNull();
    expect(screen.queryByText('Item details')).toBeNull();
  });

  it('shows a protected item the core already opened without asking, as after a reload', async () => {
    installFakeHost({ vault_item: () => displayItem({ reprompt: 1 }), totp_codes: () => ({}) });
    render(<ItemViewScreen params={{ id: 'item-1' }} />);
    await settle();
    expect(pendingPassword.value).toBeNull();
    expect(screen.getByText('Item details')).toBeTruthy();
  });
});
