// The pieces every vault test builds on: a fresh bundled server, the demo vault seeded into it,
// and the real window signing in to it through the login screen.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { withScreenshot } from '../support/app_session.js';
import { signInToDemo, startDemoApp } from '../support/demo_app.js';
import { DEMO_EMAIL, DEMO_PASSWORD } from '../support/devserver.js';

describe('signing in to the seeded demo vault', { timeout: 180000 }, () => {
  let demo;
  const driver = () => demo.driver;

  before(async () => {
    demo = await startDemoApp();
  });

  after(async () => {
    await demo?.stop();
  });

  test('the manifest names the demo account and its content', () => {
    const { manifest } = demo;
    assert.equal(manifest.email, DEMO_EMAIL);
    assert.equal(manifest.password, DEMO_PASSWORD);
    assert.deepEqual(Object.keys(manifest.folders).sort(), ['Personal', 'Work']);
    assert.deepEqual(Object.keys(manifest.collections).sort(), ['Engineering', 'Marketing']);
    assert.ok(manifest.items.GitHub && manifest.items['Wi-Fi'] && manifest.sendId && manifest.organizationId);
  });

  test(
    'the login screen opens the vault',
    { timeout: 60000 },
    withScreenshot(driver, async () => {
      await signInToDemo(driver());
      assert.match(await driver().executeScript('return location.hash'), /^#\/vault/);
    }),
  );
});
