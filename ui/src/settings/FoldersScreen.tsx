// The folders screen at /settings/folders: the vault's folders in the vault's order, each opening
// the vault's folder dialog to rename or delete it, and "New" for another.
import { Folder, Plus } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { Button } from '../components/Button';
import { EmptyState } from '../components/EmptyState';
import { Row } from '../components/Row';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { Section } from '../components/Section';
import { vaultRevision } from '../store/store_mirror';
import { FolderDialog } from '../vault/public';
import './settings_commands';
import './settings.css';

interface FolderEntry {
  id: string;
  name: string;
}

// Asked again whenever the vault changes; null until the first answer.
function useFolders(): FolderEntry[] | null {
  const revision = vaultRevision.value;
  const [folders, setFolders] = useState<FolderEntry[] | null>(null);
  useEffect(() => {
    let current = true;
    invoke('folder_list').then(
      (answer) => current && setFolders(answer),
      () => {}, // locked meanwhile: the route group changes anyway
    );
    return () => {
      current = false;
    };
  }, [revision]);
  return folders;
}

export function FoldersScreen() {
  const folders = useFolders();
  // The folder being edited, or null for a new one; undefined while the dialog is closed.
  const [editing, setEditing] = useState<FolderEntry | null | undefined>(undefined);
  const addFolder = () => setEditing(null);
  return (
    <section class="settings-screen">
      <ScreenHeader
        title="Folders"
        back="/settings"
        actions={
          <Button size="sm" variant="secondary" onClick={addFolder}>
            <Plus size={16} aria-hidden="true" /> New
          </Button>
        }
      />
      <ScreenBody>
        {folders?.length === 0 && (
          <EmptyState
            icon={<Folder size={40} aria-hidden="true" />}
            title="There are no folders to list"
            action={<Button onClick={addFolder}>New folder</Button>}
          />
        )}
        {folders && folders.length > 0 && (
          <Section>
            {folders.map((folder) => (
              <Row
                key={folder.id}
                icon={<Folder size={20} />}
                title={folder.name}
                chevron
                onClick={() => setEditing(folder)}
              />
            ))}
          </Section>
        )}
      </ScreenBody>
      <FolderDialog open={editing !== undefined} folder={editing ?? undefined} onClose={() => setEditing(undefined)} />
    </section>
  );
}
