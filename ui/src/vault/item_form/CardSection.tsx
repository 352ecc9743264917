// "Card details". The brand follows the number only until one is chosen.
import { SecretField, SelectField, TextField } from '../../components/fields';
import { Section } from '../../components/Section';
import { patchRecord, type SectionProps } from './form_state';
import type { FormCard } from './item_form_commands';
import { brandAfterNumber, brandOptions, MONTH_OPTIONS } from './item_form_rules';

export function CardSection({ item, update }: SectionProps) {
  const card = item.card;
  if (!card) return null;
  const patch = (change: Partial<FormCard>) => patchRecord(update, 'card', change);
  return (
    <Section title="Card details">
      <div class="item-form-card">
        <TextField
          label="Cardholder name"
          autoComplete="off"
          value={card.cardholderName}
          onInput={(cardholderName) => patch({ cardholderName })}
        />
        <SecretField
          label="Number"
          inputMode="numeric"
          value={card.number}
          onInput={(number) =>
            update((current) =>
              current.card
                ? { ...current, card: { ...current.card, number, brand: brandAfterNumber(current.card.brand, number) } }
                : current,
            )
          }
        />
        <SelectField
          label="Brand"
          value={card.brand}
          options={brandOptions(card.brand)}
          onChange={(brand) => patch({ brand })}
        />
        <SelectField
          label="Expiration month"
          value={card.expMonth}
          options={MONTH_OPTIONS}
          onChange={(expMonth) => patch({ expMonth })}
        />
        <TextField
          label="Expiration year"
          inputMode="numeric"
          placeholder="e.g. 2030"
          value={card.expYear}
          onInput={(expYear) => patch({ expYear })}
        />
        <SecretField
          label="Security code (CVV)"
          inputMode="numeric"
          value={card.code}
          onInput={(code) => patch({ code })}
        />
      </div>
    </Section>
  );
}
