// The pieces every vault test builds on: a fresh bundled server, the demo vault seeded into it,
// and the real window signing in to it through the login screen.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { startApp, withScreenshot } from '../support/app_session.js';
import { DEMO_EMAIL, DEMO_PASSWORD, seedDemo, startDevserver } from '../support/devserver.js';

// The input a field's label names.
async function fieldLabelled(driver, text) {
  const label = await driver.wait(until.elementLocated(By.xpath(`//label[normalize-space()="${text}"]`)), 10000);
  return driver.findElement(By.id(await label.getAttribute('for')));
}

async function buttonNamed(driver, text) {
  return driver.wait(until.elementLocated(By.xpath(`//button[normalize-space()="${text}"]`)), 10000);
}

describe('signing in to the seeded demo vault', { timeout: 180000 }, () => {
  let server;
  let manifest;
  let dataDir;
  let app;
  const driver = () => app.driver;

  before(async () => {
    server = await startDevserver();
    manifest = await seedDemo(server.url);
    dataDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-e2e-profile-'));
    app = await startApp(['--server', server.url, '--data-dir', dataDir]);
    await app.driver.wait(until.elementLocated(By.css('[data-route-group="loggedOut"]')), 20000);
  });

  after(async () => {
    await app?.stop();
    await server?.stop();
    if (dataDir) await rm(dataDir, { recursive: true, force: true });
  });

  test('the manifest names the demo account and its content', () => {
    assert.equal(manifest.email, DEMO_EMAIL);
    assert.equal(manifest.password, DEMO_PASSWORD);
    assert.deepEqual(Object.keys(manifest.folders).sort(), ['Personal', 'Work']);
    assert.deepEqual(Object.keys(manifest.collections).sort(), ['Engineering', 'Marketing']);
    assert.ok(manifest.items.GitHub && manifest.items['Wi-Fi'] && manifest.sendId && manifest.organizationId);
  });

  test(
    'the login screen opens the vault',
    { timeout: 60000 },
    withScreenshot(driver, async () => {
      await (await fieldLabelled(driver(), 'Email address')).sendKeys(DEMO_EMAIL);
      await (await buttonNamed(driver(), 'Continue')).click();
      await (await fieldLabelled(driver(), 'Master password')).sendKeys(DEMO_PASSWORD);
      await (await buttonNamed(driver(), 'Log in with master password')).click();
      await driver().wait(until.elementLocated(By.css('[data-route-group="unlocked"]')), 30000);
      assert.match(await driver().executeScript('return location.hash'), /^#\/vault/);
    }),
  );
});
