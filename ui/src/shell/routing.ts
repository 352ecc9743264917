// The resolver: which route of the table a path names. The status picks one route group; a path
// the group does not know is replaced (no history entry) by the group's home.
import type { RouteParams } from '../navigation/screen';
import type { StoreStatus } from '../store/store_fields';
import { groupHome, type Route, type RouteGroup, routes } from './route_table';

export interface RouteMatch {
  route: Route;
  params: RouteParams;
}

export interface Resolution {
  group: RouteGroup;
  // The path to show instead, when the fragment names no route of the group.
  replaceWith?: string;
}

function matchPattern(pattern: string, path: string): RouteParams | null {
  if (pattern === '*') return {};
  const wanted = pattern.split('/');
  const given = path.split('/');
  if (wanted.length !== given.length) return null;
  const params: Record<string, string> = {};
  for (const [index, segment] of wanted.entries()) {
    const value = given[index] ?? '';
    if (segment.startsWith(':') && value !== '') params[segment.slice(1)] = decodeURIComponent(value);
    else if (segment !== value) return null;
  }
  return params;
}

export function matchRoute(group: RouteGroup, path: string): RouteMatch | null {
  for (const route of routes) {
    if (route.group !== group) continue;
    const params = matchPattern(route.pattern, path);
    if (params) return { route, params };
  }
  return null;
}

// The route and the routes it is nested in, outermost first.
export function routeChain(route: Route): Route[] {
  const parent = routes.find((candidate) => candidate.group === route.group && candidate.pattern === route.parent);
  return parent ? [...routeChain(parent), route] : [route];
}

export function resolveRoute(status: StoreStatus, path: string): Resolution {
  if (status === 'locked' || matchRoute(status, path)) return { group: status };
  return { group: status, replaceWith: groupHome[status] };
}

// The navigation destination an open-vault path shows as active, if any.
export function activeDestination(path: string): string | undefined {
  return matchRoute('unlocked', path)?.route.nav;
}
