import type { ComponentChildren } from 'preact';

import { Spinner } from './Spinner';
import './controls.css';

export type ButtonVariant = 'primary' | 'secondary' | 'danger' | 'ghost' | 'link';

export interface ButtonProps {
  variant?: ButtonVariant;
  size?: 'md' | 'sm';
  loading?: boolean;
  block?: boolean;
  disabled?: boolean;
  type?: 'button' | 'submit';
  // The id of the form a submit button sends when it sits outside it (a dialog's footer).
  form?: string;
  onClick?: () => void;
  class?: string;
  children: ComponentChildren;
}

export function Button({
  variant = 'primary',
  size = 'md',
  loading = false,
  block = false,
  disabled = false,
  type = 'button',
  form,
  onClick,
  class: extraClass,
  children,
}: ButtonProps) {
  const classes = ['btn', `btn-${variant}`, `btn-${size}`, block ? 'btn-block' : '', extraClass ?? ''];
  return (
    <button
      type={type}
      form={form}
      class={classes.filter(Boolean).join(' ')}
      disabled={disabled || loading}
      onClick={onClick}
    >
      {loading && <Spinner size={16} />}
      {children}
    </button>
  );
}

export function IconButton({ label, icon, onClick }: { label: string; icon: ComponentChildren; onClick: () => void }) {
  return (
    <button type="button" class="icon-btn" title={label} aria-label={label} onClick={onClick}>
      {icon}
    </button>
  );
}
