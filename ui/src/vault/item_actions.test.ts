import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { pendingPassword } from '../components/ask_master_password';
import { pendingConfirm } from '../components/confirm_action';
import { clearRepromptMemory } from '../components/reprompt_gate';
import { currentLocation, navigate } from '../navigation/location';
import { type FakeHost, installFakeHost } from '../testing/fake_host';
import { itemActions } from './item_actions';
import { testRow } from './test_rows';

let host: FakeHost;

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

// Answers the next master-password prompt (null cancels) once it is open.
async function answerPrompt(answer: string | null) {
  await vi.waitFor(() => expect(pendingPassword.value).not.toBeNull());
  pendingPassword.value?.answer(answer);
}

async function answerConfirm(answer: boolean) {
  await vi.waitFor(() => expect(pendingConfirm.value).not.toBeNull());
  const request = pendingConfirm.value;
  request?.answer(answer);
  return request;
}

describe('itemActions', () => {
  beforeEach(() => {
    host = installFakeHost({ item_toggle_favorite: () => ({ favorite: true }) });
    navigate('/vault?v=mine&f=favorites&q=git');
  });
  afterEach(() => {
    clearRepromptMemory();
    vi.unstubAllGlobals();
  });

  it('opens, edits and clones with the current query string', async () => {
    const actions = itemActions(testRow({ id: 'a b' }));
    await actions.view();
    expect(window.location.hash).toBe('#/vault/a%20b?v=mine&f=favorites&q=git');
    await actions.edit();
    expect(currentLocation.value.path).toBe('/vault/a%20b/edit');
    await actions.clone();
    expect(window.location.hash).toBe('#/vault/new?v=mine&f=favorites&q=git&clone=a+b');
  });

  it('copies by id and field, asking for the master password only where gated', async () => {
    const actions = itemActions(testRow({ reprompt: 1 }));
    await actions.copyUsername();
    expect(host.callsOf('item_copy')).toEqual([{ id: 'id-login', field: 'username' }]);
    const copying = actions.copyPassword();
    await answerPrompt(null);
    await copying;
    expect(host.callsOf('item_copy')).toHaveLength(1);
    const again = actions.copyPassword();
    await answerPrompt('master');
    await again;
    await actions.copyVerificationCode(); // remembered: no second prompt
    expect(host.callsOf('item_copy').map((call) => call.field)).toEqual(['username', 'password', 'totp']);
  });

  it.each([
    [false, 'Item added to favorites'],
    [true, 'Item removed from favorites'],
  ])('toggles a favourite (was %s) with its toast', async (favorite, message) => {
    await itemActions(testRow({ favorite })).toggleFavorite();
    expect(host.callsOf('toast')).toEqual([{ message, kind: 'success' }]);
  });

  it.each([
    [null, 'Delete item', 'Do you really want to send this item to the trash?', false, 'Item sent to trash'],
    [
      '2025-01-01T00:00:00.000Z',
      'Permanently delete item',
      'Are you sure you want to permanently delete this item? This cannot be undone.',
      true,
      'Item permanently deleted',
    ],
  ])('deletes (trashed %s) after the confirmation', async (deletedDate, title, body, permanent, toast) => {
    const removing = itemActions(testRow({ deletedDate })).remove();
    const request = await answerConfirm(true);
    expect(request).toMatchObject({ title, body, confirmLabel: 'Delete', danger: true });
    expect(await removing).toBe(true);
    expect(host.callsOf('item_delete')).toEqual([{ id: 'id-login', permanent }]);
    expect(host.callsOf('toast')).toEqual([{ message: toast, kind: 'success' }]);
  });

  it('does nothing when the deletion is not confirmed', async () => {
    const removing = itemActions(testRow()).remove();
    await answerConfirm(false);
    expect(await removing).toBe(false);
    expect(host.callsOf('item_delete')).toEqual([]);
  });

  it('turns a failure into an error toast with its message', async () => {
    host = installFakeHost({
      item_restore: () => {
        throw new Error('Server unreachable');
      },
    });
    await itemActions(testRow({ deletedDate: '2025-01-01T00:00:00.000Z' })).restore();
    await settle();
    expect(host.callsOf('toast')).toEqual([{ message: 'Server unreachable', kind: 'error' }]);
  });
});
