// Rows for the vault screen's tests, as the core's index would answer them.
import { CipherType, type VaultRow } from './vault_row';

export function testRow(overrides: Partial<VaultRow> = {}): VaultRow {
  return {
    id: 'id-login',
    name: 'GitHub',
    type: CipherType.Login,
    subtitle: 'octo',
    favorite: false,
    organizationId: null,
    folderId: null,
    deletedDate: null,
    hasAttachments: false,
    reprompt: 0,
    hasTotp: false,
    hasUsername: true,
    hasPassword: true,
    hasCardNumber: false,
    hasCardCode: false,
    hasNotes: false,
    edit: true,
    viewPassword: true,
    launchUri: null,
    iconUrl: null,
    decryptionFailed: false,
    ...overrides,
  };
}
