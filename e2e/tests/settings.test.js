// The settings screen in the real window: changing the master password ends the session, and
// the account signs in again with the new password only.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  fieldError,
  logIn,
  press,
  registerAccount,
  submitMasterPassword,
  typeInto,
  waitForTitle,
  waitForToast,
  waitForVault,
} from '../support/auth_screens.js';
import { withScreenshot } from '../support/app_session.js';
import { startAppWithServer } from '../support/app_with_server.js';
import { changeMasterPassword, openSettings } from '../support/settings_page.js';

const ACCOUNT = { email: 'settings@zandrel.test', password: 'Amber-Quarry-Whistle-29' };
const NEW_PASSWORD = 'Cobalt-Orchard-Sparrow-64';

describe('the settings screen', { timeout: 240000 }, () => {
  let session;
  const driver = () => session.driver;
  const it = (name, body) => test(name, { timeout: 90000 }, withScreenshot(driver, body));

  before(async () => {
    session = await startAppWithServer();
    await registerAccount(driver(), ACCOUNT);
    await logIn(driver(), ACCOUNT.email, ACCOUNT.password);
  });

  after(() => session?.stop());

  it('changes the master password, logs out, and signs in with the new one only', async () => {
    await openSettings(driver());
    await changeMasterPassword(driver(), ACCOUNT.password, NEW_PASSWORD);
    await waitForToast(driver(), 'Master password changed. Please log in again.');
    await waitForTitle(driver(), 'Log in to Zandrel');

    await submitMasterPassword(driver(), ACCOUNT.email, ACCOUNT.password);
    assert.equal(await fieldError(driver(), 'Master password'), 'Username or password is incorrect. Try again.');
    await typeInto(driver(), 'Master password', NEW_PASSWORD);
    await press(driver(), 'Log in with master password');
    await waitForVault(driver());
  });
});
