// The "Item options" menu of an item, in its fixed order; each entry carries its hiding rule.
import { createElement } from 'preact';
import {
  ArchiveRestore,
  Copy,
  CopyPlus,
  ExternalLink,
  KeyRound,
  Pencil,
  Star,
  StarOff,
  Timer,
  Trash2,
} from 'lucide-preact';

import type { MenuItem } from '../components/Menu';
import type { ItemActions } from './item_actions';
import { CipherType, type ItemFacts, inTrash } from './vault_row';

const icon = (component: typeof Copy) => createElement(component, { size: 18, 'aria-hidden': 'true' });

export function itemMenu(item: ItemFacts, actions: ItemActions): MenuItem[] {
  const trash = inTrash(item);
  const entry = (
    label: string,
    glyph: typeof Copy,
    action: () => unknown,
    hidden: boolean,
    danger = false,
  ): MenuItem => ({
    label,
    icon: icon(glyph),
    action: () => void action(),
    hidden,
    danger,
  });
  return [
    entry('Copy username', Copy, actions.copyUsername, trash || !item.hasUsername),
    entry('Copy password', KeyRound, actions.copyPassword, trash || !item.hasPassword || !item.viewPassword),
    entry(
      'Copy verification code',
      Timer,
      actions.copyVerificationCode,
      trash || item.type !== CipherType.Login || !item.hasTotp,
    ),
    entry('Copy number', Copy, actions.copyNumber, trash || !item.hasCardNumber),
    entry('Copy security code', Copy, actions.copySecurityCode, trash || !item.hasCardCode),
    entry('Copy note', Copy, actions.copyNote, trash || item.type !== CipherType.SecureNote || !item.hasNotes),
    entry('Launch website', ExternalLink, actions.launch, trash || item.launchUri === null),
    entry(item.favorite ? 'Unfavorite' : 'Favorite', item.favorite ? StarOff : Star, actions.toggleFavorite, trash),
    entry('Edit', Pencil, actions.edit, trash || !item.edit),
    entry('Clone', CopyPlus, actions.clone, trash || item.organizationId !== null),
    entry('Restore', ArchiveRestore, actions.restore, !trash),
    entry(trash ? 'Delete permanently' : 'Delete', Trash2, actions.remove, !item.edit, true),
  ];
}
