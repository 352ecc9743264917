// The real window signed in to the demo account with `logins` extra logins on a fresh bundled
// server, its vault list drawn; `body` runs on it, and then window, server and profile go.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { startApp } from '../../e2e/support/app_session.js';
import { logIn } from '../../e2e/support/auth_screens.js';
import { seedDemo, startDevserver } from '../../e2e/support/devserver.js';
import { waitForFirstRows } from '../../e2e/support/vault_page.js';

export async function withLargeVaultWindow(logins, body) {
  const server = await startDevserver();
  const dataDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-bench-window-'));
  let app;
  try {
    const manifest = await seedDemo(server.url, { extraLogins: logins });
    app = await startApp(['--server', server.url, '--data-dir', dataDir]);
    const { driver } = app;
    await driver.manage().window().setRect({ width: 1280, height: 900 });
    await driver.wait(
      async () =>
        (await driver.executeScript('return document.querySelector("[data-route-group]")?.dataset.routeGroup')) ===
        'loggedOut',
      20000,
    );
    await logIn(driver, manifest.email, manifest.password);
    await waitForFirstRows(driver);
    return await body({ driver, server, manifest, app });
  } finally {
    await app?.stop();
    await server.stop();
    await rm(dataDir, { recursive: true, force: true });
  }
}
