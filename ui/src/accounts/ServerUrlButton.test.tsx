import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { hasBuiltInServer, serverUrl, serverUrlInsecure } from '../store/store_mirror';
import { type FakeHost, installFakeHost } from '../testing/fake_host';
import { ServerUrlButton } from './ServerUrlButton';

let host: FakeHost;

describe('ServerUrlButton', () => {
  beforeEach(() => {
    hasBuiltInServer.value = false;
    serverUrl.value = '';
    serverUrlInsecure.value = false;
    host = installFakeHost({
      set_server_url: (args) =>
        String(args.url).startsWith('http://')
          ? { serverUrl: 'http://vault.example.org', serverUrlInsecure: true }
          : { serverUrl: 'https://vault.example.org', serverUrlInsecure: false },
    });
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

  it('warns while the core finds the saved address insecure', async () => {
    render(<ServerUrlButton />);
    expect(screen.queryByText(/starts with http:\/\//)).toBeNull();
    fireEvent.click(screen.getByText('Set your server URL'));
    fireEvent.input(screen.getByLabelText('Server URL'), { target: { value: 'http://vault.example.org' } });
    fireEvent.click(screen.getByText('Save'));
    await waitFor(() => expect(screen.getByText(/starts with http:\/\//)).toBeTruthy());

    fireEvent.click(screen.getByText('vault.example.org'));
    fireEvent.input(screen.getByLabelText('Server URL'), { target: { value: 'vault.example.org' } });
    fireEvent.click(screen.getByText('Save'));
    await waitFor(() => expect(screen.queryByText(/starts with http:\/\//)).toBeNull());
  });

  it('is inert with a built-in server', () => {
    hasBuiltInServer.value = true;
    serverUrl.value = 'https://built.in.example:8443/base';
    render(<ServerUrlButton />);
    expect(screen.getByText('built.in.example:8443')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
  });
});
