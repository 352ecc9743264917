// A list row of a section: icon, title with an optional subtitle, trailing content, a chevron.
// With a handler or a path it is a button, so Enter and Space work as a click does.
import type { ComponentChildren } from 'preact';
import { ChevronRight } from 'lucide-preact';

import { navigate } from '../navigation/location';
import './Row.css';

export interface RowProps {
  icon?: ComponentChildren;
  title: string;
  subtitle?: string;
  trailing?: ComponentChildren;
  onClick?: () => void;
  // Navigates there when the row is chosen.
  to?: string;
  danger?: boolean;
  chevron?: boolean;
}

export function Row({ icon, title, subtitle, trailing, onClick, to, danger = false, chevron = false }: RowProps) {
  const content = (
    <>
      {icon && (
        <span class="row-icon" aria-hidden="true">
          {icon}
        </span>
      )}
      <span class="row-text">
        <span class="row-title">{title}</span>
        {subtitle && <span class="row-subtitle">{subtitle}</span>}
      </span>
      {trailing && <span class="row-trailing">{trailing}</span>}
      {chevron && <ChevronRight class="row-chevron" size={18} aria-hidden="true" />}
    </>
  );
  const classes = `row${danger ? ' row-danger' : ''}`;
  const activate = onClick ?? (to !== undefined ? () => navigate(to) : undefined);
  if (!activate) return <div class={classes}>{content}</div>;
  return (
    <button type="button" class={`${classes} row-button`} onClick={activate}>
      {content}
    </button>
  );
}
