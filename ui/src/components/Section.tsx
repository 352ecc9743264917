// A titled card of rows, and the small pill badge.
import type { ComponentChildren } from 'preact';

import './Section.css';

// Without a title the card stands alone, under a screen header that already names it.
export function Section({
  title,
  action,
  children,
}: {
  title?: string;
  action?: ComponentChildren;
  children: ComponentChildren;
}) {
  return (
    <section class="section" aria-label={title}>
      {(title || action) && (
        <div class="section-head">
          {title && <h3 class="section-title">{title}</h3>}
          {action}
        </div>
      )}
      <div class="section-card">{children}</div>
    </section>
  );
}

export type BadgeTone = 'default' | 'danger' | 'success' | 'warning';

export function Badge({ tone = 'default', children }: { tone?: BadgeTone; children: ComponentChildren }) {
  return <span class={`badge badge-${tone}`}>{children}</span>;
}
