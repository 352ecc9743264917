import { describe, expect, it } from 'vitest';

import {
  clampTyped,
  DEFAULT_GENERATOR_OPTIONS,
  isLockedClass,
  LENGTH_RANGE,
  MINIMUM_RANGE,
  panelModes,
  type PasswordOptions,
  readGeneratorOptions,
  step,
  toggleClass,
} from './generator_options';

const password = (overrides: Partial<PasswordOptions> = {}) => ({
  ...DEFAULT_GENERATOR_OPTIONS.password,
  ...overrides,
});

describe('generator option rules', () => {
  it.each([
    ['200', LENGTH_RANGE, 128],
    ['2', LENGTH_RANGE, 5],
    ['', LENGTH_RANGE, 5],
    ['abc', LENGTH_RANGE, 5],
    ['20', LENGTH_RANGE, 20],
    ['7.9', MINIMUM_RANGE, 7],
    ['', MINIMUM_RANGE, 0],
    ['-3', MINIMUM_RANGE, 0],
    ['12', MINIMUM_RANGE, 9],
  ])('takes the typed %s as %i', (text, range, value) => {
    expect(clampTyped(text, range)).toBe(value);
  });

  it.each([
    [0, -1, 0],
    [0, 1, 1],
    [9, 1, 9],
    [5, -1, 4],
  ])('steps %i by %i to %i', (value, delta, result) => {
    expect(step(value, delta, MINIMUM_RANGE)).toBe(result);
  });

  it('locks only the last class that is on', () => {
    const onlyDigits = password({ uppercase: false, lowercase: false, numbers: true, special: false });
    expect(isLockedClass(onlyDigits, 'numbers')).toBe(true);
    expect(isLockedClass(onlyDigits, 'uppercase')).toBe(false);
    expect(isLockedClass(onlyDigits, 'special')).toBe(false);
    expect(isLockedClass(password(), 'lowercase')).toBe(false);
  });

  it.each([
    [
      'special on raises its minimum to 1',
      password({ minSpecial: 0 }),
      'special',
      true,
      { special: true, minSpecial: 1 },
    ],
    [
      'special on keeps a higher minimum',
      password({ minSpecial: 3 }),
      'special',
      true,
      { special: true, minSpecial: 3 },
    ],
    [
      'special off clears its minimum',
      password({ special: true, minSpecial: 3 }),
      'special',
      false,
      { special: false, minSpecial: 0 },
    ],
    [
      'digits on raises their minimum',
      password({ numbers: false, minNumbers: 0 }),
      'numbers',
      true,
      { numbers: true, minNumbers: 1 },
    ],
    [
      'digits off clears their minimum',
      password({ minNumbers: 2 }),
      'numbers',
      false,
      { numbers: false, minNumbers: 0 },
    ],
    ['a letter class alone', password(), 'uppercase', false, { uppercase: false }],
  ] as const)('%s', (_label, options, key, on, patch) => {
    expect(toggleClass(options, key, on)).toEqual(patch);
  });

  it.each([
    ['username', 'password', [], 'username'],
    ['password', 'username', ['password', 'passphrase'], 'password'],
    ['password', 'passphrase', ['password', 'passphrase'], 'passphrase'],
    [undefined, 'passphrase', ['password', 'passphrase', 'username'], 'passphrase'],
  ] as const)('a panel for %s with the stored mode %s', (only, stored, tabs, start) => {
    expect(panelModes(only, stored)).toEqual({ tabs, start });
  });

  it('fills fields missing from a stored group with their defaults', () => {
    const options = readGeneratorOptions({ type: 'other', password: { length: 30 } });
    expect(options.type).toBe('password');
    expect(options.password).toEqual(password({ length: 30 }));
  });
});
