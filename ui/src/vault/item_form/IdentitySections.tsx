// An identity's four sections. Each field edits one key of the identity record.
import { SelectField, TextField, type TextFieldProps } from '../../components/fields';
import { Section } from '../../components/Section';
import { patchRecord, type SectionProps } from './form_state';
import { TITLE_OPTIONS } from './item_form_rules';

type IdentityField = [key: string, label: string, extra?: Partial<TextFieldProps>];

const NAMES: IdentityField[] = [
  ['firstName', 'First name'],
  ['middleName', 'Middle name'],
  ['lastName', 'Last name'],
];
const PERSONAL: IdentityField[] = [
  ['username', 'Username'],
  ['company', 'Company'],
];
const IDENTIFICATION: IdentityField[] = [
  ['ssn', 'Social Security number'],
  ['passportNumber', 'Passport number'],
  ['licenseNumber', 'License number'],
];
const CONTACT: IdentityField[] = [
  ['email', 'Email', { type: 'email', inputMode: 'email' }],
  ['phone', 'Phone', { type: 'tel', inputMode: 'tel' }],
];
const ADDRESS: IdentityField[] = [
  ['address1', 'Address 1'],
  ['address2', 'Address 2'],
  ['address3', 'Address 3'],
  ['city', 'City / Town'],
  ['state', 'State / Province'],
  ['postalCode', 'Zip / Postal code'],
  ['country', 'Country'],
];

export function IdentitySections({ item, update }: SectionProps) {
  const identity = item.identity;
  if (!identity) return null;
  const fields = (list: IdentityField[]) =>
    list.map(([key, label, extra]) => (
      <TextField
        key={key}
        label={label}
        value={identity[key] ?? ''}
        {...extra}
        onInput={(value) => patchRecord(update, 'identity', { [key]: value })}
      />
    ));
  return (
    <>
      <Section title="Personal details">
        <div class="item-form-card">
          <SelectField
            label="Title"
            value={identity.title ?? ''}
            options={TITLE_OPTIONS}
            onChange={(title) => patchRecord(update, 'identity', { title })}
          />
          <div class="item-form-names">{fields(NAMES)}</div>
          {fields(PERSONAL)}
        </div>
      </Section>
      <Section title="Identification">
        <div class="item-form-card">{fields(IDENTIFICATION)}</div>
      </Section>
      <Section title="Contact info">
        <div class="item-form-card">{fields(CONTACT)}</div>
      </Section>
      <Section title="Address">
        <div class="item-form-card">{fields(ADDRESS)}</div>
      </Section>
    </>
  );
}
