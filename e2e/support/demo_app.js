// A fresh bundled server holding the demo vault, a driven window pointed at it with a profile of
// its own, and the sign-in through the login screen that vault tests start from.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { By, until } from 'selenium-webdriver';

import { startApp } from './app_session.js';
import { logIn } from './auth_screens.js';
import { DEMO_EMAIL, DEMO_PASSWORD, seedDemo, startDevserver } from './devserver.js';

// → {server, manifest, driver, dataDir, stop(), detachDriver()} (see startApp), with the window on its signed-out screen. `extraArgs`
// gives more arguments for the window, given the server's address; `seeding` options for seedDemo.
export async function startDemoApp(extraArgs = () => [], seeding = {}) {
  const server = await startDevserver();
  let dataDir;
  let app;
  const stop = async () => {
    await app?.stop();
    await server.stop();
    if (dataDir) await rm(dataDir, { recursive: true, force: true });
  };
  try {
    const manifest = await seedDemo(server.url, seeding);
    dataDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-e2e-profile-'));
    app = await startApp(['--server', server.url, '--data-dir', dataDir, ...extraArgs(server.url)]);
    await app.driver.wait(until.elementLocated(By.css('[data-route-group="loggedOut"]')), 20000);
    return { server, manifest, driver: app.driver, dataDir, stop, detachDriver: () => app.detachDriver() };
  } catch (error) {
    await stop();
    throw error;
  }
}

// Signs in as the demo account through the login screen and waits for the vault.
export async function signInToDemo(driver) {
  await logIn(driver, DEMO_EMAIL, DEMO_PASSWORD);
}
