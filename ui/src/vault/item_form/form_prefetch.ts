// The edit form's start for the item in view, asked while the user reads it: Edit then draws the
// filled form in the frame of the click instead of waiting a round trip to the core (and often a
// frame) for it. One answer is held, for one item and one vault revision, and taken once: each
// form works on a copy of its own.
import { invoke } from '../../bridge/invoke';
import { vaultRevision } from '../../store/store_mirror';
import { asksReprompt, type ItemFormAnswer } from './item_form_commands';
import { formRequest } from './item_form_rules';

let held: { key: string; revision: number; answer: ItemFormAnswer } | null = null;

// The key the form opens with for editing `id`.
export function editFormKey(id: string): string {
  return JSON.stringify(formRequest(id, new URLSearchParams()));
}

export function prefetchEditForm(id: string): void {
  const revision = vaultRevision.peek();
  invoke('item_form', formRequest(id, new URLSearchParams())).then(
    (answer) => {
      const current = answer !== null && !asksReprompt(answer) && vaultRevision.peek() === revision;
      held = current ? { key: editFormKey(id), revision, answer } : null;
    },
    () => {}, // locked meanwhile: the form asks for itself when it opens
  );
}

// The held start for `key`, if it is still current; nothing is held afterwards. The core answered
// it only while the item was open to the user, and the Edit that leads here passed the re-prompt.
export function takePrefetchedForm(key: string): ItemFormAnswer | undefined {
  const found = held;
  held = null;
  if (!found || found.key !== key || found.revision !== vaultRevision.peek()) return undefined;
  return found.answer;
}
