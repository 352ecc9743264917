import type { ComponentChildren } from 'preact';

import './accounts.css';

export interface AuthLayoutProps {
  title: string;
  subtitle?: ComponentChildren;
  footer?: ComponentChildren;
  children: ComponentChildren;
}

// The frame of the screens shown before the vault is open: emblem, wordmark, title, card.
export function AuthLayout({ title, subtitle, footer, children }: AuthLayoutProps) {
  return (
    <main class="auth-layout">
      <div class="auth-brand">
        <span class="auth-logo" aria-hidden="true">
          <svg viewBox="0 0 32 32" width="28" height="28">
            <path
              d="M8 8h16L10 24h14"
              fill="none"
              stroke="currentColor"
              stroke-width="3.2"
              stroke-linecap="round"
              stroke-linejoin="round"
            />
          </svg>
        </span>
        <span class="auth-wordmark">Zandrel</span>
      </div>
      <h1 class="auth-title">{title}</h1>
      {subtitle && <p class="auth-subtitle">{subtitle}</p>}
      <section class="auth-card">{children}</section>
      {footer && <p class="auth-footer">{footer}</p>}
    </main>
  );
}
