// The narrow windows' start page (no filter, no search): favourites, then sections leading to
// the filters, each with its count.
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import {
  Building2,
  ChevronRight,
  FolderClosed,
  FolderOpen,
  Layers,
  ShieldCheck,
  Timer,
  Trash2,
  UserRound,
} from 'lucide-preact';

import { EmptyState } from '../components/EmptyState';
import { syncing } from '../store/store_mirror';
import { cipherTypeOrder } from './cipher_types';
import { chooseFilter, chooseScope, type VaultAddress } from './vault_address';
import type { VaultSidebarAnswer } from './vault_commands';
import { useListWindow } from './vault_queries';
import { collectionGroups } from './VaultSidebar';
import { listedRow, MARGIN_ROWS, rowsInView } from './VaultList';
import { ROW_HEIGHT } from './VaultItemRow';

function OverviewSection({ title, children }: { title: string; children: ComponentChildren }) {
  return (
    <section class="overview-section">
      <h2 class="section-title">{title}</h2>
      <div class="section-card">{children}</div>
    </section>
  );
}

function OverviewRow(props: {
  icon: ComponentChildren;
  title: string;
  subtitle?: string;
  count: number;
  onClick: () => void;
}) {
  return (
    <button type="button" class="overview-row" onClick={props.onClick}>
      {props.icon}
      <span class="overview-row-text">
        <span>{props.title}</span>
        {props.subtitle && <span class="overview-row-subtitle">{props.subtitle}</span>}
      </span>
      <span class="sidebar-count">{props.count}</span>
      <ChevronRight size={16} aria-hidden="true" />
    </button>
  );
}

// Where the scrolling overview's view stands over the favourites' rows, kept while they are drawn.
function useViewOverRows(drawn: boolean) {
  const rowsElement = useRef<HTMLDivElement>(null);
  const [view, setView] = useState({ top: 0, height: 800 });
  useLayoutEffect(() => {
    const rows = rowsElement.current;
    const scroller = rows?.closest('.vault-list');
    if (!rows || !scroller) return;
    const measure = () => {
      const top = scroller.getBoundingClientRect().top - rows.getBoundingClientRect().top;
      const next = { top, height: scroller.clientHeight || 800 };
      setView((held) => (held.top === next.top && held.height === next.height ? held : next));
    };
    measure();
    scroller.addEventListener('scroll', measure);
    window.addEventListener('resize', measure);
    return () => {
      scroller.removeEventListener('scroll', measure);
      window.removeEventListener('resize', measure);
    };
  }, [drawn]);
  return { rowsElement, view };
}

// Every favourite, however many: like the list, only the rows in view (and a margin) are drawn.
function Favorites({
  address,
  sidebar,
  openItemId,
}: {
  address: VaultAddress;
  sidebar: VaultSidebarAnswer;
  openItemId: string | null;
}) {
  const [drawn, setDrawn] = useState(false);
  const { rowsElement, view } = useViewOverRows(drawn);
  const { first, last } = rowsInView(view.top, view.height);
  const favorites = useListWindow({ scope: address.scope, filter: 'favorites', search: '' }, first, last, MARGIN_ROWS);
  const answer = favorites.answer;
  useLayoutEffect(() => setDrawn(answer !== null && answer.total > 0), [answer]);
  if (!answer || answer.total === 0) return null;
  const rows = [];
  for (let position = first; position < Math.min(last, answer.total); position++) {
    const row = favorites.rowAt(position);
    if (row) rows.push(listedRow(row, position, { sidebar, scope: sidebar.scope, filter: 'favorites', openItemId }));
  }
  return (
    <OverviewSection title={`Favorites (${answer.total})`}>
      <div
        ref={rowsElement}
        class="vault-rows"
        role="list"
        aria-label="Favorites"
        style={{ height: answer.total * ROW_HEIGHT }}
      >
        {rows}
      </div>
    </OverviewSection>
  );
}

export function VaultOverview({
  address,
  sidebar,
  openItemId,
}: {
  address: VaultAddress;
  sidebar: VaultSidebarAnswer;
  openItemId: string | null;
}) {
  const { counts, scope } = sidebar;
  const icon = (Glyph: typeof Layers) => <Glyph size={20} aria-hidden="true" />;
  const organizationName = (id: string) =>
    sidebar.organizations.find((organization) => organization.id === id)?.name ?? 'Organization';
  const groups = collectionGroups(sidebar);
  const collectionCount = groups.reduce((sum, group) => sum + group.collections.length, 0);
  return (
    <div class="vault-overview">
      {sidebar.itemCount === 0 && !syncing.value && (
        <EmptyState
          icon={<ShieldCheck size={40} aria-hidden="true" />}
          title="Save and protect your data"
          body="Your vault protects more than just your passwords. Store logins, IDs, cards and notes securely here."
        />
      )}
      {counts.favorites > 0 && <Favorites address={address} sidebar={sidebar} openItemId={openItemId} />}
      {counts.verificationCodes > 0 && (
        <OverviewSection title="Verification codes">
          <OverviewRow
            icon={icon(Timer)}
            title="Verification codes"
            count={counts.verificationCodes}
            onClick={() => chooseFilter('totp')}
          />
        </OverviewSection>
      )}
      <OverviewSection title="Types">
        {cipherTypeOrder.map((type) => (
          <OverviewRow
            key={type.type}
            icon={<type.icon size={20} aria-hidden="true" />}
            title={type.plural}
            count={counts.types[String(type.type)] ?? 0}
            onClick={() => chooseFilter(`type:${type.type}`)}
          />
        ))}
      </OverviewSection>
      {scope === 'all' && sidebar.organizations.length > 0 && (
        <OverviewSection title="Vaults">
          <OverviewRow
            icon={icon(UserRound)}
            title="My vault"
            count={counts.vaults.mine}
            onClick={() => chooseScope('mine')}
          />
          {sidebar.organizations.map((organization) => (
            <OverviewRow
              key={organization.id}
              icon={icon(Building2)}
              title={organization.name}
              count={counts.vaults.organizations[organization.id] ?? 0}
              onClick={() => chooseScope(organization.id)}
            />
          ))}
        </OverviewSection>
      )}
      {(scope === 'all' || scope === 'mine') && (
        <OverviewSection title={`Folders (${sidebar.folders.length + 1})`}>
          {sidebar.folders.map((folder) => (
            <OverviewRow
              key={folder.id}
              icon={icon(FolderClosed)}
              title={folder.name}
              count={counts.folders[folder.id] ?? 0}
              onClick={() => chooseFilter(`folder:${folder.id}`)}
            />
          ))}
          <OverviewRow
            icon={icon(FolderOpen)}
            title="No folder"
            count={counts.noFolder}
            onClick={() => chooseFilter('folder:none')}
          />
        </OverviewSection>
      )}
      {collectionCount > 0 && (
        <OverviewSection title={`Collections (${collectionCount})`}>
          {groups.flatMap(({ collections }) =>
            collections.map((collection) => (
              <OverviewRow
                key={collection.id}
                icon={icon(Layers)}
                title={collection.name}
                subtitle={
                  scope === 'all' && sidebar.organizations.length > 1
                    ? organizationName(collection.organizationId)
                    : undefined
                }
                count={counts.collections[collection.id] ?? 0}
                onClick={() => chooseFilter(`collection:${collection.id}`)}
              />
            )),
          )}
        </OverviewSection>
      )}
      <OverviewSection title="Trash">
        <OverviewRow icon={icon(Trash2)} title="Trash" count={counts.trash} onClick={() => chooseFilter('trash')} />
      </OverviewSection>
    </div>
  );
}
