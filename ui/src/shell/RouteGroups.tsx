// The three route groups. The screens of each group are built elsewhere; until they exist each
// group shows which group and path are active, inside the real frame for the unlocked group.
import type { RouteGroup } from './routing';
import { currentLocation } from './routing';
import { MainLayout } from './MainLayout';
import './RouteGroups.css';

const groupTitles: Record<RouteGroup, string> = {
  loggedOut: 'Signed out',
  locked: 'Locked',
  unlocked: 'Unlocked',
};

function GroupPlaceholder({ group }: { group: RouteGroup }) {
  return (
    <section class="route-group" data-route-group={group}>
      <h1>{groupTitles[group]}</h1>
      <p class="route-path">{currentLocation.value.path}</p>
    </section>
  );
}

export function RouteGroupView({ group }: { group: RouteGroup }) {
  if (group === 'unlocked') {
    return (
      <MainLayout>
        <GroupPlaceholder group={group} />
      </MainLayout>
    );
  }
  return <GroupPlaceholder group={group} />;
}
