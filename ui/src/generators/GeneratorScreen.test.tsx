import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { settings } from '../store/store_mirror';
import { installFakeHost } from '../testing/fake_host';
import { GeneratorScreen } from './GeneratorScreen';

async function settle() {
  await act(async () => {
    for (let i = 0; i < 6; i++) await Promise.resolve();
  });
}

describe('GeneratorScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    settings.value = { theme: 'system', vaultTimeout: 15 };
  });

  it('opens in the stored mode, copies nothing while the value is empty, and shows the history', async () => {
    settings.value = { theme: 'system', vaultTimeout: 15, generator: { type: 'username' } };
    const host = installFakeHost({ generate: () => '' });
    render(<GeneratorScreen />);
    await settle();
    expect(screen.getByRole('tab', { name: 'Username', selected: true })).toBeTruthy();
    fireEvent.click(screen.getByLabelText('Copy'));
    await settle();
    expect(host.callsOf('copy')).toEqual([]);
    expect(host.callsOf('generator_history_add')).toEqual([]);

    fireEvent.click(screen.getByLabelText('Generator history'));
    expect(screen.getByText('Nothing to show yet')).toBeTruthy();
    expect(screen.getByText('Generated values will appear here.')).toBeTruthy();
  });
});
