// Marks the document dark or light from the theme choice and the desktop's preference, and keeps
// the "theme-color" meta in step.
import { effect, signal, type ReadonlySignal } from '@preact/signals';

import type { ThemeChoice } from '../store/store_fields';

const DARK_THEME_COLOR = '#000219';
const LIGHT_THEME_COLOR = '#fffaf4';

export function isDark(choice: ThemeChoice, desktopPrefersDark: boolean): boolean {
  return choice === 'dark' || (choice === 'system' && desktopPrefersDark);
}

export function applyTheme(dark: boolean, doc: Document = document): void {
  doc.documentElement.dataset.theme = dark ? 'dark' : 'light';
  doc.querySelector('meta[name="theme-color"]')?.setAttribute('content', dark ? DARK_THEME_COLOR : LIGHT_THEME_COLOR);
}

// Follows both the choice and, while it is "system", the desktop's changes as they happen.
export function startThemeSync(choice: ReadonlySignal<ThemeChoice>): () => void {
  const query = window.matchMedia('(prefers-color-scheme: dark)');
  const desktopPrefersDark = signal(query.matches);
  const onChange = (event: MediaQueryListEvent) => {
    desktopPrefersDark.value = event.matches;
  };
  query.addEventListener('change', onChange);
  const stopEffect = effect(() => applyTheme(isDark(choice.value, desktopPrefersDark.value)));
  return () => {
    stopEffect();
    query.removeEventListener('change', onChange);
  };
}
