// The "Options" section of each generator mode. Every change is saved at once through the
// settings; the saved options coming back make the panel generate a new value.
import type { ComponentChildren } from 'preact';

import { CheckboxField, SelectField, SwitchRow, TextField } from '../components/fields';
import { Section } from '../components/Section';
import { account } from '../store/store_mirror';
import {
  CHARACTER_CLASSES,
  type GeneratorOptions,
  isLockedClass,
  MINIMUM_RANGE,
  toggleClass,
  type UsernameKind,
  WORDS_RANGE,
} from './generator_options';
import { saveModeOptions } from './generator_settings';
import { LengthControl, Stepper } from './NumberInputs';

function OptionsCard({ children }: { children: ComponentChildren }) {
  return (
    <Section title="Options">
      <div class="generator-options">{children}</div>
    </Section>
  );
}

export function PasswordOptionsSection({ options }: { options: GeneratorOptions['password'] }) {
  const save = (patch: Partial<GeneratorOptions['password']>) => void saveModeOptions('password', patch);
  return (
    <OptionsCard>
      <LengthControl value={options.length} onChange={(length) => save({ length })} />
      <hr class="generator-divider" />
      <p class="generator-caption">Include</p>
      <div class="generator-classes">
        {CHARACTER_CLASSES.map(({ key, label }) => (
          <CheckboxField
            key={key}
            label={label}
            checked={options[key]}
            disabled={isLockedClass(options, key)}
            onChange={(on) => save(toggleClass(options, key, on))}
          />
        ))}
      </div>
      <Stepper
        label="Minimum numbers"
        value={options.minNumbers}
        range={MINIMUM_RANGE}
        onChange={(minNumbers) => save({ minNumbers })}
      />
      <Stepper
        label="Minimum special"
        value={options.minSpecial}
        range={MINIMUM_RANGE}
        onChange={(minSpecial) => save({ minSpecial })}
      />
      <SwitchRow
        label="Avoid ambiguous characters"
        checked={options.avoidAmbiguous}
        onChange={(avoidAmbiguous) => save({ avoidAmbiguous })}
      />
    </OptionsCard>
  );
}

// Passphrases and random-word usernames share these two switches.
function WordSwitches({
  options,
  save,
}: {
  options: { capitalize: boolean; includeNumber: boolean };
  save: (patch: { capitalize?: boolean; includeNumber?: boolean }) => void;
}) {
  return (
    <>
      <SwitchRow label="Capitalize" checked={options.capitalize} onChange={(capitalize) => save({ capitalize })} />
      <SwitchRow
        label="Include number"
        checked={options.includeNumber}
        onChange={(includeNumber) => save({ includeNumber })}
      />
    </>
  );
}

export function PassphraseOptionsSection({ options }: { options: GeneratorOptions['passphrase'] }) {
  const save = (patch: Partial<GeneratorOptions['passphrase']>) => void saveModeOptions('passphrase', patch);
  return (
    <OptionsCard>
      <Stepper
        label="Number of words"
        value={options.numWords}
        range={WORDS_RANGE}
        onChange={(numWords) => save({ numWords })}
      />
      <TextField
        label="Word separator"
        class="generator-separator"
        value={options.wordSeparator}
        maxLength={1}
        onInput={(wordSeparator) => save({ wordSeparator: wordSeparator.slice(0, 1) })}
      />
      <WordSwitches options={options} save={save} />
    </OptionsCard>
  );
}

const USERNAME_KINDS = [
  { value: 'word', label: 'Random word' },
  { value: 'subaddress', label: 'Plus addressed email' },
  { value: 'catchall', label: 'Catch-all email' },
];

export function UsernameOptionsSection({ options }: { options: GeneratorOptions['username'] }) {
  const save = (patch: Partial<GeneratorOptions['username']>) => void saveModeOptions('username', patch);
  return (
    <OptionsCard>
      <SelectField
        label="Type"
        value={options.type}
        options={USERNAME_KINDS}
        onChange={(type) => save({ type: type as UsernameKind })}
      />
      {options.type === 'subaddress' && (
        <TextField
          label="Email"
          type="email"
          inputMode="email"
          value={options.email || (account.value?.email ?? '')}
          hint="Use your email provider's sub-addressing capabilities."
          onInput={(email) => save({ email })}
        />
      )}
      {options.type === 'catchall' && (
        <TextField
          label="Domain name"
          placeholder="example.com"
          value={options.domain}
          hint="Use your domain's configured catch-all inbox."
          onInput={(domain) => save({ domain })}
        />
      )}
      {options.type === 'word' && (
        <>
          <hr class="generator-divider" />
          <WordSwitches options={options} save={save} />
        </>
      )}
    </OptionsCard>
  );
}
