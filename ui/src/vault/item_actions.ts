// The actions on one item, shared by the list's rows and menus and the item view. Gated actions
// pass the master-password re-prompt first and do nothing when it is cancelled; a failing store
// action ends in an error toast with its message and changes nothing else.
import { invoke } from '../bridge/invoke';
import { runShowingFailure, showFailure, toastSuccess } from '../bridge/store_commands';
import { confirmAction } from '../components/confirm_action';
import { repromptGate } from '../components/reprompt_gate';
import { navigate } from '../navigation/location';
import { withCurrentQuery } from './vault_address';
import type { CopyField } from './vault_commands';
import { type ItemFacts, inTrash } from './vault_row';
import './vault_commands';

// The vault's screens take it from here with the item actions they use it beside.
export { showFailure };

export interface ItemActions {
  view(): Promise<void>;
  edit(): Promise<void>;
  clone(): Promise<void>;
  copyUsername(): Promise<void>;
  copyPassword(): Promise<void>;
  copyVerificationCode(): Promise<void>;
  copyNumber(): Promise<void>;
  copySecurityCode(): Promise<void>;
  copyNote(): Promise<void>;
  launch(): Promise<void>;
  toggleFavorite(): Promise<void>;
  // True when the item was deleted (the item view's own Delete button then goes back to the list).
  remove(): Promise<boolean>;
  restore(): Promise<void>;
}

const run = runShowingFailure;

const toast = toastSuccess;

const removal = {
  trash: {
    title: 'Delete item',
    body: 'Do you really want to send this item to the trash?',
    done: 'Item sent to trash',
  },
  permanent: {
    title: 'Permanently delete item',
    body: 'Are you sure you want to permanently delete this item? This cannot be undone.',
    done: 'Item permanently deleted',
  },
};

// Asks first; from the trash the item is deleted for good. True when it was deleted.
export async function removeItem(item: Pick<ItemFacts, 'id' | 'reprompt' | 'deletedDate'>): Promise<boolean> {
  if (!(await repromptGate(item))) return false;
  const permanent = inTrash(item);
  const texts = permanent ? removal.permanent : removal.trash;
  const confirmed = await confirmAction({
    title: texts.title,
    body: texts.body,
    confirmLabel: 'Delete',
    danger: true,
  });
  if (!confirmed) return false;
  return run(async () => {
    await invoke('item_delete', { id: item.id, permanent });
    await toast(texts.done);
  });
}

export function itemActions(item: ItemFacts): ItemActions {
  const gated = (action: () => Promise<unknown> | void) => async (): Promise<void> => {
    if (await repromptGate(item)) await action();
  };
  const copy = (field: CopyField) => () => run(() => invoke('item_copy', { id: item.id, field })).then(() => {});
  const open = (path: string, extra?: Record<string, string>) => () => navigate(withCurrentQuery(path, extra));

  return {
    view: gated(open(`/vault/${encodeURIComponent(item.id)}`)),
    edit: gated(open(`/vault/${encodeURIComponent(item.id)}/edit`)),
    clone: gated(open('/vault/new', { clone: item.id })),
    copyUsername: copy('username'),
    copyPassword: gated(copy('password')),
    copyVerificationCode: gated(copy('totp')),
    copyNumber: gated(copy('number')),
    copySecurityCode: gated(copy('code')),
    copyNote: gated(copy('notes')),
    launch: () => run(() => invoke('item_launch', { id: item.id })).then(() => {}),
    toggleFavorite: () =>
      run(async () => {
        await invoke('item_toggle_favorite', { id: item.id });
        await toast(item.favorite ? 'Item removed from favorites' : 'Item added to favorites');
      }).then(() => {}),
    remove: () => removeItem(item),
    restore: () =>
      run(async () => {
        await invoke('item_restore', { id: item.id });
        await toast('Item restored');
      }).then(() => {}),
  };
}
