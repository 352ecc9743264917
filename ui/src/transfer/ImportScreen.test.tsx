import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { HOST_EVENT } from '../bridge/host_events';
import { pendingConfirm } from '../components/confirm_action';
import { currentPath, navigate } from '../navigation/location';
import { installFakeHost, type FakeHandler } from '../testing/fake_host';
import { ImportScreen } from './ImportScreen';

const CHOICES = {
  formats: [
    { value: 'quorvathjson', label: 'Quorvath (json)' },
    { value: 'chromecsv', label: 'Chrome / Edge / Brave / Opera (csv)' },
  ],
  folders: [{ id: 'f1', name: 'Banking' }],
};
const TRANSFER_ID = 41;
const PASSWORD_NEEDED = 'This file is password protected. Please enter the file password.';
const PASSWORD_LABEL = 'File password (for password-protected exports)';

function start(handlers: Record<string, FakeHandler> = {}) {
  const host = installFakeHost({
    transfer_begin: () => TRANSFER_ID,
    import_choices: () => CHOICES,
    import_prepare: () => ({ items: 3, folders: 1 }),
    import_run: () => ({ items: 3, synced: true }),
    ...handlers,
  });
  render(<ImportScreen />);
  return host;
}

const importButton = () => screen.getByRole('button', { name: 'Import data' }) as HTMLButtonElement;
const paste = (text: string) =>
  fireEvent.input(screen.getByLabelText('or copy/paste the import file contents'), { target: { value: text } });

async function answerConfirm(answer: boolean) {
  await waitFor(() => expect(pendingConfirm.value).not.toBeNull());
  expect(pendingConfirm.value).toMatchObject({
    title: 'Import items',
    body: '3 item(s) will be imported into your vault.',
    confirmLabel: 'Import',
  });
  pendingConfirm.value?.answer(answer);
}

describe('ImportScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    pendingConfirm.value = null;
  });

  it('offers the folders and formats, no file yet, and the file password only where it may be needed', async () => {
    start();
    await waitFor(() => expect(screen.getByText('Banking')).toBeTruthy());
    const folders = [...(screen.getByLabelText('Destination folder') as HTMLSelectElement).options];
    expect(folders.map((option) => [option.value, option.text])).toEqual([
      ['', 'Keep folders from file'],
      ['f1', 'Banking'],
    ]);
    expect((screen.getByLabelText('File format') as HTMLSelectElement).value).toBe('quorvathjson');
    expect(screen.getByText('Select the import file')).toBeTruthy();
    expect(screen.getByText('No file chosen')).toBeTruthy();
    expect(screen.getByLabelText('or copy/paste the import file contents').getAttribute('rows')).toBe('5');
    expect(screen.getByLabelText(PASSWORD_LABEL)).toBeTruthy();
    fireEvent.change(screen.getByLabelText('File format'), { target: { value: 'chromecsv' } });
    expect(screen.queryByLabelText(PASSWORD_LABEL)).toBeNull();
  });

  it('imports pasted text after the count is confirmed, then tells how many and opens the vault', async () => {
    navigate('/settings/import');
    const host = start();
    paste('name,url\nMail,mail.example\n');
    fireEvent.click(importButton());
    await answerConfirm(true);
    await waitFor(() => expect(currentPath.value).toBe('/vault'));
    expect(host.callsOf('import_prepare')).toEqual([
      { transferId: TRANSFER_ID, format: 'quorvathjson', text: 'name,url\nMail,mail.example\n' },
    ]);
    expect(host.callsOf('import_run')).toEqual([{ transferId: TRANSFER_ID }]);
    expect(host.callsOf('toast')).toEqual([{ message: 'Imported 3 item(s)', kind: 'success' }]);
  });

  it('uploads nothing when the count is refused, and lets the host drop the parsed file', async () => {
    const host = start();
    fireEvent.click(importButton());
    await answerConfirm(false);
    await waitFor(() => expect(host.callsOf('transfer_cancel')).toEqual([{ transferId: TRANSFER_ID }]));
    expect(host.callsOf('import_run')).toEqual([]);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('reads a chosen file instead of pasted text, into the chosen folder', async () => {
    const host = start({ import_choose_file: () => ({ fileId: 7, name: 'passwords.csv' }) });
    await waitFor(() => expect(screen.getByText('Banking')).toBeTruthy());
    fireEvent.change(screen.getByLabelText('File format'), { target: { value: 'chromecsv' } });
    fireEvent.change(screen.getByLabelText('Destination folder'), { target: { value: 'f1' } });
    fireEvent.click(screen.getByRole('button', { name: 'Choose file' }));
    await waitFor(() => expect(screen.getByText('passwords.csv')).toBeTruthy());
    paste('ignored');
    fireEvent.click(importButton());
    await answerConfirm(true);
    await waitFor(() => expect(host.callsOf('import_run')).toHaveLength(1));
    expect(host.callsOf('import_choose_file')).toEqual([{ format: 'chromecsv' }]);
    expect(host.callsOf('import_prepare')).toEqual([
      { transferId: TRANSFER_ID, format: 'chromecsv', fileId: 7, folderId: 'f1' },
    ]);
  });

  it('asks for the file password from then on when a file turns out to need one', async () => {
    let answer: unknown = { passwordNeeded: true, message: PASSWORD_NEEDED };
    const host = start({ import_prepare: () => answer });
    await waitFor(() => expect(screen.getByText('Banking')).toBeTruthy());
    fireEvent.change(screen.getByLabelText('File format'), { target: { value: 'chromecsv' } });
    paste('{}');
    fireEvent.click(importButton());
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe(PASSWORD_NEEDED));
    expect(pendingConfirm.value).toBeNull();
    fireEvent.input(screen.getByLabelText(PASSWORD_LABEL), { target: { value: 'file pw' } });
    answer = { items: 3, folders: 0 };
    fireEvent.click(importButton());
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
    await answerConfirm(false);
    expect(host.callsOf('import_prepare')[1]).toEqual({
      transferId: TRANSFER_ID,
      format: 'chromecsv',
      text: '{}',
      filePassword: 'file pw',
    });
  });

  it.each([
    {
      message: 'Select a file or paste the contents to import.',
      shown: 'Select a file or paste the contents to import.',
    },
    { message: '', shown: 'Import failed' },
  ])('shows a failure in the banner: "$shown"', async ({ message, shown }) => {
    start({
      import_prepare: () => {
        throw new Error(message);
      },
    });
    fireEvent.click(importButton());
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe(shown));
    expect(importButton().disabled).toBe(false);
  });

  it('shows the progress of a running import and stops it on Cancel', async () => {
    let finish: (value: unknown) => void = () => {};
    const host = start({ import_prepare: () => new Promise((resolve) => (finish = resolve)) });
    paste('{}');
    fireEvent.click(importButton());
    await waitFor(() => expect(screen.getByText('Working')).toBeTruthy());
    const event = {
      event: 'transfer_progress',
      payload: { step: 'encrypting', done: 2, total: 5, text: 'Encrypting 40%' },
    };
    act(() => {
      window.dispatchEvent(new CustomEvent(HOST_EVENT, { detail: JSON.stringify(event) }));
    });
    expect(screen.getByText('Encrypting 40%')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(host.callsOf('transfer_cancel')).toEqual([{ transferId: TRANSFER_ID }]);
    await act(() => finish({ cancelled: true }));
    await waitFor(() => expect(screen.queryByText('Encrypting 40%')).toBeNull());
    expect(pendingConfirm.value).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('cancels the transfer it began when the screen is left, and nothing before one began', async () => {
    const host = start({ import_prepare: () => new Promise(() => {}) });
    await waitFor(() => expect(screen.getByText('Banking')).toBeTruthy());
    paste('{}');
    fireEvent.click(importButton());
    await waitFor(() => expect(host.callsOf('import_prepare')).toHaveLength(1));
    cleanup();
    expect(host.callsOf('transfer_cancel')).toEqual([{ transferId: TRANSFER_ID }]);

    const idle = start();
    cleanup();
    expect(idle.callsOf('transfer_cancel')).toEqual([]);
  });
});
