// A live one-time code for one item: asked for at once and then every second while a display
// shows it. A fresh question every tick, nothing cached; an answer that arrives after the watch
// stopped, or for another item, is dropped.
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../../bridge/invoke';
import type { TotpAnswer } from './totp_commands';

export const TOTP_TICK_MS = 1000;

export function watchTotp(itemId: string, onAnswer: (answer: TotpAnswer) => void): () => void {
  let stopped = false;
  const ask = () => {
    invoke('totp_codes', { ids: [itemId] })
      .then((codes) => {
        if (!stopped) onAnswer(codes[itemId] ?? null);
      })
      .catch(() => {
        // A failed tick (the vault was locked meanwhile) keeps the last answer; the next tick asks again.
      });
  };
  ask();
  const timer = window.setInterval(ask, TOTP_TICK_MS);
  return () => {
    stopped = true;
    window.clearInterval(timer);
  };
}

// The latest answer for the item shown; undefined until the first one arrives.
export function useTotp(itemId: string): TotpAnswer | undefined {
  const [answer, setAnswer] = useState<{ itemId: string; value: TotpAnswer } | undefined>(undefined);
  useEffect(() => watchTotp(itemId, (value) => setAnswer({ itemId, value })), [itemId]);
  return answer?.itemId === itemId ? answer.value : undefined;
}
