import { describe, expect, it } from 'vitest';

import { loadScreen, screenOf } from './route_screens';
import { routes } from './route_table';

function routeOf(group: string, pattern: string) {
  const route = routes.find((candidate) => candidate.group === group && candidate.pattern === pattern);
  if (!route) throw new Error(`no route ${pattern}`);
  return route;
}

describe('route screens', () => {
  it('fetches the vault screen once the lock screen is drawn, before any unlock', async () => {
    const vault = routeOf('unlocked', '/vault');
    expect(screenOf(vault)).toBeUndefined();
    await loadScreen(routeOf('locked', '*'));
    await expect.poll(() => screenOf(vault), { timeout: 10000 }).toBeDefined();
  });
});
