#!/usr/bin/env node
// One keystroke in the vault's search box until the updated rows are drawn, in the real window
// on a vault of 10,000 extra logins from the bundled server. Prints the median and the 95th
// percentile over every prefix of a few typed words (targets: 16 ms and 50 ms).
//
//   ZANDREL_BINARY=build-bench/host/zandrel ZANDREL_SEEDER=build-bench/tools/demo_seed/zandrel-demo-seed \
//   xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- node bench/window/search_keystroke.mjs [--logins N]
//
// The time runs from the input event to the first frame after the list shows the answer for
// the typed text: the page's own handling, the bridge, the core's search and the drawing.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { startApp } from '../../e2e/support/app_session.js';
import { seedDemo, startDevserver } from '../../e2e/support/devserver.js';
import { logIn } from '../../e2e/support/auth_screens.js';
import { waitForFirstRows } from '../../e2e/support/vault_page.js';

const WORDS = ['mail 12', 'jane.doe+77', 'example.org', 'security question', 'tickets', 'bank 4021', 'zz'];

// Runs in the page: types `text` into the search box and answers the milliseconds until the
// frame after the list drew its answer.
const KEYSTROKE_SCRIPT = `
  const text = arguments[0];
  const done = arguments[arguments.length - 1];
  const input = document.querySelector('.vault-search input');
  const drawn = () => document.querySelector('.vault-list')?.dataset.search === text;
  const start = performance.now();
  const finish = () => requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
  const watcher = new MutationObserver(() => {
    if (!drawn()) return;
    watcher.disconnect();
    finish();
  });
  watcher.observe(document.body, { subtree: true, attributes: true, attributeFilter: ['data-search'] });
  input.value = text;
  input.dispatchEvent(new Event('input', { bubbles: true }));`;

function percentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

async function main() {
  const { values } = parseArgs({ options: { logins: { type: 'string', default: '10000' } } });
  const server = await startDevserver();
  const dataDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-bench-search-'));
  let app;
  try {
    const manifest = await seedDemo(server.url, { extraLogins: Number(values.logins) });
    app = await startApp(['--server', server.url, '--data-dir', dataDir]);
    const { driver } = app;
    await driver.manage().window().setRect({ width: 1280, height: 900 });
    await driver.wait(async () => (await driver.executeScript('return document.querySelector("[data-route-group]")?.dataset.routeGroup')) === 'loggedOut', 20000);
    await logIn(driver, manifest.email, manifest.password);
    await waitForFirstRows(driver);
    await driver.executeScript('location.hash = "#/vault?f=all"');
    await driver.sleep(500);
    const times = [];
    for (const word of WORDS) {
      for (let length = 1; length <= word.length; length++) {
        times.push(await driver.executeAsyncScript(KEYSTROKE_SCRIPT, word.slice(0, length)));
      }
      await driver.executeAsyncScript(KEYSTROKE_SCRIPT, '');
    }
    times.sort((a, b) => a - b);
    console.log(`Search keystroke to rows drawn, ${values.logins} extra logins, ${times.length} keystrokes:`);
    console.log(`  median ${percentile(times, 0.5).toFixed(1)} ms (target 16), 95th percentile ${percentile(times, 0.95).toFixed(1)} ms (target 50), max ${times.at(-1).toFixed(1)} ms`);
  } finally {
    await app?.stop();
    await server.stop();
    await rm(dataDir, { recursive: true, force: true });
  }
}

await main();
