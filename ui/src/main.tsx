import { render } from 'preact';

import './shell/fonts';
import './shell/palette.css';
import './shell/base.css';
import { App } from './shell/App';

function start(): void {
  const root = document.getElementById('root');
  if (root) render(<App />, root);
}

// The window loads the page ahead, while the vault is open, into the web process that will show
// the lock screen: the page is then fetched and compiled but waits, asking the host nothing,
// until the window shows it.
if (new URLSearchParams(location.search).has('standby')) {
  // The faces of the text and the headings are fetched and decoded meanwhile, so the first
  // screen is drawn in them at once instead of being drawn again when they arrive.
  for (const face of ['1em "Inter Variable"', '600 1em "Sora Variable"']) void document.fonts?.load(face);
  window.__zandrelStartStandby = () => {
    window.__zandrelStartStandby = undefined;
    history.replaceState(null, '', location.pathname + location.hash);
    start();
  };
} else {
  start();
}
