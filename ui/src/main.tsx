import { render } from 'preact';

import './shell/fonts';
import './shell/palette.css';
import './shell/base.css';
import { App } from './shell/App';

function start(): void {
  const root = document.getElementById('root');
  if (root) render(<App />, root);
}

// The faces of the text and the headings are fetched and decoded from the start, both at once,
// while the page is still being set up: left to the first layout, each is asked for only when it
// meets it, one after the other, and the first frame waits for both. The page loaded ahead has
// them ready before it is shown.
for (const face of ['1em "Inter Variable"', '600 1em "Sora Variable"']) void document.fonts?.load(face);

// The window loads the page ahead, while the vault is open, into the web process that will show
// the lock screen: the page is then fetched and compiled but waits, asking the host nothing,
// until the window shows it.
if (new URLSearchParams(location.search).has('standby')) {
  window.__zandrelStartStandby = () => {
    window.__zandrelStartStandby = undefined;
    history.replaceState(null, '', location.pathname + location.hash);
    start();
  };
} else {
  start();
}
