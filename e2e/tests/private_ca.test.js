// A server whose certificate comes from a private certificate authority, through the real window:
// refused with a message that says where to add the authority, then reached once its CA file is
// chosen in the server dialog. A file that is no PEM is refused there, and a stored file that
// breaks later keeps the server unreachable, with a message naming the file, until it is fixed.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFile, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';

import { By, until } from 'selenium-webdriver';

import { invokeInPage, startApp, withScreenshot } from '../support/app_session.js';
import {
  fieldError,
  lockWithShortcut,
  logIn,
  press,
  registerAccount,
  submitMasterPassword,
  WAIT_MS,
  waitForTitle,
} from '../support/auth_screens.js';
import { startDevserver } from '../support/devserver.js';
import { isDialogOpen } from '../support/vault_page.js';

const EMAIL = 'private-ca@zandrel.test';
const PASSWORD = 'Quarry-Lantern-Meadow-58';

const openssl = (args) => promisify(execFile)('openssl', args);

// An authority and a certificate it signed for 127.0.0.1, as a private installation has them.
async function makePrivateCa(dir) {
  const file = (name) => path.join(dir, name);
  const newKey = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes'];
  await openssl([
    'req',
    '-x509',
    ...newKey,
    '-keyout',
    file('ca.key'),
    '-out',
    file('ca.pem'),
    '-days',
    '2',
    '-subj',
    '/CN=Zandrel Test CA',
  ]);
  await openssl([
    'req',
    ...newKey,
    '-keyout',
    file('server.key'),
    '-out',
    file('server.csr'),
    '-subj',
    '/CN=127.0.0.1',
  ]);
  await writeFile(file('server.ext'), 'subjectAltName=IP:127.0.0.1\n');
  await openssl([
    'x509',
    '-req',
    '-in',
    file('server.csr'),
    '-CA',
    file('ca.pem'),
    '-CAkey',
    file('ca.key'),
    '-CAcreateserial',
    '-out',
    file('server.pem'),
    '-days',
    '2',
    '-extfile',
    file('server.ext'),
  ]);
  return { ca: file('ca.pem'), cert: file('server.pem'), key: file('server.key') };
}

describe('a server with a private certificate authority', { timeout: 240000 }, () => {
  let dir;
  let files;
  let server;
  let app;
  const driver = () => app.driver;
  const it = (name, body) => test(name, { timeout: 90000 }, withScreenshot(driver, body));

  before(async () => {
    dir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-e2e-private-ca-'));
    files = await makePrivateCa(dir);
    server = await startDevserver({ tls: files });
    app = await startApp(['--server', server.url, '--data-dir', path.join(dir, 'data')]);
    await waitForTitle(driver(), 'Log in to Zandrel');
  });

  after(async () => {
    try {
      await app?.stop();
    } finally {
      await server?.stop();
      await rm(dir, { recursive: true, force: true });
    }
  });

  const host = () => new URL(server.url).host;
  const chooseCaFile = async (file) => {
    await invokeInPage(driver(), 'automation_file_dialog_answer', { path: file });
    await press(driver(), 'Choose file');
    const name = By.xpath(`//*[@data-testid="file-choice-name"][normalize-space()="${path.basename(file)}"]`);
    await driver().wait(until.elementLocated(name), WAIT_MS, `${file} is not shown as chosen`);
  };
  const waitForText = (text) =>
    driver().wait(until.elementLocated(By.xpath(`//*[contains(text(), '${text}')]`)), WAIT_MS, `no "${text}"`);

  it('refuses the server and says where its authority goes', async () => {
    await submitMasterPassword(driver(), EMAIL, PASSWORD);
    const message = await fieldError(driver(), 'Master password');
    assert.match(message, /^The certificate of 127\.0\.0\.1 could not be verified\./);
    assert.match(message, /as "CA file" in the "Self-hosted server" dialog of the sign-in screen/);
    await press(driver(), 'Use a different account');
  });

  it('refuses a file that is no PEM, then reaches the server with the authority chosen', async () => {
    const notes = path.join(dir, 'notes.txt');
    await writeFile(notes, 'trust me\n');
    await press(driver(), `Logging in on: ${host()}`);
    await chooseCaFile(notes);
    await press(driver(), 'Save');
    await waitForText(`${notes} holds no PEM certificate.`);
    assert.equal(await isDialogOpen(driver(), 'Self-hosted server'), true);

    await chooseCaFile(files.ca);
    await press(driver(), 'Save');
    await driver().wait(async () => !(await isDialogOpen(driver(), 'Self-hosted server')), WAIT_MS);

    await registerAccount(driver(), { email: EMAIL, password: PASSWORD });
    await logIn(driver(), EMAIL, PASSWORD);
  });

  it('keeps the server unreachable while the stored file is broken, naming it', async () => {
    await lockWithShortcut(driver());
    await press(driver(), 'Log out');
    await waitForTitle(driver(), 'Log in to Zandrel');
    const good = path.join(dir, 'ca.good');
    await copyFile(files.ca, good);
    await writeFile(files.ca, '-----BEGIN CERTIFICATE-----\nbroken\n-----END CERTIFICATE-----\n');

    await submitMasterPassword(driver(), EMAIL, PASSWORD);
    const message = await fieldError(driver(), 'Master password');
    assert.ok(message.startsWith(`The certificate authority file ${files.ca} holds `), message);
    assert.match(message, /127\.0\.0\.1 cannot be reached until the file is fixed or another is chosen\.$/);

    await copyFile(good, files.ca);
    await press(driver(), 'Log in with master password');
    await driver().wait(until.elementLocated(By.css('nav[aria-label="Main"]')), WAIT_MS, 'the vault did not open');
  });
});
