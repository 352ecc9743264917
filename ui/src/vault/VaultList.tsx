// The listed items as a window of fixed-height rows: only the rows in view (and a margin) are
// drawn and held; the core answers each slice by position.
import type { ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';

import type { VaultAddress } from './vault_address';
import type { VaultListAnswer, VaultSidebarAnswer } from './vault_commands';
import { useListWindow } from './vault_queries';
import type { VaultRow } from './vault_row';
import { ROW_HEIGHT, VaultItemRow } from './VaultItemRow';

// Rows held beyond each edge of the view, so a short scroll draws rows already there.
export const MARGIN_ROWS = 8;

// The positions [first, last) of the rows a view `height` pixels tall shows when its top edge is
// `top` pixels below the first row's.
export function rowsInView(top: number, height: number): { first: number; last: number } {
  const first = Math.floor(Math.max(0, top) / ROW_HEIGHT);
  return { first, last: first + Math.ceil(height / ROW_HEIGHT) + 1 };
}

export interface VaultListProps {
  address: VaultAddress;
  sidebar: VaultSidebarAnswer | null;
  openItemId: string | null;
  onAnswer: (answer: VaultListAnswer) => void;
  // The list's own empty state and notes, given the answer.
  renderAround: (answer: VaultListAnswer) => { before?: ComponentChildren; empty?: ComponentChildren };
}

// The owner badge shows in the scope "all" when the user belongs to an organisation.
export function badgeName(
  sidebar: VaultSidebarAnswer | null,
  scope: string,
  organizationId: string | null,
): string | null {
  if (!sidebar || organizationId === null || scope !== 'all' || sidebar.organizations.length === 0) return null;
  return sidebar.organizations.find((organization) => organization.id === organizationId)?.name ?? 'Organization';
}

export interface RowContext {
  sidebar: VaultSidebarAnswer | null;
  scope: string;
  filter: string | null;
  openItemId: string | null;
}

// The row at `position` of a list answered for `context`.
export function listedRow(row: VaultRow, position: number, context: RowContext) {
  return (
    <VaultItemRow
      key={row.id}
      row={row}
      organizationName={badgeName(context.sidebar, context.scope, row.organizationId)}
      selected={row.id === context.openItemId}
      top={position * ROW_HEIGHT}
      chipAlways={context.filter === 'totp'}
    />
  );
}

export function VaultList({ address, sidebar, openItemId, onAnswer, renderAround }: VaultListProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const question = `${address.scope}\u0000${address.filter ?? ''}\u0000${address.search}`;
  const currentQuestion = useRef(question);
  currentQuestion.current = question;
  const [view, setView] = useState({ question, top: 0, height: 800 });
  // A new question starts at the top of its answer, already in the render that asks it: the
  // slice asked is the first one, not one at the old scroll position asked again after a reset.
  const top = view.question === question ? view.top : 0;
  const { first, last } = rowsInView(top, view.height);
  const { answer, answeredSearch, rowAt } = useListWindow(address, first, last, MARGIN_ROWS);

  // Before the frame is painted, so a changed heading (the title "Search") is drawn with its rows
  // in one frame instead of drawing the screen a second time after it.
  useLayoutEffect(() => {
    if (answer) onAnswer(answer);
  }, [answer]);

  const measure = () => {
    const element = scroller.current;
    if (!element) return;
    const next = { question: currentQuestion.current, top: element.scrollTop, height: element.clientHeight || 800 };
    setView((held) =>
      held.question === next.question && held.top === next.top && held.height === next.height ? held : next,
    );
  };
  useLayoutEffect(measure, []);
  useEffect(() => {
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, []);
  useLayoutEffect(() => {
    if (scroller.current) scroller.current.scrollTop = 0;
  }, [question]);

  const around = answer ? renderAround(answer) : {};
  const rows = [];
  for (let position = first; answer && position < Math.min(last, answer.total); position++) {
    const row = rowAt(position);
    if (!row) continue;
    rows.push(listedRow(row, position, { sidebar, scope: answer.scope, filter: answer.filter, openItemId }));
  }
  // The note stays above the scrolling rows, so a row's position is its place in the list.
  return (
    <>
      {around.before}
      <div class="vault-list" ref={scroller} onScroll={measure} data-search={answeredSearch ?? undefined}>
        {answer?.total === 0 ? (
          around.empty
        ) : (
          <div
            class="vault-rows"
            role="list"
            aria-label={answer?.title}
            style={{ height: (answer?.total ?? 0) * ROW_HEIGHT }}
          >
            {rows}
          </div>
        )}
      </div>
    </>
  );
}
