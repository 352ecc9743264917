// The filters beside the list (from 1024 pixels): vaults, the fixed filters, types, folders,
// collections, the organisations link and the trash, each with its count.
import type { ComponentChildren } from 'preact';
import { memo } from 'preact/compat';
import {
  Building2,
  FolderClosed,
  FolderOpen,
  FolderPlus,
  Layers,
  Settings2,
  Star,
  Timer,
  Trash2,
  UserRound,
  Vault,
} from 'lucide-preact';

import { Spinner } from '../components/Spinner';
import { navigate } from '../navigation/location';
import { syncing } from '../store/store_mirror';
import { cipherTypeOrder } from './cipher_types';
import { chooseFilter, chooseScope } from './vault_address';
import type { VaultSidebarAnswer } from './vault_commands';

export interface VaultSidebarProps {
  sidebar: VaultSidebarAnswer;
  // The filter in force, in its text form; none without a filter.
  filter: string | null;
  onNewFolder: () => void;
}

interface EntryProps {
  label: string;
  icon: ComponentChildren;
  count?: number;
  active: boolean;
  onClick: () => void;
}

function Entry({ label, icon, count, active, onClick }: EntryProps) {
  return (
    <button
      type="button"
      class={`sidebar-entry${active ? ' active' : ''}`}
      aria-current={active ? 'true' : undefined}
      onClick={onClick}
    >
      {icon}
      <span class="sidebar-entry-label">{label}</span>
      {count !== undefined && <span class="sidebar-count">{count}</span>}
    </button>
  );
}

// Collections grouped by organisation, for the organisations in scope that have any.
export function collectionGroups(sidebar: VaultSidebarAnswer) {
  const scope = sidebar.scope;
  if (scope === 'mine') return [];
  return sidebar.organizations
    .filter((organization) => scope === 'all' || organization.id === scope)
    .map((organization) => ({
      organization,
      collections: sidebar.collections.filter((collection) => collection.organizationId === organization.id),
    }))
    .filter((group) => group.collections.length > 0);
}

// Typing in the search box redraws the screen; the sidebar stays as it is.
export const VaultSidebar = memo(Sidebar);

function Sidebar({ sidebar, filter, onNewFolder }: VaultSidebarProps) {
  const { counts, scope } = sidebar;
  const filterEntry = (
    text: string,
    label: string,
    icon: ComponentChildren,
    count: number,
    alsoWithoutFilter = false,
  ) => (
    <Entry
      key={text}
      label={label}
      icon={icon}
      count={count}
      active={filter === text || (alsoWithoutFilter && filter === null)}
      onClick={() => chooseFilter(text)}
    />
  );
  const scopeEntry = (id: string, label: string, icon: ComponentChildren, count: number) => (
    <Entry
      key={`scope-${id}`}
      label={label}
      icon={icon}
      count={count}
      active={scope === id}
      onClick={() => chooseScope(id)}
    />
  );
  const hasOrganizations = sidebar.organizations.length > 0;
  const icon = (Glyph: typeof Star) => <Glyph size={18} aria-hidden="true" />;

  return (
    <nav class="vault-sidebar" aria-label="Filters">
      <div class="sidebar-title">
        <h2>Vault</h2>
        {syncing.value && <Spinner size={16} />}
      </div>
      {hasOrganizations && (
        <div class="sidebar-group">
          <h3 class="sidebar-heading">Vaults</h3>
          {scopeEntry('all', 'All vaults', icon(Vault), counts.vaults.all)}
          {scopeEntry('mine', 'My vault', icon(UserRound), counts.vaults.mine)}
          {sidebar.organizations.map((organization) =>
            scopeEntry(
              organization.id,
              organization.name,
              icon(Building2),
              counts.vaults.organizations[organization.id] ?? 0,
            ),
          )}
        </div>
      )}
      <div class="sidebar-group">
        {filterEntry('all', 'All items', icon(Layers), counts.allItems, true)}
        {filterEntry('favorites', 'Favorites', icon(Star), counts.favorites)}
        {filterEntry('totp', 'Verification codes', icon(Timer), counts.verificationCodes)}
      </div>
      <div class="sidebar-group">
        <h3 class="sidebar-heading">Types</h3>
        {cipherTypeOrder.map((type) =>
          filterEntry(
            `type:${type.type}`,
            type.plural,
            <type.icon size={18} aria-hidden="true" />,
            counts.types[String(type.type)] ?? 0,
          ),
        )}
      </div>
      {(scope === 'all' || scope === 'mine') && (
        <div class="sidebar-group">
          <div class="sidebar-heading-row">
            <h3 class="sidebar-heading">Folders</h3>
            <button
              type="button"
              class="icon-btn sidebar-add"
              title="New folder"
              aria-label="New folder"
              onClick={onNewFolder}
            >
              <FolderPlus size={16} />
            </button>
          </div>
          {sidebar.folders.map((folder) =>
            filterEntry(`folder:${folder.id}`, folder.name, icon(FolderClosed), counts.folders[folder.id] ?? 0),
          )}
          {filterEntry('folder:none', 'No folder', icon(FolderOpen), counts.noFolder)}
        </div>
      )}
      {collectionGroups(sidebar).map(({ organization, collections }) => (
        <div class="sidebar-group" key={`collections-${organization.id}`}>
          <h3 class="sidebar-heading">{`Collections · ${organization.name}`}</h3>
          {collections.map((collection) =>
            filterEntry(
              `collection:${collection.id}`,
              collection.name,
              icon(Layers),
              counts.collections[collection.id] ?? 0,
            ),
          )}
        </div>
      ))}
      <div class="sidebar-group">
        <Entry
          label={hasOrganizations ? 'Manage organizations' : 'Create organization'}
          icon={icon(Settings2)}
          active={false}
          onClick={() => navigate('/settings/organizations')}
        />
        {filterEntry('trash', 'Trash', icon(Trash2), counts.trash)}
      </div>
    </nav>
  );
}
