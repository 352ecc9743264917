// Something, an at sign, something, a dot, something: enough to catch a typo before any server call.
const EMAIL_SHAPE = /^\S+@\S+\.\S+$/u;

export function looksLikeEmail(text: string): boolean {
  return EMAIL_SHAPE.test(text.trim());
}
