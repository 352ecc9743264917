// Drives the real window for the README's screenshots: the bundled server with the demo account,
// the window at a fixed size, the sign-in, then the vault screen with the demo login open, once in
// the light theme and once in the dark. Run through scripts/screenshots.sh, which gives the
// display, the built programs and the optimising of the files.
//   usage: node scripts/screenshots.mjs OUT_DIR   (writes OUT_DIR/vault-light.png and vault-dark.png)
import { writeFile } from 'node:fs/promises';
import path from 'node:path';

import { By, until } from '../e2e/node_modules/selenium-webdriver/index.js';

import { invokeInPage } from '../e2e/support/app_session.js';
import { startDemoApp, signInToDemo } from '../e2e/support/demo_app.js';
import { waitForTheme } from '../e2e/support/page_look.js';
import { rowOf, waitForFirstRows } from '../e2e/support/vault_page.js';

// desktop/app.zandrel.quorvath.metainfo.xml gives this size for the images.
const WIDTH = 1100;
const HEIGHT = 760;
// A favourite login with a website and a one-time code.
const SHOWN_ITEM = 'GitHub';

const outDir = process.argv[2];
if (!outDir) throw new Error('usage: node scripts/screenshots.mjs OUT_DIR');

const app = await startDemoApp();
try {
  const { driver } = app;
  await driver.manage().window().setRect({ width: WIDTH, height: HEIGHT });
  await signInToDemo(driver);
  await waitForFirstRows(driver);
  // By its name: the middle of the row is the one-time code, which a click would copy.
  const row = await rowOf(driver, SHOWN_ITEM);
  await (await row.findElement(By.css('.vault-row-title'))).click();
  await driver.wait(until.elementLocated(By.css('.vault-screen-item-open')), 15000, 'the item did not open');
  for (const theme of ['light', 'dark']) {
    const { error } = await invokeInPage(driver, 'update_settings', { patch: { theme } });
    if (error) throw new Error(`the ${theme} theme was refused: ${error}`);
    await waitForTheme(driver, theme);
    // Website icons load from the bundled server after the first drawing.
    await driver.sleep(1000);
    const file = path.join(outDir, `vault-${theme}.png`);
    await writeFile(file, await driver.takeScreenshot(), 'base64');
  }
} finally {
  await app.stop();
}
