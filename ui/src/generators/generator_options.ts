// The generator's options as `Settings.generator` keeps them, and the rules of their controls:
// bounds, the last character class that cannot be turned off, and the minimums that follow their
// class. Each rule gives the fields to save, so one update carries a change and its consequences.
import type { GeneratorMode } from './generator_commands';

export interface PasswordOptions {
  length: number;
  uppercase: boolean;
  lowercase: boolean;
  numbers: boolean;
  special: boolean;
  minNumbers: number;
  minSpecial: number;
  avoidAmbiguous: boolean;
}

export interface PassphraseOptions {
  numWords: number;
  wordSeparator: string;
  capitalize: boolean;
  includeNumber: boolean;
}

export type UsernameKind = 'word' | 'subaddress' | 'catchall';

export interface UsernameOptions {
  type: UsernameKind;
  capitalize: boolean;
  includeNumber: boolean;
  email: string;
  domain: string;
}

export interface GeneratorOptions {
  type: GeneratorMode;
  password: PasswordOptions;
  passphrase: PassphraseOptions;
  username: UsernameOptions;
}

export const DEFAULT_GENERATOR_OPTIONS: GeneratorOptions = {
  type: 'password',
  password: {
    length: 14,
    uppercase: true,
    lowercase: true,
    numbers: true,
    special: false,
    minNumbers: 1,
    minSpecial: 0,
    avoidAmbiguous: false,
  },
  passphrase: { numWords: 6, wordSeparator: '-', capitalize: false, includeNumber: false },
  username: { type: 'word', capitalize: false, includeNumber: false, email: '', domain: '' },
};

function isMode(value: unknown): value is GeneratorMode {
  return value === 'password' || value === 'passphrase' || value === 'username';
}

// Fields missing from a stored group read as their defaults, so the controls always have a value.
export function readGeneratorOptions(stored: Record<string, unknown> | undefined): GeneratorOptions {
  const group = <K extends 'password' | 'passphrase' | 'username'>(key: K): GeneratorOptions[K] => ({
    ...DEFAULT_GENERATOR_OPTIONS[key],
    ...((stored?.[key] as Partial<GeneratorOptions[K]> | undefined) ?? {}),
  });
  const type = stored?.type;
  return {
    type: isMode(type) ? type : 'password',
    password: group('password'),
    passphrase: group('passphrase'),
    username: group('username'),
  };
}

export const LENGTH_RANGE = { min: 5, max: 128 } as const;
export const MINIMUM_RANGE = { min: 0, max: 9 } as const;
export const WORDS_RANGE = { min: 3, max: 20 } as const;

export interface Range {
  min: number;
  max: number;
}

// A typed number kept inside its range; an emptied or unreadable field counts as the minimum.
export function clampTyped(text: string, range: Range): number {
  const number = Math.trunc(Number(text));
  if (text.trim() === '' || !Number.isFinite(number)) return range.min;
  return Math.min(range.max, Math.max(range.min, number));
}

// A stepper press: one step, never past either end.
export function step(value: number, delta: number, range: Range): number {
  return Math.min(range.max, Math.max(range.min, value + delta));
}

export type CharacterClass = 'uppercase' | 'lowercase' | 'numbers' | 'special';

export const CHARACTER_CLASSES: readonly { key: CharacterClass; label: string }[] = [
  { key: 'uppercase', label: 'A-Z' },
  { key: 'lowercase', label: 'a-z' },
  { key: 'numbers', label: '0-9' },
  { key: 'special', label: '!@#$%^&*' },
];

// While only one class is on, it cannot be turned off.
export function isLockedClass(options: PasswordOptions, key: CharacterClass): boolean {
  return options[key] && CHARACTER_CLASSES.filter((each) => options[each.key]).length === 1;
}

// Turning digits or specials on asks for at least one of them; turning them off asks for none.
export function toggleClass(options: PasswordOptions, key: CharacterClass, on: boolean): Partial<PasswordOptions> {
  if (key === 'numbers') return { numbers: on, minNumbers: on ? Math.max(1, options.minNumbers) : 0 };
  if (key === 'special') return { special: on, minSpecial: on ? Math.max(1, options.minSpecial) : 0 };
  return { [key]: on };
}

export const MODE_LABELS: Record<GeneratorMode, string> = {
  password: 'Password',
  passphrase: 'Passphrase',
  username: 'Username',
};

// The tabs a panel offers and the mode it opens in.
export function panelModes(only: 'password' | 'username' | undefined, stored: GeneratorMode) {
  if (only === 'username') return { tabs: [] as GeneratorMode[], start: 'username' as GeneratorMode };
  if (only === 'password') {
    return { tabs: ['password', 'passphrase'] as GeneratorMode[], start: stored === 'username' ? 'password' : stored };
  }
  return { tabs: ['password', 'passphrase', 'username'] as GeneratorMode[], start: stored };
}
