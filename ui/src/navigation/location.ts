// The address lives in the URL fragment ("#/vault/new?type=1"): the path names the screen, the
// query carries what the screen shows (a filter, a search). Every screen reads and changes it here.
import { computed, signal } from '@preact/signals';

export interface Location {
  path: string;
  query: URLSearchParams;
}

// A fragment without a leading "/" reads as if it had one; the query belongs to the route.
export function parseFragment(hash: string): Location {
  const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
  const queryAt = fragment.indexOf('?');
  const rawPath = queryAt < 0 ? fragment : fragment.slice(0, queryAt);
  const query = new URLSearchParams(queryAt < 0 ? '' : fragment.slice(queryAt + 1));
  return { path: rawPath.startsWith('/') ? rawPath : `/${rawPath}`, query };
}

export const currentLocation = signal<Location>(parseFragment(window.location.hash));

// The path alone: the frame and the route groups follow it, so a change of the query only (each
// keystroke in the vault's search box) does not draw them again.
export const currentPath = computed(() => currentLocation.value.path);

// The web view refuses more than 100 history changes in 10 seconds (a SecurityError), which a
// user typing or holding Backspace in a search box reaches. Changes made in place as often as
// keystrokes therefore show in `currentLocation` at once and reach the fragment at most once per
// interval; a navigation writes a pending change first, a change from outside drops it.
export const IN_PLACE_WRITE_INTERVAL_MS = 150;
let pendingInPlace: { target: string; timer: number } | null = null;

function toFragment(path: string): string {
  return `#${path.startsWith('/') ? path : `/${path}`}`;
}

// The address waiting to be written, if any; it is no longer waiting afterwards.
function takePendingInPlace(): string | null {
  if (!pendingInPlace) return null;
  const { target, timer } = pendingInPlace;
  pendingInPlace = null;
  window.clearTimeout(timer);
  return target;
}

function writePendingInPlace(): void {
  const target = takePendingInPlace();
  if (target !== null) window.history.replaceState(window.history.state, '', target);
}

function readLocation(): void {
  takePendingInPlace();
  currentLocation.value = parseFragment(window.location.hash);
}

export function navigate(path: string, options: { replace?: boolean } = {}): void {
  writePendingInPlace();
  const target = toFragment(path);
  if (options.replace) {
    window.history.replaceState(window.history.state, '', target);
  } else {
    window.history.pushState(window.history.state, '', target);
  }
  readLocation();
}

// Replaces the current address in place (no history entry), for changes as frequent as keystrokes.
export function replaceInPlace(path: string): void {
  const target = toFragment(path);
  currentLocation.value = parseFragment(target);
  if (pendingInPlace) pendingInPlace.target = target;
  else pendingInPlace = { target, timer: window.setTimeout(writePendingInPlace, IN_PLACE_WRITE_INTERVAL_MS) };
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
