// A fresh bundled server and a driven window signed out against it, with a data directory of
// its own, so each test file starts from nothing and leaves nothing behind; the window can be
// restarted on the same data.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { startApp } from './app_session.js';
import { waitForTitle } from './auth_screens.js';
import { startDevserver } from './devserver.js';

export async function startAppWithServer() {
  const server = await startDevserver();
  const dataDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-e2e-data-'));
  let app;
  const stop = async () => {
    try {
      await app?.stop();
    } finally {
      await server.stop();
      await rm(dataDir, { recursive: true, force: true });
    }
  };
  const args = ['--server', server.url, '--data-dir', dataDir];
  try {
    app = await startApp(args);
    await waitForTitle(app.driver, 'Log in to Zandrel');
  } catch (error) {
    await stop();
    throw error;
  }
  const session = {
    server,
    driver: app.driver,
    stop,
    // Closes the window and starts the app again on the same data directory and server.
    async restart() {
      await app.stop();
      app = await startApp(args);
      session.driver = app.driver;
    },
  };
  return session;
}
