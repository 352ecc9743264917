// The organisations as the core counts them from the vault, asked again whenever the vault
// changes; null until the first answer.
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { vaultRevision } from '../store/store_mirror';
import type { OrganizationsOverview } from './organization_commands';
import './organization_commands';

export function useOrganizations(): OrganizationsOverview | null {
  const revision = vaultRevision.value;
  const [overview, setOverview] = useState<OrganizationsOverview | null>(null);
  useEffect(() => {
    let current = true;
    invoke('organization_overview').then(
      (answer) => current && setOverview(answer),
      () => {}, // locked meanwhile: the route group changes anyway
    );
    return () => {
      current = false;
    };
  }, [revision]);
  return overview;
}
