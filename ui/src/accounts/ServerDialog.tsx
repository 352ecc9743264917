// The "Self-hosted server" dialog of the sign-in screens: the server's address and, for a server
// whose certificate comes from a private authority, the CA file trusted for it besides the
// system's. The file is picked in the desktop's chooser; the page holds only the host's token for
// it and its name, and the core checks it before keeping it.
import { useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { failureText, type ServerCaFileFields } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { FileChoice } from '../components/FileChoice';
import { TextField } from '../components/fields';
import { serverCaFileForRun, serverCaFileName, serverUrl, serverUrlInsecure } from '../store/store_mirror';

// What Save does with the CA file: leave the stored one, keep a newly chosen one, or remove it.
type CaFileChange = { kind: 'none' } | { kind: 'chosen'; token: string; name: string } | { kind: 'removed' };

const CA_FILE_HINT =
  "Only for a server whose certificate comes from a private certificate authority: that authority's PEM file, " +
  "trusted for this server besides the system's.";
const CA_FILE_FOR_RUN_HINT = 'Given with --ca-file for this run.';

function shownCaFileName(change: CaFileChange): string | null {
  if (change.kind === 'chosen') return change.name;
  return change.kind === 'removed' ? null : serverCaFileName.value;
}

function showCaFile(fields: ServerCaFileFields) {
  serverCaFileName.value = fields.serverCaFileName;
  serverCaFileForRun.value = fields.serverCaFileForRun;
}

// Stores the changed CA file first, for the address being saved: when the core refuses it,
// nothing of the dialog is saved.
async function saveCaFile(change: CaFileChange, serverUrl: string): Promise<void> {
  if (change.kind === 'none') return;
  showCaFile(
    await invoke('set_server_ca_file', change.kind === 'chosen' ? { serverUrl, token: change.token } : { serverUrl }),
  );
}

// Mounted for each opening, so it starts from what is stored.
export function ServerDialog({ onClose }: { onClose: () => void }) {
  const [field, setField] = useState(serverUrl.value);
  const [urlError, setUrlError] = useState<string | undefined>(undefined);
  const [caFile, setCaFile] = useState<CaFileChange>({ kind: 'none' });
  const [caError, setCaError] = useState<string | undefined>(undefined);
  const fixedForRun = serverCaFileForRun.value;
  const caFileName = shownCaFileName(caFile);

  const chooseCaFile = async () => {
    try {
      const chosen = await invoke('server_ca_file_choose');
      if (!chosen) return;
      setCaFile({ kind: 'chosen', ...chosen });
      setCaError(undefined);
    } catch (failure) {
      setCaError(failureText(failure, 'Could not choose the file'));
    }
  };

  const save = async (event?: Event) => {
    event?.preventDefault();
    if (field.trim() === '') return;
    try {
      await saveCaFile(caFile, field);
      setCaFile({ kind: 'none' });
    } catch (failure) {
      setCaError(failureText(failure, 'Could not use the CA file'));
      return;
    }
    try {
      const answer = await invoke('set_server_url', { url: field });
      setField(answer.serverUrl);
      serverUrl.value = answer.serverUrl;
      serverUrlInsecure.value = answer.serverUrlInsecure;
      showCaFile(answer);
      onClose();
    } catch (failure) {
      setUrlError(failureText(failure, 'Could not save the server URL'));
    }
  };

  return (
    <Dialog
      open
      onClose={onClose}
      title="Self-hosted server"
      footer={
        <Button variant="primary" onClick={() => void save()}>
          Save
        </Button>
      }
    >
      <form onSubmit={(event) => void save(event)}>
        <TextField
          label="Server URL"
          value={field}
          onInput={setField}
          type="url"
          inputMode="url"
          autoCapitalize="none"
          placeholder="https://vault.example.org"
          hint="The URL of your Quorvath installation."
          error={urlError}
          autoFocus
        />
        <FileChoice
          label="CA file"
          name={caFileName}
          emptyText="None"
          onChoose={() => void chooseCaFile()}
          hint={fixedForRun ? CA_FILE_FOR_RUN_HINT : CA_FILE_HINT}
          error={caError}
          disabled={fixedForRun}
        >
          {caFileName !== null && !fixedForRun && (
            <Button
              variant="link"
              size="sm"
              onClick={() => {
                setCaFile({ kind: 'removed' });
                setCaError(undefined);
              }}
            >
              Remove
            </Button>
          )}
        </FileChoice>
      </form>
    </Dialog>
  );
}
