import type { ComponentChildren } from 'preact';

import './EmptyState.css';

export interface EmptyStateProps {
  icon?: ComponentChildren;
  title: string;
  body?: string;
  action?: ComponentChildren;
}

export function EmptyState({ icon, title, body, action }: EmptyStateProps) {
  return (
    <div class="empty-state">
      {icon && <div class="empty-state-icon">{icon}</div>}
      <h3 class="empty-state-title">{title}</h3>
      {body && <p class="empty-state-body">{body}</p>}
      {action}
    </div>
  );
}
