// The invite dialog: addresses as typed (the core splits them), a role, and for users and
// managers the collections they get.
import { useLayoutEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { CheckboxField, SelectField, TextField } from '../components/fields';
import { useSingleFlight } from '../components/use_single_flight';
import { type CollectionEntry, Role } from './organization_commands';
import { collectionsApply } from './organization_roles';

const ROLE_OPTIONS = [
  { value: String(Role.User), label: 'User — access to assigned collections' },
  { value: String(Role.Manager), label: 'Manager — manage assigned collections' },
  { value: String(Role.Admin), label: 'Admin — manage everything' },
  { value: String(Role.Owner), label: 'Owner — full control' },
];

export interface InviteDialogProps {
  organizationId: string;
  collections: CollectionEntry[];
  open: boolean;
  onClose: () => void;
  onChanged: () => Promise<void>;
}

export function InviteDialog({ organizationId, collections, open, onClose, onChanged }: InviteDialogProps) {
  const [addresses, setAddresses] = useState('');
  const [role, setRole] = useState<number>(Role.User);
  const [ticked, setTicked] = useState<string[]>([]);
  const [readOnly, setReadOnly] = useState(false);
  const [busy, run] = useSingleFlight();
  useLayoutEffect(() => {
    if (!open) return;
    setRole(Role.User);
    setTicked([]);
    setReadOnly(false);
  }, [open]);

  const invite = () =>
    run(async () => {
      try {
        const withCollections = collectionsApply(role);
        const count = await invoke('member_invite', {
          id: organizationId,
          addresses,
          role,
          collectionIds: withCollections ? ticked : [],
          readOnly: withCollections && readOnly,
        });
        await invoke('toast', { message: `${count} member(s) invited`, kind: 'success' });
        setAddresses('');
        await onChanged();
        onClose();
      } catch (error) {
        await showFailure(error, 'Invite failed');
      }
    });

  const footer = (
    <>
      <Button variant="secondary" onClick={onClose}>
        Cancel
      </Button>
      <Button loading={busy} onClick={() => void invite()}>
        Invite
      </Button>
    </>
  );
  return (
    <Dialog open={open} onClose={onClose} title="Invite members" footer={footer}>
      <TextField
        label="Email addresses"
        value={addresses}
        onInput={setAddresses}
        placeholder="alice@example.com, bob@example.com"
        hint="Separate multiple emails with commas."
        autoFocus
      />
      <SelectField
        label="Role"
        value={String(role)}
        options={ROLE_OPTIONS}
        onChange={(value) => setRole(Number(value))}
      />
      {collectionsApply(role) && (
        <div class="org-invite-collections">
          <h3 class="org-subheading">Collections access</h3>
          {collections.map((collection) => (
            <CheckboxField
              key={collection.id}
              label={collection.name}
              checked={ticked.includes(collection.id)}
              onChange={(on) =>
                setTicked(on ? [...ticked, collection.id] : ticked.filter((id) => id !== collection.id))
              }
            />
          ))}
          <CheckboxField label="Read only" checked={readOnly} onChange={setReadOnly} />
        </div>
      )}
    </Dialog>
  );
}
