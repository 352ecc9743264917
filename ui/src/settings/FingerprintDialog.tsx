// The account's fingerprint phrase, worked out by the core from the account's own key pair at
// every opening. The last phrase stays on show while the next is being worked out.
import { ExternalLink } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { Spinner } from '../components/Spinner';
import { fingerprintHelpUrl } from '../store/store_mirror';
import { openAddress } from './settings_actions';
import './settings_commands';

// Undefined while the first answer is awaited; null when the account has no usable key pair.
function usePhrase(open: boolean): string | null | undefined {
  const [phrase, setPhrase] = useState<string | null | undefined>(undefined);
  useEffect(() => {
    if (!open) return;
    let current = true;
    invoke('fingerprint_phrase').then(
      (answer) => current && setPhrase(answer),
      () => current && setPhrase(null),
    );
    return () => {
      current = false;
    };
  }, [open]);
  return phrase;
}

export function FingerprintDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const phrase = usePhrase(open);
  const helpUrl = fingerprintHelpUrl.value;
  return (
    <Dialog open={open} onClose={onClose} title="Fingerprint phrase">
      <p class="dialog-body-text">
        Your account's fingerprint phrase. It can be used to verify your identity when sharing with others.
      </p>
      <div class="fingerprint-phrase">
        {phrase === undefined ? <Spinner /> : phrase === null ? 'Unavailable' : phrase}
      </div>
      {helpUrl && (
        <Button variant="link" onClick={() => openAddress(helpUrl)}>
          Learn more <ExternalLink size={14} aria-hidden="true" />
        </Button>
      )}
    </Dialog>
  );
}
