import { describe, expect, it } from 'vitest';

import { avatarColor, avatarInitials } from './avatar_look';

describe('avatarInitials', () => {
  it.each([
    ['   ', 'anna.berg@example.com', 'AB'],
    ['Mira', 'x@example.com', 'M'],
    ['jean-luc picard', 'x@example.com', 'JL'],
    ['', 'solo@example.com', 'SE'],
    ['', '', '?'],
    ['  \t ', '@@..', '?'],
    ['émile zola', '', 'ÉZ'],
  ])('name %j with e-mail %j shows %j', (name, email, expected) => {
    expect(avatarInitials(name, email)).toBe(expected);
  });

  it('takes a whole character, not half a surrogate pair', () => {
    expect(avatarInitials('𝒜lex b', '')).toBe('𝒜B');
  });
});

describe('avatarColor', () => {
  it('uses the stored colour when there is one', () => {
    expect(avatarColor('a@b.c', '#123456')).toBe('#123456');
  });

  it.each(['red', '#12345', '#1234567', 'url(https://tracker.example/a.png)', '#123456; position: fixed'])(
    'takes %j for no colour',
    (stored) => {
      expect(avatarColor('a@b.c', stored)).toBe(avatarColor('a@b.c'));
    },
  );

  it('derives the same colour for the same e-mail', () => {
    expect(avatarColor('same@example.com', null)).toBe(avatarColor('same@example.com', undefined));
  });

  it('hashes code units with 32-bit wrap-around into a hue', () => {
    // "a": 97 → hue 97. A long address overflows 32 bits and must still land in 0..359.
    expect(avatarColor('a')).toBe('hsl(97, 55%, 45%)');
    let hash = 0;
    const email = 'a.very.long.address.that.overflows@example.com';
    for (const ch of email) hash = Number(BigInt.asIntN(32, BigInt(hash) * 31n + BigInt(ch.charCodeAt(0))));
    expect(avatarColor(email)).toBe(`hsl(${Math.abs(hash) % 360}, 55%, 45%)`);
  });

  it('gives the empty e-mail hue 0', () => {
    expect(avatarColor('')).toBe('hsl(0, 55%, 45%)');
  });
});
