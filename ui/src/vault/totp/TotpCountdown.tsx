// The ring that empties as a code's period runs out, with the seconds left in its centre. The
// seconds come as a signal, and each tick writes the arc, the number and the colour into the
// elements drawn once, without rendering the component again.
import { effect, type ReadonlySignal } from '@preact/signals';
import { useLayoutEffect, useRef } from 'preact/hooks';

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
  const ring = useRef<HTMLSpanElement>(null);
  const arc = useRef<SVGCircleElement>(null);
  const number = useRef<HTMLSpanElement>(null);
  useLayoutEffect(
    () =>
      effect(() => {
        const left = remaining.value;
        ring.current!.classList.toggle('totp-countdown-danger', left <= DANGER_FROM);
        arc.current!.setAttribute('stroke-dasharray', `${(circumference * left) / period.value} ${circumference}`);
        // A new text node rather than new text in the old one: with the text edited in place the
        // engine's display-refresh thread woke about 24 times after every tick, and the messages
        // between its processes doubled; with the node replaced neither happens.
        number.current!.textContent = String(left);
      }),
    [remaining, period, circumference],
  );
  return (
    <span ref={ring} class="totp-countdown" style={{ width: `${diameter}px`, height: `${diameter}px` }}>
      <svg width={diameter} height={diameter} viewBox={`0 0 ${diameter} ${diameter}`} aria-hidden="true">
        <circle class="totp-countdown-track" cx={centre} cy={centre} r={radius} stroke-width={STROKE} fill="none" />
        <circle
          ref={arc}
          class="totp-countdown-arc"
          cx={centre}
          cy={centre}
          r={radius}
          stroke-width={STROKE}
          fill="none"
          transform={`rotate(-90 ${centre} ${centre})`}
        />
      </svg>
      <span ref={number} class="totp-countdown-number" />
    </span>
  );
}
