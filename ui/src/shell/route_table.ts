// Every route of the app, in one table that the resolver, the screen outlet and the navigation all
// read. A new screen is one entry here. The sign-in and lock screens come with the first chunk so
// the window's start draws them at once; the open vault's screens are fetched on first use, which
// keeps them out of that chunk.
import { HintScreen } from '../accounts/HintScreen';
import { LockScreen } from '../accounts/LockScreen';
import { LoginScreen } from '../accounts/LoginScreen';
import { RegisterScreen } from '../accounts/RegisterScreen';
import type { Screen } from '../navigation/screen';

export type RouteGroup = 'loggedOut' | 'locked' | 'unlocked';

export interface Route {
  group: RouteGroup;
  // "/vault/:id/edit": literal segments and ":name" segments, each matching one non-empty segment;
  // "*" matches every path.
  pattern: string;
  // Drawn at once (first chunk) ...
  screen?: Screen;
  // ... or fetched on first use; every route has one of the two.
  load?: () => Promise<Screen>;
  // The pattern of the route whose screen this one is drawn inside.
  parent?: string;
  // The navigation destination shown as active.
  nav?: string;
  // Patterns of the routes usually visited next, whose screens are fetched once this one is there,
  // so that step does not wait for its chunk.
  preloads?: readonly string[];
}

// Where a path that names no route of the group goes instead; the locked group keeps every path,
// so unlocking returns to the screen the user was on.
export const groupHome: Readonly<Record<Exclude<RouteGroup, 'locked'>, string>> = {
  loggedOut: '/login',
  unlocked: '/vault',
};

// New and edit share the form: only the edit route names an item.
const loadItemForm = () => import('../vault/item_form/ItemFormScreen').then((module) => module.ItemFormScreen);

// New and edit share the send form: only the edit route names a send.
const loadSendEdit = () => import('../sends/SendEditScreen').then((module) => module.SendEditScreen);

// First match wins, so literal paths stand before ":id" patterns that would also match them.
export const routes: readonly Route[] = [
  { group: 'loggedOut', pattern: '/login', screen: LoginScreen },
  { group: 'loggedOut', pattern: '/register', screen: RegisterScreen },
  { group: 'loggedOut', pattern: '/hint', screen: HintScreen },
  // The vault screen is fetched while the password is typed, so the unlock does not wait for it.
  { group: 'locked', pattern: '*', screen: LockScreen, preloads: ['/vault'] },
  {
    group: 'unlocked',
    pattern: '/vault',
    nav: '/vault',
    load: () => import('../vault/VaultScreen').then((module) => module.VaultScreen),
  },
  {
    group: 'unlocked',
    pattern: '/vault/new',
    nav: '/vault',
    parent: '/vault',
    load: loadItemForm,
  },
  {
    group: 'unlocked',
    pattern: '/vault/:id',
    nav: '/vault',
    parent: '/vault',
    preloads: ['/vault/:id/edit'],
    load: () => import('../vault/item_view/ItemViewScreen').then((module) => module.ItemViewScreen),
  },
  {
    group: 'unlocked',
    pattern: '/vault/:id/edit',
    nav: '/vault',
    parent: '/vault',
    load: loadItemForm,
  },
  {
    group: 'unlocked',
    pattern: '/send',
    nav: '/send',
    load: () => import('../sends/SendListScreen').then((module) => module.SendListScreen),
  },
  { group: 'unlocked', pattern: '/send/new', nav: '/send', load: loadSendEdit },
  { group: 'unlocked', pattern: '/send/:id', nav: '/send', load: loadSendEdit },
  {
    group: 'unlocked',
    pattern: '/generator',
    nav: '/generator',
    load: () => import('../generators/GeneratorScreen').then((module) => module.GeneratorScreen),
  },
  {
    group: 'unlocked',
    pattern: '/settings',
    nav: '/settings',
    load: () => import('../settings/SettingsScreen').then((module) => module.SettingsScreen),
  },
  {
    group: 'unlocked',
    pattern: '/settings/folders',
    nav: '/settings',
    load: () => import('../settings/FoldersScreen').then((module) => module.FoldersScreen),
  },
  {
    group: 'unlocked',
    pattern: '/settings/export',
    nav: '/settings',
    load: () => import('../transfer/ExportScreen').then((module) => module.ExportScreen),
  },
  {
    group: 'unlocked',
    pattern: '/settings/import',
    nav: '/settings',
    load: () => import('../transfer/ImportScreen').then((module) => module.ImportScreen),
  },
  {
    group: 'unlocked',
    pattern: '/settings/health',
    nav: '/settings',
    load: () => import('../health/HealthScreen').then((module) => module.HealthScreen),
  },
  {
    group: 'unlocked',
    pattern: '/settings/organizations',
    nav: '/settings',
    load: () => import('../organizations/OrganizationsScreen').then((module) => module.OrganizationsScreen),
  },
  {
    group: 'unlocked',
    pattern: '/settings/organizations/:id',
    nav: '/settings',
    load: () => import('../organizations/OrganizationDetailScreen').then((module) => module.OrganizationDetailScreen),
  },
];
