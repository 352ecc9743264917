// How an account's avatar looks when the account has no stored colour: the colour follows from
// the e-mail alone, so the same address looks the same on every device. A stored colour is used
// only in the "#rrggbb" form; whatever else a server sends is no colour and goes into no style.
export function avatarColor(email: string, color?: string | null): string {
  if (color && /^#[0-9a-fA-F]{6}$/u.test(color)) return color;
  let hash = 0;
  for (let i = 0; i < email.length; i++) {
    hash = (Math.imul(hash, 31) + email.charCodeAt(i)) | 0;
  }
  return `hsl(${Math.abs(hash) % 360}, 55%, 45%)`;
}

export function avatarInitials(name: string | null | undefined, email: string): string {
  const trimmedName = (name ?? '').trim();
  const source = trimmedName === '' ? email : trimmedName;
  const parts = source.split(/[\s@._-]+/u).filter((part) => part !== '');
  const initials = parts
    .slice(0, 2)
    .map((part) => Array.from(part)[0] ?? '')
    .join('')
    .toUpperCase();
  return initials === '' ? '?' : initials;
}
