// The new-organisation dialog: the core makes the keys and sends the request; afterwards the new
// organisation's screen opens.
import { useLayoutEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { TextField } from '../components/fields';
import { useSingleFlight } from '../components/use_single_flight';
import { navigate } from '../navigation/location';
import { account } from '../store/store_mirror';
import './organization_commands';

const DEFAULT_COLLECTION = 'Default collection';

export function NewOrganizationDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const [name, setName] = useState('');
  const [billingEmail, setBillingEmail] = useState('');
  const [collectionName, setCollectionName] = useState(DEFAULT_COLLECTION);
  const [busy, run] = useSingleFlight();
  useLayoutEffect(() => {
    if (!open) return;
    setName('');
    setBillingEmail(account.value?.email ?? '');
    setCollectionName(DEFAULT_COLLECTION);
  }, [open]);

  const create = () =>
    run(async () => {
      if (name.trim() === '') {
        await invoke('toast', { message: 'Organization name is required', kind: 'error' }).catch(() => {});
        return;
      }
      try {
        const id = await invoke('organization_create', { name, billingEmail, collectionName });
        await invoke('toast', { message: 'Organization created', kind: 'success' });
        onClose();
        navigate(`/settings/organizations/${encodeURIComponent(id)}`);
      } catch (error) {
        await showFailure(error, 'Could not create organization');
      }
    });

  const footer = (
    <>
      <Button variant="secondary" onClick={onClose}>
        Cancel
      </Button>
      <Button loading={busy} onClick={() => void create()}>
        Create organization
      </Button>
    </>
  );
  return (
    <Dialog open={open} onClose={onClose} title="New organization" footer={footer}>
      <p class="dialog-body-text">
        Organizations are shared vaults. Invite your team and share logins, cards and notes through collections.
      </p>
      <TextField label="Organization name" value={name} onInput={setName} placeholder="e.g. Acme Inc." autoFocus />
      <TextField label="Billing email" type="email" value={billingEmail} onInput={setBillingEmail} />
      <TextField
        label="First collection"
        value={collectionName}
        onInput={setCollectionName}
        hint="Collections group shared items. You can add more later."
      />
    </Dialog>
  );
}
