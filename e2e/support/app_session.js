// Starts WebKitWebDriver and a driven Zandrel window, and saves a screenshot when a test fails.
// Expects to run inside Xvfb and a D-Bus session (see run.sh); ZANDREL_BINARY names the app.
import { spawn } from 'node:child_process';
import { mkdir, writeFile } from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { Builder } from 'selenium-webdriver';

import { descendantsOf, rememberDriverPid } from './app_processes.js';

const here = path.dirname(fileURLToPath(import.meta.url));
export const artifactsDir = process.env.E2E_ARTIFACTS ?? path.resolve(here, '../../artifacts/e2e');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, child) {
  for (;;) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

export async function startApp(extraArgs = []) {
  const binary = process.env.ZANDREL_BINARY;
  if (!binary) throw new Error('ZANDREL_BINARY is not set');
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'inherit', 'inherit'] });
  await waitForPort(port, driverProcess);
  const driver = await new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({
      browserName: 'Zandrel',
      'webkitgtk:browserOptions': { binary, args: ['--automation', ...extraArgs] },
    })
    .build();
  rememberDriverPid(driver, driverProcess.pid);
  let window;
  return {
    driver,
    // The app and its web processes are the driver's descendants.
    driverPid: driverProcess.pid,
    // Ends the driver and leaves the window running by itself; answers the window's pid. WebKit
    // keeps a page that is being driven in its web process whatever it navigates to, so only a
    // window without its driver shows what a lock does to the page's process.
    detachDriver() {
      window ??= descendantsOf(driverProcess.pid).find(({ name }) => name === 'zandrel');
      if (!window) throw new Error('the window process was not found');
      driverProcess.kill('SIGKILL');
      return window.pid;
    },
    // A session WebDriver has already ended leaves the window running without it; it goes too.
    async stop() {
      const started = window ? [window, ...descendantsOf(window.pid)] : descendantsOf(driverProcess.pid);
      try {
        if (!window) await driver.quit();
      } finally {
        driverProcess.kill('SIGTERM');
        for (const { pid } of started) {
          try {
            process.kill(pid, 'SIGTERM');
          } catch {
            // ended with the session
          }
        }
      }
    },
  };
}

// WebKit's driver may never answer a screenshot of a page in some states; the test's own failure
// is then reported without one instead of the test running into its time limit.
function screenshotWithin(driver, ms) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no screenshot within ${ms} ms`)), ms);
  });
  return Promise.race([driver.takeScreenshot(), late]).finally(() => clearTimeout(timer));
}

// Wraps a test body so that a failure leaves a screenshot named after the test.
export function withScreenshot(getDriver, body) {
  return async (t) => {
    try {
      await body(t);
    } catch (error) {
      try {
        await mkdir(artifactsDir, { recursive: true });
        const name = t.name.replace(/[^a-z0-9]+/gi, '-').toLowerCase();
        await writeFile(path.join(artifactsDir, `${name}.png`), await screenshotWithin(getDriver(), 10000), 'base64');
      } catch (screenshotError) {
        console.error('No screenshot:', screenshotError.message);
      }
      throw error;
    }
  };
}

// Calls hostIpc.invoke in the page; answers {value} or {error} with the rejection text.
export function invokeInPage(driver, command, args) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.hostIpc.invoke(arguments[0], arguments[1]).then(
       (value) => done({ value }),
       (error) => done({ error: error instanceof Error ? error.message : String(error) }));`,
    command,
    args,
  );
}
