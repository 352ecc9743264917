import { describe, expect, it } from 'vitest';

import { registrationProblem } from './registration_checks';

const good = {
  email: 'new@example.com',
  password: 'correct horse battery',
  confirmation: 'correct horse battery',
  hint: '',
};
const server = 'https://vault.example.org';

describe('registrationProblem', () => {
  it.each([
    ['no server URL', good, '', 'Please set your server URL first.'],
    // The server check comes first even when everything else is wrong too.
    ['no server and bad e-mail', { ...good, email: 'x' }, '', 'Please set your server URL first.'],
    [
      'e-mail without a dot after the at sign',
      { ...good, email: 'user@localhost' },
      server,
      'Please enter a valid email address.',
    ],
    [
      'bad e-mail and short password',
      { ...good, email: 'nope', password: 'short' },
      server,
      'Please enter a valid email address.',
    ],
    [
      '11 characters',
      { ...good, password: 'abcdefghijk', confirmation: 'abcdefghijk' },
      server,
      'Master password must be at least 12 characters long.',
    ],
    [
      'short password and mismatch',
      { ...good, password: 'short', confirmation: 'other' },
      server,
      'Master password must be at least 12 characters long.',
    ],
    [
      'mismatch',
      { ...good, confirmation: 'correct horse batterY' },
      server,
      'Master password confirmation does not match.',
    ],
    [
      'hint equal to password',
      { ...good, hint: good.password },
      server,
      'Your password hint cannot be the same as your password.',
    ],
  ])('%s', (_name, form, serverUrl, message) => {
    expect(registrationProblem(form, serverUrl)).toBe(message);
  });

  it('passes a sound form, with or without a different hint', () => {
    expect(registrationProblem(good, server)).toBeNull();
    expect(registrationProblem({ ...good, hint: 'the horse' }, server)).toBeNull();
  });

  it('counts characters, not UTF-16 units', () => {
    const emoji = '😀'.repeat(6); // 12 units, 6 characters
    expect(registrationProblem({ ...good, password: emoji, confirmation: emoji }, server)).toBe(
      'Master password must be at least 12 characters long.',
    );
  });
});
