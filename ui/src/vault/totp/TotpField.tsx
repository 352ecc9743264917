// The item view's code row: the grouped code with its countdown and a copy button, or the note
// that the key gives no code.
import { Copy } from 'lucide-preact';

import { IconButton } from '../../components/Button';
import { FieldRow } from '../../components/FieldRow';
import { copyToClipboard } from '../../components/CopyButton';
import { TotpCountdown } from './TotpCountdown';
import { formatTotpCode } from './totp_commands';
import { useTotp } from './watch_totp';
import './totp.css';

const LABEL = 'Verification code (TOTP)';

export function TotpField({ itemId }: { itemId: string }) {
  const { code, remaining, period } = useTotp(itemId);
  const shown = code.value;
  if (shown === undefined) return <FieldRow label={LABEL} />;
  if (shown === null) return <FieldRow label={LABEL}>Invalid authenticator key</FieldRow>;
  return (
    <FieldRow
      label={LABEL}
      actions={
        <>
          <TotpCountdown remaining={remaining} period={period} diameter={28} />
          <IconButton
            label="Copy verification code"
            icon={<Copy size={18} />}
            onClick={() => copyToClipboard(shown, 'Verification code')}
          />
        </>
      }
    >
      <div class="totp-field-code">{formatTotpCode(shown)}</div>
    </FieldRow>
  );
}
