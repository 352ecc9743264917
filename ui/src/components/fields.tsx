import type { ComponentChildren, Ref } from 'preact';
import { useState } from 'preact/hooks';
import { Eye, EyeOff } from 'lucide-preact';

import { IconButton } from './Button';
import './controls.css';

export interface TextFieldProps {
  label: string;
  value: string;
  onInput: (value: string) => void;
  hint?: string;
  error?: string;
  trailing?: ComponentChildren;
  type?: 'text' | 'email' | 'url' | 'password' | 'tel';
  inputMode?: 'text' | 'email' | 'numeric' | 'url' | 'tel';
  placeholder?: string;
  autoFocus?: boolean;
  autoComplete?: string;
  autoCapitalize?: 'off' | 'none' | 'sentences';
  required?: boolean;
  inputRef?: Ref<HTMLInputElement>;
  spellCheck?: boolean;
  disabled?: boolean;
  maxLength?: number;
  class?: string;
}

let fieldCounter = 0;

export function TextField(props: TextFieldProps) {
  const [id] = useState(() => `field-${++fieldCounter}`);
  const note = props.error ?? props.hint;
  return (
    <div class={`field${props.error ? ' field-error' : ''}${props.class ? ` ${props.class}` : ''}`}>
      <label for={id}>{props.label}</label>
      <div class="field-box">
        <input
          id={id}
          ref={props.inputRef}
          type={props.type ?? 'text'}
          inputMode={props.inputMode}
          value={props.value}
          placeholder={props.placeholder}
          autoFocus={props.autoFocus}
          autoComplete={props.autoComplete}
          autoCapitalize={props.autoCapitalize}
          spellcheck={props.spellCheck}
          required={props.required}
          disabled={props.disabled}
          maxLength={props.maxLength}
          aria-invalid={props.error ? true : undefined}
          onInput={(event) => props.onInput(event.currentTarget.value)}
        />
        {props.trailing && <div class="field-trailing">{props.trailing}</div>}
      </div>
      {note && <div class={props.error ? 'field-note field-note-error' : 'field-note'}>{note}</div>}
    </div>
  );
}

export interface SecretFieldProps extends Omit<TextFieldProps, 'type' | 'autoCapitalize' | 'spellCheck'> {
  extraTrailing?: ComponentChildren;
  // False keeps it masked for good, without the Show button.
  revealable?: boolean;
}

// Masked until the user asks to see it; never corrected, capitalised or spell-checked.
export function SecretField({ extraTrailing, autoComplete, revealable = true, ...props }: SecretFieldProps) {
  const [shown, setShown] = useState(false);
  return (
    <TextField
      {...props}
      type={shown ? 'text' : 'password'}
      autoComplete={autoComplete ?? 'off'}
      autoCapitalize="off"
      spellCheck={false}
      trailing={
        <>
          {extraTrailing}
          {revealable && (
            <IconButton
              label={shown ? 'Hide' : 'Show'}
              icon={shown ? <EyeOff size={18} /> : <Eye size={18} />}
              onClick={() => setShown(!shown)}
            />
          )}
        </>
      }
    />
  );
}

export function CheckboxField({
  label,
  checked,
  onChange,
  disabled = false,
}: {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
}) {
  return (
    <label class="checkbox-field">
      <input
        type="checkbox"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.currentTarget.checked)}
      />
      <span>{label}</span>
    </label>
  );
}

export interface SelectOption {
  value: string;
  label: string;
}

export function SelectField(props: {
  label: string;
  value: string;
  options: SelectOption[];
  onChange: (value: string) => void;
  hint?: string;
}) {
  const [id] = useState(() => `field-${++fieldCounter}`);
  return (
    <div class="field">
      <label for={id}>{props.label}</label>
      <div class="field-box field-select">
        <select id={id} value={props.value} onChange={(event) => props.onChange(event.currentTarget.value)}>
          {props.options.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      </div>
      {props.hint && <div class="field-note">{props.hint}</div>}
    </div>
  );
}

export function Banner({
  tone,
  title,
  children,
}: {
  tone: 'info' | 'warning' | 'danger' | 'success';
  title?: string;
  children: ComponentChildren;
}) {
  return (
    <div class={`banner banner-${tone}`} role={tone === 'danger' ? 'alert' : 'status'}>
      {title && <strong class="banner-title">{title}</strong>}
      {children}
    </div>
  );
}

export function TextArea(props: {
  label: string;
  value: string;
  onInput: (value: string) => void;
  rows: number;
  monospace?: boolean;
  spellCheck?: boolean;
}) {
  const [id] = useState(() => `field-${++fieldCounter}`);
  return (
    <div class="field">
      <label for={id}>{props.label}</label>
      <textarea
        id={id}
        class={`field-area${props.monospace ? ' field-area-mono' : ''}`}
        rows={props.rows}
        value={props.value}
        spellcheck={props.spellCheck}
        onInput={(event) => props.onInput(event.currentTarget.value)}
      />
    </div>
  );
}

// A full-width row that toggles as a whole; the switch itself is only its picture.
export function SwitchRow(props: {
  label: string;
  description?: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
}) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={props.checked}
      class="switch-row"
      disabled={props.disabled}
      onClick={() => props.onChange(!props.checked)}
    >
      <span class="switch-row-text">
        <span class="switch-row-label">{props.label}</span>
        {props.description && <span class="switch-row-description">{props.description}</span>}
      </span>
      <span class={`switch${props.checked ? ' switch-on' : ''}`} aria-hidden="true" />
    </button>
  );
}
