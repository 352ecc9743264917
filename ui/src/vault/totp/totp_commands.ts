// The one-time-code commands. The core computes codes from the item's authenticator key, which
// never reaches the page.
export interface TotpCode {
  code: string;
  period: number;
  remaining: number;
}

// Per item: its current code, `{ invalid: true }` when its key gives no code, null without a key.
export type TotpAnswer = TotpCode | { invalid: true } | null;

declare module '../../bridge/commands' {
  interface CommandMap {
    totp_codes: { args: { ids: string[] }; result: Record<string, TotpAnswer> };
  }
}

export function isCode(answer: TotpAnswer | undefined): answer is TotpCode {
  return answer != null && 'code' in answer;
}

// "123 456" for 6 characters, "1234 5678" for 8, anything else unchanged. Copies take the raw code.
export function formatTotpCode(code: string): string {
  if (code.length === 6) return `${code.slice(0, 3)} ${code.slice(3)}`;
  if (code.length === 8) return `${code.slice(0, 4)} ${code.slice(4)}`;
  return code;
}
