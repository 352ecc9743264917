import { describe, expect, it } from 'vitest';

import { counted, organizationSubtitle, personalSubtitle } from './organization_texts';

describe('organization texts', () => {
  it('adds the "s" only when the number is not 1', () => {
    expect([0, 1, 2].map((n) => counted(n, 'item'))).toEqual(['0 items', '1 item', '2 items']);
    expect(personalSubtitle(1)).toBe('1 item · only you can access these');
    expect(organizationSubtitle(3, 1, 'Admin')).toBe('3 items · 1 collection · Admin');
  });
});
