import { cleanup } from '@testing-library/preact';
import { render } from 'preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

// The page entry, loaded as the window loads it: ahead ("?standby") or to be shown at once.
async function loadEntry(search: string) {
  const calls: string[] = [];
  vi.stubGlobal('hostIpc', {
    invoke: (command: string) => {
      calls.push(command);
      return new Promise(() => {});
    },
  });
  vi.stubGlobal('matchMedia', () => ({ matches: false, addEventListener() {}, removeEventListener() {} }));
  window.history.replaceState(null, '', `/index.html${search}#/vault`);
  document.body.innerHTML = '<div id="root"></div>';
  vi.resetModules();
  await import('./main');
  return calls;
}

describe('the page entry', () => {
  afterEach(async () => {
    // The entry renders into the page itself, outside the testing library: unmounted here, and
    // given the time of the hooks' after-paint fallback timer (100 ms), so that no timer of this
    // test fires once its page is gone.
    const root = document.getElementById('root');
    if (root) render(null, root);
    await new Promise((resolve) => setTimeout(resolve, 150));
    cleanup();
    vi.unstubAllGlobals();
    window.__zandrelStartStandby = undefined;
  });

  it('loaded ahead, draws nothing and asks the host nothing until the window starts it', async () => {
    const calls = await loadEntry('?standby');
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(calls).toEqual([]);
    expect(document.getElementById('root')?.childElementCount).toBe(0);

    window.__zandrelStartStandby?.();
    await vi.waitFor(() => expect(calls).toContain('store_snapshot'));
    expect(window.location.search).toBe('');
    expect(window.location.hash).toBe('#/vault');
    expect(window.__zandrelStartStandby).toBeUndefined();
  });

  it.each([
    ['loaded ahead', '?standby'],
    ['shown at once', ''],
  ])('%s, fetches the faces of the text and the headings before drawing anything', async (_way, search) => {
    const faces: string[] = [];
    const load = (face: string) => {
      faces.push(`${face} with ${document.getElementById('root')?.childElementCount} elements drawn`);
      return Promise.resolve([]);
    };
    Object.defineProperty(document, 'fonts', { value: { load }, configurable: true });
    try {
      await loadEntry(search);
      expect(faces).toEqual([
        '1em "Inter Variable" with 0 elements drawn',
        '600 1em "Sora Variable" with 0 elements drawn',
      ]);
    } finally {
      Reflect.deleteProperty(document, 'fonts');
    }
  });

  it('shown at once, starts at once', async () => {
    const calls = await loadEntry('');
    await vi.waitFor(() => expect(calls).toContain('store_snapshot'));
    expect(window.__zandrelStartStandby).toBeUndefined();
  });
});
