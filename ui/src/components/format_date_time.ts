// Made on first use: building a date format loads the locale's calendar data, which the screens
// before the vault never need.
let format: Intl.DateTimeFormat | undefined;

// The user's locale, medium date and short time; empty for no date or one that does not parse.
export function formatDateTime(date: Date | string | number | null | undefined): string {
  if (date === null || date === undefined || date === '') return '';
  const value = date instanceof Date ? date : new Date(date);
  if (Number.isNaN(value.getTime())) return '';
  format ??= new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });
  return format.format(value);
}
