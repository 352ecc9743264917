// The three route groups. The unlocked one loads its frame and screens on demand and shows the
// start-up spinner until they are there.
import { useEffect } from 'preact/hooks';

import { AppLoading } from './components/AppLoading';
import type { RouteGroup } from './route_table';
import { RouteOutlet } from './RouteOutlet';
import { loadUnlockedScreens, loadUnlockedScreensOnFirstInput, unlockedGroup } from './unlocked_screens';

function LoadedUnlockedGroup() {
  const Group = unlockedGroup.value;
  return Group ? <Group /> : <AppLoading />;
}

export function RouteGroupView({ group }: { group: RouteGroup }) {
  useEffect(() => {
    if (group !== 'unlocked') return loadUnlockedScreensOnFirstInput();
    void loadUnlockedScreens();
    return undefined;
  }, [group]);

  if (group === 'unlocked') return <LoadedUnlockedGroup />;
  return (
    <div data-route-group={group}>
      <RouteOutlet group={group} />
    </div>
  );
}
