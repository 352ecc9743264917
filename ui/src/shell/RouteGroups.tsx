// The three route groups. The unlocked one loads its screens on demand and shows the start-up
// spinner until they are there.
import { useEffect } from 'preact/hooks';

import { HintScreen } from '../accounts/HintScreen';
import { LockScreen } from '../accounts/LockScreen';
import { LoginScreen } from '../accounts/LoginScreen';
import { RegisterScreen } from '../accounts/RegisterScreen';
import { AppLoading } from './components/AppLoading';
import type { RouteGroup } from './routing';
import { currentPath } from './routing';
import { loadUnlockedScreens, loadUnlockedScreensOnFirstInput, unlockedGroup } from './unlocked_screens';

// The root replaces any other path with /login, so the sign-in screen stands in meanwhile.
function LoggedOutScreen() {
  switch (currentPath.value) {
    case '/register':
      return <RegisterScreen />;
    case '/hint':
      return <HintScreen />;
    default:
      return <LoginScreen />;
  }
}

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

  switch (group) {
    case 'loggedOut':
      return (
        <div data-route-group={group}>
          <LoggedOutScreen />
        </div>
      );
    case 'locked':
      return (
        <div data-route-group={group}>
          <LockScreen />
        </div>
      );
    case 'unlocked':
      return <LoadedUnlockedGroup />;
  }
}
