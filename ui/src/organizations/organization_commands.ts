// The organisation screens' host commands. The core makes every key, checks every rule and
// counts from the vault; a rejection's message is what to show.
type NoArgs = Record<string, never>;

export interface OrganizationSummary {
  id: string;
  name: string;
  roleLabel: string;
  isAdmin: boolean;
  isOwner: boolean;
  itemCount: number;
  collectionCount: number;
}

export interface OrganizationsOverview {
  personalItemCount: number;
  organizations: OrganizationSummary[];
}

export interface CollectionEntry {
  id: string;
  name: string;
  itemCount: number;
}

export interface MemberEntry {
  id: string;
  userId: string | null;
  name: string;
  email: string;
  roleLabel: string;
  // Empty for a status value the core does not know.
  statusLabel: string;
  confirmed: boolean;
  needsConfirmation: boolean;
  canConfirm: boolean;
  isSelf: boolean;
}

export interface OrganizationLists {
  collections: CollectionEntry[];
  // Null for members who do not administer the organisation.
  members: MemberEntry[] | null;
}

// The roles in the invite dialog's order, by their wire numbers.
export const Role = { Owner: 0, Admin: 1, User: 2, Manager: 3 } as const;

declare module '../bridge/commands' {
  interface CommandMap {
    organization_overview: { args: NoArgs; result: OrganizationsOverview };
    organization_load: { args: { id: string }; result: OrganizationLists };
    // The new organisation's id.
    organization_create: { args: { name: string; billingEmail: string; collectionName: string }; result: string };
    organization_leave: { args: { id: string }; result: unknown };
    organization_delete: { args: { id: string; password: string }; result: unknown };
    organization_web_vault_open: { args: { id: string }; result: null };
    // How many addresses were invited.
    member_invite: {
      args: { id: string; addresses: string; role: number; collectionIds: string[]; readOnly: boolean };
      result: number;
    };
    // The phrase of the public key the server gives for the member; confirming needs it first.
    member_fingerprint: { args: { id: string; memberId: string; userId?: string }; result: string };
    member_confirm: { args: { id: string; memberId: string }; result: unknown };
    member_remove: { args: { id: string; memberId: string }; result: unknown };
    // The collection's id; null when nothing was saved (blank name, no organisation key).
    collection_save: { args: { id: string; collectionId?: string; name: string }; result: string | null };
    collection_delete: { args: { id: string; collectionId: string }; result: unknown };
  }
}
