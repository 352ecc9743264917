import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { settings } from '../store/store_mirror';
import { installFakeHost } from '../testing/fake_host';
import { testRow } from './test_rows';
import { CipherType, type VaultRow } from './vault_row';
import { VaultItemRow } from './VaultItemRow';

const trashed = '2025-01-01T00:00:00.000Z';

function draw(overrides: Partial<VaultRow>) {
  return render(
    <VaultItemRow row={testRow(overrides)} organizationName={null} selected={false} top={0} chipAlways={false} />,
  );
}

describe('VaultItemRow', () => {
  beforeEach(() => {
    settings.value = { theme: 'light', vaultTimeout: 15, showIcons: true, showTotpOnList: true };
    installFakeHost({
      totp_codes: (args) =>
        Object.fromEntries((args.ids as string[]).map((id) => [id, { code: '123456', period: 30, remaining: 20 }])),
    });
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it.each<[string, Partial<VaultRow>, boolean, boolean]>([
    ['a login with a key and a password', { hasTotp: true }, true, true],
    ['a protected login', { hasTotp: true, reprompt: 1 }, false, true],
    ['a login in the trash', { hasTotp: true, deletedDate: trashed }, false, false],
    ['a login whose password is hidden', { viewPassword: false }, false, false],
    ['a card', { type: CipherType.Card, hasPassword: true }, false, false],
  ])('%s: code chip %s, copy button %s', async (_label, overrides, chip, copy) => {
    draw(overrides);
    expect((await screen.findAllByRole('button')).length).toBeGreaterThan(0);
    // A chip is drawn once its first code has come, after the next frame; a row that must not show
    // one is given that long and more before it is looked at.
    if (chip) await screen.findByTitle('Copy verification code');
    else await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.queryByTitle('Copy verification code') !== null).toBe(chip);
    expect(screen.queryByTitle('Copy password') !== null).toBe(copy);
  });

  it('falls back to the type icon for good when the website icon fails, or when icons are off', () => {
    const { container } = draw({ iconUrl: 'https://icons.example/github.com/icon.png' });
    const picture = container.querySelector('img');
    expect(picture).not.toBeNull();
    fireEvent.error(picture as HTMLImageElement);
    expect(container.querySelector('img')).toBeNull();
    cleanup();
    settings.value = { ...settings.value, showIcons: false };
    expect(draw({ iconUrl: 'https://icons.example/github.com/icon.png' }).container.querySelector('img')).toBeNull();
  });
});
