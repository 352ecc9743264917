import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { installFakeHost } from '../testing/fake_host';
import { RouteGroupView } from './RouteGroups';
import { unlockedGroup } from './unlocked_screens';

describe('RouteGroupView', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('fetches the vault screens at the first key press before the vault opens, then shows them', async () => {
    installFakeHost({ biometric_status: () => ({ available: false, kind: 'none' }) });
    const { rerender } = render(<RouteGroupView group="locked" />);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(unlockedGroup.value).toBeNull();

    fireEvent.keyDown(window, { key: 'a' });
    // The first import of the vault screens compiles their whole module tree, which on a busy
    // machine takes longer than waitFor's default second.
    await waitFor(() => expect(unlockedGroup.value).not.toBeNull(), { timeout: 15000 });

    rerender(<RouteGroupView group="unlocked" />);
    expect(screen.queryByRole('progressbar')).toBeNull();
    expect(screen.getAllByRole('navigation', { name: 'Main' }).length).toBeGreaterThan(0);
  });
});
