// The organisations screen at /settings/organizations: the personal vault, then every
// organisation the user belongs to, and "New" to create one.
import { Building2, Plus, User } from 'lucide-preact';
import { useState } from 'preact/hooks';

import { Button } from '../components/Button';
import { EmptyState } from '../components/EmptyState';
import { Row } from '../components/Row';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { Section } from '../components/Section';
import { NewOrganizationDialog } from './NewOrganizationDialog';
import { organizationSubtitle, personalSubtitle } from './organization_texts';
import { useOrganizations } from './use_organizations';
import './organizations.css';

export function OrganizationsScreen() {
  const overview = useOrganizations();
  const [creating, setCreating] = useState(false);
  const create = () => setCreating(true);
  return (
    <section class="org-screen">
      <ScreenHeader
        title="Vaults & organizations"
        back="/settings"
        actions={
          <Button size="sm" variant="secondary" onClick={create}>
            <Plus size={16} aria-hidden="true" /> New
          </Button>
        }
      />
      {overview && (
        <ScreenBody>
          <Section title="Personal">
            <Row
              icon={<User size={20} />}
              title="My vault"
              subtitle={personalSubtitle(overview.personalItemCount)}
              to="/vault?v=mine"
              chevron
            />
          </Section>
          <Section title="Shared organizations">
            {overview.organizations.length === 0 ? (
              <EmptyState
                icon={<Building2 size={40} aria-hidden="true" />}
                title="No organizations yet"
                body="Create an organization to share passwords securely with your company or family."
                action={<Button onClick={create}>New organization</Button>}
              />
            ) : (
              overview.organizations.map((organization) => (
                <Row
                  key={organization.id}
                  icon={<Building2 size={20} />}
                  title={organization.name}
                  subtitle={organizationSubtitle(
                    organization.itemCount,
                    organization.collectionCount,
                    organization.roleLabel,
                  )}
                  to={`/settings/organizations/${encodeURIComponent(organization.id)}`}
                  chevron
                />
              ))
            )}
          </Section>
        </ScreenBody>
      )}
      <NewOrganizationDialog open={creating} onClose={() => setCreating(false)} />
    </section>
  );
}
