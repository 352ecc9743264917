// The inactivity lock in the real window. The shortest vault timeout is one minute; instead of
// waiting it out, the test moves the page's clock (Date.now, which the lock's 10-second check
// reads) a minute ahead through WebDriver. Nothing in the app knows about tests: the real check
// runs on its real 10-second timer against the lastActivity stamped by the real core.
import { after, before, describe, test } from 'node:test';

import assert from 'node:assert/strict';

import {
  logIn,
  registerAccount,
  unlock,
  waitForLockScreen,
  waitForTitle,
  waitForVault,
} from '../support/auth_screens.js';
import { invokeInPage, withScreenshot } from '../support/app_session.js';
import { startAppWithServer } from '../support/app_with_server.js';

const ACCOUNT = { email: 'idle@zandrel.test', password: 'Amber-Thistle-Quarry-26' };

async function skipPageClockAhead(driver, ms) {
  await driver.executeScript(
    `const skipped = arguments[0];
     const realNow = Date.now.bind(Date);
     Date.now = () => realNow() + skipped;`,
    ms,
  );
}

async function setVaultTimeout(driver, vaultTimeout, timeoutAction) {
  const answer = await invokeInPage(driver, 'update_settings', { patch: { vaultTimeout, timeoutAction } });
  assert.equal(answer.error, undefined);
}

describe('the inactivity lock', { timeout: 240000 }, () => {
  let session;
  const driver = () => session.driver;
  const it = (name, body) => test(name, { timeout: 60000 }, withScreenshot(driver, body));

  before(async () => {
    session = await startAppWithServer();
    await registerAccount(driver(), ACCOUNT);
    await logIn(driver(), ACCOUNT.email, ACCOUNT.password);
  });

  after(() => session?.stop());

  it('locks the vault once the timeout has passed without input', async () => {
    // The settings screen is not built yet; its store command is.
    await setVaultTimeout(driver(), 1, 'lock');
    await skipPageClockAhead(driver(), 61000);
    await waitForLockScreen(driver());
    // A reload gives the page its own clock back before the next test.
    await driver().navigate().refresh();
    await unlock(driver(), 'Master password', ACCOUNT.password);
    await waitForVault(driver());
  });

  it('logs the account out instead when the timeout action says so', async () => {
    await setVaultTimeout(driver(), 1, 'logout');
    await skipPageClockAhead(driver(), 61000);
    await waitForTitle(driver(), 'Log in to Zandrel');
  });
});
