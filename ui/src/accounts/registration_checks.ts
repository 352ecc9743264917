import { looksLikeEmail } from './email_address';

export const MIN_MASTER_PASSWORD_LENGTH = 12;

export interface RegistrationForm {
  email: string;
  password: string;
  confirmation: string;
  hint: string;
}

// The first thing wrong with the form, in the order the user is told about it; null when none.
// The strength question comes after these and needs the core's answer, so it is not here.
export function registrationProblem(form: RegistrationForm, serverUrl: string): string | null {
  if (!serverUrl) return 'Please set your server URL first.';
  if (!looksLikeEmail(form.email)) return 'Please enter a valid email address.';
  if (Array.from(form.password).length < MIN_MASTER_PASSWORD_LENGTH) {
    return 'Master password must be at least 12 characters long.';
  }
  if (form.confirmation !== form.password) return 'Master password confirmation does not match.';
  if (form.hint !== '' && form.hint === form.password) return 'Your password hint cannot be the same as your password.';
  return null;
}
