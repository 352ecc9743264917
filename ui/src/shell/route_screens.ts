// The screens of the route table that are fetched on first use. Each is fetched once; the outlet
// draws it as soon as it is there, and a failed fetch is tried again at the next visit. A screen's
// likely next screens are fetched after it has been drawn. A route whose screen is still to come
// shows the "not yet available" screen, fetched the same way: only the open vault has such routes.
import { signal } from '@preact/signals';

import type { Screen } from '../navigation/screen';
import { type Route, routes } from './route_table';

const loaded = signal<ReadonlyMap<Route, Screen>>(new Map());
const loading = new Map<Route, Promise<void>>();

const stillToCome: Route = {
  group: 'unlocked',
  pattern: '*',
  load: () => import('./NotYetAvailable').then((module) => module.NotYetAvailable),
};

function drawnRoute(route: Route): Route {
  return route.screen || route.load ? route : stillToCome;
}

export function loadScreen(wanted: Route): Promise<void> {
  const route = drawnRoute(wanted);
  const load = route.load;
  if (!load || loaded.peek().has(route)) return Promise.resolve();
  let pending = loading.get(route);
  if (!pending) {
    pending = load().then(
      (screen) => {
        loaded.value = new Map(loaded.peek()).set(route, screen);
        setTimeout(() => preloadAfter(route), 0);
      },
      (error: unknown) => {
        loading.delete(route);
        console.error(`The screen of ${route.pattern} did not load`, error);
      },
    );
    loading.set(route, pending);
  }
  return pending;
}

function preloadAfter(route: Route): void {
  for (const pattern of route.preloads ?? []) {
    const next = routes.find((candidate) => candidate.pattern === pattern);
    if (next) void loadScreen(next);
  }
}

// The screen to draw: undefined while it is being fetched.
export function screenOf(wanted: Route): Screen | undefined {
  const route = drawnRoute(wanted);
  return route.screen ?? loaded.value.get(route);
}
