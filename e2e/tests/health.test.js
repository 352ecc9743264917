// The vault health screen in the real window on the bundled server's demo vault: reached from the
// settings, its chips and empty states, and the exposed check against the server's range fixture,
// including a failed check that leaves the earlier list in place and a row that opens its item.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { withScreenshot } from '../support/app_session.js';
import { waitForTitle, waitForToast, WAIT_MS } from '../support/auth_screens.js';
import { signInToDemo, startDemoApp } from '../support/demo_app.js';
import { openSettings } from '../support/settings_page.js';

const SCREEN = '//section[contains(@class,"settings-screen")]';
const literal = (text) => JSON.stringify(text);

async function click(driver, xpath) {
  const element = await driver.wait(until.elementLocated(By.xpath(xpath)), WAIT_MS, `nothing at ${xpath}`);
  await driver.wait(until.elementIsEnabled(element), WAIT_MS);
  await element.click();
}

const button = (text) => `${SCREEN}//button[normalize-space()=${literal(text)}]`;

async function waitForText(driver, text) {
  return driver.wait(
    until.elementLocated(By.xpath(`${SCREEN}//*[normalize-space()=${literal(text)}]`)),
    WAIT_MS,
    `no "${text}"`,
  );
}

async function chipTexts(driver) {
  return driver.executeScript(
    'return [...document.querySelectorAll(".health-chips .chip")].map((chip) => chip.textContent.trim())',
  );
}

// Names of the report's rows, top to bottom.
async function rowNames(driver) {
  return driver.executeScript(
    'return [...document.querySelectorAll(".settings-screen .row-title")].map((title) => title.textContent.trim())',
  );
}

async function digestOf(driver, id) {
  const password = await driver.executeScript(
    'return hostIpc.invoke("vault_item_secret", { id: arguments[0], name: "password" })',
    id,
  );
  return createHash('sha1').update(password, 'utf8').digest('hex').toUpperCase();
}

describe('the vault health screen', { timeout: 300000 }, () => {
  let demo;
  const driver = () => demo.driver;

  before(async () => {
    demo = await startDemoApp((url) => ['--pwned-url', url]);
    await signInToDemo(demo.driver);
  });

  after(async () => {
    await demo?.stop();
  });

  test(
    'opens from the settings on the weak report, and checks the vault against the range fixture',
    withScreenshot(driver, async () => {
      const { server, manifest } = demo;
      const items = manifest.items;
      // The trashed item's password is in the fixture too: the trash is never reported.
      const counts = {};
      for (const [name, count] of [
        ['GitHub', 1234567],
        ['Email', 3],
        ['Old Forum', 99],
      ]) {
        counts[await digestOf(driver(), items[name])] = count;
      }
      await server.control('pwned', { counts });

      await openSettings(driver());
      await click(driver(), `//button[.//*[normalize-space()="Vault health reports"]]`);
      await waitForTitle(driver(), 'Vault health');
      await waitForText(driver(), 'No weak passwords');
      await driver().wait(
        async () => (await chipTexts(driver())).join() === 'Weak (0),Reused (0),Exposed,Unsecured (0)',
        WAIT_MS,
      );
      const chosen = await driver().findElement(By.xpath(button('Weak (0)')));
      assert.equal(await chosen.getAttribute('aria-pressed'), 'true');

      await click(driver(), button('Exposed'));
      await click(driver(), button('Check exposed passwords'));
      await waitForText(driver(), 'Check again');
      assert.deepEqual(await rowNames(driver()), ['Email', 'GitHub']);
      const grouped = await driver().executeScript('return (1234567).toLocaleString()');
      await waitForText(driver(), `Exposed ${grouped}×`);
      await waitForText(driver(), 'Exposed 3×');
      assert.ok((await chipTexts(driver())).includes('Exposed (2)'));

      // Every range request now fails: the toast tells, the list stays.
      await server.control('faults', { method: 'GET', path: '/range/*', status: 503, count: 10 });
      await click(driver(), button('Check again'));
      await waitForToast(driver(), 'Could not reach Have I Been Pwned');
      await waitForText(driver(), 'Check again');
      assert.deepEqual(await rowNames(driver()), ['Email', 'GitHub']);

      await click(driver(), `${SCREEN}//*[normalize-space()="GitHub"]`);
      await driver().wait(
        async () => (await driver().executeScript('return location.hash')) === `#/vault/${items.GitHub}`,
        WAIT_MS,
      );
    }),
  );
});
