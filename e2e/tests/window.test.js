// The real window: page served from the embedded assets, the bridge and its permission list.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { By, until } from 'selenium-webdriver';

import { invokeInPage, startApp, withScreenshot } from '../support/app_session.js';

describe('the Zandrel window', { timeout: 120000 }, () => {
  let app;
  const driver = () => app.driver;
  const it = (name, body) => test(name, { timeout: 30000 }, withScreenshot(driver, body));

  before(async () => {
    app = await startApp();
    await app.driver.wait(until.elementLocated(By.css('[data-route-group]')), 20000);
  });

  after(async () => {
    await app?.stop();
  });

  it('shows the page titled Zandrel, signed out on the login route', async () => {
    assert.equal(await driver().getTitle(), 'Zandrel');
    const group = await driver().findElement(By.css('[data-route-group]'));
    assert.equal(await group.getAttribute('data-route-group'), 'loggedOut');
    assert.equal(await driver().executeScript('return location.hash'), '#/login');
    const url = await driver().getCurrentUrl();
    assert.ok(url.startsWith('zandrel://app/'), url);
  });

  it('refuses a command outside the table and stays up', async () => {
    assert.deepEqual(await invokeInPage(driver(), 'plugin:dialog|confirm', {}), {
      error: 'Command plugin:dialog|confirm not allowed by ACL',
    });
    assert.deepEqual(await invokeInPage(driver(), 'biometric_status', {}), {
      value: { available: false, kind: 'none' },
    });
  });

  it('answers the biometric commands as Linux does', async () => {
    assert.deepEqual(await invokeInPage(driver(), 'biometric_store', { key: 'zandrel-u1', secret: 's', reason: 'r' }), {
      error: 'Biometric unlock is not supported on this platform',
    });
    assert.deepEqual(await invokeInPage(driver(), 'biometric_retrieve', { key: 'zandrel-u1', reason: 'r' }), {
      value: null,
    });
    assert.deepEqual(await invokeInPage(driver(), 'biometric_remove', { key: 'zandrel-u1' }), { value: null });
  });

  it('rejects wrong argument shapes and refused URL schemes with their texts', async () => {
    assert.deepEqual(await invokeInPage(driver(), 'open_url', { url: 5 }), {
      error: 'Invalid arguments for command open_url: url must be a string',
    });
    assert.deepEqual(await invokeInPage(driver(), 'biometric_remove', {}), {
      error: 'Invalid arguments for command biometric_remove: missing key',
    });
    assert.deepEqual(await invokeInPage(driver(), 'open_url', { url: 'ssh://example.com' }), {
      error: 'Not allowed to open url ssh://example.com',
    });
  });

  it('exposes frozen host globals with the Linux facts', async () => {
    const globals = await driver().executeScript(`
      const before = window.hostIpc;
      try { window.hostIpc = null; } catch {}
      return {
        platform: window.hostOsInfo.platform,
        osType: window.hostOsInfo.os_type,
        frozen: Object.isFrozen(window.hostIpc) && Object.isFrozen(window.hostOsInfo),
        kept: window.hostIpc === before,
      };`);
    assert.deepEqual(globals, { platform: 'linux', osType: 'linux', frozen: true, kept: true });
  });

  it('serves embedded assets with their content types and nothing else', async () => {
    const answers = await driver().executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const css = [...document.querySelectorAll('link[rel=stylesheet]')].map((l) => l.href)[0];
      Promise.all(['/favicon.svg', css, '/no-such-file.js'].map((u) => fetch(u)))
        .then((rs) => done(rs.map((r) => [r.status, r.headers.get('content-type')])),
              (e) => done(String(e)));`);
    assert.equal(answers[0][0], 200);
    assert.match(answers[0][1], /^image\/svg\+xml/);
    assert.equal(answers[1][0], 200);
    assert.match(answers[1][1], /^text\/css/);
    assert.equal(answers[2][0], 404);
  });

  it('serves the page under a policy that allows only its own scripts, styles and connections', async () => {
    const policy = await driver().executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      fetch('/index.html').then((r) => done(r.headers.get('content-security-policy')), (e) => done(String(e)));`);
    for (const directive of ["default-src 'none'", "script-src 'self'", "style-src 'self'", "connect-src 'self'"]) {
      assert.ok(policy.includes(directive), policy);
    }
    const refused = await driver().executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      document.addEventListener('securitypolicyviolation', (event) => done(event.effectiveDirective), { once: true });
      const script = document.createElement('script');
      script.src = 'https://scripts.example/x.js';
      document.head.append(script);`);
    assert.equal(refused, 'script-src-elem');
  });

  it('keeps the view on the app when an external link is followed', async () => {
    await driver().executeScript(`
      const a = document.createElement('a');
      a.href = 'https://example.com/help';
      a.target = '_blank';
      a.id = 'external-link';
      a.textContent = 'help';
      document.body.append(a);`);
    await driver().findElement(By.id('external-link')).click();
    const url = await driver().getCurrentUrl();
    assert.ok(url.startsWith('zandrel://app/'), url);
    assert.equal(await driver().getTitle(), 'Zandrel');
  });
});
