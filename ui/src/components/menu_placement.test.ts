import { describe, expect, it } from 'vitest';

import { placeMenu } from './menu_placement';

const box = (left: number, top: number, size = 36) => ({ left, top, right: left + size, bottom: top + size });

describe('placeMenu', () => {
  it('opens downwards when the items fit below the trigger', () => {
    // bottom 136 + 3 × 44 + 16 = 284 ≤ 284
    expect(placeMenu(box(400, 100), 3, 1000, 284)).toMatchObject({ opensUp: false, top: 140 });
  });

  it('opens upwards when bottom + 44 × n + 16 passes the window height', () => {
    expect(placeMenu(box(400, 100), 3, 1000, 283)).toEqual({ opensUp: true, bottom: 283 - 100 + 4, right: 1000 - 436 });
  });

  it('counts only the items it is given (hidden ones left out by the caller)', () => {
    expect(placeMenu(box(400, 700), 1, 1000, 800).opensUp).toBe(false);
    expect(placeMenu(box(400, 700), 2, 1000, 800).opensUp).toBe(true);
  });

  it('aligns to the trigger left edge near the left side of the window', () => {
    expect(placeMenu(box(20, 700), 6, 1280, 800)).toEqual({ opensUp: true, bottom: 104, left: 20 });
    // right edge 259 < 260: still left-aligned; 260 is not.
    expect(placeMenu(box(223, 10), 1, 1280, 800)).toMatchObject({ left: 223 });
    expect(placeMenu(box(224, 10), 1, 1280, 800)).toMatchObject({ right: 1280 - 260 });
  });

  it('keeps at least 8 from the right window edge', () => {
    expect(placeMenu(box(1250, 10), 1, 1280, 800)).toMatchObject({ right: 8 });
  });
});
