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
  const badEmail = 'Please enter a valid email address.';
  it.each([
    ['no server URL', good, '', null, 'Please set your server URL first.'],
    // The server check comes first even when everything else is wrong too.
    ['no server and bad e-mail', { ...good, email: 'x' }, '', badEmail, 'Please set your server URL first.'],
    ['bad e-mail and short password', { ...good, email: 'nope', password: 'short' }, server, badEmail, badEmail],
    [
      '11 characters',
      { ...good, password: 'abcdefghijk', confirmation: 'abcdefghijk' },
      server,
      null,
      'Master password must be at least 12 characters long.',
    ],
    [
      'short password and mismatch',
      { ...good, password: 'short', confirmation: 'other' },
      server,
      null,
      'Master password must be at least 12 characters long.',
    ],
    [
      'mismatch',
      { ...good, confirmation: 'correct horse batterY' },
      server,
      null,
      'Master password confirmation does not match.',
    ],
    [
      'hint equal to password',
      { ...good, hint: good.password },
      server,
      null,
      'Your password hint cannot be the same as your password.',
    ],
  ])('%s', (_name, form, serverUrl, emailProblem, message) => {
    expect(registrationProblem(form, serverUrl, emailProblem)).toBe(message);
  });

  it('passes a sound form, with or without a different hint', () => {
    expect(registrationProblem(good, server, null)).toBeNull();
    expect(registrationProblem({ ...good, hint: 'the horse' }, server, null)).toBeNull();
  });

  it('counts characters, not UTF-16 units', () => {
    const emoji = '😀'.repeat(6); // 12 units, 6 characters
    expect(registrationProblem({ ...good, password: emoji, confirmation: emoji }, server, null)).toBe(
      'Master password must be at least 12 characters long.',
    );
  });
});
