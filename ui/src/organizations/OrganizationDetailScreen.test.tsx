import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { installFakeHost } from '../testing/fake_host';
import type { MemberEntry, OrganizationSummary } from './organization_commands';
import { OrganizationDetailScreen } from './OrganizationDetailScreen';
import { OrganizationsScreen } from './OrganizationsScreen';

function organization(role: string, extra: Partial<OrganizationSummary> = {}): OrganizationSummary {
  const isOwner = role === 'Owner';
  return {
    id: 'o1',
    name: 'Acme',
    roleLabel: role,
    isOwner,
    isAdmin: isOwner || role === 'Admin',
    itemCount: 1,
    collectionCount: 1,
    ...extra,
  };
}

function member(id: string, extra: Partial<MemberEntry>): MemberEntry {
  return {
    id,
    userId: `u-${id}`,
    name: '',
    email: `${id}@example.com`,
    roleLabel: 'User',
    statusLabel: 'Confirmed',
    confirmed: true,
    needsConfirmation: false,
    canConfirm: false,
    isSelf: false,
    ...extra,
  };
}

const collections = [{ id: 'c1', name: 'Engineering', itemCount: 1 }];

function hostFor(summary: OrganizationSummary, members: MemberEntry[] | null, extra = {}) {
  return installFakeHost({
    organization_overview: () => ({ personalItemCount: 1, organizations: [summary] }),
    organization_load: () => ({ collections, members: summary.isAdmin ? members : null }),
    ...extra,
  });
}

describe('OrganizationsScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('shows the personal vault and each organisation with its counts, or the empty state', async () => {
    installFakeHost({
      organization_overview: () => ({
        personalItemCount: 1,
        organizations: [organization('Admin', { itemCount: 2, collectionCount: 1 })],
      }),
    });
    render(<OrganizationsScreen />);
    await waitFor(() => expect(screen.getByText('2 items · 1 collection · Admin')).toBeTruthy());
    expect(screen.getByText('1 item · only you can access these')).toBeTruthy();
    cleanup();

    installFakeHost({ organization_overview: () => ({ personalItemCount: 0, organizations: [] }) });
    render(<OrganizationsScreen />);
    await waitFor(() => expect(screen.getByText('No organizations yet')).toBeTruthy());
    fireEvent.click(screen.getByRole('button', { name: 'New organization' }));
    expect(screen.getByRole('dialog', { name: 'New organization' })).toBeTruthy();
  });
});

describe('OrganizationDetailScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('gives managers and users the collections from the vault only, and the way out', async () => {
    for (const role of ['User', 'Manager']) {
      const host = hostFor(organization(role), null);
      render(<OrganizationDetailScreen params={{ id: 'o1' }} />);
      await waitFor(() => expect(screen.getByText('Engineering')).toBeTruthy());
      expect(screen.getByText(`1 shared item · Your role: ${role}`)).toBeTruthy();
      expect(screen.queryByRole('region', { name: 'Members' })).toBeNull();
      expect(screen.queryByRole('button', { name: 'New' })).toBeNull();
      expect(screen.queryByRole('button', { name: 'Edit collection' })).toBeNull();
      expect(screen.queryByText(/Invited members must accept/)).toBeNull();
      expect(screen.getByText('Leave organization')).toBeTruthy();
      expect(screen.queryByText('Delete organization')).toBeNull();
      expect(host.callsOf('organization_load')).toEqual([{ id: 'o1' }]);
      cleanup();
    }
  });

  it('gives owners the members with their badges, and offers Confirm and Remove only where they apply', async () => {
    const members = [
      member('own', { roleLabel: 'Owner', isSelf: true }),
      member('acc', { statusLabel: 'Needs confirmation', confirmed: false, needsConfirmation: true, canConfirm: true }),
      member('inv', { userId: null, statusLabel: 'Invited', confirmed: false }),
      member('odd', { statusLabel: '', confirmed: false }),
    ];
    hostFor(organization('Owner'), members);
    render(<OrganizationDetailScreen params={{ id: 'o1' }} />);
    const section = await screen.findByRole('region', { name: 'Members' });
    const rowOf = (email: string) => within(section).getAllByText(email)[0]?.closest('.row') as HTMLElement;
    await waitFor(() => expect(rowOf('own@example.com')).toBeTruthy());

    expect(within(rowOf('own@example.com')).queryByRole('button', { name: 'Remove member' })).toBeNull();
    expect(within(rowOf('own@example.com')).queryByText('Confirmed')).toBeNull();
    expect(within(rowOf('acc@example.com')).getByText('Needs confirmation').className).toContain('badge-warning');
    expect(within(rowOf('acc@example.com')).getByRole('button', { name: 'Confirm' })).toBeTruthy();
    expect(within(rowOf('inv@example.com')).getByText('Invited')).toBeTruthy();
    expect(within(rowOf('inv@example.com')).queryByRole('button', { name: 'Confirm' })).toBeNull();
    expect(within(rowOf('odd@example.com')).queryAllByText(/./, { selector: '.badge' })).toHaveLength(1);
    expect(screen.getAllByRole('button', { name: 'Remove member' })).toHaveLength(3);
    expect(screen.getByRole('button', { name: 'Edit collection' })).toBeTruthy();
    expect(screen.getByText('Delete organization')).toBeTruthy();
    expect(screen.queryByText('Leave organization')).toBeNull();
  });

  it('shows the fingerprint phrase before confirming and confirms only on the second choice', async () => {
    const pending = member('acc', {
      statusLabel: 'Needs confirmation',
      confirmed: false,
      needsConfirmation: true,
      canConfirm: true,
    });
    const host = hostFor(organization('Admin'), [pending], {
      member_fingerprint: () => 'alpha-bravo-charlie-delta-echo',
    });
    render(<OrganizationDetailScreen params={{ id: 'o1' }} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Confirm' }));
    const dialog = await screen.findByRole('dialog', { name: 'Confirm member' });
    expect(within(dialog).getByText('alpha-bravo-charlie-delta-echo')).toBeTruthy();
    expect(host.callsOf('member_fingerprint')).toEqual([{ id: 'o1', memberId: 'acc', userId: 'u-acc' }]);
    expect(host.callsOf('member_confirm')).toEqual([]);

    fireEvent.click(within(dialog).getByRole('button', { name: 'Confirm' }));
    await waitFor(() => expect(host.callsOf('member_confirm')).toEqual([{ id: 'o1', memberId: 'acc' }]));
    await waitFor(() =>
      expect(host.callsOf('toast')).toContainEqual({ message: 'acc@example.com confirmed', kind: 'success' }),
    );
  });

  it('sends the typed addresses as they are and counts what the core invited; collections only for users and managers', async () => {
    let invited = 0;
    const host = hostFor(organization('Admin'), [], {
      member_invite: (args: Record<string, unknown>) => {
        if (String(args.addresses).replace(/[\s,;]/g, '') === '') throw new Error('Enter at least one email');
        invited = 3;
        return invited;
      },
    });
    render(<OrganizationDetailScreen params={{ id: 'o1' }} />);
    await screen.findByText('Engineering');
    fireEvent.click(screen.getByRole('button', { name: 'Invite' }));
    const dialog = screen.getByRole('dialog', { name: 'Invite members' });
    expect(within(dialog).getByText('Collections access')).toBeTruthy();
    fireEvent.change(within(dialog).getByLabelText('Role'), { target: { value: '1' } });
    expect(within(dialog).queryByText('Collections access')).toBeNull();
    fireEvent.change(within(dialog).getByLabelText('Role'), { target: { value: '3' } });
    fireEvent.click(within(dialog).getByLabelText('Engineering'));
    fireEvent.click(within(dialog).getByLabelText('Read only'));

    fireEvent.input(within(dialog).getByLabelText('Email addresses'), { target: { value: ' ,; ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Invite' }));
    await waitFor(() =>
      expect(host.callsOf('toast')).toContainEqual({ message: 'Enter at least one email', kind: 'error' }),
    );
    expect(screen.getByRole('dialog', { name: 'Invite members' })).toBeTruthy();

    const typed = 'a@example.com;b@example.com,c@example.com d@example.com';
    fireEvent.input(within(dialog).getByLabelText('Email addresses'), { target: { value: typed } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Invite' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Invite members' })).toBeNull());
    expect(host.callsOf('member_invite')[1]).toEqual({
      id: 'o1',
      addresses: typed,
      role: 3,
      collectionIds: ['c1'],
      readOnly: true,
    });
    expect(host.callsOf('toast')).toContainEqual({ message: '3 member(s) invited', kind: 'success' });
    expect(host.callsOf('organization_load')).toHaveLength(2);
  });

  it('shows "Organization not found" for an id the user does not belong to', async () => {
    hostFor(organization('Owner'), []);
    render(<OrganizationDetailScreen params={{ id: 'other' }} />);
    await waitFor(() => expect(screen.getByText('Organization not found')).toBeTruthy());
    expect(screen.getByText('Organization')).toBeTruthy();
  });
});
