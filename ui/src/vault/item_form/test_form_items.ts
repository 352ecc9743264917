// Working copies and form answers as the core gives them, for the form's tests.
import type { FormItem, ItemFormAnswer } from './item_form_commands';

export function formItem(overrides: Partial<FormItem> = {}): FormItem {
  return {
    id: 'item-1',
    type: 1,
    organizationId: null,
    folderId: null,
    name: 'Mail',
    notes: '',
    favorite: false,
    reprompt: 0,
    edit: true,
    viewPassword: true,
    revisionDate: '2025-01-01T00:00:00.000Z',
    collectionIds: [],
    login: {
      username: 'ana',
      password: 'old',
      totp: '',
      uris: [{ uri: 'https://mail.example', match: null }],
      hasPasskey: false,
    },
    card: null,
    identity: null,
    sshKey: null,
    fields: [],
    ...overrides,
  };
}

export function formAnswer(item: FormItem, overrides: Partial<ItemFormAnswer> = {}): ItemFormAnswer {
  return {
    item,
    collectionIds: item.collectionIds,
    ownerLabel: 'ana@example.org',
    organizations: [],
    folders: [{ id: 'f1', name: 'Work' }],
    collections: [],
    ...overrides,
  };
}
