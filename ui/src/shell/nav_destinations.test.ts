import { describe, expect, it } from 'vitest';

import { navDestinations, showsBottomBar } from './nav_destinations';

describe('navigation destinations', () => {
  it('lists Vault, Send, Generator and Settings in order', () => {
    expect(navDestinations.map((d) => [d.label, d.path])).toEqual([
      ['Vault', '/vault'],
      ['Send', '/send'],
      ['Generator', '/generator'],
      ['Settings', '/settings'],
    ]);
  });

  it('shows the bottom bar on the four top screens only, a trailing slash ignored', () => {
    expect(showsBottomBar('/vault')).toBe(true);
    expect(showsBottomBar('/settings/')).toBe(true);
    expect(showsBottomBar('/vault/new')).toBe(false);
    expect(showsBottomBar('/settings/folders')).toBe(false);
  });
});
