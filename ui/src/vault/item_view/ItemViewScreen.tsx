// The item view shown in the vault screen's detail pane for /vault/<id>: one decrypted item,
// section by section, behind the master-password re-prompt when the item asks for it.
import { useEffect, useLayoutEffect, useState } from 'preact/hooks';
import { FileQuestion } from 'lucide-preact';

import { Button } from '../../components/Button';
import { Menu } from '../../components/Menu';
import { EmptyState } from '../../components/EmptyState';
import { ScreenHeader } from '../../components/ScreenHeader';
import { forgetReprompt, repromptGate } from '../../components/reprompt_gate';
import { navigate } from '../../navigation/location';
import type { ScreenProps } from '../../navigation/screen';
import { prefetchEditForm } from '../item_form/form_prefetch';
import { itemActions } from '../item_actions';
import { itemMenu } from '../item_menu';
import { withCurrentQuery } from '../vault_address';
import { type ItemFacts, inTrash } from '../vault_row';
import { AttachmentsSection } from './AttachmentsSection';
import { CollectionsDialog, MoveToOrganizationDialog } from './CollectionDialogs';
import type { ExposedState } from './ExposedCheck';
import {
  Banners,
  CardSection,
  CustomFieldsSection,
  DetailsSection,
  HistorySection,
  IdentitySections,
  LoginSection,
  NotesSection,
  RepromptNote,
  SshKeySection,
  WebsitesSection,
} from './item_body';
import type { ItemDisplay, ItemRepromptRequired } from './item_commands';
import { showsAttachments, viewMenu, viewTitle } from './item_view_rules';
import { PasswordHistoryDialog } from './PasswordHistoryDialog';
import { useItem } from './use_item';
import './item_view.css';

type OpenDialog = 'passwordHistory' | 'collections' | 'move' | null;

const backToList = (replace = false) => navigate(withCurrentQuery('/vault'), { replace });

export function itemFacts(item: ItemDisplay): ItemFacts {
  return {
    id: item.id,
    type: item.type,
    reprompt: item.reprompt,
    favorite: item.favorite,
    organizationId: item.organizationId,
    deletedDate: item.deletedDate,
    edit: item.edit,
    viewPassword: item.viewPassword,
    hasUsername: (item.login?.username ?? '') !== '',
    hasPassword: item.login?.hasPassword ?? false,
    hasTotp: item.login?.hasTotp ?? false,
    hasCardNumber: item.card?.hasNumber ?? false,
    hasCardCode: item.card?.hasCode ?? false,
    hasNotes: item.notes !== '',
    launchUri: item.launchUri,
  };
}

function asksReprompt(answer: ItemDisplay | ItemRepromptRequired): answer is ItemRepromptRequired {
  return 'repromptRequired' in answer;
}

// The item once the core shows it. The core decides whether the master password is needed: for a
// protected item it answers nothing but that until the password was confirmed for this item, and
// then the item is asked again. A cancelled prompt goes back to the list.
function useGatedItem(id: string): ItemDisplay | null | undefined {
  const [asking, setAsking] = useState(0);
  const answer = useItem(id, asking);
  const refused = answer !== undefined && answer !== null && asksReprompt(answer) ? answer : null;
  useLayoutEffect(() => {
    if (!refused) return;
    let current = true;
    forgetReprompt(id);
    void repromptGate({ id, reprompt: refused.reprompt }).then((ok) => {
      if (!current) return;
      if (ok) setAsking((count) => count + 1);
      else backToList(true);
    });
    return () => {
      current = false;
    };
  }, [refused]);
  return refused ? undefined : (answer as ItemDisplay | null | undefined);
}

// Drawn for /vault/:id, nested in the vault screen.
export function ItemViewScreen({ params }: ScreenProps) {
  const id = params.id ?? '';
  const item = useGatedItem(id);
  if (item === null) {
    return (
      <section class="item-view" data-item-id={id}>
        <ScreenHeader title="Item" back={() => backToList()} />
        <EmptyState
          icon={<FileQuestion size={40} aria-hidden="true" />}
          title="Item not found"
          body="This item may have been deleted."
        />
      </section>
    );
  }
  if (item === undefined) return <section class="item-view" data-item-id={id} />;
  return <ItemView key={id} item={item} />;
}

// An item that can be edited gets its form's start asked for once it is drawn (again with each newer
// copy of it); the core answers it only while the item is open to this user.
function usePrefetchedEditForm(item: ItemDisplay): void {
  useEffect(() => {
    if (item.edit && !inTrash(item)) prefetchEditForm(item.id);
  }, [item]);
}

function ItemView({ item }: { item: ItemDisplay }) {
  usePrefetchedEditForm(item);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const [exposed, setExposed] = useState<ExposedState>({ state: 'idle' });
  const facts = itemFacts(item);
  const actions = itemActions(facts);
  const close = () => setDialog(null);
  const menu = viewMenu(
    item,
    itemMenu(facts, actions),
    {
      moveToOrganization: { label: 'Move to organization', action: () => setDialog('move') },
      collections: { label: 'Collections', action: () => setDialog('collections') },
    },
    item.organizationChoices.length > 0,
  );
  const remove = async () => {
    if (await actions.remove()) backToList();
  };

  return (
    <section class="item-view" data-item-id={item.id}>
      <ScreenHeader
        title={viewTitle(item.type)}
        back={() => backToList()}
        actions={
          <>
            {inTrash(item) ? (
              <Button size="sm" onClick={() => void actions.restore()}>
                Restore
              </Button>
            ) : (
              item.edit && (
                <Button size="sm" onClick={() => void actions.edit()}>
                  Edit
                </Button>
              )
            )}
            <Menu items={menu} />
          </>
        }
      />
      <div class="item-view-body">
        <Banners item={item} />
        <DetailsSection item={item} onToggleFavorite={() => void actions.toggleFavorite()} />
        <LoginSection item={item} exposed={exposed} onExposed={setExposed} />
        <WebsitesSection item={item} />
        <CardSection item={item} />
        <IdentitySections item={item} />
        <SshKeySection item={item} />
        <NotesSection item={item} />
        <CustomFieldsSection item={item} />
        {showsAttachments(item) && <AttachmentsSection item={item} />}
        <HistorySection item={item} onShowPasswordHistory={() => setDialog('passwordHistory')} />
        <RepromptNote item={item} />
        {item.edit && (
          <div class="item-view-delete">
            <Button variant="danger" onClick={() => void remove()}>
              {inTrash(item) ? 'Delete permanently' : 'Delete'}
            </Button>
          </div>
        )}
      </div>
      <PasswordHistoryDialog item={item} open={dialog === 'passwordHistory'} onClose={close} />
      {item.organizationId !== null && (
        <CollectionsDialog item={item} open={dialog === 'collections'} onClose={close} />
      )}
      {item.organizationId === null && (
        <MoveToOrganizationDialog item={item} open={dialog === 'move'} onClose={close} />
      )}
    </section>
  );
}
