import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { currentLocation, navigate } from '../navigation/location';
import { installFakeHost } from '../testing/fake_host';
import type { SendEntry } from './send_commands';
import { FILE, TEXT } from './send_form';
import { SendEditScreen } from './SendEditScreen';
import { SendListScreen } from './SendListScreen';

const FUTURE = '2099-01-01T00:00:00.000Z';

function entry(id: string, name: string, overrides: Partial<SendEntry> = {}): SendEntry {
  return {
    id,
    accessId: `a-${id}`,
    type: TEXT,
    name,
    notes: '',
    keyMaterial: 'AAAAAAAAAAAAAAAAAAAAAA==',
    text: { text: 't', hidden: false },
    file: null,
    maxAccessCount: null,
    accessCount: 0,
    disabled: false,
    hideEmail: false,
    revisionDate: FUTURE,
    expirationDate: null,
    deletionDate: FUTURE,
    hasPassword: false,
    link: `https://vault.example/#/send/a-${id}/AAAAAAAAAAAAAAAAAAAAAA`,
    ...overrides,
  };
}

const rowNames = () => [...document.querySelectorAll('.send-row-title')].map((title) => title.textContent);

describe('SendListScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    navigate('/send');
  });

  it('without sends says so and offers a new one', async () => {
    installFakeHost({ send_list: () => [] });
    render(<SendListScreen />);
    await waitFor(() => expect(screen.getByText('No active Sends')).toBeTruthy());
    expect(screen.getByText('Use Send to securely share encrypted information with anyone.')).toBeTruthy();
    fireEvent.click(screen.getByText('New Send', { selector: 'button' }));
    expect(currentLocation.value.path).toBe('/send/new');
    expect(currentLocation.value.query.get('type')).toBe('0');
  });

  it('filters by chip and search, keeps the chip in the address, and offers no new send when hiding all', async () => {
    installFakeHost({
      send_list: () => [
        entry('1', 'Door code', { disabled: true, hasPassword: true }),
        entry('2', 'Report', { type: FILE, text: null }),
      ],
    });
    render(<SendListScreen />);
    await waitFor(() => expect(rowNames()).toEqual(['Door code', 'Report']));
    expect(screen.getByText('Disabled')).toBeTruthy();
    expect(screen.getByLabelText('Password protected')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'File' }));
    expect(currentLocation.value.query.get('type')).toBe('1');
    await waitFor(() => expect(rowNames()).toEqual(['Report']));

    fireEvent.input(screen.getByLabelText('Search Sends'), { target: { value: 'DOOR' } });
    await waitFor(() => expect(screen.getByText('No matching Sends')).toBeTruthy());
    expect(screen.queryByText('New Send', { selector: 'button' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Clear search' }));
    await waitFor(() => expect(rowNames()).toEqual(['Report']));
    fireEvent.click(screen.getByRole('button', { name: 'All' }));
    expect(currentLocation.value.query.has('type')).toBe(false);
  });
});

describe('SendEditScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('shows "Send not found" for an unknown id', async () => {
    installFakeHost({ send_list: () => [entry('1', 'Door code')] });
    render(<SendEditScreen params={{ id: 'nope' }} />);
    await waitFor(() => expect(screen.getByText('Send not found')).toBeTruthy());
  });

  it('checks the name first, then the text, saves with seven days counted by the core, and copies the link', async () => {
    navigate('/send/new?type=0');
    const host = installFakeHost({ send_list: () => [], send_save: () => entry('9', 'Note') });
    render(<SendEditScreen params={{}} />);
    await waitFor(() => expect(screen.getByText('New text Send')).toBeTruthy());
    const save = () => fireEvent.click(screen.getAllByRole('button', { name: 'Save' })[0] as HTMLElement);

    save();
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('Name is required.'));
    fireEvent.input(screen.getByLabelText('Name (required)'), { target: { value: ' Note ' } });
    save();
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('Text is required.'));
    expect(host.callsOf('send_save')).toHaveLength(0);

    fireEvent.input(screen.getByLabelText('Text'), { target: { value: 'hello' } });
    save();
    await waitFor(() => expect(host.callsOf('copy')).toHaveLength(1));
    expect(host.callsOf('send_save')[0]).toMatchObject({ form: { name: 'Note', text: 'hello' }, deletionDays: 7 });
    expect(host.callsOf('copy')[0]).toEqual({ text: entry('9', 'Note').link, label: 'Send created and link' });
    expect(currentLocation.value.path).toBe('/send');
  });

  it('keeps the form and shows the failure when the save is refused', async () => {
    navigate('/send/new?type=0');
    installFakeHost({
      send_list: () => [],
      send_save: () => {
        throw new Error('You cannot have a Send with a deletion date that far into the future.');
      },
    });
    render(<SendEditScreen params={{}} />);
    await waitFor(() => expect(screen.getByText('New text Send')).toBeTruthy());
    fireEvent.input(screen.getByLabelText('Name (required)'), { target: { value: 'Note' } });
    fireEvent.input(screen.getByLabelText('Text'), { target: { value: 'hello' } });
    fireEvent.click(screen.getAllByRole('button', { name: 'Save' })[0] as HTMLElement);
    await waitFor(() =>
      expect(screen.getByRole('alert').textContent).toBe(
        'You cannot have a Send with a deletion date that far into the future.',
      ),
    );
    expect((screen.getByLabelText('Name (required)') as HTMLInputElement).value).toBe('Note');
    expect(currentLocation.value.path).toBe('/send/new');
  });
});
