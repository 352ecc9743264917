// One organisation at /settings/organizations/:id: its summary, collections, and for owners and
// administrators its members; the web vault's settings, and leaving or deleting it.
import { Building2, ExternalLink, LogOut, Trash2 } from 'lucide-preact';
import { useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { Button } from '../components/Button';
import { EmptyState } from '../components/EmptyState';
import { Banner } from '../components/fields';
import { Row } from '../components/Row';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { Section } from '../components/Section';
import { navigate } from '../navigation/location';
import type { ScreenProps } from '../navigation/screen';
import { CollectionDialog } from './CollectionDialog';
import { CollectionsSection } from './CollectionsSection';
import { InviteDialog } from './InviteDialog';
import { MembersSection } from './MembersSection';
import type { CollectionEntry, OrganizationSummary } from './organization_commands';
import { deleteOrganization, leaveOrganization } from './organization_exit';
import { counted } from './organization_texts';
import { useOrganizationLists } from './use_organization_lists';
import { useOrganizations } from './use_organizations';
import './organizations.css';

const backToList = () => navigate('/settings/organizations');

function NotFound() {
  return (
    <section class="org-screen">
      <ScreenHeader title="Organization" back={backToList} />
      <ScreenBody>
        <EmptyState icon={<Building2 size={40} aria-hidden="true" />} title="Organization not found" />
      </ScreenBody>
    </section>
  );
}

function AdminBanner() {
  return (
    <Banner tone="info">
      Invited members must accept the invitation (or register an account with the invited email). Once they show{' '}
      <strong>Needs confirmation</strong>, confirm them to share the organization's encryption key.
    </Banner>
  );
}

function LastSection({ organization }: { organization: OrganizationSummary }) {
  return (
    <Section>
      <Row
        icon={<ExternalLink size={20} />}
        title="Advanced settings in web vault"
        subtitle="Groups, policies, event logs"
        onClick={() => void invoke('organization_web_vault_open', { id: organization.id }).catch(() => {})}
      />
      {organization.isOwner ? (
        <Row
          icon={<Trash2 size={20} />}
          title="Delete organization"
          danger
          onClick={() => void deleteOrganization(organization.id, organization.name)}
        />
      ) : (
        <Row
          icon={<LogOut size={20} />}
          title="Leave organization"
          danger
          onClick={() => void leaveOrganization(organization.id, organization.name)}
        />
      )}
    </Section>
  );
}

function OrganizationDetail({ organization }: { organization: OrganizationSummary }) {
  const [lists, reload] = useOrganizationLists(organization.id, true);
  // The collection being edited, or null for a new one; undefined while the dialog is closed.
  const [editing, setEditing] = useState<CollectionEntry | null | undefined>(undefined);
  const [inviting, setInviting] = useState(false);
  const { id, name, isAdmin } = organization;
  return (
    <section class="org-screen">
      <ScreenHeader title={name} back={backToList} />
      <ScreenBody>
        <Section>
          <Row
            icon={<Building2 size={20} />}
            title={name}
            subtitle={`${counted(organization.itemCount, 'shared item')} · Your role: ${organization.roleLabel}`}
            trailing={
              <Button size="sm" variant="secondary" onClick={() => navigate(`/vault?v=${encodeURIComponent(id)}`)}>
                Open vault
              </Button>
            }
          />
        </Section>
        <CollectionsSection
          organizationId={id}
          collections={lists?.collections ?? null}
          isAdmin={isAdmin}
          onEdit={setEditing}
        />
        {isAdmin && (
          <MembersSection
            organizationId={id}
            organizationName={name}
            members={lists?.members ?? null}
            onInvite={() => setInviting(true)}
            onChanged={reload}
          />
        )}
        {isAdmin && <AdminBanner />}
        <LastSection organization={organization} />
      </ScreenBody>
      {isAdmin && (
        <>
          <CollectionDialog
            organizationId={id}
            open={editing !== undefined}
            collection={editing ?? undefined}
            onClose={() => setEditing(undefined)}
            onChanged={reload}
          />
          <InviteDialog
            organizationId={id}
            collections={lists?.collections ?? []}
            open={inviting}
            onClose={() => setInviting(false)}
            onChanged={reload}
          />
        </>
      )}
    </section>
  );
}

export function OrganizationDetailScreen({ params }: ScreenProps) {
  const overview = useOrganizations();
  if (!overview) return null;
  const organization = overview.organizations.find((candidate) => candidate.id === params.id);
  return organization ? <OrganizationDetail key={organization.id} organization={organization} /> : <NotFound />;
}
