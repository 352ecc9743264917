import { act, cleanup, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { HOST_EVENT } from '../bridge/host_events';
import { status } from '../store/store_mirror';
import { App, ready } from './App';

// The host's side of the bridge: answers store_snapshot, records every call.
function installFakeHost(snapshot: Record<string, unknown>) {
  let answerSnapshot: (value: unknown) => void = () => {};
  const calls: string[] = [];
  vi.stubGlobal('hostIpc', {
    invoke: (command: string) => {
      calls.push(command);
      if (command === 'store_snapshot') return new Promise((resolve) => (answerSnapshot = resolve));
      return Promise.resolve(null);
    },
  });
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener() {}, removeEventListener() {} }));
  return { calls, answerSnapshot: () => answerSnapshot(snapshot) };
}

function sendHostEvent(event: string, payload: unknown) {
  window.dispatchEvent(new CustomEvent(HOST_EVENT, { detail: JSON.stringify({ event, payload }) }));
}

describe('App', () => {
  beforeEach(() => {
    ready.value = false;
    status.value = 'loggedOut';
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    window.location.hash = '';
  });

  it('shows only a spinner until the store answers, then the signed-out group on /login', async () => {
    window.location.hash = '#/vault';
    const host = installFakeHost({ status: 'loggedOut' });
    render(<App />);
    expect(screen.getByRole('progressbar')).toBeTruthy();
    expect(document.querySelector('[data-route-group]')).toBeNull();

    await act(() => host.answerSnapshot());
    await waitFor(() => expect(document.querySelector('[data-route-group="loggedOut"]')).toBeTruthy());
    await waitFor(() => expect(window.location.hash).toBe('#/login'));
  });

  it('swaps the route group when a store event changes the status, keeping a known path', async () => {
    window.location.hash = '#/settings';
    const host = installFakeHost({ status: 'locked' });
    render(<App />);
    await act(() => host.answerSnapshot());
    await waitFor(() => expect(document.querySelector('[data-route-group="locked"]')).toBeTruthy());
    expect(window.location.hash).toBe('#/settings');

    await act(() => sendHostEvent('store', { fields: { status: 'unlocked' } }));
    await waitFor(() => expect(document.querySelector('[data-route-group="unlocked"]')).toBeTruthy());
    expect(window.location.hash).toBe('#/settings');
    expect(screen.getAllByRole('button', { name: 'Settings' })[0]?.getAttribute('aria-current')).toBe('page');
  });

  it('keeps the spinner while a locked account tries its automatic unlock, then shows the vault', async () => {
    window.location.hash = '#/vault';
    let settleAutoUnlock: () => void = () => {};
    vi.stubGlobal('hostIpc', {
      invoke: (command: string) => {
        if (command === 'store_snapshot') return Promise.resolve({ status: 'locked' });
        if (command === 'try_auto_unlock') return new Promise<void>((resolve) => (settleAutoUnlock = resolve));
        return Promise.resolve(null);
      },
    });
    vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener() {}, removeEventListener() {} }));
    render(<App />);
    await waitFor(() => expect(status.value).toBe('locked'));
    expect(screen.getByRole('progressbar')).toBeTruthy();
    expect(document.querySelector('[data-route-group]')).toBeNull();

    await act(() => {
      sendHostEvent('store', { fields: { status: 'unlocked' } });
      settleAutoUnlock();
    });
    await waitFor(() => expect(document.querySelector('[data-route-group="unlocked"]')).toBeTruthy());
    expect(document.querySelector('[data-route-group="locked"]')).toBeNull();
  });

  it('tells the host once the first screen is drawn', async () => {
    const host = installFakeHost({ status: 'loggedOut' });
    render(<App />);
    await act(() => host.answerSnapshot());
    await waitFor(() => expect(host.calls).toContain('page_ready'));
  });
});
