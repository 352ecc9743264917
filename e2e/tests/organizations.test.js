// Organisations in the real window against the bundled server's demo vault: creating one through
// its dialog, then sharing an item into its first collection and seeing it counted there.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { withScreenshot } from '../support/app_session.js';
import { choose, press, typeInto, waitForTitle, waitForToast, WAIT_MS } from '../support/auth_screens.js';
import { signInToDemo, startDemoApp } from '../support/demo_app.js';

const DIALOG = '//div[@role="dialog"]';

async function click(driver, xpath) {
  const element = await driver.wait(until.elementLocated(By.xpath(xpath)), WAIT_MS, `nothing at ${xpath}`);
  await driver.wait(until.elementIsEnabled(element), WAIT_MS);
  await element.click();
}

async function goTo(driver, path) {
  await driver.executeScript('location.hash = arguments[0]', `#${path}`);
}

// The subtitle of the row titled `title`, once it reads `expected`.
async function waitForRowSubtitle(driver, title, expected) {
  const subtitle = By.xpath(
    `//*[contains(@class,"row")][.//span[@class="row-title" and normalize-space()=${JSON.stringify(title)}]]` +
      `//span[@class="row-subtitle" and normalize-space()=${JSON.stringify(expected)}]`,
  );
  await driver.wait(until.elementLocated(subtitle), WAIT_MS, `"${title}" never shows "${expected}"`);
}

describe('organisations', { timeout: 300000 }, () => {
  let demo;
  const driver = () => demo.driver;

  before(async () => {
    demo = await startDemoApp();
    await signInToDemo(demo.driver);
  });

  after(async () => {
    await demo?.stop();
  });

  test(
    'a new organisation opens on its screen with its first collection, and takes a shared item',
    { timeout: 180000 },
    withScreenshot(driver, async () => {
      await goTo(driver(), '/settings/organizations');
      await waitForTitle(driver(), 'Vaults & organizations');
      await waitForRowSubtitle(driver(), 'Acme Co', '1 item · 2 collections · Owner');
      await press(driver(), 'New');
      await typeInto(driver(), 'Organization name', 'Globex');
      await typeInto(driver(), 'First collection', 'Research');
      await press(driver(), 'Create organization');
      await waitForToast(driver(), 'Organization created');
      await waitForTitle(driver(), 'Globex');
      await waitForRowSubtitle(driver(), 'Research', '0 items');
      assert.match(await driver().executeScript('return location.hash'), /^#\/settings\/organizations\/[^/]+$/);

      await goTo(driver(), `/vault/${encodeURIComponent(demo.manifest.items.GitHub)}`);
      await click(driver(), '//section[contains(@class,"item-view")]//button[@aria-label="Options"]');
      await click(driver(), '//button[normalize-space()="Move to organization"]');
      await choose(driver(), 'Organization', 'Globex');
      await click(driver(), `${DIALOG}//label[normalize-space()="Research"]/input`);
      await click(driver(), `${DIALOG}//button[normalize-space()="Move"]`);
      await waitForToast(driver(), 'GitHub moved to Globex');

      await goTo(driver(), '/settings/organizations');
      await waitForRowSubtitle(driver(), 'Globex', '1 item · 1 collection · Owner');
      await click(driver(), '//button[.//span[@class="row-title" and normalize-space()="Globex"]]');
      await waitForTitle(driver(), 'Globex');
      await waitForRowSubtitle(driver(), 'Research', '1 item');
    }),
  );
});
