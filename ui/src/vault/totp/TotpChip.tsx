// The live code in a vault list row. A click copies the raw code and does not open the row's item.
import { Copy } from 'lucide-preact';

import { copyToClipboard } from '../../components/CopyButton';
import { TotpCountdown } from './TotpCountdown';
import { formatTotpCode } from './totp_commands';
import { useTotp } from './watch_totp';
import './totp.css';

export function TotpChip({ itemId, always }: { itemId: string; always: boolean }) {
  const { code, remaining, period } = useTotp(itemId);
  const shown = code.value;
  if (!shown) return null;
  const copy = (event: Event) => {
    event.stopPropagation();
    event.preventDefault();
    copyToClipboard(shown, 'Verification code');
  };
  return (
    <button
      type="button"
      class={`totp-chip${always ? '' : ' totp-chip-wide-only'}`}
      title="Copy verification code"
      onClick={copy}
      onKeyDown={(event) => event.stopPropagation()}
    >
      <TotpCountdown remaining={remaining} period={period} diameter={22} />
      <span class="totp-code">{formatTotpCode(shown)}</span>
      <Copy size={14} aria-hidden="true" />
    </button>
  );
}
