// Above the list: Back, the title, Sync, Edit folder, the New menus, the Switch vault menu, the
// account menu in narrow windows, and the search box.
import { ArrowLeft, Building2, FolderClosed, Pencil, Plus, RefreshCw, UserRound, Vault } from 'lucide-preact';

import { AccountMenu } from '../accounts/public';
import { invoke } from '../bridge/invoke';
import { Menu, type MenuItem } from '../components/Menu';
import { SearchBox } from '../components/SearchBox';
import { navigate } from '../navigation/location';
import { syncing } from '../store/store_mirror';
import { cipherTypeOrder } from './cipher_types';
import { showFailure } from './item_actions';
import { newItemPresets, filterFolderId } from './new_item';
import { chooseFilter, chooseScope, type VaultAddress, withCurrentQuery, writeSearch } from './vault_address';
import type { VaultListAnswer, VaultSidebarAnswer } from './vault_commands';
import { DETAIL_PANE_MIN_WIDTH, SIDEBAR_MIN_WIDTH, windowWidth } from './window_width';

export interface VaultListHeaderProps {
  // The address after the core's fallbacks (unknown scope, malformed filter).
  address: VaultAddress;
  list: Pick<VaultListAnswer, 'title' | 'filterTitle'> | null;
  sidebar: VaultSidebarAnswer | null;
  openFolderDialog: (folder?: { id: string; name: string }) => void;
}

export function searchPlaceholder(filter: string | null, filterTitle: string): string {
  return filter === null ? 'Search vault' : `Search ${filterTitle.toLowerCase()}`;
}

function newMenuItems(
  address: VaultAddress,
  sidebar: VaultSidebarAnswer | null,
  openFolderDialog: () => void,
): MenuItem[] {
  const organizationIds = sidebar?.organizations.map((organization) => organization.id) ?? [];
  return [
    ...cipherTypeOrder.map((type) => ({
      label: type.label,
      icon: <type.icon size={18} aria-hidden="true" />,
      action: () => navigate(withCurrentQuery('/vault/new', newItemPresets(address, organizationIds, type.type))),
    })),
    { label: 'Folder', icon: <FolderClosed size={18} aria-hidden="true" />, action: openFolderDialog },
  ];
}

function scopeIcon(scope: string) {
  if (scope === 'all') return <Vault size={18} aria-hidden="true" />;
  if (scope === 'mine') return <UserRound size={18} aria-hidden="true" />;
  return <Building2 size={18} aria-hidden="true" />;
}

function SwitchVaultMenu({ sidebar }: { sidebar: VaultSidebarAnswer }) {
  const { vaults } = sidebar.counts;
  const items: MenuItem[] = [
    { label: `All vaults (${vaults.all})`, action: () => chooseScope('all') },
    { label: `My vault (${vaults.mine})`, action: () => chooseScope('mine') },
    ...sidebar.organizations.map((organization) => ({
      label: `${organization.name} (${vaults.organizations[organization.id] ?? 0})`,
      action: () => chooseScope(organization.id),
    })),
    { label: 'Manage organizations', action: () => navigate('/settings/organizations') },
  ];
  return (
    <Menu
      label="Switch vault"
      items={items}
      triggerClass="switch-vault-trigger"
      trigger={
        <>
          {scopeIcon(sidebar.scope)}
          <span>{sidebar.scopeName}</span>
        </>
      }
    />
  );
}

export function VaultListHeader({ address, list, sidebar, openFolderDialog }: VaultListHeaderProps) {
  const width = windowWidth.value;
  const narrowSidebar = width < SIDEBAR_MIN_WIDTH;
  const wide = width >= DETAIL_PANE_MIN_WIDTH;
  const folderId = filterFolderId(address.filter);
  const folder = folderId !== null ? sidebar?.folders.find((candidate) => candidate.id === folderId) : undefined;
  const newItems = newMenuItems(address, sidebar, () => openFolderDialog());
  const sync = () => void invoke('sync', { silent: false }).catch(showFailure);

  return (
    <header class="vault-list-header">
      <div class="vault-header-bar">
        {narrowSidebar && address.filter !== null && (
          <button type="button" class="icon-btn" title="Back" aria-label="Back" onClick={() => chooseFilter(null)}>
            <ArrowLeft size={20} />
          </button>
        )}
        <h1 class="vault-title">{list?.title ?? ''}</h1>
        <div class="vault-header-actions">
          {narrowSidebar && sidebar && sidebar.organizations.length > 0 && <SwitchVaultMenu sidebar={sidebar} />}
          <button
            type="button"
            class={`icon-btn${syncing.value ? ' spinning' : ''}`}
            title="Sync"
            aria-label="Sync"
            onClick={sync}
          >
            <RefreshCw size={18} />
          </button>
          {folder && (
            <button
              type="button"
              class="icon-btn"
              title="Edit folder"
              aria-label="Edit folder"
              onClick={() => openFolderDialog(folder)}
            >
              <Pencil size={18} />
            </button>
          )}
          {wide ? (
            <Menu
              label="New item"
              items={newItems}
              triggerClass="new-item-trigger"
              trigger={
                <>
                  <Plus size={18} aria-hidden="true" />
                  <span>New</span>
                </>
              }
            />
          ) : (
            <AccountMenu size={32} />
          )}
        </div>
      </div>
      <SearchBox
        class="vault-search"
        value={address.search}
        placeholder={searchPlaceholder(address.filter, list?.filterTitle ?? '')}
        label="Search"
        onChange={writeSearch}
      />
      {!wide && address.filter !== 'trash' && (
        <div class="vault-fab">
          <Menu
            label="New"
            items={newItems}
            triggerClass="fab-trigger"
            trigger={<Plus size={24} aria-hidden="true" />}
          />
        </div>
      )}
    </header>
  );
}
