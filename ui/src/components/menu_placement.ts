// Where a floating menu opens in a wide window: above the trigger when its items would run past
// the bottom edge, and against the trigger's right edge unless the trigger hugs the left side.
export const MENU_ITEM_HEIGHT = 44;
const BOTTOM_ROOM = 16;
const LEFT_ALIGN_LIMIT = 260;
const EDGE_MARGIN = 8;
const GAP = 4;

export interface TriggerBox {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

// Fixed-position offsets; exactly one of top/bottom and one of left/right is set.
export interface MenuPlacement {
  opensUp: boolean;
  top?: number;
  bottom?: number;
  left?: number;
  right?: number;
}

export function placeMenu(
  trigger: TriggerBox,
  itemCount: number,
  windowWidth: number,
  windowHeight: number,
): MenuPlacement {
  const opensUp = trigger.bottom + MENU_ITEM_HEIGHT * itemCount + BOTTOM_ROOM > windowHeight;
  const vertical = opensUp ? { bottom: windowHeight - trigger.top + GAP } : { top: trigger.bottom + GAP };
  const horizontal =
    trigger.right < LEFT_ALIGN_LIMIT
      ? { left: trigger.left }
      : { right: Math.max(EDGE_MARGIN, windowWidth - trigger.right) };
  return { opensUp, ...vertical, ...horizontal };
}

export const NARROW_MAX_WIDTH = 767;

export function isNarrowWindow(): boolean {
  return window.innerWidth <= NARROW_MAX_WIDTH;
}
