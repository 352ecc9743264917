// One line of the item list: icon, name with its marks, owner badge and summary, the live code
// chip, the hover copy-password button and the "Item options" menu. Click or Enter opens it.
import { KeyRound, Paperclip, Star } from 'lucide-preact';
import { memo } from 'preact/compat';

import { Menu } from '../components/Menu';
import { settings } from '../store/store_mirror';
import { itemActions } from './item_actions';
import { itemMenu } from './item_menu';
import { ItemIcon } from './ItemIcon';
import { TotpChip } from './totp/TotpChip';
import { CipherType, inTrash, type VaultRow } from './vault_row';

export const ROW_HEIGHT = 64;

export interface VaultItemRowProps {
  row: VaultRow;
  // The owner badge's text, or none when the row carries no badge.
  organizationName: string | null;
  selected: boolean;
  top: number;
  // In the "totp" filter the code chip shows at every width.
  chipAlways: boolean;
}

export function showsCopyPassword(row: VaultRow): boolean {
  return row.type === CipherType.Login && row.hasPassword && !inTrash(row) && row.viewPassword;
}

export function showsCodeChip(row: VaultRow): boolean {
  return settings.value.showTotpOnList !== false && row.hasTotp && !inTrash(row) && row.reprompt === 0;
}

function sameProps(before: VaultItemRowProps, after: VaultItemRowProps): boolean {
  const { row: rowBefore, ...restBefore } = before;
  const { row: rowAfter, ...restAfter } = after;
  const same = <T extends object>(a: T, b: T) => (Object.keys(a) as (keyof T)[]).every((key) => a[key] === b[key]);
  return same(restBefore, restAfter) && same(rowBefore, rowAfter);
}

// Every answer brings new row objects; a row whose content did not change is not drawn again.
export const VaultItemRow = memo(ItemRow, sameProps);

function ItemRow({ row, organizationName, selected, top, chipAlways }: VaultItemRowProps) {
  const actions = itemActions(row);
  const secondLine = organizationName !== null || row.subtitle !== '';
  return (
    <div
      class={`vault-row${selected ? ' vault-row-selected' : ''}`}
      style={{ top }}
      role="listitem"
      tabIndex={0}
      aria-current={selected ? 'true' : undefined}
      data-item-id={row.id}
      onClick={() => void actions.view()}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && event.target === event.currentTarget) void actions.view();
      }}
    >
      <ItemIcon type={row.type} iconUrl={row.iconUrl} size={28} />
      <div class="vault-row-text">
        <div class="vault-row-name">
          <span class="vault-row-title">{row.name}</span>
          {row.hasAttachments && <Paperclip size={14} aria-label="Has attachments" />}
          {row.favorite && <Star size={14} class="vault-row-star" aria-label="Favorite" />}
        </div>
        {secondLine && (
          <div class="vault-row-subtitle">
            {organizationName !== null && (
              <span class="vault-row-badge" title={`Owned by ${organizationName}`}>
                {organizationName}
              </span>
            )}
            <span>{row.subtitle}</span>
          </div>
        )}
      </div>
      <div
        class="vault-row-actions"
        onClick={(event) => event.stopPropagation()}
        onKeyDown={(event) => event.stopPropagation()}
      >
        {showsCodeChip(row) && <TotpChip itemId={row.id} always={chipAlways} />}
        {showsCopyPassword(row) && (
          <button
            type="button"
            class="icon-btn vault-row-copy"
            title="Copy password"
            aria-label="Copy password"
            onClick={() => void actions.copyPassword()}
          >
            <KeyRound size={18} />
          </button>
        )}
        <Menu label="Item options" items={() => itemMenu(row, actions)} />
      </div>
    </div>
  );
}
