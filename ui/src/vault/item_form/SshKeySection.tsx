// "SSH key": a key pair made in the core, or one pasted in. The fingerprint follows the public key
// whenever it reads as one; a text that does not keeps the fingerprint as it was.
import { useState } from 'preact/hooks';

import { invoke } from '../../bridge/invoke';
import { Button } from '../../components/Button';
import { TextArea, TextField } from '../../components/fields';
import { Section } from '../../components/Section';
import { showFailure } from '../item_actions';
import { patchRecord, type SectionProps } from './form_state';
import type { FormSshKey } from './item_form_commands';

export function SshKeySection({ item, update }: SectionProps) {
  const [generating, setGenerating] = useState(false);
  const sshKey = item.sshKey;
  if (!sshKey) return null;
  const patch = (change: Partial<FormSshKey>) => patchRecord(update, 'sshKey', change);

  const generate = async () => {
    setGenerating(true);
    try {
      patch(await invoke('ssh_key_generate'));
    } catch (error) {
      await showFailure(error);
    } finally {
      setGenerating(false);
    }
  };
  const changePublicKey = (publicKey: string) => {
    patch({ publicKey });
    invoke('ssh_fingerprint', { publicKey }).then(
      (keyFingerprint) =>
        update((current) =>
          current.sshKey?.publicKey === publicKey
            ? { ...current, sshKey: { ...current.sshKey, keyFingerprint } }
            : current,
        ),
      () => {},
    );
  };

  return (
    <Section
      title="SSH key"
      action={
        <Button variant="ghost" size="sm" loading={generating} onClick={() => void generate()}>
          Generate new key
        </Button>
      }
    >
      <div class="item-form-card">
        <TextArea
          label="Private key"
          rows={5}
          monospace
          spellCheck={false}
          value={sshKey.privateKey}
          onInput={(privateKey) => patch({ privateKey })}
        />
        <TextArea label="Public key" rows={2} value={sshKey.publicKey} onInput={changePublicKey} />
        <TextField
          label="Fingerprint"
          value={sshKey.keyFingerprint}
          onInput={(keyFingerprint) => patch({ keyFingerprint })}
        />
      </div>
    </Section>
  );
}
