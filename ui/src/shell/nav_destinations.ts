import { Send, Settings, ShieldCheck, WandSparkles, type LucideIcon } from 'lucide-preact';

export interface NavDestination {
  label: string;
  path: string;
  icon: LucideIcon;
}

export const navDestinations: readonly NavDestination[] = [
  { label: 'Vault', path: '/vault', icon: ShieldCheck },
  { label: 'Send', path: '/send', icon: Send },
  { label: 'Generator', path: '/generator', icon: WandSparkles },
  { label: 'Settings', path: '/settings', icon: Settings },
];

// The bottom bar shows only on the four top-level screens, so sub-screens get the full height.
export function showsBottomBar(path: string): boolean {
  const trimmed = path.length > 1 && path.endsWith('/') ? path.slice(0, -1) : path;
  return navDestinations.some((destination) => destination.path === trimmed);
}
