// The inactivity lock in the real window. The shortest vault timeout is one minute; instead of
// waiting it out, the test moves the page's clock (Date.now, which the lock's 10-second check
// reads) a minute ahead through WebDriver. Nothing in the app knows about tests: the real check
// runs on its real 10-second timer against the lastActivity stamped by the real core.
import { after, before, describe, test } from 'node:test';

import assert from 'node:assert/strict';

import { expectNewPage, logIn, registerAccount, unlock, waitForTitle, waitForVault } from '../support/auth_screens.js';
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

  // A lock by itself replaces the page's process, and WebDriver ends its session when the page it
  // drives goes away without one of its own key presses in flight. So the test sees the page
  // replaced (which only a closing vault does), then starts the window again on the same data.
  it('locks the vault once the timeout has passed without input', async () => {
    await setVaultTimeout(driver(), 1, 'lock');
    await expectNewPage(driver(), () => skipPageClockAhead(driver(), 61000));
    await session.restart();
    await unlock(driver(), 'Master password', ACCOUNT.password);
    await waitForVault(driver());
  });

  it('logs the account out instead when the timeout action says so', async () => {
    await setVaultTimeout(driver(), 1, 'logout');
    await expectNewPage(driver(), () => skipPageClockAhead(driver(), 61000));
    await session.restart();
    await waitForTitle(driver(), 'Log in to Zandrel');
  });
});
