// The item view in the real window against the bundled server's demo vault: the live one-time
// code, attachments going to and from the server as files, moving an item into an organisation
// and changing its collections, the breach check, a protected item and a missing one, and the
// colours of both themes.
import assert from 'node:assert/strict';
import { createHash, createHmac, randomBytes } from 'node:crypto';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { withScreenshot } from '../support/app_session.js';
import { typeInto } from '../support/auth_screens.js';
import { signInToDemo, startDemoApp } from '../support/demo_app.js';
import { DEMO_PASSWORD } from '../support/devserver.js';
import { horizontalOverflow, pageColours, PALETTE, waitForTheme } from '../support/page_look.js';

const GITHUB_TOTP_KEY = 'JBSWY3DPEHPK3PXP';
const WAIT_MS = 15000;
// How often the page redraws a one-time code, plus a margin for a busy machine.
const REFRESH_MS = 2000;

function base32Decode(text) {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = 0;
  let value = 0;
  const bytes = [];
  for (const char of text) {
    value = (value << 5) | alphabet.indexOf(char);
    bits += 5;
    if (bits >= 8) {
      bytes.push((value >>> (bits - 8)) & 0xff);
      bits -= 8;
    }
  }
  return Buffer.from(bytes);
}

// RFC 6238 with SHA-1, 6 digits, 30-second periods.
function totpAt(key, ms) {
  const counter = Buffer.alloc(8);
  counter.writeBigUInt64BE(BigInt(Math.floor(ms / 1000 / 30)));
  const digest = createHmac('sha1', base32Decode(key)).update(counter).digest();
  const offset = digest[digest.length - 1] & 0x0f;
  const number = digest.readUInt32BE(offset) & 0x7fffffff;
  return String(number % 1_000_000).padStart(6, '0');
}

const textXpath = (text) => `//*[normalize-space()=${JSON.stringify(text)}]`;

async function click(driver, xpath) {
  const element = await driver.wait(until.elementLocated(By.xpath(xpath)), WAIT_MS);
  await driver.wait(until.elementIsEnabled(element), WAIT_MS);
  await element.click();
}

const button = (text, scope = '') => `${scope}//button[normalize-space()=${JSON.stringify(text)}]`;
const VIEW = '//section[contains(@class,"item-view")]';
const DIALOG = '//div[@role="dialog"]';

async function waitForText(driver, text, scope = '') {
  return driver.wait(until.elementLocated(By.xpath(`${scope}${textXpath(text)}`)), WAIT_MS);
}

// The value shown in the field row labelled `label` of the item view.
async function rowValue(driver, label) {
  const row = await driver.wait(
    until.elementLocated(
      By.xpath(
        `${VIEW}//div[@class="field-row"][./div/div[@class="field-row-label" and normalize-space()="${label}"]]`,
      ),
    ),
    WAIT_MS,
  );
  return (await row.findElement(By.css('.field-row-value')).getText()).trim();
}

async function openItem(driver, id) {
  await driver.executeScript('location.hash = arguments[0]', `#/vault/${encodeURIComponent(id)}`);
}

async function host(driver, command, args) {
  return driver.executeScript('return hostIpc.invoke(arguments[0], arguments[1])', command, args);
}

describe('the item view', { timeout: 300000 }, () => {
  let demo;
  let server;
  let manifest;
  let filesDir;
  const driver = () => demo.driver;

  before(async () => {
    filesDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-e2e-files-'));
    demo = await startDemoApp((url) => ['--pwned-url', url]);
    ({ server, manifest } = demo);
    await signInToDemo(demo.driver);
  });

  after(async () => {
    await demo?.stop();
    if (filesDir) await rm(filesDir, { recursive: true, force: true });
  });

  test(
    'the code field and the list chip show the current code of the known key',
    withScreenshot(driver, async () => {
      await openItem(driver(), manifest.items.GitHub);
      const field = await driver().wait(until.elementLocated(By.css('.totp-field-code')), WAIT_MS);
      // The page redraws the code once a second, and a period may end between reading the clock
      // and reading the screen: the code of any moment in that span is right.
      const codesAround = (before) =>
        [before - REFRESH_MS, before, Date.now()].map((ms) => totpAt(GITHUB_TOTP_KEY, ms));
      const before = Date.now();
      const shown = (await field.getText()).replace(/\s/g, '');
      const expected = codesAround(before);
      assert.ok(expected.includes(shown), `${shown} is none of ${expected}`);

      const chip = await driver().wait(until.elementLocated(By.css('.totp-chip .totp-code')), WAIT_MS);
      const chipBefore = Date.now();
      const chipCode = (await chip.getText()).replace(/\s/g, '');
      assert.ok(codesAround(chipBefore).includes(chipCode));
    }),
  );

  test(
    'the breach check counts the password in the server fixture',
    withScreenshot(driver, async () => {
      await openItem(driver(), manifest.items.GitHub);
      await waitForText(driver(), 'Login credentials', VIEW);
      const password = await host(driver(), 'vault_item_secret', { id: manifest.items.GitHub, name: 'password' });
      const digest = createHash('sha1').update(password, 'utf8').digest('hex').toUpperCase();
      await server.control('pwned', { counts: { [digest]: 1234567 } });
      await click(driver(), button('Check if password has been exposed', VIEW));
      // Grouped as the window's locale groups digits (none under the C locale of a bare test machine).
      const grouped = await driver().executeScript('return (1234567).toLocaleString()');
      await waitForText(driver(), `Exposed ${grouped} times`, VIEW);
    }),
  );

  test(
    'an attachment goes up and comes back byte for byte',
    withScreenshot(driver, async () => {
      const upload = path.join(filesDir, 'e2e-upload.bin');
      const saved = path.join(filesDir, 'downloaded.bin');
      const content = randomBytes(200 * 1024);
      await writeFile(upload, content);

      await openItem(driver(), manifest.items['Wi-Fi']);
      await waitForText(driver(), 'router.txt', VIEW);
      // The native dialogs cannot be driven by WebDriver; the window started with --automation
      // takes their answers from the test instead.
      await host(driver(), 'automation_file_dialog_answer', { path: upload });
      await click(driver(), button('Add', VIEW));
      await waitForText(driver(), 'e2e-upload.bin', VIEW);

      await host(driver(), 'automation_file_dialog_answer', { path: saved });
      await click(
        driver(),
        button(
          'Download',
          `${VIEW}//div[contains(@class,"attachment-row")][.//div[normalize-space()="e2e-upload.bin"]]`,
        ),
      );
      await waitForText(driver(), 'Attachment downloaded');
      assert.equal((await stat(saved)).size, content.length);
      assert.ok((await readFile(saved)).equals(content));
    }),
  );

  test(
    'a personal item moves into the organisation and changes collections',
    withScreenshot(driver, async () => {
      await openItem(driver(), manifest.items.Email);
      await waitForText(driver(), 'Item details', VIEW);
      await click(driver(), `${VIEW}//button[@aria-label="Options"]`);
      await click(driver(), button('Move to organization'));
      await click(driver(), `${DIALOG}//label[normalize-space()="Engineering"]/input`);
      await click(driver(), button('Move', DIALOG));
      await driver().wait(async () => (await rowValue(driver(), 'Owner').catch(() => '')) === 'Acme Co', WAIT_MS);

      await click(driver(), `${VIEW}//button[@aria-label="Options"]`);
      await click(driver(), button('Collections'));
      await click(driver(), `${DIALOG}//label[normalize-space()="Marketing"]/input`);
      await click(driver(), `${DIALOG}//label[normalize-space()="Engineering"]/input`);
      await click(driver(), button('Save', DIALOG));
      await driver().wait(
        async () => (await rowValue(driver(), 'Collections').catch(() => '')) === 'Marketing',
        WAIT_MS,
      );
    }),
  );

  test(
    'a bridge call gets none of a protected item until the master password is confirmed for it',
    withScreenshot(driver, async () => {
      const bank = manifest.items.Bank;
      const refusal = (command, args) =>
        driver().executeScript(
          'return hostIpc.invoke(arguments[0], arguments[1]).then(() => "answered", (e) => String(e?.message ?? e))',
          command,
          args,
        );
      const asks = 'This item is protected. Please verify your master password to continue.';
      assert.deepEqual(await host(driver(), 'vault_item', { id: bank }), {
        id: bank,
        reprompt: 1,
        repromptRequired: true,
      });
      assert.equal(await refusal('vault_item_secret', { id: bank, name: 'password' }), asks);
      assert.equal(await refusal('item_copy', { id: bank, field: 'password' }), asks);
      assert.equal(await refusal('copy_item_secret', { id: bank, name: 'password', label: 'Password' }), asks);
      assert.deepEqual(await host(driver(), 'item_form', { id: bank }), { repromptRequired: true, id: bank });
      assert.equal(await host(driver(), 'item_reprompt', { id: bank, password: 'not the password' }), false);
      assert.equal((await host(driver(), 'vault_item', { id: bank })).repromptRequired, true);
    }),
  );

  test(
    'a protected item shows nothing until the master password is confirmed',
    withScreenshot(driver, async () => {
      await openItem(driver(), manifest.items.Bank);
      await waitForText(driver(), 'Master password re-prompt', DIALOG);
      assert.equal((await driver().findElements(By.xpath(`${VIEW}${textXpath('Item details')}`))).length, 0);
      await typeInto(driver(), 'Master password', DEMO_PASSWORD);
      await click(driver(), button('Confirm', DIALOG));
      await waitForText(driver(), 'Item details', VIEW);
      await waitForText(driver(), 'Master password re-prompt is enabled for this item.', VIEW);
    }),
  );

  test(
    'a missing item is reported as not found',
    withScreenshot(driver, async () => {
      await openItem(driver(), 'no-such-item');
      await waitForText(driver(), 'Item not found', VIEW);
      await waitForText(driver(), 'This item may have been deleted.', VIEW);
    }),
  );

  test(
    'the item view draws the colours of each theme and fits a window 600 pixels wide',
    withScreenshot(driver, async () => {
      await openItem(driver(), manifest.items.GitHub);
      await driver().wait(until.elementLocated(By.css('.totp-field-code')), WAIT_MS);
      try {
        for (const theme of ['light', 'dark']) {
          await host(driver(), 'update_settings', { patch: { theme } });
          await waitForTheme(driver(), theme);
          const { background, text, behind } = await pageColours(driver(), '.item-view');
          assert.deepEqual({ background, text }, PALETTE[theme], theme);
          assert.ok(theme === 'dark' ? behind < 0.1 : behind > 0.7, `${theme} item background, luminance ${behind}`);
        }
        await driver().manage().window().setRect({ width: 600, height: 900 });
        await driver().wait(until.elementLocated(By.css('.totp-field-code')), WAIT_MS);
        assert.deepEqual(await horizontalOverflow(driver()), { scrollsSideways: false, elements: [] });
      } finally {
        await host(driver(), 'update_settings', { patch: { theme: 'light' } });
        await driver().manage().window().setRect({ width: 1280, height: 900 });
      }
    }),
  );
});
