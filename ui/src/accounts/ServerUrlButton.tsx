import { useState } from 'preact/hooks';
import { Pencil, Server } from 'lucide-preact';

import { hasBuiltInServer, serverUrl, serverUrlInsecure } from '../store/store_mirror';
import { InsecureServerWarning } from './InsecureServerWarning';
import { ServerDialog } from './ServerDialog';
import { serverHost } from './server_host';

export function ServerUrlButton() {
  const [open, setOpen] = useState(false);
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

  return (
    <>
      <button type="button" class="server-url-line server-url-button" onClick={() => setOpen(true)}>
        <Server size={16} aria-hidden="true" />
        {line}
        <Pencil size={14} aria-hidden="true" />
      </button>
      {warning}
      {open && <ServerDialog onClose={() => setOpen(false)} />}
    </>
  );
}
