// The dialogs that put an item into collections: choosing the collections of an organisation
// item, and moving a personal item into an organisation.
import { useLayoutEffect, useState } from 'preact/hooks';

import { invoke } from '../../bridge/invoke';
import { Button } from '../../components/Button';
import { Dialog } from '../../components/Dialog';
import { CheckboxField, SelectField } from '../../components/fields';
import type { ItemDisplay, NamedChoice } from './item_commands';
import { writableCollections } from './item_view_rules';
import { showFailure } from '../item_actions';

const NOTHING_TICKED = 'Select at least one collection';

async function errorToast(message: string) {
  await invoke('toast', { message, kind: 'error' }).catch(() => {});
}

export function CollectionChecks({
  choices,
  ticked,
  onChange,
}: {
  choices: NamedChoice[];
  ticked: string[];
  onChange: (ids: string[]) => void;
}) {
  return (
    <div class="collection-checks">
      {choices.map((collection) => (
        <CheckboxField
          key={collection.id}
          label={collection.name}
          checked={ticked.includes(collection.id)}
          onChange={(on) => onChange(on ? [...ticked, collection.id] : ticked.filter((id) => id !== collection.id))}
        />
      ))}
    </div>
  );
}

// Runs a dialog's save: nothing ticked is refused; a failure keeps the dialog open.
function useSave(onDone: () => void) {
  const [saving, setSaving] = useState(false);
  const save = async (ticked: string[], action: () => Promise<unknown>, done: string) => {
    if (ticked.length === 0) {
      await errorToast(NOTHING_TICKED);
      return;
    }
    setSaving(true);
    try {
      await action();
      await invoke('toast', { message: done, kind: 'success' });
      onDone();
    } catch (error) {
      showFailure(error);
    } finally {
      setSaving(false);
    }
  };
  return { saving, save };
}

export function CollectionsDialog({ item, open, onClose }: { item: ItemDisplay; open: boolean; onClose: () => void }) {
  const [ticked, setTicked] = useState<string[]>(item.collectionIds);
  const collectionsKey = item.collectionIds.join(',');
  // Before the dialog is painted: a tick made in between would be overwritten by the reset.
  useLayoutEffect(() => setTicked(item.collectionIds), [open, collectionsKey]);
  const { saving, save } = useSave(onClose);
  const footer = (
    <Button
      loading={saving}
      onClick={() =>
        void save(ticked, () => invoke('update_collections', { id: item.id, collectionIds: ticked }), 'Item updated')
      }
    >
      Save
    </Button>
  );
  return (
    <Dialog open={open} onClose={onClose} title="Collections" footer={footer}>
      <CollectionChecks choices={writableCollections(item, item.organizationId)} ticked={ticked} onChange={setTicked} />
    </Dialog>
  );
}

export function MoveToOrganizationDialog({
  item,
  open,
  onClose,
}: {
  item: ItemDisplay;
  open: boolean;
  onClose: () => void;
}) {
  const organizations = item.organizationChoices;
  const [organizationId, setOrganizationId] = useState(organizations[0]?.id ?? '');
  const [ticked, setTicked] = useState<string[]>([]);
  useLayoutEffect(() => {
    setOrganizationId(organizations[0]?.id ?? '');
    setTicked([]);
  }, [open]);
  const { saving, save } = useSave(onClose);

  if (organizations.length === 0) {
    return (
      <Dialog open={open} onClose={onClose} title="Move to organization">
        <p>You don't belong to any organizations. Organizations allow you to securely share items with other users.</p>
      </Dialog>
    );
  }
  const organizationName = organizations.find((organization) => organization.id === organizationId)?.name ?? '';
  const choices = writableCollections(item, organizationId);
  const footer = (
    <Button
      loading={saving}
      disabled={organizationId === ''}
      onClick={() =>
        void save(
          ticked,
          () => invoke('move_to_organization', { id: item.id, organizationId, collectionIds: ticked }),
          `${item.name} moved to ${organizationName}`,
        )
      }
    >
      Move
    </Button>
  );
  return (
    <Dialog open={open} onClose={onClose} title="Move to organization" footer={footer}>
      <p>
        Choose an organization that you wish to move this item to. Moving to an organization transfers ownership of the
        item to that organization.
      </p>
      <SelectField
        label="Organization"
        value={organizationId}
        options={organizations.map((organization) => ({ value: organization.id, label: organization.name }))}
        onChange={(id) => {
          setOrganizationId(id);
          setTicked([]);
        }}
      />
      <h3 class="item-view-subheading">Collections</h3>
      {choices.length === 0 ? (
        <p>No collections to list.</p>
      ) : (
        <CollectionChecks choices={choices} ticked={ticked} onChange={setTicked} />
      )}
    </Dialog>
  );
}
