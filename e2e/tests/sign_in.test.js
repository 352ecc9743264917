// Signing in through the real window against the bundled server: a new account, a wrong master
// password, a second sign-in behind the e-mailed two-step code, and key-derivation settings a server
// should never ask for.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import {
  fieldError,
  lockWithShortcut,
  logIn,
  press,
  registerAccount,
  submitMasterPassword,
  typeInto,
  waitForTitle,
  waitForVault,
} from '../support/auth_screens.js';
import { withScreenshot } from '../support/app_session.js';
import { startAppWithServer } from '../support/app_with_server.js';

const EMAIL = 'signin@zandrel.test';
const PASSWORD = 'Granite-Harbour-Lantern-73';

describe('signing in', { timeout: 240000 }, () => {
  let session;
  const driver = () => session.driver;
  const it = (name, body) => test(name, { timeout: 60000 }, withScreenshot(driver, body));

  before(async () => {
    session = await startAppWithServer();
  });

  after(() => session?.stop());

  // The key-derivation settings the server was asked for since the last call.
  const preloginsSince = async () => {
    const timings = await session.server.control('timings', undefined, 'GET');
    await session.server.control('timings', undefined, 'DELETE');
    return timings.filter((request) => request.path === '/identity/accounts/prelogin').length;
  };

  it('registers a new account and signs in with it, asking for its key settings once', async () => {
    await registerAccount(driver(), { email: EMAIL, password: PASSWORD, name: 'Sign In' });
    await preloginsSince();
    await logIn(driver(), EMAIL, PASSWORD);
    assert.equal(await preloginsSince(), 1);
  });

  it("shows the server's message for a wrong master password and stays on the password step", async () => {
    await lockWithShortcut(driver());
    await press(driver(), 'Log out');
    await waitForTitle(driver(), 'Log in to Zandrel');

    await submitMasterPassword(driver(), EMAIL, 'Not-The-Right-One-99');
    assert.equal(await fieldError(driver(), 'Master password'), 'Username or password is incorrect. Try again.');
    await waitForTitle(driver(), 'Enter your master password');
  });

  it('asks for the e-mailed code when two-step login is on, and signs in with it', async () => {
    await session.server.control('two-factor', { email: EMAIL, providers: { 1: {} } });
    await preloginsSince();
    await typeInto(driver(), 'Master password', PASSWORD);
    await press(driver(), 'Log in with master password');
    // The server offers only e-mail, so the code is sent as the step opens.
    await waitForTitle(driver(), 'Email');
    const code = await driver().wait(
      async () => {
        const mails = await session.server.control(`outbox?email=${encodeURIComponent(EMAIL)}`, undefined, 'GET');
        return mails.at(-1)?.code;
      },
      20000,
      'no code in the outbox',
    );

    await typeInto(driver(), 'Verification code', '000000');
    await press(driver(), 'Continue');
    assert.equal(await fieldError(driver(), 'Verification code'), 'Invalid verification code');

    await typeInto(driver(), 'Verification code', code);
    await press(driver(), 'Continue');
    await waitForVault(driver());
    // The refused attempt's derivation serves the code's attempts.
    assert.equal(await preloginsSince(), 1);
  });

  it('refuses key-derivation settings out of bounds and says where to change them', async () => {
    await session.server.control('reported-kdf', { email: EMAIL, answer: 'prelogin', kdf: 0, kdfIterations: 5000 });
    await lockWithShortcut(driver());
    await press(driver(), 'Log out');
    await waitForTitle(driver(), 'Log in to Zandrel');
    await submitMasterPassword(driver(), EMAIL, PASSWORD);
    const refusal = By.xpath("//div[contains(@class, 'field-note-error')][contains(., '5,000')]");
    await driver().wait(until.elementLocated(refusal), 20000, 'the refusal is not shown');
    assert.equal(
      await fieldError(driver(), 'Master password'),
      "This account's key derivation settings are unsafe: the number of PBKDF2 iterations is 5,000, but must be " +
        "between 100,000 and 2,000,000. Change the account's key derivation (KDF) settings in the web vault, then " +
        'log in again.',
    );
  });
});
