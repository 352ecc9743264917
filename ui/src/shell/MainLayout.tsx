// The frame of every unlocked screen: a brand rail on wide windows, a bottom bar on narrow ones.
import type { ComponentChildren } from 'preact';

import { AccountMenu } from '../accounts/AccountMenu';
import { currentPath, navigate } from '../navigation/location';
import { account } from '../store/store_mirror';
import './MainLayout.css';
import { navDestinations, showsBottomBar } from './nav_destinations';
import { activeDestination } from './routing';

function Emblem() {
  return (
    <svg class="rail-logo" viewBox="0 0 64 64" aria-hidden="true">
      <path
        d="M32 12 48 18v12c0 11-7 19-16 22-9-3-16-11-16-22V18z"
        fill="none"
        stroke="#81ff45"
        stroke-width="4"
        stroke-linejoin="round"
      />
      <path
        d="m25 32 5 5 10-11"
        fill="none"
        stroke="#fff"
        stroke-width="4"
        stroke-linecap="round"
        stroke-linejoin="round"
      />
    </svg>
  );
}

function DestinationButtons({ kind }: { kind: 'rail' | 'bar' }) {
  const active = activeDestination(currentPath.value);
  return (
    <>
      {navDestinations.map((destination) => {
        const isActive = destination.path === active;
        const Icon = destination.icon;
        return (
          <button
            type="button"
            key={destination.path}
            class={`${kind}-destination${isActive ? ' active' : ''}`}
            aria-current={isActive ? 'page' : undefined}
            onClick={() => navigate(destination.path)}
          >
            <span class={`${kind}-icon`}>
              <Icon size={22} aria-hidden="true" />
            </span>
            <span class={`${kind}-label`}>{destination.label}</span>
          </button>
        );
      })}
    </>
  );
}

export function MainLayout({ children }: { children: ComponentChildren }) {
  const email = account.value?.email;
  return (
    <div class="main-layout" data-route-group="unlocked">
      <nav class="nav-rail" aria-label="Main">
        <Emblem />
        <div class="rail-destinations">
          <DestinationButtons kind="rail" />
        </div>
        <div class="rail-account">
          <AccountMenu size={32} />
        </div>
        {email ? <span class="visually-hidden">{email}</span> : null}
      </nav>
      <main class="main-content">{children}</main>
      {showsBottomBar(currentPath.value) ? (
        <nav class="bottom-bar" aria-label="Main">
          <DestinationButtons kind="bar" />
        </nav>
      ) : null}
    </div>
  );
}
