// A read-only field of a detail view: small label above the value, action buttons at the right.
import type { ComponentChildren } from 'preact';

import './FieldRow.css';

export interface FieldRowProps {
  label: string;
  children?: ComponentChildren;
  actions?: ComponentChildren;
  monospace?: boolean;
}

export function FieldRow({ label, children, actions, monospace = false }: FieldRowProps) {
  return (
    <div class="field-row">
      <div class="field-row-main">
        <div class="field-row-label">{label}</div>
        <div class={`field-row-value${monospace ? ' field-row-mono' : ''}`}>{children}</div>
      </div>
      {actions && <div class="field-row-actions">{actions}</div>}
    </div>
  );
}
