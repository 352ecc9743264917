// "Custom fields": each field with its label, type and a value control that fits the type.
import { Plus, Trash2 } from 'lucide-preact';

import { Button, IconButton } from '../../components/Button';
import { CheckboxField, SecretField, SelectField, TextField } from '../../components/fields';
import { Section } from '../../components/Section';
import { CipherType } from '../vault_row';
import type { SectionProps } from './form_state';
import type { FormField } from './item_form_commands';
import {
  changeFieldType,
  FieldType,
  fieldTypeOptions,
  LINKED_PASSWORD,
  LINKED_USERNAME,
  NEW_FIELD,
} from './item_form_rules';

const LINKED_OPTIONS = [
  { value: String(LINKED_USERNAME), label: 'Username' },
  { value: String(LINKED_PASSWORD), label: 'Password' },
];

function FieldValue({
  field,
  viewPassword,
  onChange,
}: {
  field: FormField;
  viewPassword: boolean;
  onChange: (field: FormField) => void;
}) {
  switch (field.type) {
    case FieldType.Hidden:
      return (
        <SecretField
          label="Value"
          value={field.value ?? ''}
          placeholder={field.value === null ? '••••••••' : undefined}
          revealable={viewPassword}
          onInput={(value) => onChange({ ...field, value })}
        />
      );
    case FieldType.Checkbox:
      return (
        <CheckboxField
          label="Checked"
          checked={field.value === 'true'}
          onChange={(on) => onChange({ ...field, value: on ? 'true' : 'false' })}
        />
      );
    case FieldType.Linked:
      return (
        <SelectField
          label="Linked to"
          value={String(field.linkedId ?? LINKED_USERNAME)}
          options={LINKED_OPTIONS}
          onChange={(linked) => onChange({ ...field, linkedId: Number(linked) })}
        />
      );
    default:
      return <TextField label="Value" value={field.value ?? ''} onInput={(value) => onChange({ ...field, value })} />;
  }
}

export function CustomFieldsSection({ item, update }: SectionProps) {
  const setFields = (change: (fields: FormField[]) => FormField[]) =>
    update((current) => ({ ...current, fields: change(current.fields) }));
  const replace = (index: number) => (field: FormField) =>
    setFields((fields) => fields.map((each, at) => (at === index ? field : each)));
  return (
    <Section title="Custom fields">
      <div class="item-form-card">
        {item.fields.length === 0 && <p class="item-form-muted">No custom fields.</p>}
        {item.fields.map((field, index) => (
          <fieldset key={index} class="item-form-custom-field">
            <TextField label="Field label" value={field.name} onInput={(name) => replace(index)({ ...field, name })} />
            <div class="item-form-custom-type">
              <SelectField
                label="Type"
                value={String(field.type)}
                options={fieldTypeOptions(item.type === CipherType.Login)}
                onChange={(type) => replace(index)(changeFieldType(field, Number(type)))}
              />
              <IconButton
                label="Remove field"
                icon={<Trash2 size={18} />}
                onClick={() => setFields((fields) => fields.filter((_, at) => at !== index))}
              />
            </div>
            <FieldValue field={field} viewPassword={item.viewPassword} onChange={replace(index)} />
          </fieldset>
        ))}
        <Button variant="ghost" size="sm" onClick={() => setFields((fields) => [...fields, NEW_FIELD])}>
          <Plus size={16} aria-hidden="true" />
          Add field
        </Button>
      </div>
    </Section>
  );
}
