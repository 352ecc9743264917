// Export and import in the real window against the bundled server's demo vault: the export goes
// through the warning, the master password and the save dialog into a file only its owner may
// read, and a browser's CSV file chosen in the file picker comes back as new items of the vault.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { withScreenshot } from '../support/app_session.js';
import { choose, press, typeInto, waitForTitle, waitForToast, WAIT_MS } from '../support/auth_screens.js';
import { signInToDemo, startDemoApp } from '../support/demo_app.js';
import { DEMO_PASSWORD } from '../support/devserver.js';
import { openSettings } from '../support/settings_page.js';
import { countMatching } from '../support/vault_page.js';

const DIALOG = '//div[@role="dialog"]';

async function pressInDialog(driver, text) {
  const button = await driver.wait(
    until.elementLocated(By.xpath(`${DIALOG}//button[normalize-space()=${JSON.stringify(text)}]`)),
    WAIT_MS,
    `no dialog button "${text}"`,
  );
  await button.click();
}

// The native dialogs cannot be driven by WebDriver; a window started with --automation takes the
// answer of its next dialog from the test.
async function answerNextFileDialog(driver, filePath) {
  await driver.executeScript('return hostIpc.invoke(arguments[0], arguments[1])', 'automation_file_dialog_answer', {
    path: filePath,
  });
}

async function waitForPageText(driver, text) {
  await driver.wait(
    async () => (await driver.executeScript('return document.body.innerText')).includes(text),
    WAIT_MS,
    `"${text}" never appeared`,
  );
}

// A toast over a row would take the click meant for it; they go after a few seconds.
async function waitForToastsGone(driver) {
  await driver.wait(async () => (await countMatching(driver, By.css('.toast'))) === 0, WAIT_MS, 'a toast stays');
}

describe('export and import', { timeout: 300000 }, () => {
  let demo;
  let filesDir;
  const driver = () => demo.driver;

  before(async () => {
    filesDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-e2e-transfer-'));
    demo = await startDemoApp();
    await signInToDemo(demo.driver);
  });

  after(async () => {
    await demo?.stop();
    if (filesDir) await rm(filesDir, { recursive: true, force: true });
  });

  test(
    'a plain JSON export lands in the chosen file with the personal items, readable by its owner only',
    withScreenshot(driver, async () => {
      const target = path.join(filesDir, 'vault.json');
      await openSettings(driver());
      await press(driver(), 'Export vault');
      await waitForTitle(driver(), 'Export vault');
      await answerNextFileDialog(driver(), target);
      await press(driver(), 'Export vault');
      await pressInDialog(driver(), 'Export vault');
      await typeInto(driver(), 'Master password', DEMO_PASSWORD);
      await pressInDialog(driver(), 'Confirm');
      await waitForToast(driver(), 'Vault exported');

      const file = JSON.parse(await readFile(target, 'utf8'));
      assert.equal(file.encrypted, false);
      const names = file.items.map((item) => item.name);
      assert.ok(names.includes('GitHub'), `GitHub is missing from ${names}`);
      assert.ok(
        file.items.every((item) => item.organizationId === null),
        'an organisation item was exported',
      );
      assert.equal((await stat(target)).mode & 0o777, 0o600);
    }),
  );

  test(
    'a browser CSV file chosen in the picker becomes new items after its count is confirmed',
    withScreenshot(driver, async () => {
      const source = path.join(filesDir, 'browser passwords.csv');
      await writeFile(
        source,
        'name,url,username,password,note\r\n' +
          'Harbour Library,https://library.example.org/login,reader,"shelf,42",\r\n' +
          ',https://www.tidewater.example.net/,captain,anchor-7,"first line\nsecond line"\r\n',
      );
      await waitForToastsGone(driver());
      await openSettings(driver());
      await press(driver(), 'Import items');
      await waitForTitle(driver(), 'Import items');
      await choose(driver(), 'File format', 'Chrome / Edge / Brave / Opera (csv)');
      await answerNextFileDialog(driver(), source);
      await press(driver(), 'Choose file');
      await waitForPageText(driver(), 'browser passwords.csv');
      await press(driver(), 'Import data');
      await waitForPageText(driver(), '2 item(s) will be imported into your vault.');
      await pressInDialog(driver(), 'Import');
      await waitForToast(driver(), 'Imported 2 item(s)');
      await waitForPageText(driver(), 'Harbour Library');
      await waitForPageText(driver(), 'tidewater.example.net');
    }),
  );
});
