// The generator options the page shows come from the store's settings; every change is saved whole
// at once, and the saved settings coming back are what the next value is generated from.
import { computed } from '@preact/signals';

import { invoke } from '../bridge/invoke';
import { settings } from '../store/store_mirror';
import type { GeneratorMode } from './generator_commands';
import { type GeneratorOptions, readGeneratorOptions } from './generator_options';

export const generatorOptions = computed(() => readGeneratorOptions(settings.value.generator));

function save(generator: GeneratorOptions): Promise<unknown> {
  return invoke('update_settings', { patch: { generator } });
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
