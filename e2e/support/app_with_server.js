// A fresh bundled server and a driven window signed out against it, with a data directory of
// its own, so each test file starts from nothing and leaves nothing behind.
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
  try {
    app = await startApp(['--server', server.url, '--data-dir', dataDir]);
    await waitForTitle(app.driver, 'Log in to Zandrel');
  } catch (error) {
    await stop();
    throw error;
  }
  return { server, driver: app.driver, stop };
}
