// A row whose value stays "••••••••" until Show is pressed; the value is asked from the core only
// then, and forgotten on Hide. A row that follows viewPassword has neither button while the item
// forbids seeing its password.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { Copy, Eye, EyeOff } from 'lucide-preact';

import { invoke } from '../../bridge/invoke';
import { IconButton } from '../../components/Button';
import { FieldRow } from '../../components/FieldRow';
import { PasswordText } from '../../components/PasswordText';
import { showFailure } from '../item_actions';
import type { SecretName } from './item_commands';

export const MASK = '••••••••';

export interface MaskedRowProps {
  itemId: string;
  secret: SecretName;
  label: string;
  copyLabel?: string;
  // Coloured password text when shown; otherwise plain monospace.
  coloured?: boolean;
  // False: masked for good, without Show and copy.
  revealable?: boolean;
  children?: ComponentChildren;
}

export function MaskedRow({
  itemId,
  secret,
  label,
  copyLabel = label,
  coloured = false,
  revealable = true,
  children,
}: MaskedRowProps) {
  const [value, setValue] = useState<string | null>(null);

  const toggle = () => {
    if (value !== null) {
      setValue(null);
      return;
    }
    invoke('vault_item_secret', { id: itemId, name: secret }).then(setValue, showFailure);
  };
  const copy = () => {
    invoke('copy_item_secret', { id: itemId, name: secret, label: copyLabel }).catch(showFailure);
  };
  const actions = revealable ? (
    <>
      <IconButton
        label={value === null ? 'Show' : 'Hide'}
        icon={value === null ? <Eye size={18} /> : <EyeOff size={18} />}
        onClick={toggle}
      />
      <IconButton label={`Copy ${copyLabel.toLowerCase()}`} icon={<Copy size={18} />} onClick={copy} />
    </>
  ) : undefined;
  return (
    <>
      <FieldRow label={label} monospace actions={actions}>
        {value === null ? MASK : coloured ? <PasswordText value={value} /> : value}
      </FieldRow>
      {children}
    </>
  );
}
