// Every copy of vault text goes through the store's `copy`, which announces "<label> copied" and
// clears the clipboard later when the settings ask for it. The page has no direct clipboard write.
import { Copy } from 'lucide-preact';

import { invoke } from '../bridge/invoke';
import { IconButton } from './Button';

// The store shows its own toast when the clipboard refuses the text.
export function copyToClipboard(text: string, label?: string): void {
  void invoke('copy', label === undefined ? { text } : { text, label }).catch((error: unknown) =>
    console.error('Copy failed', error),
  );
}

export function CopyButton({ value, label }: { value: string; label: string }) {
  return (
    <IconButton
      label={`Copy ${label.toLowerCase()}`}
      icon={<Copy size={18} />}
      onClick={() => copyToClipboard(value, label)}
    />
  );
}
