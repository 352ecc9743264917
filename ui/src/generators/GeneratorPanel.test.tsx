import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { account, generatorHistory, settings } from '../store/store_mirror';
import { type FakeHandler, installFakeHost } from '../testing/fake_host';
import { GeneratorDialog } from './GeneratorDialog';
import { GeneratorHistoryDialog } from './GeneratorHistoryDialog';
import { GeneratorPanel } from './GeneratorPanel';

async function settle() {
  await act(async () => {
    for (let i = 0; i < 6; i++) await Promise.resolve();
  });
}

function storeGenerator(generator: Record<string, unknown>) {
  settings.value = { theme: 'system', vaultTimeout: 15, generator };
}

let generated = 0;

// Like the store, the host echoes saved settings back.
function host(handlers: Record<string, FakeHandler> = {}) {
  return installFakeHost({
    generate: (args) => `${String(args.mode)}-${++generated}`,
    update_settings: (args) => storeGenerator((args.patch as { generator: Record<string, unknown> }).generator),
    ...handlers,
  });
}

const shown = () => screen.getByTestId('generated-value').textContent;

describe('GeneratorPanel', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    storeGenerator({});
    generatorHistory.value = [];
  });

  it('records and copies exactly the value on display, and a new value follows each option change', async () => {
    const fake = host();
    render(<GeneratorPanel />);
    await settle();
    const first = shown();
    fireEvent.click(screen.getByLabelText('Copy'));
    await settle();
    expect(fake.callsOf('generator_history_add')).toEqual([{ value: first }]);
    expect(fake.callsOf('copy')).toEqual([{ text: first, label: 'Password' }]);

    storeGenerator({ password: { length: 20 } });
    await settle();
    expect(shown()).not.toBe(first);
  });

  it('builds each quick change on the one before, before the store has echoed it', async () => {
    const fake = host({ update_settings: () => null });
    render(<GeneratorPanel />);
    await settle();
    fireEvent.click(screen.getByLabelText('Increase Minimum numbers'));
    fireEvent.click(screen.getByLabelText('Increase Minimum numbers'));
    const patches = fake
      .callsOf('update_settings')
      .map((args) => args.patch as { generator: { password: { minNumbers: number } } });
    expect(patches.map((patch) => patch.generator.password.minNumbers)).toEqual([2, 3]);
    storeGenerator(patches[1]!.generator);
  });

  it('saves a changed option whole and a chosen tab as the mode', async () => {
    const fake = host();
    render(<GeneratorPanel />);
    await settle();
    fireEvent.click(screen.getByLabelText('!@#$%^&*'));
    fireEvent.click(screen.getByRole('tab', { name: 'Passphrase' }));
    await settle();
    const patches = fake.callsOf('update_settings').map((args) => args.patch as { generator: Record<string, never> });
    expect(patches[0]?.generator.password).toMatchObject({ special: true, minSpecial: 1 });
    expect(patches[1]?.generator.type).toBe('passphrase');
  });

  it('neither copies nor offers an empty username', async () => {
    storeGenerator({ type: 'username' });
    account.value = null;
    const fake = host({ generate: () => '' });
    render(<GeneratorDialog open only="username" onUse={() => {}} onClose={() => {}} />);
    await settle();
    expect(screen.getByText('Enter the required fields')).toBeTruthy();
    expect((screen.getByText('Use this username') as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByRole('tab')).toBeNull();
    expect(fake.callsOf('generator_history_add')).toEqual([]);
  });

  it('opens the password dialog in Password when the stored mode is username, and hands the value over', async () => {
    storeGenerator({ type: 'username' });
    const onUse = vi.fn();
    const fake = host();
    render(<GeneratorDialog open only="password" onUse={onUse} onClose={() => {}} />);
    await settle();
    expect(screen.getByRole('tab', { name: 'Password', selected: true })).toBeTruthy();
    const value = shown();
    fireEvent.click(screen.getByText('Use this password'));
    expect(onUse).toHaveBeenCalledWith(value);
    expect(fake.callsOf('generator_history_add')).toEqual([{ value }]);
  });
});

describe('GeneratorHistoryDialog', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    generatorHistory.value = [];
  });

  it('lists the values newest first and clears them at once', async () => {
    const fake = host();
    generatorHistory.value = [
      { value: 'b2$', date: '2025-02-01T10:00:00.000Z' },
      { value: 'a1!', date: '2025-01-01T10:00:00.000Z' },
    ];
    render(<GeneratorHistoryDialog open onClose={() => {}} />);
    expect([...document.querySelectorAll('.generator-history .password-text')].map((node) => node.textContent)).toEqual(
      ['b2$', 'a1!'],
    );
    fireEvent.click(screen.getByText('Clear history'));
    await settle();
    expect(fake.callsOf('generator_history_clear')).toEqual([{}]);
    generatorHistory.value = [];
    await settle();
    expect(screen.getByText('Nothing to show yet')).toBeTruthy();
    expect(screen.queryByText('Clear history')).toBeNull();
  });
});
