// The screens of an open vault inside their frame.
import { MainLayout } from './MainLayout';
import { RouteOutlet } from './RouteOutlet';

export function UnlockedGroup() {
  return (
    <MainLayout>
      <RouteOutlet group="unlocked" />
    </MainLayout>
  );
}
