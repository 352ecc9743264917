// The scrolling column under a screen's header: centred and narrow enough to read, with room
// below for the bottom bar of narrow windows (see ScreenBody.css).
import type { ComponentChildren } from 'preact';

import './ScreenBody.css';

export function ScreenBody({ children }: { children: ComponentChildren }) {
  return <div class="screen-body">{children}</div>;
}
