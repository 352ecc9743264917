// Item-type labels and icons, in display order (not the numeric order). Other screens reuse them.
import { createElement } from 'preact';
import { CreditCard, Globe, IdCard, KeyRound, type LucideIcon, StickyNote, Terminal } from 'lucide-preact';

import { CipherType } from './vault_row';

export interface CipherTypeLabels {
  type: number;
  label: string;
  lowerCaseLabel: string;
  plural: string;
  icon: LucideIcon;
}

export const cipherTypeOrder: readonly CipherTypeLabels[] = [
  { type: CipherType.Login, label: 'Login', lowerCaseLabel: 'login', plural: 'Logins', icon: Globe },
  { type: CipherType.Card, label: 'Card', lowerCaseLabel: 'card', plural: 'Cards', icon: CreditCard },
  { type: CipherType.Identity, label: 'Identity', lowerCaseLabel: 'identity', plural: 'Identities', icon: IdCard },
  {
    type: CipherType.SecureNote,
    label: 'Secure note',
    lowerCaseLabel: 'note',
    plural: 'Secure notes',
    icon: StickyNote,
  },
  { type: CipherType.SshKey, label: 'SSH key', lowerCaseLabel: 'SSH key', plural: 'SSH keys', icon: Terminal },
];

export function cipherTypeLabels(type: number): CipherTypeLabels | undefined {
  return cipherTypeOrder.find((labels) => labels.type === type);
}

export function typeIcon(type: number, size: number) {
  return createElement(cipherTypeLabels(type)?.icon ?? KeyRound, { size, 'aria-hidden': 'true' });
}
