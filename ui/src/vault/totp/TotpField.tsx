// The item view's code row: the grouped code with its countdown and a copy button, or the note
// that the key gives no code.
import { Copy } from 'lucide-preact';

import { IconButton } from '../../components/Button';
import { FieldRow } from '../../components/FieldRow';
import { copyToClipboard } from '../../components/CopyButton';
import { TotpCountdown } from './TotpCountdown';
import { formatTotpCode, isCode } from './totp_commands';
import { useTotp } from './watch_totp';
import './totp.css';

const LABEL = 'Verification code (TOTP)';

export function TotpField({ itemId }: { itemId: string }) {
  const answer = useTotp(itemId);
  if (answer === undefined) return <FieldRow label={LABEL} />;
  if (!isCode(answer)) return <FieldRow label={LABEL}>Invalid authenticator key</FieldRow>;
  return (
    <FieldRow
      label={LABEL}
      actions={
        <>
          <TotpCountdown remaining={answer.remaining} period={answer.period} diameter={28} />
          <IconButton
            label="Copy verification code"
            icon={<Copy size={18} />}
            onClick={() => copyToClipboard(answer.code, 'Verification code')}
          />
        </>
      }
    >
      <div class="totp-field-code">{formatTotpCode(answer.code)}</div>
    </FieldRow>
  );
}
