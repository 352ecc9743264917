import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { hasBuiltInServer, serverUrl } from '../store/store_mirror';
import { type FakeHost, installFakeHost } from '../testing/fake_host';
import { ServerUrlButton } from './ServerUrlButton';

let host: FakeHost;

describe('ServerUrlButton', () => {
  beforeEach(() => {
    hasBuiltInServer.value = false;
    serverUrl.value = '';
    host = installFakeHost({ set_server_url: () => ({ serverUrl: 'https://vault.example.org' }) });
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('asks for a server URL, ignores a blank one and shows the saved host', async () => {
    render(<ServerUrlButton />);
    fireEvent.click(screen.getByText('Set your server URL'));
    expect(screen.getByText('Self-hosted server')).toBeTruthy();
    fireEvent.input(screen.getByLabelText('Server URL'), { target: { value: '   ' } });
    fireEvent.click(screen.getByText('Save'));
    expect(host.calls).toHaveLength(0);

    fireEvent.input(screen.getByLabelText('Server URL'), { target: { value: 'vault.example.org/' } });
    fireEvent.click(screen.getByText('Save'));
    await waitFor(() => expect(screen.queryByText('Self-hosted server')).toBeNull());
    expect(host.callsOf('set_server_url')).toEqual([{ url: 'vault.example.org/' }]);
    expect(screen.getByText('vault.example.org')).toBeTruthy();
  });

  it('is inert with a built-in server', () => {
    hasBuiltInServer.value = true;
    serverUrl.value = 'https://built.in.example:8443/base';
    render(<ServerUrlButton />);
    expect(screen.getByText('built.in.example:8443')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
  });
});
