// "Additional options": notes and the master-password re-prompt.
import { SwitchRow, TextArea } from '../../components/fields';
import { Section } from '../../components/Section';
import { CipherType } from '../vault_row';
import { patchItem, type SectionProps } from './form_state';

const REPROMPT_PASSWORD = 1;

export function AdditionalOptionsSection({ item, update }: SectionProps) {
  return (
    <Section title="Additional options">
      <div class="item-form-card">
        <TextArea
          label="Notes"
          rows={item.type === CipherType.SecureNote ? 8 : 4}
          value={item.notes}
          onInput={(notes) => patchItem(update, { notes })}
        />
        <hr class="item-form-divider" />
        <SwitchRow
          label="Master password re-prompt"
          description="Require your master password to view, edit, or copy sensitive data."
          checked={item.reprompt === REPROMPT_PASSWORD}
          onChange={(on) => patchItem(update, { reprompt: on ? REPROMPT_PASSWORD : 0 })}
        />
      </div>
    </Section>
  );
}
