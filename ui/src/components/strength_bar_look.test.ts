import { describe, expect, it } from 'vitest';

import { strengthBarLook } from './strength_bar_look';

describe('strengthBarLook', () => {
  it.each([
    [0, 20, 'danger'],
    [1, 40, 'danger'],
    [2, 60, 'warning'],
    [3, 80, 'primary'],
    [4, 100, 'success'],
  ])('score %i is %i %% wide in %s', (score, width, colour) => {
    expect(strengthBarLook(score)).toEqual({ widthPercent: width, colour });
  });
});
