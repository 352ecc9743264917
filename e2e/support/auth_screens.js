// Drives the sign-in, registration and lock screens the way a user does: fields found by their
// visible labels, buttons by their texts. Every wait is bounded so a wrong screen fails the test
// with a screenshot instead of hanging it.
import { By, Key, until } from 'selenium-webdriver';

import { appProcesses, pressKeysOnWindow, untilPageReplaced, untilSpareStarted } from './app_processes.js';

export const WAIT_MS = 20000;

// XPath string literal for any text (texts here never hold both quote kinds).
function literal(text) {
  return text.includes("'") ? `"${text}"` : `'${text}'`;
}

function fieldControl(label) {
  return By.xpath(
    `//div[contains(concat(' ', @class, ' '), ' field ')][label[normalize-space()=${literal(label)}]]//*[self::input or self::select]`,
  );
}

function buttonNamed(text) {
  return By.xpath(`//button[normalize-space()=${literal(text)}] | //a[normalize-space()=${literal(text)}]`);
}

export async function typeInto(driver, label, text) {
  const control = await driver.wait(until.elementLocated(fieldControl(label)), WAIT_MS, `no field "${label}"`);
  // Typing after the clear sends input events carrying the whole new value.
  await control.clear();
  await control.sendKeys(text);
}

export async function choose(driver, label, optionText) {
  const control = await driver.wait(until.elementLocated(fieldControl(label)), WAIT_MS, `no field "${label}"`);
  await control.findElement(By.xpath(`.//option[normalize-space()=${literal(optionText)}]`)).click();
}

export async function press(driver, text) {
  const button = await driver.wait(until.elementLocated(buttonNamed(text)), WAIT_MS, `no button "${text}"`);
  await driver.wait(until.elementIsEnabled(button), WAIT_MS, `button "${text}" stays busy`);
  await button.click();
}

export async function waitForTitle(driver, title) {
  const heading = By.xpath(`//h1[normalize-space()=${literal(title)}]`);
  await driver.wait(until.elementLocated(heading), WAIT_MS, `no screen titled "${title}"`);
}

function errorNote(label) {
  return By.xpath(
    `//div[contains(concat(' ', @class, ' '), ' field ')][label[normalize-space()=${literal(label)}]]/div[contains(@class, 'field-note-error')]`,
  );
}

export async function fieldError(driver, label) {
  const element = await driver.wait(until.elementLocated(errorNote(label)), WAIT_MS, `no error under "${label}"`);
  return element.getText();
}

export async function waitForToast(driver, message) {
  const toast = By.xpath(`//div[contains(concat(' ', @class, ' '), ' toast ')][normalize-space()=${literal(message)}]`);
  await driver.wait(until.elementLocated(toast), WAIT_MS, `no toast "${message}"`);
}

// The main navigation exists only while the vault is unlocked.
export async function waitForVault(driver) {
  await driver.wait(until.elementLocated(By.css('nav[aria-label="Main"]')), WAIT_MS, 'the vault did not open');
}

// The lock screen is ready for input once it names its account: a page that has just started
// draws the screen first and the account when the store's state has arrived, and redraws the
// field then.
export async function waitForLockScreen(driver) {
  await waitForTitle(driver, 'Your vault is locked');
  await driver.wait(until.elementLocated(By.css('.lock-account-detail')), WAIT_MS, 'the lock screen names no account');
}

// WebKit keeps a page that is being driven in its web process, so what a lock does to that process
// shows only without the driver (see detachDriver of startApp). Once the driver has gone, the
// window starts the spare web process the lock screen will be drawn in; then Ctrl+L goes to the
// window through the X server, as a user presses it. Waits until the page's new process has
// replaced the one that showed the vault. → {windowPid, pagesBefore, spare} (pid of the spare).
export async function lockUndriven(app) {
  const pagesBefore = appProcesses(app.driver)
    .filter(({ name }) => name === 'WebKitWebProcess')
    .map(({ pid }) => pid);
  const windowPid = app.detachDriver();
  const spare = await untilSpareStarted(windowPid, pagesBefore);
  pressKeysOnWindow(windowPid, 'ctrl+l');
  await untilPageReplaced(windowPid, pagesBefore);
  return { windowPid, pagesBefore, spare };
}

export async function lockWithShortcut(driver) {
  await driver.actions().keyDown(Key.CONTROL).sendKeys('l').keyUp(Key.CONTROL).perform();
  await waitForLockScreen(driver);
}

export async function registerAccount(driver, { email, password, name = '' }) {
  await press(driver, 'Create account');
  await waitForTitle(driver, 'Create account');
  await typeInto(driver, 'Email address', email);
  if (name) await typeInto(driver, 'Name', name);
  await typeInto(driver, 'Master password', password);
  await typeInto(driver, 'Confirm master password', password);
  // The faster of the two choices; the server accepts its settings.
  await choose(driver, 'Key derivation function', 'Argon2id (3 iterations, 64 MiB, 4 threads)');
  await press(driver, 'Create account');
  await waitForToast(driver, 'Your new account has been created! You may now log in.');
  await waitForTitle(driver, 'Log in to Zandrel');
}

// From the e-mail step to the point where the server answers the master password.
export async function submitMasterPassword(driver, email, password) {
  await typeInto(driver, 'Email address', email);
  await press(driver, 'Continue');
  await waitForTitle(driver, 'Enter your master password');
  await typeInto(driver, 'Master password', password);
  await press(driver, 'Log in with master password');
}

export async function logIn(driver, email, password) {
  await submitMasterPassword(driver, email, password);
  await waitForVault(driver);
}

export async function unlock(driver, label, secret) {
  await typeInto(driver, label, secret);
  await press(driver, 'Unlock');
}

// An unlock the store refuses: the error of this attempt, not the one left from the last.
export async function refusedUnlock(driver, label, secret) {
  const earlier = await driver.findElements(errorNote(label));
  await unlock(driver, label, secret);
  if (earlier.length > 0) await driver.wait(until.stalenessOf(earlier[0]), WAIT_MS, 'the attempt never started');
  return fieldError(driver, label);
}
