// The screens of an open vault inside their frame. Unlocked screens not built yet show which path
// is active, inside the real frame.
import { GeneratorScreen } from '../generators/GeneratorScreen';
import { VaultScreen } from '../vault/VaultScreen';
import { MainLayout } from './MainLayout';
import { currentPath } from './routing';
import './UnlockedGroup.css';

function UnlockedScreen() {
  if (currentPath.value === '/vault' || currentPath.value.startsWith('/vault/')) {
    return <VaultScreen />;
  }
  if (currentPath.value === '/generator') return <GeneratorScreen />;
  return (
    <section class="route-group" data-route-group="unlocked">
      <h1>Unlocked</h1>
      <p class="route-path">{currentPath.value}</p>
    </section>
  );
}

export function UnlockedGroup() {
  return (
    <MainLayout>
      <UnlockedScreen />
    </MainLayout>
  );
}
