// The frame and the screens of an open vault are chunks of their own, so a start at the sign-in or
// lock screen neither loads nor compiles them. They are fetched when the vault opens, or sooner:
// once the user starts typing or clicking on a screen before it, so they are usually ready before
// the key is. The frame comes together with the screen the vault will open on.
import { signal } from '@preact/signals';

import { currentPath } from '../navigation/location';
import { groupHome } from './route_table';
import { loadScreen } from './route_screens';
import { matchRoute, routeChain } from './routing';
import type { UnlockedGroup } from './UnlockedGroup';

export const unlockedGroup = signal<typeof UnlockedGroup | null>(null);

let loading: Promise<void> | undefined;

// The screens of the route the vault opens on: the current path, or the group's home in its place.
function loadFirstScreens(): Promise<unknown> {
  const match = matchRoute('unlocked', currentPath.peek()) ?? matchRoute('unlocked', groupHome.unlocked);
  return Promise.all(match ? routeChain(match.route).map(loadScreen) : []);
}

export function loadUnlockedScreens(): Promise<void> {
  loading ??= Promise.all([import('./UnlockedGroup'), loadFirstScreens()]).then(
    ([module]) => {
      unlockedGroup.value = module.UnlockedGroup;
    },
    (error: unknown) => {
      loading = undefined;
      console.error('The vault screens did not load', error);
    },
  );
  return loading;
}

// Starts the load at the user's first key press or click, unless it is done already.
export function loadUnlockedScreensOnFirstInput(): () => void {
  if (unlockedGroup.peek()) return () => {};
  const load = () => {
    stop();
    void loadUnlockedScreens();
  };
  const stop = () => {
    window.removeEventListener('keydown', load, true);
    window.removeEventListener('pointerdown', load, true);
  };
  window.addEventListener('keydown', load, true);
  window.addEventListener('pointerdown', load, true);
  return stop;
}
