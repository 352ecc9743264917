import { describe, expect, it } from 'vitest';

import { sendStatus } from './send_status';

const NOW = Date.parse('2026-06-15T12:00:00.000Z');
const PAST = '2026-06-15T11:59:00.000Z';
const FUTURE = '2026-06-20T12:00:00.000Z';
const fresh = { disabled: false, deletionDate: FUTURE, expirationDate: null, maxAccessCount: null, accessCount: 0 };

describe('sendStatus', () => {
  it.each([
    ['nothing applies', {}, null],
    ['disabled and past deletion shows only Disabled', { disabled: true, deletionDate: PAST }, 'Disabled'],
    ['past deletion and expiry', { deletionDate: PAST, expirationDate: PAST }, 'Pending deletion'],
    ['past expiry and used up', { expirationDate: PAST, maxAccessCount: 1, accessCount: 1 }, 'Expired'],
    ['expiry still ahead', { expirationDate: FUTURE }, null],
    ['accesses equal to the maximum', { maxAccessCount: 3, accessCount: 3 }, 'Max access count reached'],
    ['accesses below the maximum', { maxAccessCount: 3, accessCount: 2 }, null],
    ['no maximum however often opened', { maxAccessCount: null, accessCount: 999 }, null],
  ])('%s', (_, facts, label) => {
    expect(sendStatus({ ...fresh, ...facts }, NOW)?.label ?? null).toBe(label);
  });

  it('gives the danger tone to the first two rules and the warning tone to the others', () => {
    expect(sendStatus({ ...fresh, disabled: true }, NOW)?.tone).toBe('danger');
    expect(sendStatus({ ...fresh, deletionDate: PAST }, NOW)?.tone).toBe('danger');
    expect(sendStatus({ ...fresh, expirationDate: PAST }, NOW)?.tone).toBe('warning');
    expect(sendStatus({ ...fresh, maxAccessCount: 1, accessCount: 1 }, NOW)?.tone).toBe('warning');
  });
});
