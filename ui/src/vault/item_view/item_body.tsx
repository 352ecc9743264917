// The item view's body sections, top to bottom, for every item type.
import { Check, ExternalLink, Square, Star } from 'lucide-preact';

import { invoke } from '../../bridge/invoke';
import { Banner } from '../../components/fields';
import { Button, IconButton } from '../../components/Button';
import { CopyButton } from '../../components/CopyButton';
import { FieldRow } from '../../components/FieldRow';
import { formatDateTime } from '../../components/format_date_time';
import { Badge, Section } from '../../components/Section';
import { TotpField } from '../totp/TotpField';
import { ExposedCheck, type ExposedState } from './ExposedCheck';
import type { ItemDisplay, ItemField } from './item_commands';
import { ItemIcon } from '../ItemIcon';
import { CipherType, inTrash } from '../vault_row';
import {
  FieldTypes,
  REPROMPT_PASSWORD,
  expirationText,
  hasLoginCredentials,
  identityAddress,
  identityName,
  identityRows,
  isLaunchable,
  linkedFieldText,
  notesSectionTitle,
  showsPasswordHistoryLink,
  websites,
} from './item_view_rules';
import { MaskedRow } from './MaskedRow';

function CopyRow({
  label,
  value,
  copyLabel = label,
  monospace = false,
}: {
  label: string;
  value: string;
  copyLabel?: string;
  monospace?: boolean;
}) {
  if (!value) return null;
  return (
    <FieldRow label={label} monospace={monospace} actions={<CopyButton value={value} label={copyLabel} />}>
      {value}
    </FieldRow>
  );
}

export function Banners({ item }: { item: ItemDisplay }) {
  return (
    <>
      {inTrash(item) && <Banner tone="warning">This item is in the trash. Restore it to make changes.</Banner>}
      {item.decryptionFailed && <Banner tone="danger">This item could not be decrypted.</Banner>}
    </>
  );
}

export function DetailsSection({ item, onToggleFavorite }: { item: ItemDisplay; onToggleFavorite: () => void }) {
  return (
    <Section title="Item details">
      <div class="field-row item-view-name">
        <ItemIcon type={item.type} iconUrl={item.iconUrl} size={36} />
        <div class="field-row-main item-view-title">{item.name}</div>
        {!inTrash(item) && (
          <IconButton
            label={item.favorite ? 'Unfavorite' : 'Favorite'}
            icon={<Star size={20} fill={item.favorite ? 'currentColor' : 'none'} />}
            onClick={onToggleFavorite}
          />
        )}
      </div>
      {item.organizationName !== null && <FieldRow label="Owner">{item.organizationName}</FieldRow>}
      {item.collections.length > 0 && (
        <FieldRow label="Collections">
          <span class="item-view-badges">
            {item.collections.map((collection) => (
              <Badge key={collection.id}>{collection.name}</Badge>
            ))}
          </span>
        </FieldRow>
      )}
      {item.folderId !== null && <FieldRow label="Folder">{item.folderName ?? '—'}</FieldRow>}
    </Section>
  );
}

export function LoginSection({
  item,
  exposed,
  onExposed,
}: {
  item: ItemDisplay;
  exposed: ExposedState;
  onExposed: (next: ExposedState) => void;
}) {
  const login = item.login;
  if (!login || !hasLoginCredentials(item)) return null;
  return (
    <Section title="Login credentials">
      <CopyRow label="Username" value={login.username} />
      {login.hasPassword && (
        <MaskedRow itemId={item.id} secret="password" label="Password" coloured revealable={item.viewPassword}>
          {item.viewPassword && (
            <ExposedCheck
              lookup={() => invoke('exposed_count', { id: item.id })}
              state={exposed}
              onChange={onExposed}
            />
          )}
        </MaskedRow>
      )}
      {login.hasPasskey && <FieldRow label="Passkey">{`Created ${formatDateTime(item.creationDate)}`}</FieldRow>}
      {login.hasTotp && <TotpField itemId={item.id} />}
    </Section>
  );
}

export function WebsitesSection({ item }: { item: ItemDisplay }) {
  const list = websites(item);
  if (list.length === 0) return null;
  return (
    <Section title="Autofill options">
      {list.map((website, index) => (
        <FieldRow
          key={index}
          label="Website"
          actions={
            <>
              {isLaunchable(website) && (
                <IconButton
                  label="Launch"
                  icon={<ExternalLink size={18} />}
                  onClick={() => void invoke('open_url', { url: withScheme(website) }).catch(() => {})}
                />
              )}
              <CopyButton value={website} label="Website" />
            </>
          }
        >
          <span class="item-view-break">{website}</span>
        </FieldRow>
      ))}
    </Section>
  );
}

// A website typed without a scheme opens as https.
function withScheme(website: string): string {
  const trimmed = website.trim();
  return /^[a-z][a-z0-9+.-]*:/i.test(trimmed) ? trimmed : `https://${trimmed}`;
}

export function CardSection({ item }: { item: ItemDisplay }) {
  const card = item.card;
  if (item.type !== CipherType.Card || !card) return null;
  return (
    <Section title="Card details">
      <CopyRow label="Cardholder name" value={card.cardholderName} />
      {card.brand && <FieldRow label="Brand">{card.brand}</FieldRow>}
      {card.hasNumber && <MaskedRow itemId={item.id} secret="cardNumber" label="Number" />}
      {expirationText(card.expMonth, card.expYear) && (
        <FieldRow label="Expiration">{expirationText(card.expMonth, card.expYear)}</FieldRow>
      )}
      {card.hasCode && <MaskedRow itemId={item.id} secret="cardCode" label="Security code" />}
    </Section>
  );
}

export function IdentitySections({ item }: { item: ItemDisplay }) {
  if (item.type !== CipherType.Identity || !item.identity) return null;
  const identity = item.identity;
  const address = identityAddress(item);
  return (
    <>
      <Section title="Personal details">
        <CopyRow label="Name" value={identityName(item)} />
        {identityRows.map(([key, label]) => (
          <CopyRow key={key} label={label} value={identity[key] ?? ''} />
        ))}
      </Section>
      {address && (
        <Section title="Address">
          <CopyRow label="Address" value={address} />
        </Section>
      )}
    </>
  );
}

export function SshKeySection({ item }: { item: ItemDisplay }) {
  const sshKey = item.sshKey;
  if (item.type !== CipherType.SshKey || !sshKey) return null;
  return (
    <Section title="SSH key">
      <MaskedRow itemId={item.id} secret="sshPrivateKey" label="Private key" />
      <FieldRow label="Public key" monospace actions={<CopyButton value={sshKey.publicKey} label="Public key" />}>
        {sshKey.publicKey}
      </FieldRow>
      <FieldRow
        label="Fingerprint"
        monospace
        actions={<CopyButton value={sshKey.keyFingerprint} label="Fingerprint" />}
      >
        {sshKey.keyFingerprint}
      </FieldRow>
    </Section>
  );
}

export function NotesSection({ item }: { item: ItemDisplay }) {
  if (!item.notes) return null;
  return (
    <Section title={notesSectionTitle(item)}>
      <CopyRow label="Notes" value={item.notes} />
    </Section>
  );
}

function CustomFieldRow({ item, field, index }: { item: ItemDisplay; field: ItemField; index: number }) {
  switch (field.type) {
    case FieldTypes.Hidden:
      return (
        <MaskedRow
          itemId={item.id}
          secret={`field:${index}`}
          label={field.name || 'Hidden field'}
          revealable={item.viewPassword}
        />
      );
    case FieldTypes.Boolean:
      return (
        <FieldRow label={field.name}>
          {field.value === 'true' ? (
            <Check class="item-view-check" size={20} aria-label="true" />
          ) : (
            <Square size={20} aria-label="false" />
          )}
        </FieldRow>
      );
    case FieldTypes.Linked:
      return <FieldRow label={field.name}>{linkedFieldText(field.linkedId)}</FieldRow>;
    default:
      return (
        <FieldRow
          label={field.name}
          actions={field.value ? <CopyButton value={field.value} label={field.name || 'Value'} /> : undefined}
        >
          {field.value}
        </FieldRow>
      );
  }
}

export function CustomFieldsSection({ item }: { item: ItemDisplay }) {
  if (item.fields.length === 0) return null;
  return (
    <Section title="Custom fields">
      {item.fields.map((field, index) => (
        <CustomFieldRow key={index} item={item} field={field} index={index} />
      ))}
    </Section>
  );
}

export function HistorySection({
  item,
  onShowPasswordHistory,
}: {
  item: ItemDisplay;
  onShowPasswordHistory: () => void;
}) {
  const passwordRevisionDate = item.login?.passwordRevisionDate ?? null;
  return (
    <Section title="Item history">
      <div class="item-view-history">
        <div>{`Last edited: ${formatDateTime(item.revisionDate)}`}</div>
        <div>{`Created: ${formatDateTime(item.creationDate)}`}</div>
        {passwordRevisionDate && <div>{`Password updated: ${formatDateTime(passwordRevisionDate)}`}</div>}
        {item.deletedDate && <div>{`Deleted: ${formatDateTime(item.deletedDate)}`}</div>}
        {showsPasswordHistoryLink(item) && (
          <Button variant="link" size="sm" onClick={onShowPasswordHistory}>
            {`Password history (${item.passwordHistory.length})`}
          </Button>
        )}
      </div>
    </Section>
  );
}

export function RepromptNote({ item }: { item: ItemDisplay }) {
  if (item.reprompt !== REPROMPT_PASSWORD) return null;
  return <p class="item-view-note">Master password re-prompt is enabled for this item.</p>;
}
