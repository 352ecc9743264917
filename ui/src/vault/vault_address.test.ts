import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { IN_PLACE_WRITE_INTERVAL_MS, navigate, startRouting } from '../navigation/location';
import { chooseFilter, chooseScope, currentVaultAddress, withCurrentQuery, writeSearch } from './vault_address';
import { newItemPresets } from './new_item';

const here = () => window.location.hash;

describe('the vault address', () => {
  beforeEach(() => navigate('/vault/item-1?v=org-a&f=favorites&q=git&x=1'));
  afterEach(() => vi.useRealTimers());

  it('reads scope, filter and search with their defaults', () => {
    expect(currentVaultAddress()).toEqual({ scope: 'org-a', filter: 'favorites', search: 'git' });
    navigate('/vault');
    expect(currentVaultAddress()).toEqual({ scope: 'all', filter: null, search: '' });
  });

  it('carries the whole query string to another route', () => {
    expect(withCurrentQuery('/vault/new', { type: '3' })).toBe('/vault/new?v=org-a&f=favorites&q=git&x=1&type=3');
  });

  it('choosing a filter keeps the scope, drops the search and closes the item', () => {
    chooseFilter('trash');
    expect(here()).toBe('#/vault?v=org-a&f=trash');
    chooseFilter(null);
    expect(here()).toBe('#/vault?v=org-a');
  });

  it('choosing a scope drops filter and search, keeps the rest and writes "all" as nothing', () => {
    chooseScope('mine');
    expect(here()).toBe('#/vault?v=mine&x=1');
    chooseScope('all');
    expect(here()).toBe('#/vault?x=1');
  });

  it('typing replaces the current entry and keeps the open item', () => {
    vi.useFakeTimers();
    const depth = window.history.length;
    writeSearch('gith');
    writeSearch('');
    vi.advanceTimersByTime(IN_PLACE_WRITE_INTERVAL_MS);
    expect(window.history.length).toBe(depth);
    expect(here()).toBe('#/vault/item-1?v=org-a&f=favorites&x=1');
  });
});

// The web view refuses more than 100 history changes in 10 seconds, so keystrokes reach the
// fragment coalesced while the screen follows each one at once.
describe('typing faster than the history may change', () => {
  let stopRouting: () => void;
  beforeEach(() => {
    vi.useFakeTimers();
    navigate('/vault?f=favorites');
    stopRouting = startRouting();
  });
  afterEach(() => {
    stopRouting();
    vi.useRealTimers();
  });

  it('shows every keystroke at once and writes the last one to the fragment after a pause', () => {
    for (const text of ['g', 'gi', 'git', 'gith', 'githu']) {
      writeSearch(text);
      expect(currentVaultAddress().search).toBe(text);
    }
    expect(here()).toBe('#/vault?f=favorites');
    vi.advanceTimersByTime(IN_PLACE_WRITE_INTERVAL_MS);
    expect(here()).toBe('#/vault?f=favorites&q=githu');
  });

  it('a navigation right after typing keeps the typed search in the entry it leaves', () => {
    const depth = window.history.length;
    writeSearch('git');
    navigate('/vault/item-1?f=favorites&q=git');
    expect(window.history.length).toBe(depth + 1);
    window.history.back();
    vi.advanceTimersByTime(IN_PLACE_WRITE_INTERVAL_MS);
    return vi.waitFor(() => expect(here()).toBe('#/vault?f=favorites&q=git'));
  });

  it('a change of the fragment from outside wins over a keystroke not yet written', async () => {
    writeSearch('git');
    window.location.hash = '#/vault?f=trash';
    await vi.waitFor(() => expect(currentVaultAddress().filter).toBe('trash'));
    vi.advanceTimersByTime(IN_PLACE_WRITE_INTERVAL_MS);
    expect(here()).toBe('#/vault?f=trash');
    expect(currentVaultAddress().search).toBe('');
  });
});

describe('newItemPresets', () => {
  const organizations = ['org-a'];
  it.each<[string, string, string | null, Record<string, string>]>([
    ['no filter', 'all', null, {}],
    ['one folder', 'all', 'folder:f1', { folderId: 'f1' }],
    ['no folder', 'all', 'folder:none', {}],
    ['a collection in an organisation scope', 'org-a', 'collection:c1', { collectionId: 'c1' }],
    ['an organisation filter', 'all', 'org:org-b', { organizationId: 'org-b' }],
    ['the organisation scope', 'org-a', 'favorites', { organizationId: 'org-a' }],
    ['an unknown scope', 'org-gone', null, {}],
  ])('%s', (_label, scope, filter, expected) => {
    expect(newItemPresets({ scope, filter, search: '' }, organizations, 1)).toEqual({ type: '1', ...expected });
  });
});
