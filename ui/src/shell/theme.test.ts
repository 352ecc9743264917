import { signal } from '@preact/signals';
import { afterEach, describe, expect, it, vi } from 'vitest';

import type { ThemeChoice } from '../store/store_fields';
import { isDark, startThemeSync } from './theme';

type Listener = (event: { matches: boolean }) => void;

function fakeDesktopPreference(prefersDark: boolean) {
  const listeners: Listener[] = [];
  vi.stubGlobal('matchMedia', () => ({
    matches: prefersDark,
    addEventListener: (_: string, listener: Listener) => listeners.push(listener),
    removeEventListener: () => {},
  }));
  return (matches: boolean) => listeners.forEach((listener) => listener({ matches }));
}

function themeColor() {
  return document.querySelector('meta[name="theme-color"]')?.getAttribute('content');
}

describe('theme', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('is dark for "dark", or for "system" when the desktop prefers dark', () => {
    expect(isDark('dark', false)).toBe(true);
    expect(isDark('light', true)).toBe(false);
    expect(isDark('system', true)).toBe(true);
    expect(isDark('system', false)).toBe(false);
  });

  it('marks the document and the theme-color meta, and follows the desktop while "system"', () => {
    document.head.innerHTML = '<meta name="theme-color" content="#000219">';
    const desktopChanges = fakeDesktopPreference(false);
    const choice = signal<ThemeChoice>('system');
    const stop = startThemeSync(choice);

    expect(document.documentElement.dataset.theme).toBe('light');
    expect(themeColor()).toBe('#fffaf4');

    desktopChanges(true);
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(themeColor()).toBe('#000219');

    choice.value = 'light';
    expect(document.documentElement.dataset.theme).toBe('light');
    desktopChanges(false);
    desktopChanges(true);
    expect(document.documentElement.dataset.theme).toBe('light');
    stop();
  });
});
