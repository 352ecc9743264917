import { describe, expect, it } from 'vitest';

import { formatDateTime } from './format_date_time';

describe('formatDateTime', () => {
  it('is empty without a date or with one that does not parse', () => {
    expect(formatDateTime(null)).toBe('');
    expect(formatDateTime(undefined)).toBe('');
    expect(formatDateTime('')).toBe('');
    expect(formatDateTime('not a date')).toBe('');
  });

  it('uses the medium date and short time of the locale', () => {
    const when = new Date('2025-03-04T05:06:07Z');
    const expected = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' }).format(when);
    expect(formatDateTime('2025-03-04T05:06:07Z')).toBe(expected);
    expect(formatDateTime(when)).toBe(expected);
  });
});
