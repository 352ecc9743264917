// The ring that empties as a code's period runs out, with the seconds left in its centre.
import './totp.css';

const STROKE = 2.5;
const DANGER_FROM = 7;

export function TotpCountdown({
  remaining,
  period,
  diameter = 28,
}: {
  remaining: number;
  period: number;
  diameter?: number;
}) {
  const radius = diameter / 2 - 3;
  const circumference = 2 * Math.PI * radius;
  const centre = diameter / 2;
  const danger = remaining <= DANGER_FROM;
  return (
    <span
      class={`totp-countdown${danger ? ' totp-countdown-danger' : ''}`}
      style={{ width: `${diameter}px`, height: `${diameter}px` }}
      data-remaining={remaining}
    >
      <svg width={diameter} height={diameter} viewBox={`0 0 ${diameter} ${diameter}`} aria-hidden="true">
        <circle class="totp-countdown-track" cx={centre} cy={centre} r={radius} stroke-width={STROKE} fill="none" />
        <circle
          class="totp-countdown-arc"
          cx={centre}
          cy={centre}
          r={radius}
          stroke-width={STROKE}
          fill="none"
          stroke-dasharray={`${(circumference * remaining) / period} ${circumference}`}
          transform={`rotate(-90 ${centre} ${centre})`}
        />
      </svg>
      <span class="totp-countdown-number">{remaining}</span>
    </span>
  );
}
