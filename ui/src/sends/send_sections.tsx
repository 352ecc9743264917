// The sections of the send edit screen: details, options and, for a saved send, sharing.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { Button } from '../components/Button';
import { FileChoice } from '../components/FileChoice';
import { formatDateTime } from '../components/format_date_time';
import { SecretField, SelectField, SwitchRow, TextArea, TextField } from '../components/fields';
import { Section } from '../components/Section';
import { copySendLink, removeSendPassword } from './send_actions';
import type { SendEntry, SendForm } from './send_commands';
import {
  type DateChoice,
  deletionChoices,
  type ExpirationChoice,
  expirationChoices,
  FILE,
  isoFromLocalInput,
  localInputValue,
  maxAccessFromInput,
  TEXT,
  type WorkingSend,
} from './send_form';

export type SendUpdate = (change: (current: WorkingSend) => WorkingSend) => void;

interface SectionProps {
  working: WorkingSend;
  update: SendUpdate;
  // The stored send when editing one.
  stored: SendEntry | null;
}

const setForm = (update: SendUpdate, change: Partial<SendForm>) =>
  update((current) => ({ ...current, form: { ...current.form, ...change } }));

function Divider() {
  return <hr class="send-divider" />;
}

function DateTimeField(props: { label: string; value: string | null; onInput: (iso: string | null) => void }) {
  const [id] = useState(() => `send-date-${props.label.replace(/\s+/g, '-').toLowerCase()}`);
  return (
    <div class="field">
      <label for={id}>{props.label}</label>
      <div class="field-box">
        <input
          id={id}
          type="datetime-local"
          value={localInputValue(props.value)}
          onInput={(event) => props.onInput(isoFromLocalInput(event.currentTarget.value))}
        />
      </div>
    </div>
  );
}

function SendFileChoice({ working, update }: Omit<SectionProps, 'stored'>) {
  const choose = async () => {
    const file = await invoke('send_choose_file');
    if (!file) return;
    update((current) => ({
      ...current,
      file,
      form: current.form.name === '' ? { ...current.form, name: file.name } : current.form,
    }));
  };
  return (
    <FileChoice
      label="File"
      name={working.file?.name}
      onChoose={() => void choose()}
      hint="Maximum file size is 500 MB."
    />
  );
}

export function SendDetailsSection({ working, update, stored }: SectionProps) {
  const { form } = working;
  return (
    <Section title="Send details">
      <TextField
        label="Name (required)"
        value={form.name}
        autoFocus={stored === null}
        hint="A friendly name to describe this Send."
        onInput={(name) => setForm(update, { name })}
      />
      {form.type === TEXT && (
        <TextArea label="Text" rows={5} value={form.text} onInput={(text) => setForm(update, { text })} />
      )}
      {form.type === FILE && stored === null && <SendFileChoice working={working} update={update} />}
      {form.type === FILE && stored !== null && (
        <div class="field">
          File: {stored.file?.fileName} ({stored.file?.sizeName})
        </div>
      )}
      {form.type === TEXT && (
        <>
          <Divider />
          <SwitchRow
            label="Hide text by default"
            checked={form.hidden}
            onChange={(hidden) => setForm(update, { hidden })}
          />
        </>
      )}
    </Section>
  );
}

function choiceValue(choice: DateChoice | ExpirationChoice): string {
  return String(choice);
}

function readChoice<T extends DateChoice | ExpirationChoice>(value: string): T {
  return (value === 'custom' || value === 'never' ? value : Number(value)) as T;
}

export function SendOptionsSection({ working, update, stored }: SectionProps) {
  const { form } = working;
  const hasPassword = stored?.hasPassword ?? false;
  return (
    <Section title="Send options">
      <SelectField
        label="Deletion date"
        value={choiceValue(working.deletion)}
        options={deletionChoices.map((choice) => ({ value: choiceValue(choice.value), label: choice.label }))}
        hint="The Send will be permanently deleted on this date."
        onChange={(value) => update((current) => ({ ...current, deletion: readChoice<DateChoice>(value) }))}
      />
      {working.deletion === 'custom' && (
        <DateTimeField
          label="Custom deletion date"
          value={form.deletionDate}
          onInput={(iso) => iso !== null && setForm(update, { deletionDate: iso })}
        />
      )}
      <SelectField
        label="Expiration date"
        value={choiceValue(working.expiration)}
        options={expirationChoices.map((choice) => ({ value: choiceValue(choice.value), label: choice.label }))}
        hint="If set, access to this Send will expire on the specified date."
        onChange={(value) => update((current) => ({ ...current, expiration: readChoice<ExpirationChoice>(value) }))}
      />
      {working.expiration === 'custom' && (
        <DateTimeField
          label="Custom expiration date"
          value={form.expirationDate}
          onInput={(iso) => setForm(update, { expirationDate: iso })}
        />
      )}
      <MaxAccessField working={working} update={update} stored={stored} />
      <SecretField
        label={hasPassword ? 'New password' : 'Password'}
        value={form.password}
        autoComplete="new-password"
        hint={
          hasPassword
            ? 'A password is currently set. Leave empty to keep it.'
            : 'Optionally require a password for users to access this Send.'
        }
        onInput={(password) => setForm(update, { password })}
      />
      <TextArea label="Private notes" rows={3} value={form.notes} onInput={(notes) => setForm(update, { notes })} />
      <Divider />
      <SwitchRow
        label="Hide my email address from recipients"
        checked={form.hideEmail}
        onChange={(hideEmail) => setForm(update, { hideEmail })}
      />
      <SwitchRow
        label="Deactivate this Send so no one can access it"
        checked={form.disabled}
        onChange={(disabled) => setForm(update, { disabled })}
      />
    </Section>
  );
}

function MaxAccessField({ working, update, stored }: SectionProps) {
  const value = working.form.maxAccessCount;
  return (
    <div class="field">
      <label for="send-max-access">Maximum access count</label>
      <div class="field-box">
        <input
          id="send-max-access"
          type="number"
          min={1}
          inputMode="numeric"
          value={value === null ? '' : String(value)}
          onInput={(event) => setForm(update, { maxAccessCount: maxAccessFromInput(event.currentTarget.value) })}
        />
      </div>
      <div class="field-note">
        {stored
          ? `Current access count: ${stored.accessCount}`
          : 'If set, users will no longer be able to access this Send once the maximum access count is reached.'}
      </div>
    </div>
  );
}

export function ShareSection({ stored }: { stored: SendEntry }): ComponentChildren {
  return (
    <Section title="Share">
      <div class="send-link" data-testid="send-link">
        {stored.link}
      </div>
      <div class="send-buttons">
        <Button variant="secondary" size="sm" onClick={() => copySendLink(stored)}>
          Copy link
        </Button>
        {stored.hasPassword && (
          <Button variant="secondary" size="sm" onClick={() => void removeSendPassword(stored.id)}>
            Remove password
          </Button>
        )}
      </div>
      <div class="send-note">Last edited {formatDateTime(stored.revisionDate)}</div>
    </Section>
  );
}
