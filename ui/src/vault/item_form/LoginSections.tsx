// A login's "Login credentials" and "Autofill options" sections.
import { Plus, Trash2, Wand2 } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../../bridge/invoke';
import type { StrengthAnswer } from '../../bridge/store_commands';
import { Button, IconButton } from '../../components/Button';
import { SecretField, SelectField, TextField } from '../../components/fields';
import { Badge, Section } from '../../components/Section';
import { ExposedCheck, type ExposedState } from '../item_view/ExposedCheck';
import { patchRecord, type SectionProps } from './form_state';
import type { FormLogin, FormUri } from './item_form_commands';
import { MATCH_OPTIONS, strengthTone } from './item_form_rules';

interface CredentialsProps extends SectionProps {
  exposed: ExposedState;
  onExposed: (state: ExposedState) => void;
  onGenerate: (kind: 'username' | 'password') => void;
}

// Asked again as the password, the name or the username change: each may weaken it.
function useStrength(password: string, inputs: string[]): StrengthAnswer | null {
  const [strength, setStrength] = useState<StrengthAnswer | null>(null);
  const inputsKey = inputs.join('\n');
  useEffect(() => {
    if (password === '') return;
    let current = true;
    invoke('password_strength', { password, inputs }).then(
      (answer) => current && setStrength(answer),
      () => current && setStrength(null),
    );
    return () => {
      current = false;
    };
  }, [password, inputsKey]);
  return password === '' ? null : strength;
}

function PasswordNotes({ item, login, exposed, onExposed }: CredentialsProps & { login: FormLogin }) {
  const password = login.password ?? '';
  const strength = useStrength(item.viewPassword ? password : '', [item.name, login.username]);
  if (password === '' || !item.viewPassword) return null;
  const tone = strength ? strengthTone(strength.score) : null;
  return (
    <div class="item-form-password-notes">
      {tone && strength && <Badge tone={tone}>{strength.label}</Badge>}
      <ExposedCheck
        lookup={() => invoke('password_exposed_count', { password })}
        state={exposed}
        onChange={onExposed}
      />
    </div>
  );
}

export function LoginCredentialsSection(props: CredentialsProps) {
  const { item, update, onGenerate, onExposed } = props;
  const login = item.login;
  if (!login) return null;
  const patch = (change: Partial<FormLogin>) => patchRecord(update, 'login', change);
  return (
    <Section title="Login credentials">
      <div class="item-form-card">
        <TextField
          label="Username"
          value={login.username}
          autoCapitalize="none"
          spellCheck={false}
          autoComplete="off"
          onInput={(username) => patch({ username })}
          trailing={
            <IconButton label="Generate username" icon={<Wand2 size={18} />} onClick={() => onGenerate('username')} />
          }
        />
        <SecretField
          label="Password"
          value={login.password ?? ''}
          placeholder={item.viewPassword ? undefined : '••••••••'}
          disabled={!item.viewPassword}
          revealable={item.viewPassword}
          onInput={(password) => {
            patch({ password });
            onExposed({ state: 'idle' });
          }}
          extraTrailing={
            item.viewPassword && (
              <IconButton label="Generate password" icon={<Wand2 size={18} />} onClick={() => onGenerate('password')} />
            )
          }
        />
        <PasswordNotes {...props} login={login} />
        <TextField
          label="Authenticator key (TOTP)"
          value={login.totp}
          placeholder="otpauth://totp/… or base32 secret"
          autoCapitalize="none"
          spellCheck={false}
          autoComplete="off"
          onInput={(totp) => patch({ totp })}
        />
        {login.hasPasskey && <p class="item-form-muted">This login has a passkey. Passkeys are kept when you save.</p>}
      </div>
    </Section>
  );
}

function WebsiteRow({
  uri,
  position,
  onChange,
  onRemove,
}: {
  uri: FormUri;
  position: number | null;
  onChange: (uri: FormUri) => void;
  onRemove: () => void;
}) {
  return (
    <div class="item-form-website">
      <TextField
        label={position === null ? 'Website (URI)' : `Website (URI) ${position}`}
        type="url"
        inputMode="url"
        autoCapitalize="none"
        placeholder="https://www.example.com"
        value={uri.uri}
        onInput={(text) => onChange({ ...uri, uri: text })}
        trailing={<IconButton label="Remove website" icon={<Trash2 size={18} />} onClick={onRemove} />}
      />
      <SelectField
        label="Match detection"
        value={uri.match === null ? '' : String(uri.match)}
        options={MATCH_OPTIONS}
        onChange={(match) => onChange({ ...uri, match: match === '' ? null : Number(match) })}
      />
    </div>
  );
}

export function AutofillSection({ item, update }: SectionProps) {
  const uris = item.login?.uris;
  if (!uris) return null;
  const setUris = (change: (list: FormUri[]) => FormUri[]) =>
    update((current) =>
      current.login ? { ...current, login: { ...current.login, uris: change(current.login.uris) } } : current,
    );
  return (
    <Section title="Autofill options">
      <div class="item-form-card">
        {uris.map((uri, index) => (
          <div key={index}>
            {index > 0 && <hr class="item-form-divider" />}
            <WebsiteRow
              uri={uri}
              position={uris.length > 1 ? index + 1 : null}
              onChange={(next) => setUris((list) => list.map((each, at) => (at === index ? next : each)))}
              onRemove={() => setUris((list) => list.filter((_, at) => at !== index))}
            />
          </div>
        ))}
        <Button variant="ghost" size="sm" onClick={() => setUris((list) => [...list, { uri: '', match: null }])}>
          <Plus size={16} aria-hidden="true" />
          Add website
        </Button>
      </div>
    </Section>
  );
}
