// The export screen at /settings/export: the format, for the encrypted form how it is protected,
// then a warning to confirm and the master password before the core builds the file and the
// desktop's save dialog asks where it goes.
import { Download } from 'lucide-preact';
import { useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { askMasterPassword } from '../components/ask_master_password';
import { Button } from '../components/Button';
import { confirmAction } from '../components/confirm_action';
import { Banner, SecretField, SelectField } from '../components/fields';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import type { ExportFormatValue } from './transfer_commands';
import { TransferProgress } from './TransferProgress';
import { useTransfer } from './use_transfer';
import { EXPORT_FORMATS, exportWarning } from './transfer_texts';
import './transfer.css';

type EncryptedType = 'account' | 'password';

const ENCRYPTED_TYPES: readonly { value: EncryptedType; label: string; text: string }[] = [
  {
    value: 'account',
    label: 'Account restricted',
    text: 'Use your account encryption key. Only importable into this account.',
  },
  {
    value: 'password',
    label: 'Password protected',
    text: 'Set a file password to encrypt the export and import it to any account.',
  },
];

const errorToast = (message: string) => invoke('toast', { message, kind: 'error' }).catch(() => {});

function EncryptedTypeChoice({ value, onChange }: { value: EncryptedType; onChange: (value: EncryptedType) => void }) {
  return (
    <fieldset class="transfer-radios">
      <legend>Export type</legend>
      {ENCRYPTED_TYPES.map((choice) => (
        <label class="transfer-radio" key={choice.value}>
          <input
            type="radio"
            name="export-type"
            checked={value === choice.value}
            onChange={() => onChange(choice.value)}
          />
          <span>
            <span class="transfer-radio-label">{choice.label}</span>
            <span class="transfer-radio-text">{choice.text}</span>
          </span>
        </label>
      ))}
    </fieldset>
  );
}

export function ExportScreen() {
  const [format, setFormat] = useState<ExportFormatValue>('json');
  const [encryptedType, setEncryptedType] = useState<EncryptedType>('account');
  const [filePassword, setFilePassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [busy, setBusy] = useState(false);
  const transfer = useTransfer();
  const passwordProtected = format === 'encrypted_json' && encryptedType === 'password';

  const exportSteps = async () => {
    if (passwordProtected) {
      const problem = await invoke('export_file_password_problem', { password: filePassword, confirmation });
      if (problem) return errorToast(problem);
    }
    const confirmed = await confirmAction({
      title: 'Confirm vault export',
      body: exportWarning(format),
      confirmLabel: 'Export vault',
    });
    if (!confirmed) return;
    const masterPassword = await askMasterPassword(
      'Export vault',
      'Enter your master password to export your vault data.',
    );
    if (masterPassword === null) return;
    const transferId = await transfer.begin();
    const { saved } = await transfer.whileRunning(transferId, () =>
      invoke('vault_export', {
        transferId,
        format,
        passwordProtected,
        masterPassword,
        ...(passwordProtected ? { filePassword, filePasswordConfirmation: confirmation } : {}),
      }),
    );
    if (saved) await invoke('toast', { message: 'Vault exported', kind: 'success' });
  };
  const exportVault = async () => {
    if (busy) return;
    setBusy(true);
    try {
      await exportSteps();
    } catch (error) {
      await showFailure(error, 'Export failed');
    } finally {
      setBusy(false);
    }
  };

  return (
    <section class="transfer-screen">
      <ScreenHeader title="Export vault" back="/settings" />
      <ScreenBody>
        <div class="transfer-form">
          <Banner tone="info">
            Only items in your individual vault will be exported. Organization items and attachments are not included.
          </Banner>
          <SelectField
            label="File format"
            value={format}
            options={[...EXPORT_FORMATS]}
            onChange={(value) => setFormat(value as ExportFormatValue)}
          />
          {format === 'encrypted_json' && <EncryptedTypeChoice value={encryptedType} onChange={setEncryptedType} />}
          {passwordProtected && (
            <>
              <SecretField label="File password" value={filePassword} onInput={setFilePassword} />
              <SecretField label="Confirm file password" value={confirmation} onInput={setConfirmation} />
            </>
          )}
          <Button loading={busy} onClick={() => void exportVault()}>
            <Download size={16} aria-hidden="true" /> Export vault
          </Button>
          {transfer.running !== null && <TransferProgress transferId={transfer.running} />}
        </div>
      </ScreenBody>
    </section>
  );
}
