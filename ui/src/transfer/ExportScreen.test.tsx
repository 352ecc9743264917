import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { pendingPassword } from '../components/ask_master_password';
import { pendingConfirm } from '../components/confirm_action';
import { currentPath } from '../navigation/location';
import { installFakeHost, type FakeHandler } from '../testing/fake_host';
import { ExportScreen } from './ExportScreen';

const PLAIN_WARNING =
  'This export contains your vault data in an unencrypted format. You should not store or send the exported file over unsecure channels (such as email). Delete it immediately after you are done using it.';

const TRANSFER_ID = 12;

function start(handlers: Record<string, FakeHandler> = {}) {
  const host = installFakeHost({
    transfer_begin: () => TRANSFER_ID,
    vault_export: () => ({ saved: true }),
    ...handlers,
  });
  render(<ExportScreen />);
  return host;
}

const chooseFormat = (label: string) =>
  fireEvent.change(screen.getByLabelText('File format'), {
    target: { value: { '.json': 'json', '.csv': 'csv', '.json (Encrypted)': 'encrypted_json' }[label] },
  });

async function answerConfirm(expectedBody: string, answer: boolean) {
  await waitFor(() => expect(pendingConfirm.value).not.toBeNull());
  expect(pendingConfirm.value).toMatchObject({
    title: 'Confirm vault export',
    body: expectedBody,
    confirmLabel: 'Export vault',
  });
  pendingConfirm.value?.answer(answer);
}

async function answerPassword(answer: string | null) {
  await waitFor(() => expect(pendingPassword.value).not.toBeNull());
  expect(pendingPassword.value).toMatchObject({
    title: 'Export vault',
    body: 'Enter your master password to export your vault data.',
  });
  pendingPassword.value?.answer(answer);
}

describe('ExportScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    pendingConfirm.value = null;
    pendingPassword.value = null;
  });

  it('shows the banner and the format list, the export types for the encrypted form, and the file passwords', () => {
    start();
    expect(
      screen.getByText(
        'Only items in your individual vault will be exported. Organization items and attachments are not included.',
      ),
    ).toBeTruthy();
    const options = [...(screen.getByLabelText('File format') as HTMLSelectElement).options];
    expect(options.map((option) => [option.value, option.text])).toEqual([
      ['json', '.json'],
      ['csv', '.csv'],
      ['encrypted_json', '.json (Encrypted)'],
    ]);
    expect((screen.getByLabelText('File format') as HTMLSelectElement).value).toBe('json');
    expect(screen.queryByText('Export type')).toBeNull();

    chooseFormat('.json (Encrypted)');
    expect(screen.getByText('Export type')).toBeTruthy();
    expect(screen.getByText('Use your account encryption key. Only importable into this account.')).toBeTruthy();
    expect(screen.getByText('Set a file password to encrypt the export and import it to any account.')).toBeTruthy();
    expect((screen.getByLabelText(/Account restricted/) as HTMLInputElement).checked).toBe(true);
    expect(screen.queryByLabelText('File password')).toBeNull();

    fireEvent.click(screen.getByLabelText(/Password protected/));
    expect(screen.getByLabelText('File password')).toBeTruthy();
    expect(screen.getByLabelText('Confirm file password')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(currentPath.value).toBe('/settings');
  });

  it.each([
    { label: '.json', body: PLAIN_WARNING, args: { format: 'json', passwordProtected: false } },
    { label: '.csv', body: PLAIN_WARNING, args: { format: 'csv', passwordProtected: false } },
    {
      label: '.json (Encrypted)',
      body: 'This file export will be encrypted. Keep it safe.',
      args: { format: 'encrypted_json', passwordProtected: false },
    },
  ])('exports $label after the warning and the master password', async ({ label, body, args }) => {
    const host = start();
    chooseFormat(label);
    fireEvent.click(screen.getByRole('button', { name: 'Export vault' }));
    await answerConfirm(body, true);
    await answerPassword('master');
    await waitFor(() => expect(host.callsOf('toast')).toEqual([{ message: 'Vault exported', kind: 'success' }]));
    expect(host.callsOf('vault_export')).toEqual([{ transferId: TRANSFER_ID, ...args, masterPassword: 'master' }]);
  });

  it('sends the file password for a password-protected export once the core accepts the two entries', async () => {
    const host = start({ export_file_password_problem: () => null });
    chooseFormat('.json (Encrypted)');
    fireEvent.click(screen.getByLabelText(/Password protected/));
    fireEvent.input(screen.getByLabelText('File password'), { target: { value: 'file pw' } });
    fireEvent.input(screen.getByLabelText('Confirm file password'), { target: { value: 'file pw' } });
    fireEvent.click(screen.getByRole('button', { name: 'Export vault' }));
    await answerConfirm('This file export will be encrypted. Keep it safe.', true);
    await answerPassword('master');
    await waitFor(() => expect(host.callsOf('vault_export')).toHaveLength(1));
    expect(host.callsOf('export_file_password_problem')).toEqual([{ password: 'file pw', confirmation: 'file pw' }]);
    expect(host.callsOf('vault_export')[0]).toEqual({
      transferId: TRANSFER_ID,
      format: 'encrypted_json',
      passwordProtected: true,
      masterPassword: 'master',
      filePassword: 'file pw',
      filePasswordConfirmation: 'file pw',
    });
  });

  it('stops at a file password the core refuses, with its message, before asking anything', async () => {
    const host = start({ export_file_password_problem: () => 'File passwords do not match' });
    chooseFormat('.json (Encrypted)');
    fireEvent.click(screen.getByLabelText(/Password protected/));
    fireEvent.click(screen.getByRole('button', { name: 'Export vault' }));
    await waitFor(() =>
      expect(host.callsOf('toast')).toEqual([{ message: 'File passwords do not match', kind: 'error' }]),
    );
    expect(pendingConfirm.value).toBeNull();
    expect(host.callsOf('vault_export')).toEqual([]);
  });

  it.each([
    { step: 'the warning is refused', confirm: false, password: null },
    { step: 'the master password is cancelled', confirm: true, password: null },
  ])('exports nothing when $step', async ({ confirm, password }) => {
    const host = start();
    fireEvent.click(screen.getByRole('button', { name: 'Export vault' }));
    await answerConfirm(PLAIN_WARNING, confirm);
    if (confirm) await answerPassword(password);
    await waitFor(() =>
      expect((screen.getByRole('button', { name: 'Export vault' }) as HTMLButtonElement).disabled).toBe(false),
    );
    expect(host.callsOf('vault_export')).toEqual([]);
    expect(host.callsOf('toast')).toEqual([]);
  });

  it.each([
    { answer: () => ({ saved: false }), toasts: [] },
    {
      answer: () => {
        throw new Error('Invalid master password');
      },
      toasts: [{ message: 'Invalid master password', kind: 'error' }],
    },
    {
      answer: () => {
        throw new Error('');
      },
      toasts: [{ message: 'Export failed', kind: 'error' }],
    },
  ])('tells of a cancelled save dialog nothing and of a failure its message (%#)', async ({ answer, toasts }) => {
    const host = start({ vault_export: answer });
    fireEvent.click(screen.getByRole('button', { name: 'Export vault' }));
    await answerConfirm(PLAIN_WARNING, true);
    await answerPassword('master');
    await waitFor(() => expect(host.callsOf('vault_export')).toHaveLength(1));
    await waitFor(() =>
      expect((screen.getByRole('button', { name: 'Export vault' }) as HTMLButtonElement).disabled).toBe(false),
    );
    expect(host.callsOf('toast')).toEqual(toasts);
  });
});
