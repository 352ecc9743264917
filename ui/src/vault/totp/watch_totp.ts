// Live one-time codes: asked for at once and then every second while a display shows them. Every
// display shares one ticker, so a list with many code chips makes one `totp_codes` call per
// second for all of its items instead of one call per chip. A fresh question every tick, nothing
// cached; an answer that arrives after its display stopped watching is dropped.
import { computed, type ReadonlySignal, signal } from '@preact/signals';
import { useEffect, useMemo } from 'preact/hooks';

import { invoke } from '../../bridge/invoke';
import { isCode, type TotpAnswer } from './totp_commands';

export const TOTP_TICK_MS = 1000;

type Listener = (answer: TotpAnswer) => void;

const listeners = new Map<string, Set<Listener>>();
// Items whose first answer is still to be asked; displays drawn in the same render share one call.
let firstAsks: Set<string> | null = null;
let timer: number | undefined;

function ask(ids: string[]) {
  invoke('totp_codes', { ids })
    .then((codes) => {
      for (const id of ids) {
        for (const listener of listeners.get(id) ?? []) listener(codes[id] ?? null);
      }
    })
    .catch(() => {
      // A failed tick (the vault was locked meanwhile) keeps the last answers; the next tick asks again.
    });
}

function askFirst(itemId: string) {
  if (firstAsks) {
    firstAsks.add(itemId);
    return;
  }
  const pending = new Set([itemId]);
  firstAsks = pending;
  queueMicrotask(() => {
    firstAsks = null;
    const watched = [...pending].filter((id) => listeners.has(id));
    if (watched.length > 0) ask(watched);
  });
}

export function watchTotp(itemId: string, onAnswer: Listener): () => void {
  // Each watch has its own listener, so one that stopped is never called even if the same
  // function watches again.
  const listener: Listener = (answer) => onAnswer(answer);
  const forItem = listeners.get(itemId) ?? new Set<Listener>();
  forItem.add(listener);
  listeners.set(itemId, forItem);
  askFirst(itemId);
  timer ??= window.setInterval(() => ask([...listeners.keys()]), TOTP_TICK_MS);
  return () => {
    forItem.delete(listener);
    if (forItem.size === 0 && listeners.get(itemId) === forItem) listeners.delete(itemId);
    if (listeners.size === 0 && timer !== undefined) {
      window.clearInterval(timer);
      timer = undefined;
    }
  };
}

// An item's live code as a display reads it. `code` (undefined until the first answer, null when
// the key gives none) is read while rendering and changes once a period; `remaining` and `period`
// are bound straight into the countdown's elements. A tick then rewrites those few nodes and no
// component renders again, and every display's answer of one tick is written in the same task, so
// they all change in one frame.
export interface LiveTotp {
  code: ReadonlySignal<string | null | undefined>;
  remaining: ReadonlySignal<number>;
  period: ReadonlySignal<number>;
}

function liveTotp(): LiveTotp & { take: Listener } {
  const answer = signal<TotpAnswer | undefined>(undefined);
  const current = () => (isCode(answer.value) ? answer.value : undefined);
  return {
    take: (value) => {
      answer.value = value;
    },
    code: computed(() => (answer.value === undefined ? undefined : (current()?.code ?? null))),
    remaining: computed(() => current()?.remaining ?? 0),
    period: computed(() => current()?.period ?? 1),
  };
}

export function useTotp(itemId: string): LiveTotp {
  // A new item starts from no answer: the code of the item shown before never stands for it.
  const live = useMemo(() => liveTotp(), [itemId]);
  useEffect(() => watchTotp(itemId, live.take), [live, itemId]);
  return live;
}
