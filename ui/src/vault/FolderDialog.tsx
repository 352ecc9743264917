// Adds a folder, or renames or deletes one. Also opened by the settings' folders page.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { Button } from '../components/Button';
import { confirmAction } from '../components/confirm_action';
import { Dialog } from '../components/Dialog';
import { TextField } from '../components/fields';
import { useSingleFlight } from '../components/use_single_flight';
import { showFailure } from './item_actions';
import './vault_commands';

export interface FolderDialogProps {
  open: boolean;
  // None for a new folder.
  folder?: { id: string; name: string };
  // `deleted` tells that the folder is gone.
  onClose: (deleted: boolean) => void;
}

export function FolderDialog({ open, folder, onClose }: FolderDialogProps) {
  const [name, setName] = useState('');
  const [saving, runSave] = useSingleFlight();
  const input = useRef<HTMLInputElement>(null);

  // Before the dialog is painted, so nothing typed into it meanwhile is overwritten.
  useLayoutEffect(() => {
    if (!open) return;
    setName(folder?.name ?? '');
    setTimeout(() => input.current?.focus(), 0);
  }, [open, folder?.id]);

  const save = () => {
    const trimmed = name.trim();
    if (!trimmed) return;
    void runSave(async () => {
      try {
        await invoke('folder_save', folder ? { id: folder.id, name: trimmed } : { name: trimmed });
        await invoke('toast', { message: folder ? 'Folder saved' : 'Folder added', kind: 'success' });
        onClose(false);
      } catch (error) {
        await showFailure(error);
      }
    });
  };

  const remove = async () => {
    if (!folder) return;
    const confirmed = await confirmAction({
      title: 'Delete folder',
      body: 'Are you sure you want to delete this folder? Items in it will be moved to "No folder".',
      confirmLabel: 'Delete',
      danger: true,
    });
    if (!confirmed) return;
    try {
      await invoke('folder_delete', { id: folder.id });
      await invoke('toast', { message: 'Folder deleted', kind: 'success' });
      onClose(true);
    } catch (error) {
      await showFailure(error);
    }
  };

  return (
    <Dialog
      open={open}
      onClose={() => onClose(false)}
      title={folder ? 'Edit folder' : 'New folder'}
      footer={
        <>
          {folder && (
            <Button variant="danger" class="folder-dialog-delete" onClick={() => void remove()}>
              Delete
            </Button>
          )}
          <Button variant="secondary" onClick={() => onClose(false)}>
            Cancel
          </Button>
          <Button loading={saving} onClick={() => void save()}>
            Save
          </Button>
        </>
      }
    >
      <form
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <TextField label="Name" value={name} onInput={setName} inputRef={input} autoComplete="off" />
      </form>
    </Dialog>
  );
}
