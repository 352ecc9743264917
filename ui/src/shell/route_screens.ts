// The screens of the route table that are fetched on first use. Each is fetched once; the outlet
// draws it as soon as it is there, and a failed fetch is tried again at the next visit. A screen's
// likely next screens are fetched after it has been drawn, also for the screens of the first chunk.
import { signal } from '@preact/signals';

import type { Screen } from '../navigation/screen';
import { type Route, routes } from './route_table';

const loaded = signal<ReadonlyMap<Route, Screen>>(new Map());
const loading = new Map<Route, Promise<void>>();
const firstChunkDrawn = new Set<Route>();

export function loadScreen(route: Route): Promise<void> {
  const load = route.load;
  if (!load) {
    if (!firstChunkDrawn.has(route)) {
      firstChunkDrawn.add(route);
      afterItsFrame(() => preloadAfter(route));
    }
    return Promise.resolve();
  }
  if (loaded.peek().has(route)) return Promise.resolve();
  let pending = loading.get(route);
  if (!pending) {
    pending = load().then(
      (screen) => {
        loaded.value = new Map(loaded.peek()).set(route, screen);
        afterItsFrame(() => preloadAfter(route));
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

// Runs `task` once the frame the screen is being drawn in has been painted: fetching and compiling
// the next screens' chunks before that would hold up the frame, at start-up the very first one.
function afterItsFrame(task: () => void): void {
  requestAnimationFrame(() => setTimeout(task, 0));
}

function preloadAfter(route: Route): void {
  for (const pattern of route.preloads ?? []) {
    const next = routes.find((candidate) => candidate.pattern === pattern);
    if (next) void loadScreen(next);
  }
}

// The screen to draw: undefined while it is being fetched.
export function screenOf(route: Route): Screen | undefined {
  return route.screen ?? loaded.value.get(route);
}
