// What a route of the table shows while its screen is still to come.
import { Construction } from 'lucide-preact';

import { EmptyState } from '../components/EmptyState';
import { currentPath } from '../navigation/location';
import './NotYetAvailable.css';

export function NotYetAvailable() {
  const path = currentPath.value;
  return (
    <section class="not-yet-available">
      <EmptyState
        icon={<Construction size={40} aria-hidden="true" />}
        title="Not yet available"
        body="This screen is not part of this version yet."
      />
      <p class="not-yet-available-path">{path}</p>
    </section>
  );
}
