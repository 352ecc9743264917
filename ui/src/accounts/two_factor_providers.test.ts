import { describe, expect, it } from 'vitest';

import { TWO_FACTOR_METHODS } from '../testing/two_factor_methods';
import { emailProviderAddress, preferredProvider, usableProviders } from './two_factor_providers';

describe('preferredProvider', () => {
  it.each([
    [[0, 1], 0],
    [[1, 3], 3],
    [[1], 1],
    [[3, 0], 0],
    [[2, 7], undefined],
    [[], undefined],
  ])('offered %j starts on %j', (offered, expected) => {
    expect(preferredProvider(TWO_FACTOR_METHODS, offered)).toBe(expected);
  });
});

describe('usableProviders', () => {
  it('keeps only the known methods, in table order', () => {
    expect(usableProviders(TWO_FACTOR_METHODS, [7, 3, 2, 1]).map((provider) => provider.name)).toEqual([
      'Email',
      'YubiKey OTP',
    ]);
  });
});

describe('emailProviderAddress', () => {
  it('reads the address under either letter case', () => {
    expect(emailProviderAddress({ '1': { Email: 'a***@x.io' } })).toBe('a***@x.io');
    expect(emailProviderAddress({ '1': { email: 'b***@x.io' } })).toBe('b***@x.io');
    expect(emailProviderAddress({ '1': null })).toBeUndefined();
    expect(emailProviderAddress({})).toBeUndefined();
  });
});
