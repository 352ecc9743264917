import { describe, expect, it } from 'vitest';

import type { MenuItem } from '../../components/Menu';
import {
  expirationText,
  identityAddress,
  identityName,
  isLaunchable,
  linkedFieldText,
  showsAttachments,
  showsPasswordHistoryLink,
  viewMenu,
  viewTitle,
} from './item_view_rules';
import { displayItem } from './test_items';

describe('item view rules', () => {
  it.each([
    ['3', '2030', '03 / 2030'],
    ['12', '2031', '12 / 2031'],
    ['', '2030', '-- / 2030'],
    ['7', '', '07 / ----'],
    ['', '', ''],
  ])('expiry month %j year %j reads %j', (month, year, text) => {
    expect(expirationText(month, year)).toBe(text);
  });

  it.each([
    [100, 'Linked: Username'],
    [101, 'Linked: Password'],
    [102, 'Linked: #102'],
  ])('linked field %i reads %j', (id, text) => {
    expect(linkedFieldText(id)).toBe(text);
  });

  it.each([
    ['https://example.com', true],
    ['HTTP://x', true],
    ['example.com', true],
    ['my_host-1.x', true],
    ['localhost', false],
    ['ftp://example.com', false],
    ['mailto:jane@example.com', false],
  ])('website %j launchable: %s', (website, launchable) => {
    expect(isLaunchable(website)).toBe(launchable);
  });

  it('titles the view by the lower-case type label', () => {
    expect([1, 2, 3, 4, 5, 9].map(viewTitle)).toEqual([
      'View login',
      'View note',
      'View card',
      'View identity',
      'View SSH key',
      'View item',
    ]);
  });

  it('joins identity names and address lines, leaving out empty parts', () => {
    const identity = {
      title: 'Dr',
      firstName: 'Jane',
      middleName: '',
      lastName: 'Doe',
      address1: '1 Main St',
      address2: '',
      address3: '',
      city: 'Springfield',
      state: '',
      postalCode: '12345',
      country: 'US',
    };
    const item = displayItem({ type: 4, login: null, identity });
    expect(identityName(item)).toBe('Dr Jane Doe');
    expect(identityAddress(item)).toBe('1 Main St\nSpringfield, 12345\nUS');
    expect(identityAddress(displayItem({ type: 4, login: null, identity: { address2: 'x', state: 'y' } }))).toBe('');
  });

  it('hides the password history link when the password may not be seen, and attachments per trash and edit', () => {
    const history = ['2026-01-01T00:00:00.000Z'];
    expect(showsPasswordHistoryLink(displayItem({ passwordHistory: history }))).toBe(true);
    expect(showsPasswordHistoryLink(displayItem({ passwordHistory: history, viewPassword: false }))).toBe(false);
    expect(showsPasswordHistoryLink(displayItem())).toBe(false);

    expect(showsAttachments(displayItem())).toBe(true);
    expect(showsAttachments(displayItem({ deletedDate: '2026-03-01T00:00:00.000Z' }))).toBe(false);
    expect(showsAttachments(displayItem({ edit: false }))).toBe(false);
    const attachment = { id: 'a', fileName: 'f.txt', size: '1', sizeName: '1 Bytes' };
    expect(showsAttachments(displayItem({ edit: false, attachments: [attachment] }))).toBe(true);
  });

  describe('the options menu', () => {
    const entries: MenuItem[] = ['Copy username', 'Edit', 'Clone', 'Delete'].map((label) => ({ label }));
    const extra = { moveToOrganization: { label: 'Move to organization' }, collections: { label: 'Collections' } };
    const labels = (menu: MenuItem[]) => menu.map((entry) => entry.label);
    const organization = { id: 'org-1', name: 'Acme Co' };

    it.each([
      [
        'a personal item of an organisation member',
        displayItem({ organizationChoices: [organization] }),
        true,
        ['Copy username', 'Clone', 'Move to organization', 'Delete'],
      ],
      ['a personal item of a user without organisations', displayItem(), false, ['Copy username', 'Clone', 'Delete']],
      [
        'an editable organisation item',
        displayItem({ organizationId: 'org-1' }),
        true,
        ['Copy username', 'Clone', 'Collections', 'Delete'],
      ],
      [
        'a read-only organisation item',
        displayItem({ organizationId: 'org-1', edit: false }),
        true,
        ['Copy username', 'Clone', 'Delete'],
      ],
      [
        'an item in the trash',
        displayItem({ deletedDate: '2026-03-01T00:00:00.000Z' }),
        true,
        ['Copy username', 'Clone', 'Delete'],
      ],
    ])('for %s', (_, item, member, expected) => {
      expect(labels(viewMenu(item, entries, extra, member))).toEqual(expected);
    });
  });
});
