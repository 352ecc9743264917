import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import {
  hasBuiltInServer,
  serverCaFileForRun,
  serverCaFileName,
  serverUrl,
  serverUrlInsecure,
} from '../store/store_mirror';
import { type FakeHost, installFakeHost } from '../testing/fake_host';
import { ServerUrlButton } from './ServerUrlButton';

let host: FakeHost;

describe('ServerUrlButton', () => {
  beforeEach(() => {
    hasBuiltInServer.value = false;
    serverUrl.value = '';
    serverUrlInsecure.value = false;
    serverCaFileName.value = null;
    serverCaFileForRun.value = false;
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

  describe('CA file', () => {
    // The core's answers: the chooser hands out tokens, and a chosen file named notes.txt is no PEM.
    let chooser: ({ token: string; name: string } | null)[];
    beforeEach(() => {
      chooser = [];
      serverUrl.value = 'https://vault.example.org';
      let stored: string | null = serverCaFileName.value;
      host = installFakeHost({
        set_server_url: () => ({
          serverUrl: 'https://vault.example.org',
          serverUrlInsecure: false,
          serverCaFileName: stored,
          serverCaFileForRun: false,
        }),
        server_ca_file_choose: () => chooser.shift() ?? null,
        set_server_ca_file: (args) => {
          if (args.token === 't-notes') {
            throw new Error('The certificate authority file /home/u/notes.txt holds no PEM certificate.');
          }
          stored = args.token ? 'private-ca.pem' : null;
          return { serverCaFileName: stored, serverCaFileForRun: false };
        },
      });
    });

    const openDialog = () => fireEvent.click(screen.getByText('vault.example.org'));
    const caFileName = () => screen.getByTestId('file-choice-name').textContent;

    it('keeps a chosen file at Save, before the address, and shows it by name', async () => {
      render(<ServerUrlButton />);
      openDialog();
      expect(caFileName()).toBe('None');
      expect(screen.queryByText('Remove')).toBeNull();
      fireEvent.click(screen.getByText('Choose file'));
      await waitFor(() => expect(host.callsOf('server_ca_file_choose')).toHaveLength(1));
      expect(caFileName()).toBe('None');
      expect(host.callsOf('set_server_ca_file')).toEqual([]);

      chooser.push({ token: 't-ca', name: 'private-ca.pem' });
      fireEvent.click(screen.getByText('Choose file'));
      await waitFor(() => expect(caFileName()).toBe('private-ca.pem'));
      expect(host.callsOf('set_server_ca_file')).toEqual([]);
      fireEvent.click(screen.getByText('Save'));
      await waitFor(() => expect(screen.queryByText('Self-hosted server')).toBeNull());
      expect(host.calls.map((call) => call.command).filter((name) => name.startsWith('set_'))).toEqual([
        'set_server_ca_file',
        'set_server_url',
      ]);
      expect(host.callsOf('set_server_ca_file')).toEqual([{ serverUrl: 'https://vault.example.org', token: 't-ca' }]);
      expect(serverCaFileName.value).toBe('private-ca.pem');

      openDialog();
      expect(caFileName()).toBe('private-ca.pem');
    });

    it("shows the core's refusal of an unusable file and saves nothing", async () => {
      serverCaFileName.value = 'old-ca.pem';
      render(<ServerUrlButton />);
      openDialog();
      chooser.push({ token: 't-notes', name: 'notes.txt' });
      fireEvent.click(screen.getByText('Choose file'));
      await waitFor(() => expect(caFileName()).toBe('notes.txt'));
      fireEvent.click(screen.getByText('Save'));
      await waitFor(() => expect(screen.getByText(/notes\.txt holds no PEM certificate/)).toBeTruthy());
      expect(screen.getByText('Self-hosted server')).toBeTruthy();
      expect(host.callsOf('set_server_url')).toEqual([]);
      expect(serverCaFileName.value).toBe('old-ca.pem');
    });

    it('removes the stored file only at Save, and not when the dialog is closed instead', async () => {
      serverCaFileName.value = 'old-ca.pem';
      render(<ServerUrlButton />);
      openDialog();
      fireEvent.click(screen.getByText('Remove'));
      expect(caFileName()).toBe('None');
      fireEvent.keyDown(window, { key: 'Escape' });
      expect(screen.queryByText('Self-hosted server')).toBeNull();
      expect(host.callsOf('set_server_ca_file')).toEqual([]);

      openDialog();
      expect(caFileName()).toBe('old-ca.pem');
      fireEvent.click(screen.getByText('Remove'));
      fireEvent.click(screen.getByText('Save'));
      await waitFor(() => expect(screen.queryByText('Self-hosted server')).toBeNull());
      expect(host.callsOf('set_server_ca_file')).toEqual([{ serverUrl: 'https://vault.example.org' }]);
      expect(serverCaFileName.value).toBeNull();
    });

    it('cannot be changed while --ca-file gives one for this run', () => {
      serverCaFileName.value = 'run-ca.pem';
      serverCaFileForRun.value = true;
      render(<ServerUrlButton />);
      openDialog();
      expect(caFileName()).toBe('run-ca.pem');
      expect(screen.getByText('Given with --ca-file for this run.')).toBeTruthy();
      expect((screen.getByText('Choose file').closest('button') as HTMLButtonElement).disabled).toBe(true);
      expect(screen.queryByText('Remove')).toBeNull();
    });
  });

  it('is inert with a built-in server', () => {
    hasBuiltInServer.value = true;
    serverUrl.value = 'https://built.in.example:8443/base';
    render(<ServerUrlButton />);
    expect(screen.getByText('built.in.example:8443')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
  });
});
