#!/usr/bin/env node
// What an attacker with a memory dump of a locked Zandrel would find: signs in to the demo vault
// (after one mistyped password), opens a few items, shows one password, locks with Ctrl+L, then
// scans the memory of the window and every process it started for the master password, the
// mistyped one, the user key and decrypted item values. Prints the scanner's report. The lock
// comes after the driver has gone (see lockUndriven); with G_MESSAGES_DEBUG=zandrel the window
// logs how long the new page process took to draw the lock screen.
// e2e/tests/secrets_after_lock.test.js asserts the same flow finds nothing.
//
//   ZANDREL_BINARY=build/host/zandrel ZANDREL_SEEDER=build/tools/demo_seed/zandrel-demo-seed \
//   scripts/desktop_session.sh node bench/security/secrets_after_lock.mjs
//
// Reading another process's memory needs the right to trace it (run as root here).
import {
  fieldError,
  lockUndriven,
  press,
  submitMasterPassword,
  typeInto,
  waitForVault,
} from '../../e2e/support/auth_screens.js';
import { startDemoApp } from '../../e2e/support/demo_app.js';
import { DEMO_EMAIL, DEMO_PASSWORD } from '../../e2e/support/devserver.js';
import { demoVaultSecrets, describeHits, scanProcessTree } from '../../e2e/support/memory_scan.js';
import { rowOf } from '../../e2e/support/vault_page.js';

const MISTYPED = 'Demo-Vault-Passphrase-9';

async function openItem(driver, name) {
  await (await rowOf(driver, name)).click();
  await driver.sleep(1000);
}

const app = await startDemoApp(() => [], { withUserKey: true });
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
  const { windowPid } = await lockUndriven(app);

  const report = scanProcessTree(windowPid, demoVaultSecrets(app.manifest, MISTYPED));
  console.log(JSON.stringify(report, null, 2));
  console.log(describeHits(report).join('\n') || 'no secret found');
} finally {
  await app.stop();
}
