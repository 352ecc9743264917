import { describe, expect, it } from 'vitest';

import { navDestinations } from './nav_destinations';
import { activeDestination, matchRoute, resolveRoute } from './routing';

describe('resolveRoute', () => {
  it.each([
    ['loggedOut', '/login', undefined],
    ['loggedOut', '/register', undefined],
    ['loggedOut', '/hint', undefined],
    ['loggedOut', '/vault', '/login'],
    ['loggedOut', '/', '/login'],
    ['locked', '/settings', undefined],
    ['locked', '/nowhere', undefined],
    ['unlocked', '/vault', undefined],
    ['unlocked', '/vault/new', undefined],
    ['unlocked', '/vault/abc', undefined],
    ['unlocked', '/vault/abc/edit', undefined],
    ['unlocked', '/vault/abc/edit/more', '/vault'],
    ['unlocked', '/send/new', undefined],
    ['unlocked', '/settings/organizations/o1', undefined],
    ['unlocked', '/settings/unknown', '/vault'],
    ['unlocked', '/login', '/vault'],
  ] as const)('%s %s → %s', (status, path, replaceWith) => {
    const resolution = resolveRoute(status, path);
    expect(resolution.group).toBe(status);
    expect(resolution.replaceWith).toBe(replaceWith);
  });
});

describe('matchRoute', () => {
  it('reads the id of an item route, the edit route included', () => {
    expect(matchRoute('unlocked', '/vault/a%20b')?.params).toEqual({ id: 'a b' });
    expect(matchRoute('unlocked', '/vault/abc/edit')?.route.pattern).toBe('/vault/:id/edit');
    expect(matchRoute('unlocked', '/vault/new')?.route.pattern).toBe('/vault/new');
  });
});

describe('activeDestination', () => {
  it('counts a destination active on its path and below it only', () => {
    expect(activeDestination('/vault')).toBe('/vault');
    expect(activeDestination('/vault/abc/edit')).toBe('/vault');
    expect(activeDestination('/vaults')).toBeUndefined();
    expect(activeDestination('/settings/organizations/o1')).toBe('/settings');
  });
});

describe('the route table', () => {
  it('has a route for each navigation destination, which highlights that destination', () => {
    for (const destination of navDestinations) expect(activeDestination(destination.path)).toBe(destination.path);
  });
});
