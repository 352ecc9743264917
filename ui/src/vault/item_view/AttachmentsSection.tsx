// The item's attachments. Files are chosen, read, encrypted, decrypted and written by the core
// through the desktop's file dialogs; their bytes never pass through the page.
import { useState } from 'preact/hooks';
import { Download, Paperclip, Plus, Trash2 } from 'lucide-preact';

import { invoke } from '../../bridge/invoke';
import { Button } from '../../components/Button';
import { confirmAction } from '../../components/confirm_action';
import { repromptGate } from '../../components/reprompt_gate';
import { Section } from '../../components/Section';
import type { ItemDisplay } from './item_commands';
import { mayChange } from './item_view_rules';
import { toastSuccess } from '../../bridge/store_commands';
import { showFailure } from '../item_actions';

const toast = toastSuccess;

export function AttachmentsSection({ item }: { item: ItemDisplay }) {
  const [busy, setBusy] = useState<string | null>(null); // "add" or an attachment id
  const changeable = mayChange(item);

  const runBusy = async (key: string, action: () => Promise<void>) => {
    setBusy(key);
    try {
      await action();
    } catch (error) {
      showFailure(error);
    } finally {
      setBusy(null);
    }
  };
  const add = () =>
    runBusy('add', async () => {
      const { added } = await invoke('add_attachment', { id: item.id });
      if (added) await toast('Attachment saved');
    });
  const download = async (attachmentId: string) => {
    if (!(await repromptGate(item))) return;
    await runBusy(attachmentId, async () => {
      const { saved } = await invoke('download_attachment', { id: item.id, attachmentId });
      if (saved) await toast('Attachment downloaded');
    });
  };
  const remove = async (attachmentId: string, fileName: string) => {
    const confirmed = await confirmAction({
      title: 'Delete attachment',
      body: `Are you sure you want to delete "${fileName}"?`,
      confirmLabel: 'Delete',
      danger: true,
    });
    if (!confirmed) return;
    await runBusy(`delete:${attachmentId}`, async () => {
      await invoke('delete_attachment', { id: item.id, attachmentId });
      await toast('Attachment deleted');
    });
  };

  const addAction = changeable ? (
    <Button variant="ghost" size="sm" loading={busy === 'add'} onClick={() => void add()}>
      <Plus size={16} aria-hidden="true" />
      Add
    </Button>
  ) : undefined;
  return (
    <Section title="Attachments" action={addAction}>
      {item.attachments.length === 0 && <div class="item-view-note">No attachments.</div>}
      {item.attachments.map((attachment) => (
        <div class="field-row attachment-row" key={attachment.id}>
          <Paperclip size={18} aria-hidden="true" />
          <div class="field-row-main">
            <div class="attachment-name">{attachment.fileName}</div>
            <div class="field-row-label">{attachment.sizeName}</div>
          </div>
          <div class="field-row-actions">
            <Button
              variant="secondary"
              size="sm"
              loading={busy === attachment.id}
              onClick={() => void download(attachment.id)}
            >
              <Download size={16} aria-hidden="true" />
              Download
            </Button>
            {changeable && (
              <Button
                variant="danger"
                size="sm"
                loading={busy === `delete:${attachment.id}`}
                onClick={() => void remove(attachment.id, attachment.fileName)}
              >
                <Trash2 size={16} aria-hidden="true" />
                Delete attachment
              </Button>
            )}
          </div>
        </div>
      ))}
    </Section>
  );
}
