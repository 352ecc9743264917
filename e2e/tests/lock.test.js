// Locking and unlocking through the real window: master password, a PIN set in the settings, the
// five-wrong-PINs rule, switching between two stored accounts on the lock screen, and a vault that
// never locks opening by itself at start.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import {
  lockWithShortcut,
  logIn,
  press,
  refusedUnlock,
  registerAccount,
  unlock,
  waitForTitle,
  waitForToast,
  waitForVault,
  WAIT_MS,
} from '../support/auth_screens.js';
import { withScreenshot } from '../support/app_session.js';
import { startAppWithServer } from '../support/app_with_server.js';
import { chooseVaultTimeout, openSettings, setPin } from '../support/settings_page.js';

const FIRST = { email: 'first@zandrel.test', password: 'Copper-Meadow-Violin-58' };
const SECOND = { email: 'second@zandrel.test', password: 'Silver-Canyon-Pebble-41' };

// The e-mail under the account card names the account the lock screen is for.
async function lockedAccountEmail(driver) {
  const detail = await driver.wait(until.elementLocated(By.css('.lock-account-detail')), WAIT_MS);
  return (await detail.getText()).split(' · ')[0];
}

describe('locking and unlocking', { timeout: 300000 }, () => {
  let session;
  const driver = () => session.driver;
  const it = (name, body) => test(name, { timeout: 90000 }, withScreenshot(driver, body));

  before(async () => {
    session = await startAppWithServer();
    await registerAccount(driver(), FIRST);
    await registerAccount(driver(), SECOND);
    await logIn(driver(), FIRST.email, FIRST.password);
  });

  after(() => session?.stop());

  it('locks with Ctrl+L and unlocks with the master password, refusing a wrong one', async () => {
    await lockWithShortcut(driver());
    assert.equal(await refusedUnlock(driver(), 'Master password', 'Wrong-Password-000'), 'Invalid master password');
    await unlock(driver(), 'Master password', FIRST.password);
    await waitForVault(driver());
  });

  it('unlocks with a PIN set on the settings screen', async () => {
    await openSettings(driver());
    await setPin(driver(), '4711');
    await lockWithShortcut(driver());
    await unlock(driver(), 'PIN', '4711');
    await waitForVault(driver());
  });

  it('logs the account out after five wrong PINs, not after four', async () => {
    await lockWithShortcut(driver());
    for (let attempt = 1; attempt <= 4; attempt += 1) {
      assert.equal(await refusedUnlock(driver(), 'PIN', '0000'), 'Invalid PIN', `attempt ${attempt}`);
    }
    await unlock(driver(), 'PIN', '0000');
    await waitForToast(driver(), 'Too many invalid PIN attempts. Logging out.');
    await waitForTitle(driver(), 'Log in to Zandrel');
  });

  it('switches between two stored accounts on the lock screen', async () => {
    await logIn(driver(), FIRST.email, FIRST.password);
    await lockWithShortcut(driver());
    await press(driver(), '+ Add account');
    await waitForTitle(driver(), 'Add account');
    await logIn(driver(), SECOND.email, SECOND.password);

    await lockWithShortcut(driver());
    assert.equal(await lockedAccountEmail(driver()), SECOND.email);
    await driver()
      .findElement(
        By.xpath(`//button[contains(@class, 'lock-switch-row')][.//span[normalize-space()='${FIRST.email}']]`),
      )
      .click();
    await driver().wait(async () => (await lockedAccountEmail(driver())) === FIRST.email, WAIT_MS, 'no switch');
    // The first account's password opens the first account, not the one left behind.
    assert.equal(await refusedUnlock(driver(), 'Master password', SECOND.password), 'Invalid master password');
    await unlock(driver(), 'Master password', FIRST.password);
    await waitForVault(driver());
  });

  it('starts at the lock screen, or straight in the vault when the vault never locks', async () => {
    await session.restart();
    assert.equal(await lockedAccountEmail(driver()), FIRST.email);
    await unlock(driver(), 'Master password', FIRST.password);
    await waitForVault(driver());

    await openSettings(driver());
    await chooseVaultTimeout(driver(), 'Never');
    await driver().wait(
      until.elementLocated(By.xpath(`//div[contains(@class, 'banner')][contains(., 'keeps your encryption key')]`)),
      WAIT_MS,
      'no warning for "Never"',
    );
    await session.restart();
    await waitForVault(driver());
    const groups = await driver().executeScript(
      'return [...document.querySelectorAll("[data-route-group]")].map((g) => g.dataset.routeGroup)',
    );
    assert.deepEqual(groups, ['unlocked']);
  });
});
