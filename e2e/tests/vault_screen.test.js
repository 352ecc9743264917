// The vault screen in the real window against the bundled server and the seeded demo vault:
// filters, scopes and counts, search, the re-prompt gate, copying, deleting and restoring, and
// the narrow layout, and the colours of both themes in both layouts.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { invokeInPage, withScreenshot } from '../support/app_session.js';
import { waitForToast } from '../support/auth_screens.js';
import { signInToDemo, startDemoApp } from '../support/demo_app.js';
import { horizontalOverflow, pageColours, PALETTE, waitForTheme } from '../support/page_look.js';
import {
  answerMasterPassword,
  chooseFromItemMenu,
  clickRowButton,
  clickSidebar,
  closeOverlays,
  countMatching,
  dialogButton,
  isDialogOpen,
  menuEntries,
  rowOf,
  search,
  sidebarCount,
  waitForClipboard,
  waitForFirstRows,
  waitForRows,
  waitForTitle,
} from '../support/vault_page.js';

const ACTIVE_ITEMS = [
  'Bank',
  'Deploy key',
  'Email',
  'GitHub',
  'Jane Doe',
  'Server Admin',
  'Shared Wiki',
  'Visa Card',
  'Wi-Fi',
];

describe('the vault screen', { timeout: 600000 }, () => {
  let app;
  let manifest;
  const driver = () => app.driver;
  const it = (name, body) => test(name, { timeout: 90000 }, withScreenshot(driver, body));
  const go = (fragment) => driver().executeScript('location.hash = arguments[0]', fragment);
  const setSettings = (patch) => invokeInPage(driver(), 'update_settings', { patch });
  const resize = (width, height) => driver().manage().window().setRect({ width, height });

  before(async () => {
    app = await startDemoApp();
    manifest = app.manifest;
    await resize(1280, 900);
    await signInToDemo(app.driver);
    await waitForFirstRows(app.driver);
  });

  afterEach(async () => {
    await closeOverlays(driver());
  });

  after(async () => {
    await app?.stop();
  });

  it('lists every item outside the trash, with the counts of each filter and scope', async () => {
    await go('#/vault');
    await waitForRows(driver(), ACTIVE_ITEMS);
    const counts = {};
    for (const label of [
      'All vaults',
      'My vault',
      'Acme Co',
      'All items',
      'Favorites',
      'Verification codes',
      'Logins',
      'Cards',
      'Identities',
      'Secure notes',
      'SSH keys',
      'Personal',
      'Work',
      'No folder',
      'Engineering',
      'Marketing',
      'Trash',
    ]) {
      counts[label] = await sidebarCount(driver(), label);
    }
    assert.deepEqual(counts, {
      'All vaults': 9,
      'My vault': 8,
      'Acme Co': 1,
      'All items': 9,
      Favorites: 2,
      'Verification codes': 1,
      Logins: 5,
      Cards: 1,
      Identities: 1,
      'Secure notes': 1,
      'SSH keys': 1,
      Personal: 1,
      Work: 1,
      'No folder': 7,
      Engineering: 1,
      Marketing: 0,
      Trash: 1,
    });
  });

  it("loads website icons from the server's icon host and nothing from anywhere else", async () => {
    await go('#/vault');
    await waitForRows(driver(), ACTIVE_ITEMS);
    const seen = await driver().executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const icons = [...document.querySelectorAll('img')].filter((img) => img.src.includes('/icons/'));
      Promise.all(icons.map((img) => img.decode().then(() => img.naturalWidth > 0, () => false))).then((loaded) => {
        document.addEventListener(
          'securitypolicyviolation',
          (event) => done({ loaded, blocked: event.blockedURI, directive: event.effectiveDirective }),
          { once: true },
        );
        const elsewhere = new Image();
        elsewhere.src = 'https://tracker.example/pixel.png';
        document.body.append(elsewhere);
      });`);
    assert.ok(seen.loaded.length > 0 && seen.loaded.every(Boolean), JSON.stringify(seen.loaded));
    assert.equal(seen.blocked, 'https://tracker.example/pixel.png');
    assert.equal(seen.directive, 'img-src');
  });

  it('filters by favourites, type, folder, collection and trash, and scopes to one vault', async () => {
    await go('#/vault');
    await clickSidebar(driver(), 'Favorites');
    await waitForRows(driver(), ['Bank', 'GitHub']);
    await clickSidebar(driver(), 'Cards');
    await waitForRows(driver(), ['Visa Card']);
    await clickSidebar(driver(), 'Work');
    await waitForRows(driver(), ['GitHub']);
    await waitForTitle(driver(), 'Work');
    await clickSidebar(driver(), 'Engineering');
    await waitForRows(driver(), ['Shared Wiki']);
    await clickSidebar(driver(), 'Trash');
    await waitForRows(driver(), ['Old Forum']);
    await driver().findElement(
      By.xpath(
        '//p[normalize-space()="Items that have been in trash more than 30 days will be automatically deleted."]',
      ),
    );
    await clickSidebar(driver(), 'Acme Co');
    await waitForRows(driver(), ['Shared Wiki']);
    await waitForTitle(driver(), 'Acme Co');
    assert.equal(
      await driver()
        .findElements(By.xpath('//h3[normalize-space()="Folders"]'))
        .then((found) => found.length),
      0,
    );
    await clickSidebar(driver(), 'My vault');
    await waitForRows(
      driver(),
      ACTIVE_ITEMS.filter((name) => name !== 'Shared Wiki'),
    );
    assert.equal(
      await driver()
        .findElements(By.xpath('//h3[starts-with(normalize-space(),"Collections")]'))
        .then((found) => found.length),
      0,
    );
    assert.match(await driver().executeScript('return location.hash'), /^#\/vault\?v=mine$/);
  });

  it("searches names, ids and a card number's last digits, never passwords", async () => {
    await go('#/vault');
    await search(driver(), 'wiki');
    await waitForRows(driver(), ['Shared Wiki']);
    await waitForTitle(driver(), 'Search');
    await search(driver(), manifest.items.Email);
    await waitForRows(driver(), ['Email']);
    await search(driver(), '1111');
    await waitForRows(driver(), ['Visa Card']);
    await search(driver(), 'Octo-Cat-Rocks-2030!');
    await waitForRows(driver(), []);
    await driver().findElement(By.xpath('//h3[normalize-space()="No matching items"]'));
    await search(driver(), '');
    await waitForRows(driver(), ACTIVE_ITEMS);
  });

  it('asks for the master password once for the protected item, not for its username', async () => {
    await go('#/vault?f=favorites');
    await chooseFromItemMenu(driver(), 'Bank', 'Copy username');
    await waitForClipboard(driver(), 'jane.doe');
    assert.equal(await isDialogOpen(driver(), 'Master password re-prompt'), false);
    await clickRowButton(driver(), 'Bank', 'Copy password');
    await answerMasterPassword(driver(), manifest.password);
    await waitForClipboard(driver(), 'S4fe&Sound-Vault-Key');
    await chooseFromItemMenu(driver(), 'Bank', 'Copy username');
    await waitForClipboard(driver(), 'jane.doe');
    await (await rowOf(driver(), 'Bank')).click();
    await driver().wait(
      async () => (await driver().executeScript('return location.hash')).startsWith(`#/vault/${manifest.items.Bank}`),
      10000,
    );
    assert.equal(await isDialogOpen(driver(), 'Master password re-prompt'), false);
  });

  it('copies the fields of the item menu and clears the clipboard after the chosen delay', async () => {
    await go('#/vault');
    await waitForRows(driver(), ACTIVE_ITEMS);
    await chooseFromItemMenu(driver(), 'GitHub', 'Copy verification code');
    await waitForToast(driver(), 'Verification code copied');
    await waitForClipboard(driver(), /^\d{6}$/);
    await chooseFromItemMenu(driver(), 'Visa Card', 'Copy number');
    await waitForClipboard(driver(), '4111111111111111');
    await chooseFromItemMenu(driver(), 'Visa Card', 'Copy security code');
    await waitForClipboard(driver(), '123');
    await chooseFromItemMenu(driver(), 'Wi-Fi', 'Copy note');
    await waitForClipboard(
      driver(),
      'Network: Doe-Home\nPassword: correct-horse-battery\nRouter admin: http://192.168.1.1',
    );
    // The shortest delay the settings offer.
    await setSettings({ clearClipboard: 10 });
    try {
      await chooseFromItemMenu(driver(), 'GitHub', 'Copy password');
      await waitForToast(driver(), 'Password copied');
      await waitForClipboard(driver(), 'Octo-Cat-Rocks-2030!');
      await waitForClipboard(driver(), '');
    } finally {
      await setSettings({ clearClipboard: 0 });
    }
  });

  it('sends an item to the trash, restores it, and deletes it for good', async () => {
    await go('#/vault');
    await waitForRows(driver(), ACTIVE_ITEMS);
    await chooseFromItemMenu(driver(), 'Server Admin', 'Delete');
    await dialogButton(driver(), 'Delete item', 'Delete');
    await waitForToast(driver(), 'Item sent to trash');
    await waitForRows(
      driver(),
      ACTIVE_ITEMS.filter((name) => name !== 'Server Admin'),
    );
    await clickSidebar(driver(), 'Trash');
    await waitForRows(driver(), ['Old Forum', 'Server Admin']);
    assert.deepEqual(await menuEntries(driver(), 'Server Admin'), ['Restore', 'Delete permanently']);
    await chooseFromItemMenu(driver(), 'Server Admin', 'Restore');
    await waitForToast(driver(), 'Item restored');
    await waitForRows(driver(), ['Old Forum']);
    await chooseFromItemMenu(driver(), 'Old Forum', 'Delete permanently');
    await dialogButton(driver(), 'Permanently delete item', 'Delete');
    await waitForToast(driver(), 'Item permanently deleted');
    await driver().wait(until.elementLocated(By.xpath('//h3[normalize-space()="No items in trash"]')), 10000);
    assert.equal(await sidebarCount(driver(), 'Trash'), 0);
  });

  it('below 768 pixels shows the overview, then the list alone, and the item alone', async () => {
    await go('#/vault');
    await resize(700, 900);
    try {
      await driver().wait(until.elementLocated(By.xpath('//h2[normalize-space()="Types"]')), 10000);
      assert.equal(
        await driver()
          .findElements(By.css('nav[aria-label="Filters"]'))
          .then((found) => found.length),
        0,
      );
      await (
        await driver().findElement(
          By.xpath('//button[contains(@class,"overview-row")][.//span[normalize-space()="Logins"]]'),
        )
      ).click();
      await waitForRows(driver(), ['Bank', 'Email', 'GitHub', 'Server Admin', 'Shared Wiki']);
      await (await rowOf(driver(), 'Email')).click();
      await driver().wait(async () => (await countMatching(driver(), By.css('.vault-search'))) === 0, 10000);
      await driver().navigate().back();
      await waitForRows(driver(), ['Bank', 'Email', 'GitHub', 'Server Admin', 'Shared Wiki']);
      await (await driver().findElement(By.css('button[aria-label="Back"]'))).click();
      await driver().wait(until.elementLocated(By.xpath('//h2[normalize-space()="Types"]')), 10000);
    } finally {
      await resize(1280, 900);
    }
  });

  it('draws the colours of each theme and fits the window, wide and 600 pixels narrow', async () => {
    try {
      for (const theme of ['light', 'dark']) {
        await setSettings({ theme });
        for (const width of [1280, 600]) {
          await resize(width, 900);
          await go('#/vault');
          await driver().wait(until.elementLocated(By.css(width < 768 ? '.overview-row' : '.vault-row')), 10000);
          await waitForTheme(driver(), theme);
          const { background, text, behind } = await pageColours(driver(), '.vault-list');
          assert.deepEqual({ background, text }, PALETTE[theme], `${theme} at ${width} pixels`);
          assert.ok(theme === 'dark' ? behind < 0.1 : behind > 0.7, `${theme} list background, luminance ${behind}`);
          assert.deepEqual(await horizontalOverflow(driver()), { scrollsSideways: false, elements: [] });
        }
      }
    } finally {
      await setSettings({ theme: 'light' });
      await resize(1280, 900);
    }
  });
});
