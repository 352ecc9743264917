// The import screen at /settings/import: where the items go, the file's format, the file (chosen
// through the desktop's picker, or pasted), and the file password when the file needs one. The
// core parses the file first, the user confirms the item count, and only then is anything
// encrypted and uploaded, in one request.
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { failureText } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { confirmAction } from '../components/confirm_action';
import { FileChoice } from '../components/FileChoice';
import { Banner, SecretField, SelectField, TextArea } from '../components/fields';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { navigate } from '../navigation/location';
import { vaultRevision } from '../store/store_mirror';
import type { ImportChoices } from './transfer_commands';
import { TransferProgress } from './TransferProgress';
import { importedToast, importQuestion } from './transfer_texts';
import { cancelTransfer, useTransfer } from './use_transfer';
import './transfer.css';

const DEFAULT_FORMAT = 'quorvathjson';
const KEEP_FOLDERS = '';

// Asked again whenever the vault changes, for its folders.
function useImportChoices(): ImportChoices {
  const revision = vaultRevision.value;
  const [choices, setChoices] = useState<ImportChoices>({ formats: [], folders: [] });
  useEffect(() => {
    let current = true;
    invoke('import_choices').then(
      (answer) => current && setChoices(answer),
      () => {}, // locked meanwhile: the route group changes anyway
    );
    return () => {
      current = false;
    };
  }, [revision]);
  return choices;
}

interface ChosenFile {
  fileId: number;
  name: string;
}

export function ImportScreen() {
  const choices = useImportChoices();
  const [folderId, setFolderId] = useState(KEEP_FOLDERS);
  const [format, setFormat] = useState(DEFAULT_FORMAT);
  const [file, setFile] = useState<ChosenFile | null>(null);
  const [pasted, setPasted] = useState('');
  const [filePassword, setFilePassword] = useState('');
  const [passwordAsked, setPasswordAsked] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const transfer = useTransfer();

  const chooseFile = async () => {
    try {
      const chosen = await invoke('import_choose_file', { format });
      if (chosen) setFile(chosen);
    } catch (failure) {
      setError(failureText(failure, 'Import failed'));
    }
  };

  const importSteps = async () => {
    const transferId = await transfer.begin();
    const prepared = await transfer.whileRunning(transferId, () =>
      invoke('import_prepare', {
        transferId,
        format,
        ...(file ? { fileId: file.fileId } : { text: pasted }),
        ...(filePassword ? { filePassword } : {}),
        ...(folderId !== KEEP_FOLDERS ? { folderId } : {}),
      }),
    );
    if ('cancelled' in prepared) return;
    if ('passwordNeeded' in prepared) {
      setPasswordAsked(true);
      return setError(prepared.message);
    }
    const confirmed = await confirmAction({
      title: 'Import items',
      body: importQuestion(prepared.items),
      confirmLabel: 'Import',
    });
    if (!confirmed) return void (await cancelTransfer(transferId));
    const outcome = await transfer.whileRunning(transferId, () => invoke('import_run', { transferId }));
    if ('cancelled' in outcome) return;
    await invoke('toast', { message: importedToast(outcome.items), kind: 'success' });
    navigate('/vault');
  };
  const importData = async () => {
    if (busy) return;
    setError(null);
    setBusy(true);
    try {
      await importSteps();
    } catch (failure) {
      setError(failureText(failure, 'Import failed'));
    } finally {
      setBusy(false);
    }
  };

  const folderOptions = [
    { value: KEEP_FOLDERS, label: 'Keep folders from file' },
    ...choices.folders.map((folder) => ({ value: folder.id, label: folder.name })),
  ];
  return (
    <section class="transfer-screen">
      <ScreenHeader title="Import items" back="/settings" />
      <ScreenBody>
        <div class="transfer-form">
          <SelectField label="Destination folder" value={folderId} options={folderOptions} onChange={setFolderId} />
          <SelectField label="File format" value={format} options={choices.formats} onChange={setFormat} />
          <FileChoice label="Select the import file" name={file?.name} onChoose={() => void chooseFile()} />
          <TextArea
            label="or copy/paste the import file contents"
            value={pasted}
            onInput={setPasted}
            rows={5}
            monospace
            spellCheck={false}
          />
          {(format === DEFAULT_FORMAT || passwordAsked) && (
            <SecretField
              label="File password (for password-protected exports)"
              value={filePassword}
              onInput={setFilePassword}
            />
          )}
          {error && <Banner tone="danger">{error}</Banner>}
          <Button loading={busy} onClick={() => void importData()}>
            Import data
          </Button>
          {transfer.running !== null && <TransferProgress transferId={transfer.running} />}
        </div>
      </ScreenBody>
    </section>
  );
}
