// The three route groups. Unlocked screens not built yet show which path is active, inside the
// real frame.
import { HintScreen } from '../accounts/HintScreen';
import { LockScreen } from '../accounts/LockScreen';
import { LoginScreen } from '../accounts/LoginScreen';
import { RegisterScreen } from '../accounts/RegisterScreen';
import type { RouteGroup } from './routing';
import { currentPath } from './routing';
import { VaultScreen } from '../vault/VaultScreen';
import { MainLayout } from './MainLayout';
import './RouteGroups.css';

function UnlockedScreen() {
  if (currentPath.value === '/vault' || currentPath.value.startsWith('/vault/')) {
    return <VaultScreen />;
  }
  return (
    <section class="route-group" data-route-group="unlocked">
      <h1>Unlocked</h1>
      <p class="route-path">{currentPath.value}</p>
    </section>
  );
}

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

export function RouteGroupView({ group }: { group: RouteGroup }) {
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
      return (
        <MainLayout>
          <UnlockedScreen />
        </MainLayout>
      );
  }
}
