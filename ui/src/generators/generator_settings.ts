// The generator options the page shows come from the store's settings; every change is saved whole
// at once, and the saved settings coming back are what the next value is generated from. Until the
// store has echoed the latest save, the controls show what was saved, so a quick second change
// (a double press of a stepper, the next typed letter) builds on the first instead of undoing it.
import { computed, effect, signal } from '@preact/signals';

import { invoke } from '../bridge/invoke';
import { settings } from '../store/store_mirror';
import type { GeneratorMode } from './generator_commands';
import { type GeneratorOptions, readGeneratorOptions } from './generator_options';

const stored = computed(() => readGeneratorOptions(settings.value.generator));
const saving = signal<GeneratorOptions | null>(null);

export const generatorOptions = computed(() => saving.value ?? stored.value);

// Both sides are read into the same shape, so their texts compare whatever order the store keeps.
function settleWhenStored(): void {
  const pending = saving.peek();
  if (pending && JSON.stringify(pending) === JSON.stringify(stored.peek())) saving.value = null;
}

// The echo may come before or after the answer; a save that changed nothing has none.
effect(() => {
  void stored.value;
  settleWhenStored();
});

function save(generator: GeneratorOptions): Promise<unknown> {
  saving.value = generator;
  return invoke('update_settings', { patch: { generator } }).then(settleWhenStored, (error: unknown) => {
    if (saving.peek() === generator) saving.value = null;
    throw error;
  });
}

export function saveMode(mode: GeneratorMode): Promise<unknown> {
  return save({ ...generatorOptions.peek(), type: mode });
}

export function saveModeOptions<K extends 'password' | 'passphrase' | 'username'>(
  mode: K,
  patch: Partial<GeneratorOptions[K]>,
): Promise<unknown> {
  const current = generatorOptions.peek();
  return save({ ...current, [mode]: { ...current[mode], ...patch } });
}
