import { useState } from 'preact/hooks';
import { Pencil, Server } from 'lucide-preact';

import { invoke } from '../bridge/invoke';
import { failureText } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { TextField } from '../components/fields';
import { hasBuiltInServer, serverUrl, serverUrlInsecure } from '../store/store_mirror';
import { InsecureServerWarning } from './InsecureServerWarning';
import { serverHost } from './server_host';

export function ServerUrlButton() {
  const [open, setOpen] = useState(false);
  const [field, setField] = useState('');
  const [error, setError] = useState<string | undefined>(undefined);
  const current = serverUrl.value;
  const editable = !hasBuiltInServer.value;

  const line = current ? (
    <span>
      Logging in on: <strong>{serverHost(current)}</strong>
    </span>
  ) : (
    <span class="server-url-missing">Set your server URL</span>
  );

  const warning = current && serverUrlInsecure.value && <InsecureServerWarning />;

  if (!editable) {
    return (
      <>
        <p class="server-url-line">
          <Server size={16} aria-hidden="true" />
          {line}
        </p>
        {warning}
      </>
    );
  }

  const openDialog = () => {
    setField(current);
    setError(undefined);
    setOpen(true);
  };

  const save = async (event?: Event) => {
    event?.preventDefault();
    if (field.trim() === '') return;
    try {
      const answer = await invoke('set_server_url', { url: field });
      setField(answer.serverUrl);
      serverUrl.value = answer.serverUrl;
      serverUrlInsecure.value = answer.serverUrlInsecure;
      setOpen(false);
    } catch (failure) {
      setError(failureText(failure, 'Could not save the server URL'));
    }
  };

  return (
    <>
      <button type="button" class="server-url-line server-url-button" onClick={openDialog}>
        <Server size={16} aria-hidden="true" />
        {line}
        <Pencil size={14} aria-hidden="true" />
      </button>
      {warning}
      <Dialog
        open={open}
        onClose={() => setOpen(false)}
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
            error={error}
            autoFocus
          />
        </form>
      </Dialog>
    </>
  );
}
