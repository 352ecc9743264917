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

  it('asks for the automatic unlock with its first snapshot and keeps the spinner until it is answered', async () => {
    window.location.hash = '#/vault';
    let snapshotArgs: unknown;
    let answerSnapshot: (value: unknown) => void = () => {};
    vi.stubGlobal('hostIpc', {
      invoke: (command: string, args: unknown) => {
        if (command !== 'store_snapshot') return Promise.resolve(null);
        snapshotArgs = args;
        return new Promise((resolve) => (answerSnapshot = resolve));
      },
    });
    vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener() {}, removeEventListener() {} }));
    render(<App />);
    await waitFor(() => expect(snapshotArgs).toEqual({ autoUnlock: true }));

    // The vault opening sends its status before the snapshot taken after it is answered.
    await act(() => sendHostEvent('store', { fields: { status: 'unlocked' } }));
    expect(screen.getByRole('progressbar')).toBeTruthy();
    expect(document.querySelector('[data-route-group]')).toBeNull();

    await act(() => answerSnapshot({ status: 'unlocked' }));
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
