import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { currentPath } from '../navigation/location';
import { vaultRevision } from '../store/store_mirror';
import { installFakeHost } from '../testing/fake_host';
import { FoldersScreen } from './FoldersScreen';

describe('FoldersScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('shows only the empty state and the header button without folders, and adds one', async () => {
    const host = installFakeHost({ folder_list: () => [], folder_save: () => ({ id: 'f1' }) });
    render(<FoldersScreen />);
    await waitFor(() => expect(screen.getByText('There are no folders to list')).toBeTruthy());
    expect(screen.queryByRole('region')).toBeNull();
    expect(screen.getByRole('button', { name: 'New' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'New folder' }));
    expect(screen.getByRole('dialog', { name: 'New folder' })).toBeTruthy();
    fireEvent.input(screen.getByLabelText('Name'), { target: { value: 'Bank' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(host.callsOf('folder_save')).toEqual([{ name: 'Bank' }]));
  });

  it("lists the folders in the vault's order, opens one to edit, and asks again when the vault changes", async () => {
    let folders = [
      { id: 'b', name: 'Banking' },
      { id: 'a', name: 'Zoo' },
    ];
    const host = installFakeHost({ folder_list: () => folders });
    render(<FoldersScreen />);
    await waitFor(() => expect(screen.getAllByRole('button', { name: /Banking|Zoo/ })).toHaveLength(2));
    expect(screen.getAllByRole('button', { name: /Banking|Zoo/ }).map((row) => row.textContent)).toEqual([
      'Banking',
      'Zoo',
    ]);
    fireEvent.click(screen.getByText('Zoo'));
    expect(screen.getByRole('dialog', { name: 'Edit folder' })).toBeTruthy();
    expect((screen.getByLabelText('Name') as HTMLInputElement).value).toBe('Zoo');
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));

    folders = [{ id: 'b', name: 'Banking' }];
    await act(() => {
      vaultRevision.value += 1;
    });
    await waitFor(() => expect(screen.queryByText('Zoo')).toBeNull());
    expect(host.callsOf('folder_list')).toHaveLength(2);

    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(currentPath.value).toBe('/settings');
  });
});
