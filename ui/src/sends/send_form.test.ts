import { describe, expect, it } from 'vitest';

import type { SendEntry } from './send_commands';
import {
  existingWorkingSend,
  FILE,
  isoFromLocalInput,
  localInputValue,
  maxAccessFromInput,
  newWorkingSend,
  saveArgs,
  sendProblem,
  sendTypeFromQuery,
  TEXT,
  type WorkingSend,
} from './send_form';

const OPENED = Date.parse('2026-06-15T12:00:00.000Z');

const stored: SendEntry = {
  id: 's1',
  accessId: 'a1',
  type: TEXT,
  name: 'Door code',
  notes: 'for the plumber',
  keyMaterial: 'AAAAAAAAAAAAAAAAAAAAAA==',
  text: { text: '4711', hidden: true },
  file: null,
  maxAccessCount: 2,
  accessCount: 1,
  disabled: false,
  hideEmail: true,
  revisionDate: '2026-06-14T10:00:00.000Z',
  expirationDate: null,
  deletionDate: '2026-06-20T10:00:00.000Z',
  hasPassword: true,
  link: 'https://vault.example/#/send/a1/AAAAAAAAAAAAAAAAAAAAAA',
};

function newSend(type: number, change: (working: WorkingSend) => void = () => {}): WorkingSend {
  const working = newWorkingSend(type, OPENED);
  change(working);
  return working;
}

describe('the working send', () => {
  it.each([
    [null, TEXT],
    ['', TEXT],
    ['0', TEXT],
    ['1', FILE],
    ['file', TEXT],
  ])('the type parameter %j opens a send of type %j', (query, type) => {
    expect(sendTypeFromQuery(query)).toBe(type);
  });

  it('starts a new send seven days from opening, never expiring, with the choices to match', () => {
    const working = newSend(TEXT);
    expect(working.form.deletionDate).toBe('2026-06-22T12:00:00.000Z');
    expect(working.form.expirationDate).toBeNull();
    expect([working.deletion, working.expiration]).toEqual([7, 'never']);
  });

  it('starts an existing send from its own values, with custom dates and no password', () => {
    const working = existingWorkingSend(stored);
    expect(working.form).toMatchObject({
      id: 's1',
      text: '4711',
      hidden: true,
      password: '',
      keyMaterial: stored.keyMaterial,
    });
    expect([working.deletion, working.expiration]).toEqual(['custom', 'never']);
    expect(existingWorkingSend({ ...stored, expirationDate: stored.deletionDate }).expiration).toBe('custom');
  });
});

describe('sendProblem', () => {
  const file = { token: 't', name: 'a.bin', tooLarge: false };
  it.each<[string, WorkingSend, string | null]>([
    // Each case fails several checks; the first in the screen's order is the one shown.
    ['blank name before anything else', newSend(FILE, (w) => (w.form.name = '  ')), 'Name is required.'],
    ['no file chosen', newSend(FILE, (w) => (w.form.name = 'n')), 'You must select a file.'],
    ['no text', newSend(TEXT, (w) => (w.form.name = 'n')), 'Text is required.'],
    [
      'a file over the limit',
      newSend(FILE, (w) => Object.assign(w, { file: { ...file, tooLarge: true }, form: { ...w.form, name: 'n' } })),
      'Maximum file size is 500 MB.',
    ],
    [
      'a new file send with its file',
      newSend(FILE, (w) => Object.assign(w, { file, form: { ...w.form, name: 'n' } })),
      null,
    ],
    [
      'an existing text send emptied of its text',
      { ...existingWorkingSend(stored), form: { ...existingWorkingSend(stored).form, text: '' } },
      null,
    ],
  ])('%s', (_, working, problem) => {
    expect(sendProblem(working)).toBe(problem);
  });
});

describe('saveArgs', () => {
  it('counts a choice of days from saving, in the core, and sends a custom date as it is', () => {
    const working = newSend(TEXT, (w) => Object.assign(w.form, { name: ' Note ', text: 't' }));
    expect(saveArgs(working)).toMatchObject({
      form: { name: 'Note', deletionDate: working.form.deletionDate },
      deletionDays: 7,
    });
    expect(saveArgs(working).expirationDays).toBeUndefined();
    expect(saveArgs(working).form.expirationDate).toBeNull();

    working.deletion = 'custom';
    working.expiration = 3;
    const args = saveArgs(working);
    expect(args.deletionDays).toBeUndefined();
    expect(args.expirationDays).toBe(3);
  });

  it('drops an expiration date when the choice is never, and names a new file send after its file', () => {
    const working = existingWorkingSend({ ...stored, expirationDate: '2026-06-16T00:00:00.000Z' });
    working.expiration = 'never';
    expect(saveArgs(working).form.expirationDate).toBeNull();

    const file = newSend(FILE, (w) => Object.assign(w, { file: { token: 't', name: 'a.bin', tooLarge: false } }));
    expect(saveArgs(file)).toMatchObject({ fileToken: 't', form: { fileName: 'a.bin' } });
  });
});

describe('the custom date field', () => {
  it('shows the moment in local time to the minute and reads it back as UTC', () => {
    const iso = '2026-06-22T12:34:56.000Z';
    const shown = localInputValue(iso);
    expect(shown).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/);
    expect(isoFromLocalInput(shown)).toBe('2026-06-22T12:34:00.000Z');
    expect(isoFromLocalInput('')).toBeNull();
  });

  it.each([
    ['', null],
    ['0', 1],
    ['-4', 1],
    ['5', 5],
  ])('a maximum access count typed as %j is %j', (typed, value) => {
    expect(maxAccessFromInput(typed)).toBe(value);
  });
});
