// Number controls of the generator options. A typed number is taken when the field is left or
// Enter is pressed, not per keystroke, so typing "20" does not pass through a clamped "5" first.
import { Minus, Plus } from 'lucide-preact';
import { useState } from 'preact/hooks';

import { IconButton } from '../components/Button';
import { clampTyped, LENGTH_RANGE, type Range, step } from './generator_options';

let inputCounter = 0;

function useInputId(): string {
  const [id] = useState(() => `generator-number-${++inputCounter}`);
  return id;
}

export function NumberField({
  id,
  value,
  range,
  onChange,
}: {
  id: string;
  value: number;
  range: Range;
  onChange: (value: number) => void;
}) {
  return (
    <input
      id={id}
      class="generator-number"
      type="number"
      inputMode="numeric"
      min={range.min}
      max={range.max}
      value={value}
      onChange={(event) => {
        const clamped = clampTyped(event.currentTarget.value, range);
        // The field may show a number the options never held; put back the one that counts.
        event.currentTarget.value = String(clamped);
        onChange(clamped);
      }}
    />
  );
}

export function LengthControl({ value, onChange }: { value: number; onChange: (value: number) => void }) {
  const id = useInputId();
  const range = LENGTH_RANGE;
  return (
    <div class="field">
      <label for={id}>Length</label>
      <NumberField id={id} value={value} range={range} onChange={onChange} />
      <input
        type="range"
        class="generator-slider"
        aria-label="Length"
        min={range.min}
        max={range.max}
        value={value}
        onInput={(event) => onChange(clampTyped(event.currentTarget.value, range))}
      />
    </div>
  );
}

export function Stepper({
  label,
  value,
  range,
  onChange,
}: {
  label: string;
  value: number;
  range: Range;
  onChange: (value: number) => void;
}) {
  const id = useInputId();
  return (
    <div class="field">
      <label for={id}>{label}</label>
      <div class="generator-stepper">
        <IconButton
          label={`Decrease ${label}`}
          icon={<Minus size={18} />}
          onClick={() => onChange(step(value, -1, range))}
        />
        <NumberField id={id} value={value} range={range} onChange={onChange} />
        <IconButton
          label={`Increase ${label}`}
          icon={<Plus size={18} />}
          onClick={() => onChange(step(value, 1, range))}
        />
      </div>
    </div>
  );
}
