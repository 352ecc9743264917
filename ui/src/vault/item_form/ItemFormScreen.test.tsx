import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { pendingPassword } from '../../components/ask_master_password';
import { pendingConfirm } from '../../components/confirm_action';
import { clearRepromptMemory } from '../../components/reprompt_gate';
import { currentLocation, navigate } from '../../navigation/location';
import { vaultRevision } from '../../store/store_mirror';
import { type FakeHandler, installFakeHost } from '../../testing/fake_host';
import { confirmMasterPassword } from '../../testing/master_password';
import { prefetchEditForm } from './form_prefetch';
import type { FormItem } from './item_form_commands';
import { ItemFormScreen } from './ItemFormScreen';
import { formAnswer, formItem } from './test_form_items';

async function settle() {
  await act(async () => {
    for (let i = 0; i < 8; i++) await Promise.resolve();
  });
}

async function openForm(path: string, item: FormItem | null, handlers: Record<string, FakeHandler> = {}) {
  navigate(path);
  const host = installFakeHost({
    item_form: () => (item ? formAnswer(item) : null),
    password_strength: () => ({ score: 4, label: 'Strong', bits: 90 }),
    generate: () => 'Generated-1',
    ...handlers,
  });
  const editId = /^\/vault\/([^/?]+)\/edit/.exec(path)?.[1] ?? null;
  render(<ItemFormScreen params={editId === null ? {} : { id: editId }} />);
  await settle();
  return host;
}

const input = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.input(input(label), { target: { value } });

const newCard = formItem({
  id: '',
  type: 3,
  name: '',
  login: null,
  card: { cardholderName: '', brand: '', number: '', expMonth: '', expYear: '', code: '' },
});

describe('ItemFormScreen', () => {
  afterEach(() => {
    cleanup();
    pendingPassword.value?.answer(null);
    clearRepromptMemory();
    vi.unstubAllGlobals();
  });

  it('opens an item whose start was asked ahead already filled in its first render, asking no more', async () => {
    const host = installFakeHost({ item_form: () => formAnswer(formItem()) });
    prefetchEditForm('item-1');
    await settle();
    navigate('/vault/item-1/edit');
    render(<ItemFormScreen params={{ id: 'item-1' }} />);
    expect(input('Item name (required)').value).toBe('Mail');
    await settle();
    expect(host.callsOf('item_form')).toEqual([{ id: 'item-1' }]);
  });

  it.each([
    ['the vault changed since', 'item-1', () => vaultRevision.value++],
    ['another item was asked ahead', 'item-2', () => {}],
  ])('asks for its start itself when %s', async (_case, prefetchedId, meanwhile) => {
    const host = installFakeHost({ item_form: (args) => formAnswer(formItem({ id: String(args.id) })) });
    prefetchEditForm(prefetchedId);
    await settle();
    meanwhile();
    navigate('/vault/item-1/edit');
    render(<ItemFormScreen params={{ id: 'item-1' }} />);
    expect(screen.queryByLabelText('Item name (required)')).toBeNull();
    await settle();
    expect(host.callsOf('item_form')).toEqual([{ id: prefetchedId }, { id: 'item-1' }]);
  });

  // As the core does: a protected item's start is refused until the master password was confirmed.
  function protectedFormHost() {
    let opened = false;
    return installFakeHost({
      item_form: (args) =>
        opened ? formAnswer(formItem({ id: String(args.id), reprompt: 1 })) : { repromptRequired: true, id: 'item-1' },
      item_reprompt: (args) => (opened = args['password'] === 'master'),
    });
  }

  it('opens a protected item only after the core accepted the master password for it', async () => {
    const host = protectedFormHost();
    prefetchEditForm('item-1');
    await settle();
    navigate('/vault/item-1/edit');
    render(<ItemFormScreen params={{ id: 'item-1' }} />);
    await settle();
    expect(screen.queryByLabelText('Item name (required)')).toBeNull();
    expect(await confirmMasterPassword('master')).toBe(true);
    await settle();
    expect(input('Item name (required)').value).toBe('Mail');
    expect(host.callsOf('item_form')).toEqual([{ id: 'item-1' }, { id: 'item-1' }, { id: 'item-1' }]);
  });

  it('goes back when the master password question for a clone source is cancelled', async () => {
    protectedFormHost();
    navigate('/vault/new?clone=item-1');
    render(<ItemFormScreen params={{}} />);
    await settle();
    await act(async () => pendingPassword.value?.answer(null));
    await settle();
    expect(currentLocation.value.path).toBe('/vault');
    expect(screen.queryByLabelText('Item name (required)')).toBeNull();
  });

  it('shows only its header and the empty state for an item that is not there', async () => {
    await openForm('/vault/gone/edit', null);
    expect(screen.getByText('Edit item')).toBeTruthy();
    expect(screen.getByText('Item not found')).toBeTruthy();
  });

  it('asks for the working copy the address names, and titles it by type', async () => {
    const host = await openForm('/vault/new?type=3&q=x', newCard);
    expect(host.callsOf('item_form')).toEqual([{ type: 3 }]);
    expect(screen.getByText('New card')).toBeTruthy();
  });

  it('starts a fresh working copy when the address asks for another type', async () => {
    const host = await openForm('/vault/new?type=1', formItem({ id: '', name: '' }), {
      item_form: (args) => formAnswer(args.type === 3 ? newCard : formItem({ id: '', name: '' })),
    });
    type('Item name (required)', 'draft');
    await act(async () => navigate('/vault/new?type=3'));
    await settle();
    expect(host.callsOf('item_form')).toEqual([{ type: 1 }, { type: 3 }]);
    expect(screen.getByText('New card')).toBeTruthy();
    expect(input('Item name (required)').value).toBe('');
  });

  it('fills in the card brand from the number only while none is chosen', async () => {
    await openForm('/vault/new?type=3', newCard);
    type('Number', '4111 1111');
    expect((screen.getByLabelText('Brand') as HTMLSelectElement).value).toBe('Visa');
    type('Number', '5500 0000');
    expect((screen.getByLabelText('Brand') as HTMLSelectElement).value).toBe('Visa');
  });

  it('saves the working copy and opens the saved item in place of the form', async () => {
    const host = await openForm('/vault/item-1/edit?v=mine', formItem(), { item_save: () => ({ id: 'item-1' }) });
    type('Item name (required)', 'Mail (work)');
    fireEvent.click(screen.getAllByText('Save')[0]!);
    await settle();
    expect(host.callsOf('item_save')).toEqual([
      { item: expect.objectContaining({ name: 'Mail (work)', id: 'item-1' }), collectionIds: [] },
    ]);
    expect(host.callsOf('toast')).toEqual([{ message: 'Item saved', kind: 'success' }]);
    expect(currentLocation.value.path).toBe('/vault/item-1');
  });

  it.each([
    ['the message of a refusal', () => Promise.reject(new Error('Item name is required.')), 'Item name is required.'],
    ['the fallback without one', () => Promise.reject(new Error('')), 'Could not save item'],
  ])('shows %s above the form and keeps the working copy', async (_label, refuse, text) => {
    await openForm('/vault/new?type=1', formItem({ id: '', name: '' }), { item_save: refuse });
    type('Username', 'kept');
    fireEvent.submit(document.querySelector('form')!);
    await settle();
    expect(screen.getByRole('alert').textContent).toBe(text);
    expect(input('Username').value).toBe('kept');
    expect(currentLocation.value.path).toBe('/vault/new');
  });

  it.each([
    ['asks before replacing a password', 'old', true],
    ['replaces an empty password at once', '', false],
  ])('%s', async (_label, password, asks) => {
    const login = { ...formItem().login!, password };
    await openForm('/vault/item-1/edit', formItem({ login }));
    fireEvent.click(screen.getByLabelText('Generate password'));
    await settle();
    fireEvent.click(screen.getByText('Use this password'));
    await settle();
    if (asks) {
      await waitFor(() => expect(pendingConfirm.value?.title).toBe('Overwrite password'));
      expect(pendingConfirm.value?.confirmLabel).toBe('Overwrite');
      pendingConfirm.value?.answer(true);
      await settle();
    } else {
      expect(pendingConfirm.value).toBeNull();
    }
    expect(input('Password').value).toBe('Generated-1');
  });

  it('keeps the old password when the overwrite is declined', async () => {
    await openForm('/vault/item-1/edit', formItem());
    fireEvent.click(screen.getByLabelText('Generate password'));
    await settle();
    fireEvent.click(screen.getByText('Use this password'));
    await waitFor(() => expect(pendingConfirm.value).not.toBeNull());
    pendingConfirm.value?.answer(false);
    await settle();
    expect(input('Password').value).toBe('old');
  });

  it('keeps a password it may not show masked, disabled and without Show or the breach check', async () => {
    const login = { ...formItem().login!, password: null };
    await openForm('/vault/item-1/edit', formItem({ viewPassword: false, login }));
    expect(input('Password').disabled).toBe(true);
    expect(input('Password').type).toBe('password');
    expect(screen.queryByLabelText('Show')).toBeNull();
    expect(screen.queryByText('Check if password has been exposed')).toBeNull();
  });

  it('changes a custom field with its type, and adds and removes websites', async () => {
    await openForm('/vault/item-1/edit', formItem({ fields: [{ name: 'PIN', value: '12', type: 0, linkedId: null }] }));
    fireEvent.change(screen.getByLabelText('Type'), { target: { value: '2' } });
    expect((screen.getByLabelText('Checked') as HTMLInputElement).checked).toBe(false);
    fireEvent.change(screen.getByLabelText('Type'), { target: { value: '3' } });
    expect((screen.getByLabelText('Linked to') as HTMLSelectElement).value).toBe('100');

    fireEvent.click(screen.getByText('Add website'));
    expect(screen.getByLabelText('Website (URI) 2')).toBeTruthy();
    fireEvent.click(screen.getAllByLabelText('Remove website')[1]!);
    fireEvent.click(screen.getByLabelText('Remove website'));
    expect(screen.queryByLabelText(/Website \(URI\)/)).toBeNull();
  });

  it('recomputes the fingerprint from a typed public key and keeps it when the key does not read', async () => {
    const sshKey = { privateKey: '', publicKey: '', keyFingerprint: 'SHA256:before' };
    await openForm('/vault/item-1/edit', formItem({ type: 5, login: null, sshKey }), {
      ssh_fingerprint: (args) => {
        if (args.publicKey === 'broken') throw new Error('Invalid public key');
        return 'SHA256:after';
      },
    });
    fireEvent.input(screen.getByLabelText('Public key'), { target: { value: 'broken' } });
    await settle();
    expect(input('Fingerprint').value).toBe('SHA256:before');
    fireEvent.input(screen.getByLabelText('Public key'), { target: { value: 'ssh-ed25519 AAAA' } });
    await settle();
    expect(input('Fingerprint').value).toBe('SHA256:after');
  });
});
