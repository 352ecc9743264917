// The item form and the generator screen in the real window against the bundled server's demo
// vault: adding an item of every type, editing one (saved with Enter) and cloning it, the rules
// that refuse a save, the generator dialog's overwrite question and the generator screen with its
// history. What the server stored is read back through the core (`item_form`), not the screen.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { By, Key, until } from 'selenium-webdriver';

import { invokeInPage, withScreenshot } from '../support/app_session.js';
import { press, typeInto, waitForTitle, waitForToast, WAIT_MS } from '../support/auth_screens.js';
import { signInToDemo, startDemoApp } from '../support/demo_app.js';

// Toasts sit above the form and its dialogs; one left from the step before would take a click.
async function open(driver, fragment) {
  await driver.executeScript(`document.querySelectorAll('.toast').forEach((toast) => toast.click())`);
  await driver.executeScript(`location.hash = ${JSON.stringify(fragment)}`);
}

async function waitForText(driver, text) {
  await driver.wait(until.elementLocated(By.xpath(`//*[normalize-space()=${JSON.stringify(text)}]`)), WAIT_MS, text);
}

// The id of the item the window opens after a save (the toast may come a moment before).
async function openedItemId(driver) {
  let id;
  await driver.wait(
    async () => {
      const fragment = await driver.executeScript('return location.hash');
      id = /^#\/vault\/([^/?]+)$/.exec(fragment.split('?')[0])?.[1];
      return id !== undefined && id !== 'new';
    },
    WAIT_MS,
    'no item opened after the save',
  );
  return id;
}

async function stored(driver, id) {
  const answer = await invokeInPage(driver, 'item_form', { id });
  assert.equal(answer.error, undefined);
  return answer.value;
}

// Opens a new-item form of the type, names the item and lets `fill` type the rest, then saves.
async function addItem(driver, type, title, name, fill = async () => {}) {
  await open(driver, `#/vault/new?type=${type}`);
  await waitForTitle(driver, title);
  await typeInto(driver, 'Item name (required)', name);
  await fill();
  await press(driver, 'Save');
  await waitForToast(driver, 'Item added');
  return openedItemId(driver);
}

describe('item form', () => {
  let app;
  const driver = () => app.driver;
  before(async () => {
    app = await startDemoApp();
    await signInToDemo(app.driver);
  });
  after(async () => app?.stop());

  test(
    'refuses a nameless item, then adds a login, edits and clones it',
    withScreenshot(driver, async () => {
      await open(driver(), '#/vault/new?type=1');
      await waitForTitle(driver(), 'New login');
      await press(driver(), 'Save');
      await waitForText(driver(), 'Item name is required.');

      await typeInto(driver(), 'Item name (required)', 'Form login');
      await typeInto(driver(), 'Username', 'form-user');
      await typeInto(driver(), 'Password', 'first password');
      await press(driver(), 'Save');
      await waitForToast(driver(), 'Item added');
      const id = await openedItemId(driver());
      assert.equal((await stored(driver(), id)).item.login.password, 'first password');

      await open(driver(), `#/vault/${id}/edit`);
      await waitForTitle(driver(), 'Edit login');
      // Enter in a one-line field saves, as the Save button does.
      await typeInto(driver(), 'Password', `second password${Key.ENTER}`);
      await waitForToast(driver(), 'Item saved');
      const edited = await stored(driver(), id);
      assert.equal(edited.item.login.password, 'second password');
      assert.equal(edited.item.login.username, 'form-user');

      await open(driver(), `#/vault/new?clone=${id}`);
      await waitForTitle(driver(), 'New login');
      await press(driver(), 'Save');
      await waitForToast(driver(), 'Item added');
      const cloneId = await openedItemId(driver());
      assert.notEqual(cloneId, id);
      const clone = await stored(driver(), cloneId);
      assert.equal(clone.item.name, 'Form login - Clone');
      assert.equal(clone.item.login.password, 'second password');
    }),
  );

  test(
    'asks before a generated password replaces the one there',
    withScreenshot(driver, async () => {
      const id = await addItem(driver(), 1, 'New login', 'Generated login', () =>
        typeInto(driver(), 'Password', 'typed password'),
      );
      await open(driver(), `#/vault/${id}/edit`);
      await waitForTitle(driver(), 'Edit login');
      await driver()
        .wait(until.elementLocated(By.css('[aria-label="Generate password"]')), WAIT_MS)
        .click();
      // Enabled once the first value is there.
      const use = await driver().wait(
        until.elementLocated(By.xpath('//button[normalize-space()="Use this password"]')),
        WAIT_MS,
      );
      await driver().wait(until.elementIsEnabled(use), WAIT_MS);
      await driver().executeScript("arguments[0].scrollIntoView({ block: 'center' })", use);
      await use.click();
      await waitForText(driver(), 'Are you sure you want to overwrite the current password?');
      await press(driver(), 'Overwrite');
      await press(driver(), 'Save');
      await waitForToast(driver(), 'Item saved');
      const saved = await stored(driver(), id);
      assert.notEqual(saved.item.login.password, 'typed password');
      assert.ok(saved.item.login.password.length >= 5);
    }),
  );

  test(
    'adds a card, an identity, a note and an SSH key',
    withScreenshot(driver, async () => {
      const card = await addItem(driver(), 3, 'New card', 'Form card', () =>
        typeInto(driver(), 'Number', '4111 1111 1111 1111'),
      );
      assert.equal((await stored(driver(), card)).item.card.brand, 'Visa');

      const identity = await addItem(driver(), 4, 'New identity', 'Form identity', () =>
        typeInto(driver(), 'First name', 'Ada'),
      );
      assert.equal((await stored(driver(), identity)).item.identity.firstName, 'Ada');

      const note = await addItem(driver(), 2, 'New note', 'Form note');
      assert.equal((await stored(driver(), note)).item.type, 2);

      const key = await addItem(driver(), 5, 'New SSH key', 'Form key', async () => {
        await press(driver(), 'Generate new key');
        const fingerprint = By.xpath('//label[normalize-space()="Fingerprint"]/following::input[1]');
        await driver().wait(
          async () => (await driver().findElement(fingerprint).getAttribute('value')).startsWith('SHA256:'),
          WAIT_MS,
          'no fingerprint after generating a key',
        );
      });
      const sshKey = (await stored(driver(), key)).item.sshKey;
      assert.match(sshKey.publicKey, /^ssh-ed25519 /);
      assert.match(sshKey.keyFingerprint, /^SHA256:/);
    }),
  );

  test(
    'a new organisation item needs a collection',
    withScreenshot(driver, async () => {
      const { organizations } = (await invokeInPage(driver(), 'item_form', {})).value;
      await open(driver(), `#/vault/new?type=2&organizationId=${organizations[0].id}`);
      await waitForTitle(driver(), 'New note');
      await typeInto(driver(), 'Item name (required)', 'Shared note');
      await press(driver(), 'Save');
      await waitForText(driver(), 'You must select at least one collection.');
      await driver().findElement(By.xpath('//div[@aria-label="Collections"]//input')).click();
      await press(driver(), 'Save');
      await waitForToast(driver(), 'Item added');
      const saved = await stored(driver(), await openedItemId(driver()));
      assert.equal(saved.item.organizationId, organizations[0].id);
      assert.equal(saved.collectionIds.length, 1);
    }),
  );

  test(
    'the generator screen copies a password and keeps it in the history',
    withScreenshot(driver, async () => {
      await open(driver(), '#/generator');
      const value = await driver().wait(until.elementLocated(By.css('[data-testid="generated-value"]')), WAIT_MS);
      const generated = await value.getText();
      assert.ok(generated.length >= 5);
      await driver().findElement(By.css('[aria-label="Copy"]')).click();
      await waitForToast(driver(), 'Password copied');
      await driver().findElement(By.css('[aria-label="Generator history"]')).click();
      await waitForText(driver(), generated);
      await press(driver(), 'Clear history');
      await waitForText(driver(), 'Nothing to show yet');
    }),
  );
});
