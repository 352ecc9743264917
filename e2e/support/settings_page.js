// Driving the settings screen of an unlocked window: reaching it from the navigation, its
// switches and the dialogs they open, found by their visible texts.
import { By, until } from 'selenium-webdriver';

import { choose, press, typeInto, waitForTitle, waitForToast, WAIT_MS } from './auth_screens.js';

export async function openSettings(driver) {
  const destination = await driver.wait(
    until.elementLocated(By.xpath(`//nav[contains(@class, 'nav-rail')]//button[normalize-space()='Settings']`)),
    WAIT_MS,
    'no Settings in the navigation',
  );
  await destination.click();
  await waitForTitle(driver, 'Settings');
}

async function switchRow(driver, label) {
  return driver.wait(
    until.elementLocated(By.xpath(`//button[@role='switch'][.//span[normalize-space()='${label}']]`)),
    WAIT_MS,
    `no switch "${label}"`,
  );
}

export async function switchIsOn(driver, label) {
  return (await (await switchRow(driver, label)).getAttribute('aria-checked')) === 'true';
}

// Turns PIN unlock on through its dialog, keeping the dialog's restart choice as it starts.
export async function setPin(driver, pin) {
  await (await switchRow(driver, 'Unlock with PIN')).click();
  await typeInto(driver, 'PIN', pin);
  await press(driver, 'Save');
  await waitForToast(driver, 'PIN unlock enabled');
  await driver.wait(() => switchIsOn(driver, 'Unlock with PIN'), WAIT_MS, 'the PIN switch stayed off');
}

export async function chooseVaultTimeout(driver, label) {
  await choose(driver, 'Vault timeout', label);
}

export async function changeMasterPassword(driver, current, next) {
  await press(driver, 'Change master password');
  await typeInto(driver, 'Current master password', current);
  await typeInto(driver, 'New master password', next);
  await typeInto(driver, 'Confirm new master password', next);
  await driver
    .findElement(By.xpath(`//div[@role='dialog']//button[normalize-space()='Change master password']`))
    .click();
}
