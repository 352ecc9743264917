// The send screens in the real window against the bundled server's demo vault: a text send and a
// file send made through the edit screen, each copying its link at once, and a row's link button.
// What the core stored is read back through the host (`send_list`), not the screen.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { invokeInPage, withScreenshot } from '../support/app_session.js';
import { press, typeInto, waitForTitle, waitForToast, WAIT_MS } from '../support/auth_screens.js';
import { signInToDemo, startDemoApp } from '../support/demo_app.js';
import { waitForClipboard } from '../support/vault_page.js';

const textXpath = (text) => `//*[normalize-space()=${JSON.stringify(text)}]`;

async function open(driver, fragment) {
  await driver.executeScript(`document.querySelectorAll('.toast').forEach((toast) => toast.click())`);
  await driver.executeScript(`location.hash = ${JSON.stringify(fragment)}`);
}

async function sendNamed(driver, name) {
  const answer = await invokeInPage(driver, 'send_list', {});
  assert.equal(answer.error, undefined);
  const send = answer.value.find((entry) => entry.name === name);
  assert.ok(send, `no send named ${name}`);
  return send;
}

async function onList(driver, name) {
  await driver.wait(
    async () => (await driver.executeScript('return location.hash')) === '#/send',
    WAIT_MS,
    'the list did not open after the save',
  );
  await driver.wait(
    until.elementLocated(By.xpath(`//div[@data-send-id][.//span[normalize-space()=${JSON.stringify(name)}]]`)),
    WAIT_MS,
  );
}

describe('sends', { timeout: 300000 }, () => {
  let app;
  let filesDir;
  const driver = () => app.driver;
  before(async () => {
    app = await startDemoApp();
    filesDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-e2e-sends-'));
    await signInToDemo(app.driver);
  });
  after(async () => {
    await app?.stop();
    if (filesDir) await rm(filesDir, { recursive: true, force: true });
  });

  test(
    'a text send is refused without a name, then created with its link copied',
    withScreenshot(driver, async () => {
      await open(driver(), '#/send');
      await waitForTitle(driver(), 'Send');
      await driver().findElement(By.css('button[aria-label="New Send"]')).click();
      await driver()
        .wait(until.elementLocated(By.xpath('//*[@role="menu"]//button[normalize-space()="Text"]')), WAIT_MS)
        .click();
      await waitForTitle(driver(), 'New text Send');
      await press(driver(), 'Save');
      await driver().wait(until.elementLocated(By.xpath(textXpath('Name is required.'))), WAIT_MS);

      await typeInto(driver(), 'Name (required)', 'Door code');
      const text = await driver().findElement(By.xpath('//div[contains(@class,"field")][label[.="Text"]]//textarea'));
      await text.sendKeys('4711');
      await press(driver(), 'Save');
      await waitForToast(driver(), 'Send created and link copied');
      await onList(driver(), 'Door code');
      const send = await sendNamed(driver(), 'Door code');
      assert.equal(send.text.text, '4711');
      assert.match(send.link, /\/#\/send\/[A-Za-z0-9_-]+\/[A-Za-z0-9_-]{22}$/);
      await waitForClipboard(driver(), send.link);
    }),
  );

  test(
    'a file send takes its name from the chosen file and copies its link',
    withScreenshot(driver, async () => {
      const upload = path.join(filesDir, 'report.bin');
      await writeFile(upload, randomBytes(100 * 1024));
      await open(driver(), '#/send/new?type=1');
      await waitForTitle(driver(), 'New file Send');
      // The native dialog cannot be driven by WebDriver; the window started with --automation
      // takes its answer from the test instead.
      await invokeInPage(driver(), 'automation_file_dialog_answer', { path: upload });
      await press(driver(), 'Choose file');
      await driver().wait(until.elementLocated(By.xpath(textXpath('report.bin'))), WAIT_MS);
      await press(driver(), 'Save');
      await waitForToast(driver(), 'Send created and link copied');
      await onList(driver(), 'report.bin');
      const send = await sendNamed(driver(), 'report.bin');
      assert.equal(send.file.fileName, 'report.bin');
      await waitForClipboard(driver(), send.link);
    }),
  );

  test(
    "a row's button copies that send's link",
    withScreenshot(driver, async () => {
      await open(driver(), '#/send');
      const send = await sendNamed(driver(), 'Welcome note');
      const button = await driver().wait(
        until.elementLocated(By.css(`[data-send-id="${send.id}"] button[aria-label="Copy link"]`)),
        WAIT_MS,
      );
      await button.click();
      await waitForToast(driver(), 'Send link copied');
      await waitForClipboard(driver(), send.link);
    }),
  );
});
