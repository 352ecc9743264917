#!/usr/bin/env node
// What an attacker with a memory dump of a locked Zandrel would find: signs in to the demo vault
// (after one mistyped password), opens a few items, shows one password, locks with Ctrl+L, then
// scans the memory of the window and every process it started for the master password, the
// mistyped one and decrypted item values. Prints the hits per secret and process.
//
//   ZANDREL_BINARY=build/host/zandrel ZANDREL_SEEDER=build/tools/demo_seed/zandrel-demo-seed \
//   scripts/desktop_session.sh node bench/security/secrets_after_lock.mjs
//
// Reading another process's memory needs the right to trace it (run as root here).
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  fieldError,
  lockWithShortcut,
  press,
  submitMasterPassword,
  typeInto,
  waitForVault,
} from '../../e2e/support/auth_screens.js';
import { startDemoApp } from '../../e2e/support/demo_app.js';
import { DEMO_EMAIL, DEMO_PASSWORD } from '../../e2e/support/devserver.js';
import { rowOf } from '../../e2e/support/vault_page.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const MISTYPED = 'Demo-Vault-Passphrase-9';
const SECRETS = {
  'master password': DEMO_PASSWORD,
  'mistyped password': MISTYPED,
  'login password (shown)': 'Gr4nite-Harbor-Night',
  'hidden field (item opened)': 'RC-7731-ALPHA-0042',
  'note (item opened)': 'correct-horse-battery',
  'card number (never opened)': '4111111111111111',
};

// The window is the process whose command line names this run's profile directory.
function windowPid(dataDir) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const args = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
      if (args.includes('--data-dir') && args.includes(dataDir) && path.basename(args[0]) === 'zandrel') {
        return Number(entry);
      }
    } catch {
      // gone meanwhile
    }
  }
  throw new Error('the window process was not found');
}

async function openItem(driver, name) {
  await (await rowOf(driver, name)).click();
  await driver.sleep(1000);
}

const app = await startDemoApp();
try {
  const { driver } = app;
  await submitMasterPassword(driver, DEMO_EMAIL, MISTYPED);
  await fieldError(driver, 'Master password');
  await typeInto(driver, 'Master password', DEMO_PASSWORD);
  await press(driver, 'Log in with master password');
  await waitForVault(driver);
  await openItem(driver, 'Server Admin');
  await (await driver.findElement({ css: '[aria-label="Show"]' })).click();
  await openItem(driver, 'Wi-Fi');
  await lockWithShortcut(driver);
  await driver.sleep(2000);

  const pid = windowPid(app.dataDir);
  const needles = Object.entries(SECRETS)
    .map(([label, secret]) => `${label}\t${secret}`)
    .join('\n');
  const report = execFileSync('python3', [path.join(here, '../../scripts/scan_process_memory.py'), String(pid)], {
    input: needles,
    encoding: 'utf8',
  });
  console.log(report);
} finally {
  await app.stop();
}
