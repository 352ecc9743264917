#!/usr/bin/env node
// One keystroke in the vault's search box until the updated rows are drawn, in the real window
// on a vault of 10,000 extra logins from the bundled server. Prints the median and the 95th
// percentile over every prefix of a few typed words (targets: 16 ms and 50 ms).
//
//   ZANDREL_BINARY=build-bench/host/zandrel ZANDREL_SEEDER=build-bench/tools/demo_seed/zandrel-demo-seed \
//   scripts/desktop_session.sh node bench/window/search_keystroke.mjs [--logins N]
//
// The time runs from the input event to the first frame after the list shows the answer for
// the typed text: the page's own handling, the bridge, the core's search and the drawing.
import { parseArgs } from 'node:util';

import { withLargeVaultWindow } from './large_vault_window.mjs';

const WORDS = ['mail 12', 'jane.doe+77', 'example.org', 'security question', 'tickets', 'bank 4021', 'zz'];

// Runs in the page before a key is pressed: waits for the search box's next input event, then
// for the list to show the answer for the box's text, and keeps the milliseconds from that
// event to the frame after the rows were drawn.
const ARM_SCRIPT = `
  window.__keystroke = undefined;
  const input = document.querySelector('.vault-search input');
  input.addEventListener('input', (event) => {
    const start = event.timeStamp;
    const text = input.value;
    const drawn = () => document.querySelector('.vault-list')?.dataset.search === text;
    const finish = () => requestAnimationFrame(() => setTimeout(() => (window.__keystroke = performance.now() - start), 0));
    if (drawn()) return finish();
    const watcher = new MutationObserver(() => {
      if (!drawn()) return;
      watcher.disconnect();
      finish();
    });
    watcher.observe(document.body, { subtree: true, attributes: true, attributeFilter: ['data-search'] });
  }, { once: true, capture: true });`;

const RESULT_SCRIPT = `
  const done = arguments[arguments.length - 1];
  const poll = () => (window.__keystroke === undefined ? setTimeout(poll, 5) : done(window.__keystroke));
  poll();`;

// One real key press into the focused search box, through the window's own input path.
async function timedKey(driver, input, key) {
  await driver.executeScript(ARM_SCRIPT);
  await input.sendKeys(key);
  return driver.executeAsyncScript(RESULT_SCRIPT);
}

function percentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

async function main() {
  const { values } = parseArgs({ options: { logins: { type: 'string', default: '10000' } } });
  await withLargeVaultWindow(Number(values.logins), async ({ driver }) => {
    await driver.executeScript('location.hash = "#/vault?f=all"');
    await driver.sleep(500);
    // As a user would: click into the search box, then type with the focus there.
    const input = await driver.executeScript('return document.querySelector(".vault-search input")');
    await input.click();
    const times = [];
    for (const word of WORDS) {
      for (const key of word) times.push(await timedKey(driver, input, key));
      for (let left = word.length; left > 0; left--) await timedKey(driver, input, '\uE003');
    }
    times.sort((a, b) => a - b);
    console.log(`Search keystroke to rows drawn, ${values.logins} extra logins, ${times.length} keystrokes:`);
    console.log(
      `  median ${percentile(times, 0.5).toFixed(1)} ms (target 16), 95th percentile ${percentile(times, 0.95).toFixed(1)} ms (target 50), max ${times.at(-1).toFixed(1)} ms`,
    );
  });
}

await main();
