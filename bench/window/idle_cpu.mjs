#!/usr/bin/env node
// The CPU an open vault screen takes with no input, in the real window on a vault of 10,000 extra
// logins from the bundled server: over 20 s of idling, and over the 5 s after a background sync
// (target for both: under 1 % of one core). Counted for the app and every process it started (the
// web and network processes), from the user and system ticks of /proc/<pid>/stat.
//
//   ZANDREL_BINARY=build-bench/host/zandrel ZANDREL_SEEDER=build-bench/tools/demo_seed/zandrel-demo-seed \
//   scripts/desktop_session.sh node bench/window/idle_cpu.mjs [--logins N] [--idle-seconds N] [--syncs N]
import { execFileSync } from 'node:child_process';
import { parseArgs } from 'node:util';

import { descendantsOf } from '../../e2e/support/app_processes.js';
import { invokeInPage } from '../../e2e/support/app_session.js';
import { withLargeVaultWindow } from './large_vault_window.mjs';
import { statFields } from './process_stats.mjs';

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK']).toString());
const AFTER_SYNC_SECONDS = 5;
// The whole list, and the favourites, whose rows show live one-time codes.
const ADDRESSES = ['/vault?f=all', '/vault?f=favorites'];

// utime + stime of each process, in clock ticks.
async function cpuTicks(pids) {
  const ticks = new Map();
  for (const pid of pids) {
    const fields = await statFields(pid);
    ticks.set(pid, Number(fields[11]) + Number(fields[12]));
  }
  return ticks;
}

// The share of one core each process and all of them used over `seconds`.
async function measure(pids, seconds) {
  const before = await cpuTicks(pids);
  const started = performance.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await cpuTicks(pids);
  const wall = (performance.now() - started) / 1000;
  const share = (pid) => (after.get(pid) - before.get(pid)) / TICKS_PER_SECOND / wall;
  return { total: pids.reduce((sum, pid) => sum + share(pid), 0), each: pids.map((pid) => [pid, share(pid)]) };
}

function report(title, names, result) {
  console.log(`  ${title}: ${(result.total * 100).toFixed(2)} % of a core (target under 1)`);
  for (const [pid, share] of result.each) console.log(`    ${names.get(pid)}: ${(share * 100).toFixed(2)} %`);
}

async function main() {
  const { values } = parseArgs({
    options: {
      logins: { type: 'string', default: '10000' },
      'idle-seconds': { type: 'string', default: '20' },
      syncs: { type: 'string', default: '3' },
    },
  });
  await withLargeVaultWindow(Number(values.logins), async ({ driver, app }) => {
    const processes = descendantsOf(app.driverPid);
    const pids = processes.map(({ pid }) => pid);
    const names = new Map(processes.map(({ pid, name }) => [pid, name]));
    console.log(`Idle vault screen, ${values.logins} extra logins:`);
    for (const address of ADDRESSES) {
      await driver.executeScript(`location.hash = ${JSON.stringify(`#${address}`)}`);
      // The unlock's own sync (its spinner) and the first drawing are over before anything is counted.
      await driver.wait(() => driver.executeScript('return document.querySelector(".spinner") === null'), 60000);
      await driver.sleep(2000);
      const idle = await measure(pids, Number(values['idle-seconds']));
      report(`${address}, ${values['idle-seconds']} s with no input`, names, idle);
      for (let run = 1; run <= Number(values.syncs); run++) {
        const synced = await invokeInPage(driver, 'sync', { silent: true });
        if (synced.error) throw new Error(synced.error);
        report(
          `${address}, the ${AFTER_SYNC_SECONDS} s after sync ${run}`,
          names,
          await measure(pids, AFTER_SYNC_SECONDS),
        );
      }
    }
  });
}

await main();
