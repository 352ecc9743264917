// Items as `vault_item` answers them, for the item view's tests.
import type { ItemDisplay } from './item_commands';

export function displayItem(overrides: Partial<ItemDisplay> = {}): ItemDisplay {
  return {
    id: 'item-1',
    organizationId: null,
    folderId: null,
    type: 1,
    name: 'GitHub',
    notes: '',
    favorite: false,
    edit: true,
    viewPassword: true,
    reprompt: 0,
    login: {
      username: 'jane',
      hasPassword: true,
      hasTotp: false,
      passwordRevisionDate: null,
      uris: [],
      hasPasskey: false,
    },
    card: null,
    identity: null,
    sshKey: null,
    fields: [],
    passwordHistory: [],
    attachments: [],
    collectionIds: [],
    creationDate: '2026-01-02T03:04:05.000Z',
    revisionDate: '2026-02-03T04:05:06.000Z',
    deletedDate: null,
    launchUri: null,
    iconUrl: null,
    organizationName: null,
    folderName: null,
    collections: [],
    organizationChoices: [],
    collectionChoices: [],
    ...overrides,
  };
}
