// A locked app holds nothing a memory dump could use. Signs in to the demo vault after one
// mistyped password, shows a login's password, opens a note, locks with Ctrl+L, and reads the
// memory of the window and every process it started (through /proc, as the same user would) for
// the master password, the mistyped one, the user key and decrypted values: none may be found.
// The page's processes must also refuse a reader of the same user without the tracing privilege.
// The lock comes after the driver has gone (see lockUndriven), and its lock screen is drawn in the
// web process the window started ahead while the vault was open.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { descendantsOf, hasMapped } from '../support/app_processes.js';
import { withScreenshot } from '../support/app_session.js';
import {
  fieldError,
  lockUndriven,
  press,
  submitMasterPassword,
  typeInto,
  WAIT_MS,
  waitForVault,
} from '../support/auth_screens.js';
import { startDemoApp } from '../support/demo_app.js';
import { DEMO_EMAIL, DEMO_PASSWORD } from '../support/devserver.js';
import { demoVaultSecrets, describeHits, scanProcessTree } from '../support/memory_scan.js';
import { rowOf } from '../support/vault_page.js';

const MISTYPED = 'Demo-Vault-Passphrase-9';
const HARDENING_MODULE = 'libzandrel-web-process.so';
const PAGE = / WebKitWebProcess$/;

const VIEW = '//section[contains(@class,"item-view")]';

// Opens the item as a user does and waits until the page shows the part of it that proves it was
// decrypted. Only texts that are no secret of the scan go to the page from here: whatever a test
// sends through WebDriver passes through the window's own memory too.
async function openItem(driver, name, shownText) {
  await (await rowOf(driver, name)).click();
  await driver.wait(
    until.elementLocated(By.xpath(`${VIEW}//*[contains(text(), "${shownText}")]`)),
    WAIT_MS,
    `${name} shows no "${shownText}"`,
  );
}

async function revealPassword(driver) {
  await (await driver.wait(until.elementLocated(By.xpath(`${VIEW}//button[@aria-label="Show"]`)), WAIT_MS)).click();
  await driver.wait(until.elementLocated(By.xpath(`${VIEW}//button[@aria-label="Hide"]`)), WAIT_MS, 'not revealed');
}

describe('secrets after lock', { timeout: 240000 }, () => {
  let app;
  let windowPid;
  let pagesBefore;
  let spare;
  let report;
  const driver = () => app.driver;
  const it = (name, body) => test(name, { timeout: 120000 }, withScreenshot(driver, body));

  before(async () => {
    app = await startDemoApp(() => [], { withUserKey: true });
  });

  after(() => app?.stop());

  it('signs in after a mistyped password, shows secrets, and locks', async () => {
    await submitMasterPassword(driver(), DEMO_EMAIL, MISTYPED);
    await fieldError(driver(), 'Master password');
    await typeInto(driver(), 'Master password', DEMO_PASSWORD);
    await press(driver(), 'Log in with master password');
    await waitForVault(driver());
    await openItem(driver(), 'Server Admin', 'admin.example.com');
    await revealPassword(driver());
    await openItem(driver(), 'Wi-Fi', 'Doe-Home');
    ({ windowPid, pagesBefore, spare } = await lockUndriven(app));
    report = scanProcessTree(windowPid, demoVaultSecrets(app.manifest, MISTYPED));
  });

  it('leaves none of them in any process of the app', () => {
    const unread = report.processes.filter((process) => !process.readable);
    // A process this test may not read must at least refuse every other reader as well.
    for (const process of unread) assert.equal(process.traceable, false, `${process.process}: ${process.error}`);
    assert.deepEqual(describeHits(report), [], 'secrets found after lock');
    const scanned = report.processes.map((process) => Number(process.process.split(' ')[0]));
    assert.ok(!scanned.some((pid) => pagesBefore.includes(pid)), 'the page process of the open vault is still there');
    // The lock screen is drawn in the process started ahead while the vault was open.
    assert.ok(scanned.includes(spare), 'the spare web process is gone');
  });

  // Run with the tracing privilege (as root), the reader cannot tell for itself: the kernel also
  // refuses a reader lacking any capability its target holds. The page's process then has to show
  // the module that turns tracing off loaded.
  it("keeps the page's processes from being traced by the user's other programs", () => {
    const pages = report.processes.filter((process) => PAGE.test(process.process));
    assert.ok(pages.length > 0, 'no page process was found');
    for (const page of pages) {
      const pid = Number(page.process.split(' ')[0]);
      if (page.traceable === null)
        assert.ok(hasMapped(pid, HARDENING_MODULE), `${page.process} lacks ${HARDENING_MODULE}`);
      else assert.equal(page.traceable, false, `${page.process} can be traced`);
    }
    assert.ok(
      descendantsOf(windowPid).some(({ name }) => name === 'bwrap'),
      "the page's processes run unconfined",
    );
  });
});
