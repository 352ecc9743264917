// The two-step login methods as the core gives them (`two_factor_methods`); this file only
// reads that table, so the methods, their texts and their order are written once, in the core.
import type { TwoFactorMethods, TwoFactorProvider } from '../bridge/store_commands';

// Wire numbers of the methods the two-step step treats specially.
export const TwoFactorProviderType = {
  Authenticator: 0,
  Email: 1,
  YubiKey: 3,
} as const;

export function providerInfo(table: TwoFactorMethods, type: number): TwoFactorProvider | undefined {
  return table.methods.find((provider) => provider.type === type);
}

// The offered providers this app can use, in the order of the core's table.
export function usableProviders(table: TwoFactorMethods, offered: readonly number[]): TwoFactorProvider[] {
  return table.methods.filter((provider) => offered.includes(provider.type));
}

// The method the two-step step starts with, or undefined when none is usable.
export function preferredProvider(table: TwoFactorMethods, offered: readonly number[]): number | undefined {
  return table.preference.find((type) => offered.includes(type));
}

// The address the server names for the e-mail method, under either letter case.
export function emailProviderAddress(providerData: Record<string, Record<string, unknown> | null>): string | undefined {
  const data = providerData[String(TwoFactorProviderType.Email)];
  const address = data?.['Email'] ?? data?.['email'];
  return typeof address === 'string' && address !== '' ? address : undefined;
}
