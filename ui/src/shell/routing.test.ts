import { describe, expect, it } from 'vitest';

import { parseFragment, resolveRoute } from './routing';

describe('parseFragment', () => {
  it('reads a fragment without a leading slash as if it had one and keeps the query', () => {
    const location = parseFragment('#vault/new?type=1');
    expect(location.path).toBe('/vault/new');
    expect(location.query.get('type')).toBe('1');
    expect(parseFragment('').path).toBe('/');
  });
});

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
