import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { installFakeHost } from '../testing/fake_host';
import { CopyButton } from './CopyButton';

describe('CopyButton', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('hands the value and its label to the store, never to the bare clipboard', () => {
    const host = installFakeHost();
    render(<CopyButton value="s3cret!" label="Password" />);
    fireEvent.click(screen.getByRole('button', { name: 'Copy password' }));
    expect(host.calls).toEqual([{ command: 'copy', args: { text: 's3cret!', label: 'Password' } }]);
  });
});
