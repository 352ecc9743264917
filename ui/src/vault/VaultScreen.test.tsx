import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { pendingConfirm } from '../components/confirm_action';
import { navigate } from '../navigation/location';
import { RouteOutlet } from '../shell/RouteOutlet';
import { settings } from '../store/store_mirror';
import { type FakeHost, installFakeHost } from '../testing/fake_host';
import { formAnswer, formItem } from './item_form/test_form_items';
import { testRow } from './test_rows';
import type { VaultListAnswer, VaultSidebarAnswer } from './vault_commands';
import { windowWidth } from './window_width';

const organizations = [{ id: 'org-a', name: 'Acme Co' }];

function sidebarFor(scope: string, withOrganizations = true): VaultSidebarAnswer {
  const known = scope === 'mine' || (withOrganizations && scope === 'org-a');
  const effective = known ? scope : 'all';
  return {
    scope: effective,
    scopeName: { all: 'All vaults', mine: 'My vault', 'org-a': 'Acme Co' }[effective] ?? 'All vaults',
    itemCount: 3,
    counts: {
      vaults: { all: 3, mine: 2, organizations: { 'org-a': 1 } },
      allItems: 3,
      favorites: 1,
      verificationCodes: 1,
      types: { '1': 2, '3': 1 },
      folders: { 'f-work': 1 },
      noFolder: 2,
      collections: { 'c-eng': 1 },
      trash: 1,
    },
    organizations: withOrganizations ? organizations : [],
    folders: [{ id: 'f-work', name: 'Work' }],
    collections: withOrganizations ? [{ id: 'c-eng', name: 'Engineering', organizationId: 'org-a' }] : [],
  };
}

const rows = [
  testRow({ id: 'gh', name: 'GitHub', favorite: true, hasTotp: true }),
  testRow({ id: 'wiki', name: 'Shared Wiki', organizationId: 'org-a', subtitle: 'team' }),
];

function listFor(args: Record<string, unknown>): VaultListAnswer {
  const filter = typeof args.filter === 'string' && !args.filter.startsWith('shelf') ? args.filter : null;
  const trash = filter === 'trash';
  const listed =
    args.search === 'nothing'
      ? []
      : trash
        ? [testRow({ id: 'old', name: 'Old Forum', deletedDate: '2025-01-01' })]
        : rows;
  const offset = Number(args.offset);
  return {
    total: listed.length,
    offset,
    rows: listed.slice(offset, offset + Number(args.limit)),
    scope: sidebarFor(String(args.scope)).scope,
    filter,
    title: args.search ? 'Search' : trash ? 'Trash' : filter === null ? 'Vault' : 'Favorites',
    filterTitle: trash ? 'Trash' : filter === null ? 'Vault' : 'Favorites',
    scopeName: 'All vaults',
  };
}

let host: FakeHost;

function install(withOrganizations = true) {
  host = installFakeHost({
    vault_sidebar: (args) => sidebarFor(String(args.scope), withOrganizations),
    vault_list: listFor,
  });
}

// Drawn as the app draws it, from the route table: item routes nest in the vault screen.
async function open(path: string, width = 1280) {
  windowWidth.value = width;
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  navigate(path);
  render(<RouteOutlet group="unlocked" />);
  // The first test waits for the screen's chunk as well.
  await waitFor(() => expect(host.callsOf('vault_sidebar').length).toBeGreaterThan(0), { timeout: 10000 });
  await act(async () => {});
}

describe('VaultScreen', () => {
  beforeEach(() => {
    settings.value = { theme: 'light', vaultTimeout: 15, showIcons: true };
    install();
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('shows every sidebar section with counts and highlights "All items" without a filter', async () => {
    await open('/vault');
    const sidebar = screen.getByRole('navigation', { name: 'Filters' });
    for (const heading of ['Vaults', 'Types', 'Folders', 'Collections · Acme Co'])
      expect(within(sidebar).getByText(heading)).toBeTruthy();
    const allItems = within(sidebar).getByText('All items').closest('button');
    expect(allItems?.getAttribute('aria-current')).toBe('true');
    expect(allItems?.textContent).toBe('All items3');
    expect(within(sidebar).getByText('Manage organizations')).toBeTruthy();
    expect(screen.getByText('No item selected')).toBeTruthy();
  });

  it('hides collections in "My vault" and folders in an organisation', async () => {
    await open('/vault?v=mine');
    expect(screen.queryByText('Collections · Acme Co')).toBeNull();
    expect(screen.getByText('Folders')).toBeTruthy();
    cleanup();
    await open('/vault?v=org-a');
    expect(screen.queryByText('Folders')).toBeNull();
    expect(screen.getByText('Collections · Acme Co')).toBeTruthy();
  });

  it.each([
    ['/vault/new?type=2&f=favorites', { type: 2 }, 'New note'],
    ['/vault/gh/edit', { id: 'gh' }, 'Edit login'],
  ])('opens the item form in the detail pane at %s', async (path, request, title) => {
    host = installFakeHost({
      vault_sidebar: (args) => sidebarFor(String(args.scope)),
      vault_list: listFor,
      item_form: (args) =>
        formAnswer(formItem({ id: String(args.id ?? ''), type: Number(args.type ?? 1), login: null })),
    });
    await open(path);
    // The first of these waits for the form's chunk as well.
    await waitFor(() => expect(screen.getByText(title)).toBeTruthy(), { timeout: 10000 });
    expect(host.callsOf('item_form')).toEqual([request]);
  });

  it('offers "Create organization" to a user without one', async () => {
    install(false);
    await open('/vault');
    expect(screen.getByText('Create organization')).toBeTruthy();
    expect(screen.queryByText('Vaults')).toBeNull();
  });

  it('treats an unknown scope as all vaults and a malformed filter as none', async () => {
    await open('/vault?v=org-gone&f=shelf:2');
    const sidebar = screen.getByRole('navigation', { name: 'Filters' });
    expect(within(sidebar).getByText('All vaults').closest('button')?.getAttribute('aria-current')).toBe('true');
    await waitFor(() =>
      expect(within(sidebar).getByText('All items').closest('button')?.getAttribute('aria-current')).toBe('true'),
    );
    expect((screen.getByRole('searchbox') as HTMLInputElement).placeholder).toBe('Search vault');
  });

  it('draws rows with marks and the owner badge, and opens an item with its query string', async () => {
    await open('/vault?f=favorites');
    expect(await screen.findByRole('heading', { name: 'Favorites' })).toBeTruthy();
    expect((screen.getByRole('searchbox') as HTMLInputElement).placeholder).toBe('Search favorites');
    expect(screen.getByTitle('Owned by Acme Co').textContent).toBe('Acme Co');
    fireEvent.click(screen.getByText('GitHub'));
    await waitFor(() => expect(window.location.hash).toBe('#/vault/gh?f=favorites'));
    await waitFor(() =>
      expect(screen.getByText('GitHub').closest('[role=listitem]')?.getAttribute('aria-current')).toBe('true'),
    );
  });

  it('heads the trash with its note and shows the empty states', async () => {
    await open('/vault?f=trash');
    expect(
      screen.getByText('Items that have been in trash more than 30 days will be automatically deleted.'),
    ).toBeTruthy();
    expect(screen.getByText('Old Forum')).toBeTruthy();
    cleanup();
    await open('/vault?f=trash&q=nothing');
    expect(screen.getByText('No matching items')).toBeTruthy();
    expect(screen.getByText('Try a different search term.')).toBeTruthy();
  });

  it('writes the search into the address', async () => {
    await open('/vault?f=favorites');
    fireEvent.input(screen.getByRole('searchbox'), { target: { value: 'git' } });
    await waitFor(() => expect(window.location.hash).toBe('#/vault?f=favorites&q=git'));
    await waitFor(() => expect(host.callsOf('vault_list').some((call) => call.search === 'git')).toBe(true));
    fireEvent.click(screen.getByTitle('Clear search'));
    await waitFor(() => expect(window.location.hash).toBe('#/vault?f=favorites'));
  });

  it('below 1024 pixels shows the overview, a Back button with a filter and the switch menu', async () => {
    await open('/vault', 900);
    expect(screen.queryByRole('navigation', { name: 'Filters' })).toBeNull();
    for (const title of [
      'Favorites (2)',
      'Verification codes',
      'Types',
      'Vaults',
      'Folders (2)',
      'Collections (1)',
      'Trash',
    ]) {
      await waitFor(() => expect(screen.getAllByText(title).length).toBeGreaterThan(0));
    }
    expect(screen.getByTitle('Switch vault').textContent).toBe('All vaults');
    fireEvent.click(screen.getByText('Secure notes'));
    expect(window.location.hash).toBe('#/vault?f=type%3A2');
    await act(async () => {});
    fireEvent.click(screen.getByTitle('Back'));
    expect(window.location.hash).toBe('#/vault');
  });

  it('the overview holds every favourite, however many, and draws the ones scrolled into view', async () => {
    const favorites = Array.from({ length: 250 }, (_, index) =>
      testRow({ id: `fav-${index + 1}`, name: `Favourite ${index + 1}`, favorite: true }),
    );
    host = installFakeHost({
      vault_sidebar: (args) => sidebarFor(String(args.scope)),
      vault_list: (args) => {
        const answer = listFor(args);
        if (args.filter !== 'favorites') return answer;
        const offset = Number(args.offset);
        return { ...answer, total: 250, rows: favorites.slice(offset, offset + Number(args.limit)) };
      },
    });
    await open('/vault', 900);
    expect(await screen.findByText('Favorites (250)')).toBeTruthy();
    const rows = screen.getByRole('list', { name: 'Favorites' });
    expect(rows.style.height).toBe(`${250 * 64}px`);
    expect(screen.queryByText('Favourite 250')).toBeNull();
    // Scrolled until the last favourite is the second row from the view's top.
    vi.spyOn(rows, 'getBoundingClientRect').mockReturnValue({ top: -248 * 64 } as DOMRect);
    fireEvent.scroll(rows.closest('.vault-list') as Element);
    expect(await screen.findByText('Favourite 250')).toBeTruthy();
    expect(screen.queryByText('Favourite 1')).toBeNull();
  });

  it('below 768 pixels hides the list while an item is open and offers the floating New menu', async () => {
    await open('/vault?f=favorites', 700);
    expect(screen.getByTitle('New')).toBeTruthy();
    expect(screen.queryByTitle('New item')).toBeNull();
    cleanup();
    await open('/vault/gh?f=favorites', 700);
    expect(screen.queryByRole('searchbox')).toBeNull();
  });

  it('New menu entries open the item form preset from the filter', async () => {
    await open('/vault?f=folder:f-work');
    fireEvent.click(screen.getByTitle('New item'));
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toEqual([
      'Login',
      'Card',
      'Identity',
      'Secure note',
      'SSH key',
      'Folder',
    ]);
    fireEvent.click(screen.getByText('Card'));
    await waitFor(() => expect(window.location.hash).toBe('#/vault/new?f=folder%3Af-work&type=3&folderId=f-work'));
  });

  it('saves a new folder with the trimmed name and ignores a blank one', async () => {
    await open('/vault');
    fireEvent.click(screen.getByTitle('New folder'));
    const name = screen.getByLabelText('Name');
    fireEvent.input(name, { target: { value: '   ' } });
    fireEvent.click(screen.getByText('Save'));
    expect(host.callsOf('folder_save')).toEqual([]);
    fireEvent.input(name, { target: { value: '  Travel ' } });
    fireEvent.click(screen.getByText('Save'));
    await waitFor(() => expect(host.callsOf('toast')).toEqual([{ message: 'Folder added', kind: 'success' }]));
    expect(host.callsOf('folder_save')).toEqual([{ name: 'Travel' }]);
    expect(screen.queryByText('New folder', { selector: 'h2' })).toBeNull();
  });

  it('renames a folder and, after deleting it, removes its filter', async () => {
    await open('/vault?f=folder:f-work');
    fireEvent.click(await screen.findByTitle('Edit folder'));
    const name = screen.getByLabelText('Name') as HTMLInputElement;
    expect(name.value).toBe('Work');
    fireEvent.input(name, { target: { value: 'Office' } });
    fireEvent.click(screen.getByText('Save'));
    await waitFor(() => expect(host.callsOf('folder_save')).toEqual([{ id: 'f-work', name: 'Office' }]));
    await waitFor(() => expect(host.callsOf('toast')).toEqual([{ message: 'Folder saved', kind: 'success' }]));
    fireEvent.click(screen.getByTitle('Edit folder'));
    fireEvent.click(screen.getByText('Delete'));
    await waitFor(() => expect(pendingConfirm.value?.title).toBe('Delete folder'));
    pendingConfirm.value?.answer(true);
    await waitFor(() => expect(host.callsOf('folder_delete')).toEqual([{ id: 'f-work' }]));
    await waitFor(() => expect(window.location.hash).toBe('#/vault'));
    expect(host.callsOf('toast').at(-1)).toEqual({ message: 'Folder deleted', kind: 'success' });
  });
});
