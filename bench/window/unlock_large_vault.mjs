#!/usr/bin/env node
// Unlocking a vault of 10,000 extra logins in the real window, with what it costs:
//  - the time from the click on "Unlock" to the first frame with the rows drawn, for the first
//    unlock after the app starts and for later ones, beside the key derivation alone measured in
//    the same window (the master-password check, which derives the same key; target: unlock within
//    the derivation plus 150 ms at the median);
//  - PSS summed over every process of the app at the lock screen, with the vault open, after lock,
//    and after 10 lock and unlock cycles (targets: open at most 60 MB over the lock screen; after
//    the cycles within 10 MB of the first unlock; after lock within 10 MB of the lock screen);
//  - the page faults of the window's process for the first unlock and later ones;
//  - the CPU of a background sync of the unchanged vault: the window's UI thread, its whole process
//    and its web process, and whether the list was asked again and redrew (target: under 100 ms on
//    the UI side, no redraw).
// The app is started afresh `--starts` times on one profile, alternating nothing else, so the
// first-unlock figures are medians over the starts.
//
//   ZANDREL_BINARY=build-bench/host/zandrel ZANDREL_SEEDER=build-bench/tools/demo_seed/zandrel-demo-seed \
//   scripts/desktop_session.sh node bench/window/unlock_large_vault.mjs [--logins N] [--starts N] [--cycles N]
//
// PSS of the window's process needs the privileges of ptrace (it makes itself non-dumpable): run
// as root. Other web views on the machine share pages with ours and lower every PSS figure.
// WebDriver keeps the page in its process, so these figures have no new web process at lock and
// no spare one kept for it; `bench/window/lock_swap.sh build-bench --logins 10000` measures the
// same vault undriven, as a user has it.
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { descendantsOf } from '../../e2e/support/app_processes.js';
import { invokeInPage, startApp } from '../../e2e/support/app_session.js';
import { logIn, typeInto, waitForLockScreen } from '../../e2e/support/auth_screens.js';
import { seedDemo, startDevserver } from '../../e2e/support/devserver.js';
import { waitForFirstRows } from '../../e2e/support/vault_page.js';
import { statFields } from './process_stats.mjs';

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK']).toString());
const SETTLE_MS = 3000;

// Runs in the lock screen before the click: keeps the milliseconds from the click on "Unlock" to
// the frame after the first list row appeared.
const ARM_UNLOCK = `
  window.__unlocked = undefined;
  document.addEventListener('click', (event) => {
    const start = event.timeStamp;
    const finish = () => requestAnimationFrame(() => setTimeout(() => (window.__unlocked = performance.now() - start), 0));
    const watcher = new MutationObserver(() => {
      if (!document.querySelector('.vault-row')) return;
      watcher.disconnect();
      finish();
    });
    watcher.observe(document.body, { subtree: true, childList: true });
  }, { once: true, capture: true });`;

const AWAIT_UNLOCKED = `
  const done = arguments[arguments.length - 1];
  const poll = () => (window.__unlocked === undefined ? setTimeout(poll, 5) : done(window.__unlocked));
  poll();`;

// Counts changes inside the drawn list from now on.
const WATCH_LIST = `
  window.__listChanges = 0;
  window.__listWatcher?.disconnect();
  window.__listWatcher = new MutationObserver((records) => (window.__listChanges += records.length));
  window.__listWatcher.observe(document.querySelector('.vault-list'), { subtree: true, childList: true, characterData: true, attributes: true });`;

// Follows the vault revision the host announces to the page: a new one makes every vault query of
// the page ask again and redraw.
const FOLLOW_REVISION = `
  if (!window.__followsRevision) {
    window.__followsRevision = true;
    window.addEventListener('zandrel-host-event', (event) => {
      const found = /"vaultRevision":(\\d+)/.exec(String(event.detail));
      if (found) window.__vaultRevision = Number(found[1]);
    });
  }`;

// Every process of the app, the window's own, and its web processes.
async function windowProcesses(driverPid) {
  const named = descendantsOf(driverPid).map(({ pid, name }) => [pid, name]);
  const pids = named.map(([pid]) => pid);
  const windowPid = named.find(([, name]) => name === 'zandrel')?.[0];
  const webPids = named.filter(([, name]) => name.startsWith('WebKitWebProces')).map(([pid]) => pid);
  return { all: pids, windowPid, webPids };
}

// `field` of smaps_rollup: Pss, or its heap and stack part (Pss_Anon), or its part of mapped files
// such as code and ICU data (Pss_File).
async function pssMiB(pid, field = 'Pss') {
  try {
    const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
    const line = rollup.split('\n').find((l) => l.startsWith(`${field}:`));
    return Number(line.split(/\s+/)[1]) / 1024;
  } catch {
    return 0;
  }
}

async function memory(processes) {
  const each = await Promise.all(processes.all.map((pid) => pssMiB(pid)));
  return {
    total: each.reduce((a, b) => a + b, 0),
    window: await pssMiB(processes.windowPid),
    windowAnon: await pssMiB(processes.windowPid, 'Pss_Anon'),
    windowFile: await pssMiB(processes.windowPid, 'Pss_File'),
  };
}

async function cpuMs(pid, tid = null) {
  const fields = await statFields(tid === null ? pid : `${pid}/task/${tid}`);
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / TICKS_PER_SECOND;
}

async function faults(pid) {
  const fields = await statFields(pid);
  return Number(fields[7]) + Number(fields[9]);
}

async function settle(driver) {
  await driver.wait(() => driver.executeScript('return document.querySelector(".spinner") === null'), 60000);
  await driver.sleep(SETTLE_MS);
}

// The click to the rows drawn, and the window's page faults meanwhile.
async function timedUnlock(driver, processes, password) {
  await waitForLockScreen(driver);
  await typeInto(driver, 'Master password', password);
  const button = await driver.executeScript(
    'return [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Unlock")',
  );
  await driver.executeScript(FOLLOW_REVISION);
  await driver.executeScript(ARM_UNLOCK);
  const faultsBefore = await faults(processes.windowPid);
  await button.click();
  const ms = await driver.executeAsyncScript(AWAIT_UNLOCKED);
  await waitForFirstRows(driver);
  await settle(driver);
  return { ms, faults: (await faults(processes.windowPid)) - faultsBefore };
}

// The master-password check derives the master key as the unlock does; its fastest of three is
// the floor the unlock is judged against.
async function kdfAlone(driver, password) {
  let best = Infinity;
  for (let run = 0; run < 3; run++) {
    const started = performance.now();
    const answer = await invokeInPage(driver, 'verify_master_password', { password });
    if (answer.error) throw new Error(answer.error);
    best = Math.min(best, performance.now() - started);
  }
  return best;
}

async function lock(driver) {
  const answer = await invokeInPage(driver, 'lock', {});
  if (answer.error) throw new Error(answer.error);
  await waitForLockScreen(driver);
  await driver.sleep(SETTLE_MS);
}

async function backgroundSync(driver, processes) {
  await driver.executeScript('location.hash = "#/vault?f=all"');
  await settle(driver);
  await driver.executeScript(WATCH_LIST);
  const revisionBefore = await driver.executeScript('return window.__vaultRevision');
  const windowBefore = await cpuMs(processes.windowPid);
  const mainBefore = await cpuMs(processes.windowPid, processes.windowPid);
  const webBefore = await Promise.all(processes.webPids.map((pid) => cpuMs(pid)));
  const answer = await invokeInPage(driver, 'sync', { silent: true });
  if (answer.error) throw new Error(answer.error);
  await driver.sleep(1000);
  const webAfter = await Promise.all(processes.webPids.map((pid) => cpuMs(pid)));
  return {
    windowMs: (await cpuMs(processes.windowPid)) - windowBefore,
    mainMs: (await cpuMs(processes.windowPid, processes.windowPid)) - mainBefore,
    webMs: webAfter.reduce((sum, ms, i) => sum + ms - webBefore[i], 0),
    listChanges: await driver.executeScript('return window.__listChanges'),
    newRevision: (await driver.executeScript('return window.__vaultRevision')) !== revisionBefore,
  };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const fmt = (values, digits = 0) => values.map((v) => v.toFixed(digits)).join(', ');

async function main() {
  const { values } = parseArgs({
    options: {
      logins: { type: 'string', default: '10000' },
      starts: { type: 'string', default: '3' },
      cycles: { type: 'string', default: '10' },
    },
  });
  const server = await startDevserver();
  const dataDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-bench-unlock-'));
  const results = { first: [], later: [], kdf: [], firstFaults: [], laterFaults: [], memory: [], syncs: [] };
  try {
    const manifest = await seedDemo(server.url, { extraLogins: Number(values.logins) });
    // Signed in once, the vault stored; every start after this one opens at the lock screen.
    {
      const app = await startApp(['--server', server.url, '--data-dir', dataDir]);
      try {
        await logIn(app.driver, manifest.email, manifest.password);
        await waitForFirstRows(app.driver);
        await settle(app.driver);
      } finally {
        await app.stop();
      }
    }
    for (let start = 0; start < Number(values.starts); start++) {
      const app = await startApp(['--server', server.url, '--data-dir', dataDir]);
      try {
        const { driver } = app;
        await driver.manage().window().setRect({ width: 1280, height: 900 });
        await waitForLockScreen(driver);
        await driver.sleep(SETTLE_MS);
        const processes = await windowProcesses(app.driverPid);
        const atLockScreen = await memory(processes);
        const first = await timedUnlock(driver, processes, manifest.password);
        results.first.push(first.ms);
        results.firstFaults.push(first.faults);
        results.kdf.push(await kdfAlone(driver, manifest.password));
        const open = await memory(await windowProcesses(app.driverPid));
        results.syncs.push(await backgroundSync(driver, processes));
        await lock(driver);
        const afterLock = await memory(await windowProcesses(app.driverPid));
        for (let cycle = 1; cycle < Number(values.cycles); cycle++) {
          const later = await timedUnlock(driver, processes, manifest.password);
          results.later.push(later.ms);
          results.laterFaults.push(later.faults);
          await lock(driver);
        }
        const later = await timedUnlock(driver, processes, manifest.password);
        results.later.push(later.ms);
        results.laterFaults.push(later.faults);
        const afterCycles = await memory(await windowProcesses(app.driverPid));
        await lock(driver);
        const afterCyclesLocked = await memory(await windowProcesses(app.driverPid));
        results.memory.push({ atLockScreen, open, afterLock, afterCycles, afterCyclesLocked });
      } finally {
        await app.stop();
      }
    }
  } finally {
    await server.stop();
    await rm(dataDir, { recursive: true, force: true });
  }

  const kdf = median(results.kdf);
  console.log(`Unlock of ${values.logins} extra logins, ${values.starts} starts, ${values.cycles} unlocks each:`);
  console.log(`  key derivation alone (master-password check): median ${kdf.toFixed(0)} ms [${fmt(results.kdf)}]`);
  for (const [label, list] of [
    ['first unlock after start', results.first],
    ['later unlocks', results.later],
  ]) {
    const m = median(list);
    console.log(
      `  ${label}: click to rows drawn median ${m.toFixed(0)} ms, ${(m - kdf).toFixed(0)} ms over the derivation (target 150) [${fmt(list)}]`,
    );
  }
  console.log(
    `  page faults of the window's process: first unlock median ${median(results.firstFaults)} [${results.firstFaults.join(', ')}], later median ${median(results.laterFaults)}`,
  );
  const field = (name, part) => results.memory.map((m) => m[name][part]);
  console.log(
    "  PSS, MiB (all processes / the window's process: its heap and stacks + mapped files), median over the starts:",
  );
  for (const [label, name] of [
    ['lock screen', 'atLockScreen'],
    ['vault open', 'open'],
    ['after lock', 'afterLock'],
    [`open after ${values.cycles} unlocks`, 'afterCycles'],
    [`locked after ${values.cycles} unlocks`, 'afterCyclesLocked'],
  ]) {
    console.log(
      `    ${label.padEnd(26)} ${median(field(name, 'total')).toFixed(1)} / ${median(field(name, 'window')).toFixed(1)}: ${median(field(name, 'windowAnon')).toFixed(1)} + ${median(field(name, 'windowFile')).toFixed(1)}`,
    );
  }
  const over = results.memory.map((m) => m.open.total - m.atLockScreen.total);
  console.log(
    `    vault open over lock screen (all): median ${median(over).toFixed(1)} MiB (target 60 MB) [${fmt(over, 1)}]`,
  );
  const lockDrift = results.memory.map((m) => m.afterLock.window - m.atLockScreen.window);
  const cycleDrift = results.memory.map((m) => m.afterCycles.window - m.open.window);
  console.log(`    window after lock over lock screen: [${fmt(lockDrift, 1)}] MiB (target within 10 MB)`);
  console.log(
    `    window open after the cycles over the first unlock: [${fmt(cycleDrift, 1)}] MiB (target within 10 MB)`,
  );
  console.log(
    `  background sync of the unchanged vault, ms of CPU: the window's UI thread ${fmt(results.syncs.map((s) => s.mainMs))} (target 100), its whole process ${fmt(results.syncs.map((s) => s.windowMs))}, web process ${fmt(results.syncs.map((s) => s.webMs))} ms, new vault revision (list asked again and redrawn) ${results.syncs.map((s) => (s.newRevision ? 'yes' : 'no')).join(', ')} (target no), list changes ${results.syncs.map((s) => s.listChanges).join(', ')} (target 0)`,
  );
}

await main();
