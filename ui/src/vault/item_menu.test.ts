import { describe, expect, it } from 'vitest';

import type { ItemActions } from './item_actions';
import { itemMenu } from './item_menu';
import { testRow } from './test_rows';
import { CipherType, type VaultRow } from './vault_row';

const noActions = new Proxy({}, { get: () => async () => {} }) as ItemActions;

const shown = (row: VaultRow) =>
  itemMenu(row, noActions)
    .filter((entry) => !entry.hidden)
    .map((entry) => entry.label);

const trashed = '2025-01-01T00:00:00.000Z';

describe('itemMenu', () => {
  it.each<[string, Partial<VaultRow>, string[]]>([
    [
      'a full login, in order',
      { hasTotp: true, launchUri: 'github.com', hasNotes: true },
      [
        'Copy username',
        'Copy password',
        'Copy verification code',
        'Launch website',
        'Favorite',
        'Edit',
        'Clone',
        'Delete',
      ],
    ],
    [
      'a favourite organisation login whose password is hidden',
      { favorite: true, organizationId: 'org-a', viewPassword: false },
      ['Copy username', 'Unfavorite', 'Edit', 'Delete'],
    ],
    [
      'a card',
      { type: CipherType.Card, hasUsername: false, hasPassword: false, hasCardNumber: true, hasCardCode: true },
      ['Copy number', 'Copy security code', 'Favorite', 'Edit', 'Clone', 'Delete'],
    ],
    [
      'a secure note with notes',
      { type: CipherType.SecureNote, hasUsername: false, hasPassword: false, hasNotes: true },
      ['Copy note', 'Favorite', 'Edit', 'Clone', 'Delete'],
    ],
    ['an item that may not be edited', { edit: false, hasPassword: false }, ['Copy username', 'Favorite', 'Clone']],
    [
      'a login in the trash',
      { deletedDate: trashed, hasTotp: true, favorite: true, launchUri: 'github.com' },
      ['Restore', 'Delete permanently'],
    ],
    ['a read-only item in the trash', { deletedDate: trashed, edit: false }, ['Restore']],
  ])('%s', (_label, overrides, expected) => {
    expect(shown(testRow(overrides))).toEqual(expected);
  });

  it('marks only the delete entry as dangerous', () => {
    const dangerous = itemMenu(testRow(), noActions).filter((entry) => entry.danger);
    expect(dangerous.map((entry) => entry.label)).toEqual(['Delete']);
  });
});
