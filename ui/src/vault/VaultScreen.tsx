// The vault screen at /vault and its nested item routes: the sidebar of filters (from 1024
// pixels), the list with its header, and the detail pane (from 768 pixels) holding the item view.
// Scope, filter and search live in the address; the core answers every list and count.
import { ListChecks } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { memo } from 'preact/compat';
import { useCallback, useEffect, useMemo, useState } from 'preact/hooks';

import { EmptyState } from '../components/EmptyState';
import { currentLocation } from '../navigation/location';
import type { ScreenProps } from '../navigation/screen';
import { FolderDialog } from './FolderDialog';
import { filterFolderId } from './new_item';
import { chooseFilter, readVaultAddress, type VaultAddress } from './vault_address';
import type { VaultListAnswer } from './vault_commands';
import { useListHeader, useVaultSidebar } from './vault_queries';
import { VaultList as ListOfItems } from './VaultList';
import { VaultListHeader as ListHeader } from './VaultListHeader';
import { VaultOverview } from './VaultOverview';
import { VaultSidebar } from './VaultSidebar';
import { DETAIL_PANE_MIN_WIDTH, SIDEBAR_MIN_WIDTH, startWindowWidth, windowWidth } from './window_width';
import './VaultScreen.css';

// What the header and the filter in force take from a list answer. A keystroke brings new rows but
// mostly the same heading, which then does not draw the screen again.
type ListHeading = Pick<VaultListAnswer, 'filter' | 'title' | 'filterTitle'>;

function headingOf(answer: VaultListAnswer): ListHeading {
  return { filter: answer.filter, title: answer.title, filterTitle: answer.filterTitle };
}

function keepHeading(held: ListHeading | null, answer: VaultListAnswer): ListHeading {
  const same =
    held !== null &&
    held.filter === answer.filter &&
    held.title === answer.title &&
    held.filterTitle === answer.filterTitle;
  return same ? held : headingOf(answer);
}

interface FolderDialogState {
  folder?: { id: string; name: string };
}

function listSurroundings(answer: VaultListAnswer, address: VaultAddress) {
  if (answer.filter === 'trash') {
    return {
      before: <p class="trash-note">Items that have been in trash more than 30 days will be automatically deleted.</p>,
      empty: address.search ? (
        noMatches
      ) : (
        <EmptyState
          title="No items in trash"
          body="Items you delete will appear here and be permanently deleted after 30 days."
        />
      ),
    };
  }
  return {
    empty: address.search ? (
      noMatches
    ) : (
      <EmptyState icon={<ListChecks size={40} aria-hidden="true" />} title="There are no items to list" />
    ),
  };
}

const noMatches = <EmptyState title="No matching items" body="Try a different search term." />;

// The list column is drawn again only when what it shows changes: opening, editing or closing an
// item changes the detail pane alone, and that frame has no time to spare for rows.
const VaultList = memo(ListOfItems);
const VaultListHeader = memo(ListHeader);

// Drawn again only when the open item changes, not with each keystroke in the search box.
const DetailPane = memo(function DetailPane({ children }: { children?: ComponentChildren }) {
  if (children === undefined) {
    return (
      <div class="vault-detail vault-detail-empty">
        <EmptyState title="No item selected" body="Select an item from the list to view it, or create a new one." />
      </div>
    );
  }
  return <div class="vault-detail">{children}</div>;
});

// The item routes (/vault/<id>, /vault/<id>/edit, /vault/new) are nested in this screen: their
// screen arrives as `children` and is drawn in the detail pane.
export function VaultScreen({ params, children }: ScreenProps) {
  useEffect(startWindowWidth, []);
  const location = currentLocation.value;
  const itemOpen = children !== undefined;
  const queryText = location.query.toString();
  const requested = useMemo(() => readVaultAddress(location.query), [queryText]);
  const sidebar = useVaultSidebar(requested.scope);
  const [listed, setListed] = useState<ListHeading | null>(null);
  const showAnswer = useCallback((answer: VaultListAnswer) => setListed((held) => keepHeading(held, answer)), []);
  const [folderDialog, setFolderDialog] = useState<FolderDialogState | null>(null);
  const width = windowWidth.value;
  const showsSidebar = width >= SIDEBAR_MIN_WIDTH;
  const showsDetail = width >= DETAIL_PANE_MIN_WIDTH;
  const showsOverview = !showsSidebar && requested.filter === null && requested.search === '';
  // The overview draws no rows, yet the header still needs the list's title.
  const overviewHeader = useListHeader(requested, showsOverview);
  const list = showsOverview ? overviewHeader : listed;
  // The scope and filter in force after the core's fallbacks.
  const scope = sidebar?.scope ?? requested.scope;
  const filter = list ? list.filter : requested.filter;
  const address: VaultAddress = useMemo(
    () => ({ scope, filter, search: requested.search }),
    [scope, filter, requested.search],
  );
  const openItemId = params.id ?? null;

  const openNewFolder = useCallback(() => setFolderDialog({}), []);
  const openFolderDialog = useCallback(
    (folder?: { id: string; name: string }) => setFolderDialog(folder ? { folder } : {}),
    [],
  );
  const renderAround = useCallback((answer: VaultListAnswer) => listSurroundings(answer, requested), [requested]);
  const closeFolderDialog = (deleted: boolean) => {
    setFolderDialog(null);
    if (deleted && folderDialog?.folder && filterFolderId(address.filter) === folderDialog.folder.id)
      chooseFilter(null);
  };

  return (
    <section class={`vault-screen${itemOpen ? ' vault-screen-item-open' : ''}`}>
      {showsSidebar && sidebar && (
        <VaultSidebar sidebar={sidebar} filter={address.filter} onNewFolder={openNewFolder} />
      )}
      {(showsDetail || !itemOpen) && (
        <div class="vault-list-column">
          <VaultListHeader address={address} list={list} sidebar={sidebar} openFolderDialog={openFolderDialog} />
          {showsOverview && sidebar ? (
            <div class="vault-list">
              <VaultOverview address={address} sidebar={sidebar} openItemId={openItemId} />
            </div>
          ) : (
            <VaultList
              address={requested}
              sidebar={sidebar}
              openItemId={openItemId}
              onAnswer={showAnswer}
              renderAround={renderAround}
            />
          )}
        </div>
      )}
      {(showsDetail || itemOpen) && <DetailPane>{children}</DetailPane>}
      <FolderDialog open={folderDialog !== null} folder={folderDialog?.folder} onClose={closeFolderDialog} />
    </section>
  );
}
