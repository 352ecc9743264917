export const MIN_MASTER_PASSWORD_LENGTH = 12;

export interface RegistrationForm {
  email: string;
  password: string;
  confirmation: string;
  hint: string;
}

// The first thing wrong with the form, in the order the user is told about it; null when none.
// `emailProblem` is the core's word on the address. The strength question comes after these and
// needs the core's answer too, so it is not here.
export function registrationProblem(
  form: RegistrationForm,
  serverUrl: string,
  emailProblem: string | null,
): string | null {
  if (!serverUrl) return 'Please set your server URL first.';
  if (emailProblem) return emailProblem;
  if (Array.from(form.password).length < MIN_MASTER_PASSWORD_LENGTH) {
    return 'Master password must be at least 12 characters long.';
  }
  if (form.confirmation !== form.password) return 'Master password confirmation does not match.';
  if (form.hint !== '' && form.hint === form.password) return 'Your password hint cannot be the same as your password.';
  return null;
}
