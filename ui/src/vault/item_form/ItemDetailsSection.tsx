// "Item details": name, owner of a new item, collections, folder and favourite.
import { SelectField, SwitchRow, TextField } from '../../components/fields';
import { Section } from '../../components/Section';
import { CollectionChecks } from '../item_view/CollectionDialogs';
import { patchItem, type SectionProps } from './form_state';
import type { ItemFormAnswer } from './item_form_commands';

interface DetailsProps extends SectionProps {
  choices: ItemFormAnswer;
  isNew: boolean;
  ticked: string[];
  onTicked: (ids: string[]) => void;
}

function OrganizationCollections({ item, choices, ticked, onTicked }: Omit<DetailsProps, 'isNew' | 'update'>) {
  const collections = choices.collections.filter((collection) => collection.organizationId === item.organizationId);
  return (
    <div class="field" role="group" aria-label="Collections">
      <span class="item-form-label">Collections</span>
      {collections.length === 0 ? (
        <p class="item-form-muted">No collections to list.</p>
      ) : (
        <CollectionChecks choices={collections} ticked={ticked} onChange={onTicked} />
      )}
    </div>
  );
}

export function ItemDetailsSection(props: DetailsProps) {
  const { item, update, choices, isNew, onTicked } = props;
  const owners = [
    { value: '', label: choices.ownerLabel },
    ...choices.organizations.map((organization) => ({ value: organization.id, label: organization.name })),
  ];
  const folders = [
    { value: '', label: 'No folder' },
    ...choices.folders.map((folder) => ({ value: folder.id, label: folder.name })),
  ];
  return (
    <Section title="Item details">
      <div class="item-form-card">
        <TextField
          label="Item name (required)"
          value={item.name}
          autoFocus={isNew}
          onInput={(name) => patchItem(update, { name })}
        />
        {isNew && choices.organizations.length > 0 && (
          <SelectField
            label="Owner"
            value={item.organizationId ?? ''}
            options={owners}
            onChange={(owner) => {
              patchItem(update, { organizationId: owner === '' ? null : owner });
              onTicked([]);
            }}
          />
        )}
        {item.organizationId !== null && (isNew || item.edit) && <OrganizationCollections {...props} />}
        <SelectField
          label="Folder"
          value={item.folderId ?? ''}
          options={folders}
          onChange={(folder) => patchItem(update, { folderId: folder === '' ? null : folder })}
        />
        <hr class="item-form-divider" />
        <SwitchRow label="Favorite" checked={item.favorite} onChange={(favorite) => patchItem(update, { favorite })} />
      </div>
    </Section>
  );
}
