// Reading and driving the vault screen of a signed-in window: rows, sidebar, menus, dialogs,
// and the system clipboard as another program sees it.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

import { By, error, Key, until } from 'selenium-webdriver';

const WAIT_MS = 15000;

// How many elements match. WebKit's driver answers "stale element reference" to a query when a
// matched element leaves the page while its handle is being made, so a query racing an element
// that goes away asks again.
export async function countMatching(driver, locator) {
  for (let attempt = 1; ; attempt += 1) {
    try {
      return (await driver.findElements(locator)).length;
    } catch (failure) {
      if (!(failure instanceof error.StaleElementReferenceError) || attempt === 20) throw failure;
      await driver.sleep(20);
    }
  }
}

// The names of the drawn rows of the list (not the overview's favourites), top to bottom.
export function rowNames(driver) {
  return driver.executeScript(`
    return [...document.querySelectorAll('.vault-list > .vault-rows > .vault-row')]
      .sort((a, b) => a.offsetTop - b.offsetTop)
      .map((row) => row.querySelector('.vault-row-title').textContent);`);
}

export async function waitForFirstRows(driver) {
  await driver.wait(until.elementLocated(By.css('.vault-row')), 30000);
}

export async function waitForRows(driver, expected) {
  let last;
  try {
    await driver.wait(async () => {
      last = await rowNames(driver);
      return JSON.stringify(last) === JSON.stringify(expected);
    }, WAIT_MS);
  } catch {
    throw new Error(`rows ${JSON.stringify(last)} never became ${JSON.stringify(expected)}`);
  }
}

export async function search(driver, text) {
  const box = await driver.findElement(By.css('.vault-search input'));
  await driver.executeScript('arguments[0].select()', box);
  await box.sendKeys(text === '' ? '\uE003' : text);
  await driver.wait(until.elementLocated(By.css(`.vault-list[data-search="${text.replace(/"/g, '\\"')}"]`)), WAIT_MS);
}

export async function clickSidebar(driver, label) {
  const entry = await driver.findElement(
    By.xpath(
      `//nav[@aria-label="Filters"]//button[.//span[@class="sidebar-entry-label" and normalize-space()="${label}"]]`,
    ),
  );
  await entry.click();
}

export async function sidebarCount(driver, label) {
  const entry = await driver.findElement(
    By.xpath(
      `//nav[@aria-label="Filters"]//button[.//span[@class="sidebar-entry-label" and normalize-space()="${label}"]]`,
    ),
  );
  return Number(await entry.findElement(By.css('.sidebar-count')).getText());
}

export function rowOf(driver, name) {
  return driver.wait(
    until.elementLocated(
      By.xpath(
        `//div[contains(concat(" ", @class, " "), " vault-row ")][.//span[@class="vault-row-title" and normalize-space()="${name}"]]`,
      ),
    ),
    WAIT_MS,
  );
}

export async function chooseFromItemMenu(driver, name, entry) {
  const row = await rowOf(driver, name);
  await (await row.findElement(By.css('button[aria-label="Item options"]'))).click();
  const item = await driver.wait(
    until.elementLocated(By.xpath(`//button[@role="menuitem"][normalize-space()="${entry}"]`)),
    WAIT_MS,
  );
  // Toasts of earlier copies sit above menus and would take the click.
  await driver.executeScript(`document.querySelectorAll('.toast').forEach((toast) => toast.click())`);
  await item.click();
}

// Closes whatever menu or dialog a failed step left open, so the next test starts clean.
export async function closeOverlays(driver) {
  for (let attempt = 0; attempt < 3; attempt += 1) {
    if ((await countMatching(driver, By.css('[role="menu"], [role="dialog"]'))) === 0) return;
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    await driver.sleep(100);
  }
}

export async function menuEntries(driver, name) {
  const row = await rowOf(driver, name);
  const trigger = await row.findElement(By.css('button[aria-label="Item options"]'));
  await trigger.click();
  await driver.wait(until.elementLocated(By.css('[role="menu"]')), WAIT_MS);
  const labels = await driver.executeScript(
    `return [...document.querySelectorAll('[role="menuitem"]')].map((item) => item.textContent);`,
  );
  await trigger.click();
  await driver.wait(async () => (await countMatching(driver, By.css('[role="menu"]'))) === 0, WAIT_MS);
  return labels;
}

export async function dialogButton(driver, title, label) {
  const dialog = await driver.wait(until.elementLocated(By.css(`[role="dialog"][aria-label="${title}"]`)), WAIT_MS);
  await (await dialog.findElement(By.xpath(`.//button[normalize-space()="${label}"]`))).click();
}

export async function isDialogOpen(driver, title) {
  return (await countMatching(driver, By.css(`[role="dialog"][aria-label="${title}"]`))) > 0;
}

export async function answerMasterPassword(driver, password) {
  const dialog = await driver.wait(
    until.elementLocated(By.css('[role="dialog"][aria-label="Master password re-prompt"]')),
    WAIT_MS,
  );
  await (await dialog.findElement(By.css('input'))).sendKeys(password);
  await (await dialog.findElement(By.xpath('.//button[normalize-space()="Confirm"]'))).click();
  await driver.wait(until.stalenessOf(dialog), WAIT_MS);
}

// The clipboard's text as another program reads it; empty when it holds no text.
export async function readClipboard() {
  try {
    const { stdout } = await promisify(execFile)('xclip', ['-selection', 'clipboard', '-o', '-t', 'UTF8_STRING'], {
      timeout: 5000,
    });
    return stdout;
  } catch {
    return '';
  }
}

// `expected` is the exact text or a pattern the text must match.
export async function waitForClipboard(driver, expected) {
  const matches = (text) => (expected instanceof RegExp ? expected.test(text) : text === expected);
  let last;
  try {
    await driver.wait(async () => matches((last = await readClipboard())), WAIT_MS);
  } catch {
    throw new Error(
      `clipboard ${JSON.stringify(last)} never became ${expected instanceof RegExp ? expected : JSON.stringify(expected)}`,
    );
  }
}

export async function waitForTitle(driver, expected) {
  let last;
  try {
    await driver.wait(
      async () =>
        (last = await driver.executeScript("return document.querySelector('.vault-title')?.textContent")) === expected,
      WAIT_MS,
    );
  } catch {
    throw new Error(`title ${JSON.stringify(last)} never became ${JSON.stringify(expected)}`);
  }
}

// The hover button of a row: shown while the row has the pointer or the focus.
export async function clickRowButton(driver, name, label) {
  const row = await rowOf(driver, name);
  await driver.executeScript('arguments[0].focus()', row);
  await (await row.findElement(By.css(`button[aria-label="${label}"]`))).click();
}
