// The collection dialog: a new collection, or an existing one to rename or delete.
import { useLayoutEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { confirmAction } from '../components/confirm_action';
import { Dialog } from '../components/Dialog';
import { TextField } from '../components/fields';
import { useSingleFlight } from '../components/use_single_flight';
import type { CollectionEntry } from './organization_commands';
import './organization_commands';

export interface CollectionDialogProps {
  organizationId: string;
  open: boolean;
  // None for a new collection.
  collection?: CollectionEntry;
  onClose: () => void;
  onChanged: () => Promise<void>;
}

export function CollectionDialog({ organizationId, open, collection, onClose, onChanged }: CollectionDialogProps) {
  const [name, setName] = useState('');
  const [busy, run] = useSingleFlight();
  useLayoutEffect(() => {
    if (open) setName(collection?.name ?? '');
  }, [open, collection]);

  const finish = async (message: string) => {
    await invoke('toast', { message, kind: 'success' });
    await onChanged();
    onClose();
  };
  const save = () =>
    run(async () => {
      try {
        const saved = await invoke('collection_save', {
          id: organizationId,
          name,
          ...(collection ? { collectionId: collection.id } : {}),
        });
        if (saved !== null) await finish('Collection saved');
      } catch (error) {
        await showFailure(error);
      }
    });
  const remove = async (existing: CollectionEntry) => {
    const confirmed = await confirmAction({
      title: 'Delete collection',
      body: `Delete "${existing.name}"? Items only in this collection will be removed from it.`,
      confirmLabel: 'Delete',
      danger: true,
    });
    if (!confirmed) return;
    try {
      await invoke('collection_delete', { id: organizationId, collectionId: existing.id });
      await finish('Collection deleted');
    } catch (error) {
      await showFailure(error);
    }
  };

  const footer = (
    <>
      {collection && (
        <Button variant="danger" onClick={() => void remove(collection)}>
          Delete
        </Button>
      )}
      <Button variant="secondary" onClick={onClose}>
        Cancel
      </Button>
      <Button loading={busy} onClick={() => void save()}>
        Save
      </Button>
    </>
  );
  return (
    <Dialog open={open} onClose={onClose} title={collection ? 'Edit collection' : 'New collection'} footer={footer}>
      <TextField label="Name" value={name} onInput={setName} autoFocus />
    </Dialog>
  );
}
