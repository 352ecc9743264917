// A refused token refresh ends the session: the account is removed from the device and the
// sign-in screen says why.
import { after, before, describe, test } from 'node:test';

import assert from 'node:assert/strict';
import { By, until } from 'selenium-webdriver';

import { logIn, press, registerAccount, waitForTitle, waitForToast, WAIT_MS } from '../support/auth_screens.js';
import { invokeInPage, withScreenshot } from '../support/app_session.js';
import { startAppWithServer } from '../support/app_with_server.js';

const ACCOUNT = { email: 'expiry@zandrel.test', password: 'Cobalt-Orchard-Beacon-64' };

describe('a refused token refresh', { timeout: 180000 }, () => {
  let session;
  const driver = () => session.driver;

  before(async () => {
    session = await startAppWithServer();
    await registerAccount(driver(), ACCOUNT);
    await logIn(driver(), ACCOUNT.email, ACCOUNT.password);
  });

  after(() => session?.stop());

  test(
    'ends at the sign-in screen with the session-expired toast',
    { timeout: 60000 },
    withScreenshot(driver, async () => {
      // Faults meant for the sync below must not be taken by the one that follows the login.
      await driver().wait(
        async () => (await invokeInPage(driver(), 'store_snapshot', {})).value?.syncing === false,
        WAIT_MS,
      );
      // The server turns the access token down once and then refuses to renew it.
      await session.server.control('faults', {
        method: 'GET',
        path: '/api/sync*',
        status: 401,
        body: { message: 'Unauthorized' },
      });
      await session.server.control('faults', {
        method: 'POST',
        path: '/identity/connect/token',
        status: 400,
        body: { error: 'invalid_grant' },
      });
      await driver()
        .wait(until.elementLocated(By.css('button[aria-label="Account"]')), WAIT_MS)
        .then((menu) => menu.click());
      await press(driver(), 'Sync now');

      await waitForToast(driver(), 'Your session has expired. Please log in again.');
      await waitForTitle(driver(), 'Log in to Zandrel');
      // The account is gone from the device, not merely locked.
      assert.deepEqual((await invokeInPage(driver(), 'store_snapshot', {})).value.accounts, []);
    }),
  );
});
