// What the route table hands the screen of a route.
import type { ComponentChildren, ComponentType } from 'preact';

// The values of a route pattern's ":name" segments.
export type RouteParams = Readonly<Record<string, string>>;

export interface ScreenProps {
  params: RouteParams;
  // The screen of a nested route, drawn inside this one.
  children?: ComponentChildren;
}

export type Screen = ComponentType<ScreenProps>;
