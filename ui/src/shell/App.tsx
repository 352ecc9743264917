// The root: a spinner until the store mirror has its first snapshot, then the route group that
// the status allows, with the fragment corrected inside that group; it also runs the duties of an
// unlocked vault (inactivity lock, background sync, shortcuts).
import { computed, signal, useSignalEffect } from '@preact/signals';
import { useLayoutEffect } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { Overlays } from '../components/Overlays';
import { currentPath, navigate, startRouting } from '../navigation/location';
import { settings, startStoreMirror, status } from '../store/store_mirror';
import { AppLoading } from './components/AppLoading';
import { RouteGroupView } from './RouteGroups';
import { resolveRoute } from './routing';
import { startThemeSync } from './theme';
import { startUnlockedDuties } from './unlocked_duties';

export const ready = signal(false);

const themeChoice = computed(() => settings.value.theme);

// Tells the host once that the first screen is on screen (start-up timing).
function reportFirstScreen(): void {
  requestAnimationFrame(() => requestAnimationFrame(() => void invoke('page_ready').catch(() => {})));
}

export function App() {
  // A layout effect runs right after the spinner is rendered instead of after the next frame,
  // so the store's first snapshot is asked for a frame sooner on every start.
  useLayoutEffect(() => {
    const stopRouting = startRouting();
    const stopTheme = startThemeSync(themeChoice);
    const stopDuties = startUnlockedDuties();
    let stopMirror: (() => void) | undefined;
    let stopped = false;
    // Once per start, before any screen: a "Never" account opens straight into the vault, with
    // nothing but the spinner before it.
    startStoreMirror({ autoUnlock: true })
      .then((stop) => {
        if (stopped) return stop();
        stopMirror = stop;
      })
      .catch((error: unknown) => console.error('Store unavailable', error))
      .finally(() => {
        ready.value = true;
        reportFirstScreen();
      });
    return () => {
      stopped = true;
      stopRouting();
      stopTheme();
      stopDuties();
      stopMirror?.();
    };
  }, []);

  const resolution = resolveRoute(status.value, currentPath.value);
  useSignalEffect(() => {
    const next = resolveRoute(status.value, currentPath.value);
    if (ready.value && next.replaceWith) navigate(next.replaceWith, { replace: true });
  });

  if (!ready.value) return <AppLoading />;
  return (
    <>
      <RouteGroupView group={resolution.group} />
      <Overlays />
    </>
  );
}
