// Bar width and palette colour for a strength score of 0 to 4.
const SCORE_COLOURS = ['danger', 'danger', 'warning', 'primary', 'success'] as const;

export type StrengthColour = (typeof SCORE_COLOURS)[number];

export function strengthBarLook(score: number): { widthPercent: number; colour: StrengthColour } {
  const clamped = Math.min(4, Math.max(0, Math.round(score)));
  return { widthPercent: (clamped + 1) * 20, colour: SCORE_COLOURS[clamped] ?? 'danger' };
}
