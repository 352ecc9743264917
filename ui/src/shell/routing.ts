// Routes live in the URL fragment ("#/vault/new?type=1"). The status picks one route group; a path
// the group does not know is replaced (no history entry) by the group's home.
import { computed, signal } from '@preact/signals';

import type { StoreStatus } from '../store/store_fields';

export interface Location {
  path: string;
  query: URLSearchParams;
}

export type RouteGroup = 'loggedOut' | 'locked' | 'unlocked';

export interface Resolution {
  group: RouteGroup;
  // The path to show instead, when the fragment names no route of the group.
  replaceWith?: string;
}

// A fragment without a leading "/" reads as if it had one; the query belongs to the route.
export function parseFragment(hash: string): Location {
  const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
  const queryAt = fragment.indexOf('?');
  const rawPath = queryAt < 0 ? fragment : fragment.slice(0, queryAt);
  const query = new URLSearchParams(queryAt < 0 ? '' : fragment.slice(queryAt + 1));
  return { path: rawPath.startsWith('/') ? rawPath : `/${rawPath}`, query };
}

const loggedOutPaths = ['/login', '/register', '/hint'];

const unlockedPatterns: RegExp[] = [
  /^\/vault$/,
  /^\/vault\/new$/,
  /^\/vault\/[^/]+$/,
  /^\/vault\/[^/]+\/edit$/,
  /^\/send$/,
  /^\/send\/[^/]+$/,
  /^\/generator$/,
  /^\/settings$/,
  /^\/settings\/(folders|export|import|health|organizations)$/,
  /^\/settings\/organizations\/[^/]+$/,
];

export function resolveRoute(status: StoreStatus, path: string): Resolution {
  switch (status) {
    case 'loggedOut':
      return loggedOutPaths.includes(path) ? { group: 'loggedOut' } : { group: 'loggedOut', replaceWith: '/login' };
    case 'locked':
      // The fragment stays as it was, so unlocking returns to the same screen.
      return { group: 'locked' };
    case 'unlocked':
      return unlockedPatterns.some((pattern) => pattern.test(path))
        ? { group: 'unlocked' }
        : { group: 'unlocked', replaceWith: '/vault' };
  }
}

export const currentLocation = signal<Location>(parseFragment(window.location.hash));

// The path alone: the frame and the route groups follow it, so a change of the query only (each
// keystroke in the vault's search box) does not draw them again.
export const currentPath = computed(() => currentLocation.value.path);

function readLocation(): void {
  currentLocation.value = parseFragment(window.location.hash);
}

export function navigate(path: string, options: { replace?: boolean } = {}): void {
  const target = `#${path.startsWith('/') ? path : `/${path}`}`;
  if (options.replace) {
    window.history.replaceState(window.history.state, '', target);
  } else {
    window.history.pushState(window.history.state, '', target);
  }
  readLocation();
}

// Keeps `currentLocation` in step with the fragment (back/forward, typed links).
export function startRouting(): () => void {
  window.addEventListener('hashchange', readLocation);
  window.addEventListener('popstate', readLocation);
  readLocation();
  return () => {
    window.removeEventListener('hashchange', readLocation);
    window.removeEventListener('popstate', readLocation);
  };
}
