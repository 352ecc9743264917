// The ring that empties as a code's period runs out, with the seconds left in its centre. The
// seconds come as a signal: each tick rewrites the arc, the number and the colour class in place,
// without rendering the component again.
import { computed, type ReadonlySignal } from '@preact/signals';
import { useMemo } from 'preact/hooks';

import './totp.css';

const STROKE = 2.5;
const DANGER_FROM = 7;

export function TotpCountdown({
  remaining,
  period,
  diameter = 28,
}: {
  remaining: ReadonlySignal<number>;
  period: ReadonlySignal<number>;
  diameter?: number;
}) {
  const radius = diameter / 2 - 3;
  const circumference = 2 * Math.PI * radius;
  const centre = diameter / 2;
  const live = useMemo(
    () => ({
      classes: computed(() => `totp-countdown${remaining.value <= DANGER_FROM ? ' totp-countdown-danger' : ''}`),
      arc: computed(() => `${(circumference * remaining.value) / period.value} ${circumference}`),
    }),
    [remaining, period, circumference],
  );
  return (
    <span class={live.classes} style={{ width: `${diameter}px`, height: `${diameter}px` }}>
      <svg width={diameter} height={diameter} viewBox={`0 0 ${diameter} ${diameter}`} aria-hidden="true">
        <circle class="totp-countdown-track" cx={centre} cy={centre} r={radius} stroke-width={STROKE} fill="none" />
        <circle
          class="totp-countdown-arc"
          cx={centre}
          cy={centre}
          r={radius}
          stroke-width={STROKE}
          fill="none"
          stroke-dasharray={live.arc}
          transform={`rotate(-90 ${centre} ${centre})`}
        />
      </svg>
      <span class="totp-countdown-number">{remaining}</span>
    </span>
  );
}
