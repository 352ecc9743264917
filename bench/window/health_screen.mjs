#!/usr/bin/env node
// Opening the vault health screen until its reports are drawn, in the real window on a vault of
// 10,000 extra logins from the bundled server. Prints the first opening (which also fetches the
// screen's code) and the median and slowest of further openings (target: 100 ms).
//
//   ZANDREL_BINARY=build-bench/host/zandrel ZANDREL_SEEDER=build-bench/tools/demo_seed/zandrel-demo-seed \
//   scripts/desktop_session.sh node bench/window/health_screen.mjs [--logins N] [--rounds N]
//
// The time runs from the address change to the first frame after the chips show their counts.
import { parseArgs } from 'node:util';

import { withLargeVaultWindow } from './large_vault_window.mjs';

// Leaves the settings screen for the health screen and keeps the milliseconds until the frame
// after the weak chip carries its count.
const OPEN_SCRIPT = `
  const done = arguments[arguments.length - 1];
  const drawn = () => /^Weak \\(\\d+\\)$/.test(document.querySelector('.health-chip')?.textContent ?? '');
  const start = performance.now();
  const finish = () => requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
  const watcher = new MutationObserver(() => {
    if (!drawn()) return;
    watcher.disconnect();
    finish();
  });
  watcher.observe(document.body, { subtree: true, childList: true, characterData: true });
  location.hash = '#/settings/health';`;

const LEAVE_SCRIPT = `
  const done = arguments[arguments.length - 1];
  location.hash = '#/settings';
  const poll = () => (document.querySelector('.health-chip') ? setTimeout(poll, 5) : setTimeout(done, 100));
  poll();`;

async function main() {
  const { values } = parseArgs({
    options: { logins: { type: 'string', default: '10000' }, rounds: { type: 'string', default: '15' } },
  });
  await withLargeVaultWindow(Number(values.logins), async ({ driver }) => {
    await driver.executeAsyncScript(LEAVE_SCRIPT);
    const first = await driver.executeAsyncScript(OPEN_SCRIPT);
    const times = [];
    for (let round = 0; round < Number(values.rounds); round++) {
      await driver.executeAsyncScript(LEAVE_SCRIPT);
      times.push(await driver.executeAsyncScript(OPEN_SCRIPT));
    }
    times.sort((a, b) => a - b);
    console.log(`Opening the health screen until drawn, ${values.logins} extra logins:`);
    console.log(
      `  first ${first.toFixed(1)} ms, then median ${times[Math.floor(times.length / 2)].toFixed(1)} ms, max ${times.at(-1).toFixed(1)} ms over ${times.length} (target 100)`,
    );
  });
}

await main();
