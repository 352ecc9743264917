// The collections of an organisation: each opens the vault filtered to it; administrators also
// add collections and edit each one.
import { FolderOpen, Pencil, Plus } from 'lucide-preact';

import { Button, IconButton } from '../components/Button';
import { Row } from '../components/Row';
import { Section } from '../components/Section';
import { Spinner } from '../components/Spinner';
import type { CollectionEntry } from './organization_commands';
import { counted } from './organization_texts';

export interface CollectionsSectionProps {
  organizationId: string;
  collections: CollectionEntry[] | null;
  isAdmin: boolean;
  // A collection to edit, or null for a new one.
  onEdit: (collection: CollectionEntry | null) => void;
}

export function CollectionsSection({ organizationId, collections, isAdmin, onEdit }: CollectionsSectionProps) {
  const action = isAdmin && (
    <Button size="sm" variant="ghost" onClick={() => onEdit(null)}>
      <Plus size={16} aria-hidden="true" /> New
    </Button>
  );
  const vaultPath = (collection: CollectionEntry) =>
    `/vault?v=${encodeURIComponent(organizationId)}&f=${encodeURIComponent(`collection:${collection.id}`)}`;
  return (
    <Section title="Collections" action={action || undefined}>
      {collections === null && (
        <div class="org-loading">
          <Spinner />
        </div>
      )}
      {collections?.length === 0 && <div class="org-empty">No collections.</div>}
      {collections?.map((collection) => (
        <div key={collection.id} class="org-collection-row">
          <Row
            icon={<FolderOpen size={20} />}
            title={collection.name}
            subtitle={counted(collection.itemCount, 'item')}
            to={vaultPath(collection)}
          />
          {isAdmin && (
            <IconButton label="Edit collection" icon={<Pencil size={18} />} onClick={() => onEdit(collection)} />
          )}
        </div>
      ))}
    </Section>
  );
}
