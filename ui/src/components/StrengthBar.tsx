import { strengthBarLook } from './strength_bar_look';
import './StrengthBar.css';

export function StrengthBar({ score, label }: { score: number; label: string }) {
  const look = strengthBarLook(score);
  return (
    <div class="strength">
      <div class="strength-track">
        <div
          class="strength-fill"
          role="meter"
          aria-valuemin={0}
          aria-valuemax={4}
          aria-valuenow={score}
          aria-label="Password strength"
          style={{ width: `${look.widthPercent}%`, background: `var(--${look.colour})` }}
        />
      </div>
      <span class="strength-label" style={{ color: `var(--${look.colour})` }}>
        {label}
      </span>
    </div>
  );
}
