// The vault screen's state lives in the address: `v` (scope), `f` (filter), `q` (search). These
// helpers read it and build the addresses that carry it along.
import { currentLocation, navigate, replaceInPlace } from '../navigation/location';

export interface VaultAddress {
  scope: string; // "all" when absent
  filter: string | null;
  search: string;
}

export function readVaultAddress(query: URLSearchParams): VaultAddress {
  return { scope: query.get('v') ?? 'all', filter: query.get('f'), search: query.get('q') ?? '' };
}

export function currentVaultAddress(): VaultAddress {
  return readVaultAddress(currentLocation.value.query);
}

// `path` with the current query string, plus the extra parameters.
export function withCurrentQuery(path: string, extra: Record<string, string> = {}): string {
  const query = new URLSearchParams(currentLocation.value.query);
  for (const [name, value] of Object.entries(extra)) query.set(name, value);
  const text = query.toString();
  return text ? `${path}?${text}` : path;
}

// Sets the filter: `v` stays, the search text is dropped and an open item closes.
export function chooseFilter(filter: string | null): void {
  const query = new URLSearchParams();
  const scope = currentLocation.value.query.get('v');
  if (scope !== null) query.set('v', scope);
  if (filter !== null) query.set('f', filter);
  const text = query.toString();
  navigate(text ? `/vault?${text}` : '/vault');
}

// Sets the scope: other parameters stay except `f` and `q`; "all" is written as no `v`.
export function chooseScope(scope: string): void {
  const query = new URLSearchParams(currentLocation.value.query);
  query.delete('f');
  query.delete('q');
  if (scope === 'all') query.delete('v');
  else query.set('v', scope);
  const text = query.toString();
  navigate(text ? `/vault?${text}` : '/vault');
}

// Typing in the search box rewrites the current address in place: the open item and the other
// parameters stay, and no history entry is added per keystroke.
export function writeSearch(search: string): void {
  const query = new URLSearchParams(currentLocation.value.query);
  if (search) query.set('q', search);
  else query.delete('q');
  const text = query.toString();
  const path = currentLocation.value.path;
  replaceInPlace(text ? `${path}?${text}` : path);
}
