// Draws the route of the table that the current path names inside a group: its screen, inside the
// screen of its parent route when it is nested. Screens fetched on first use show the loading state
// until they are there.
import type { ComponentChildren } from 'preact';
import { useEffect } from 'preact/hooks';

import { currentPath } from '../navigation/location';
import type { RouteParams } from '../navigation/screen';
import { AppLoading } from './components/AppLoading';
import type { Route, RouteGroup } from './route_table';
import { loadScreen, screenOf } from './route_screens';
import { matchRoute, routeChain } from './routing';

function drawRoute(route: Route, params: RouteParams, children?: ComponentChildren) {
  const Screen = screenOf(route);
  if (!Screen) return <AppLoading />;
  return <Screen params={params}>{children}</Screen>;
}

export function RouteOutlet({ group }: { group: RouteGroup }) {
  const match = matchRoute(group, currentPath.value);
  const route = match?.route;
  useEffect(() => {
    if (route) for (const step of routeChain(route)) void loadScreen(step);
  }, [route]);
  // The root is replacing a path the group does not know.
  if (!match) return null;
  return routeChain(match.route).reduceRight<ComponentChildren>(
    (inner, step) => drawRoute(step, match.params, inner),
    undefined,
  );
}
