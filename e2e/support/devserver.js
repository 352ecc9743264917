// The bundled server for end-to-end tests, and the demo vault seeded into it.
//   startDevserver({tls}) → {url, control(path, body, method), stop()}: a fresh server on a free
//     loopback port with its test-control endpoints, in a temporary data directory; with
//     tls = {cert, key} it serves https (whose control endpoints this process cannot then trust).
//   seedDemo(url, {extraLogins, withUserKey}) → the seeder's manifest (see tools/demo_seed/demo_vault.h).
// ZANDREL_SEEDER names the seeder binary (run.sh sets it).
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));
const serverScript = path.resolve(here, '../../devserver/server.py');

export const DEMO_EMAIL = 'demo@zandrel.test';
export const DEMO_PASSWORD = 'Demo-Vault-Passphrase-1';

// Resolves with the address from the server's first line: "listening on http://127.0.0.1:PORT".
function addressOf(child) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const onData = (chunk) => {
      seen += chunk;
      const match = /^listening on (http\S+)/m.exec(seen);
      if (match) {
        child.stdout.off('data', onData);
        child.off('exit', onExit);
        resolve(match[1]);
      }
    };
    const onExit = (code) => reject(new Error(`devserver exited with ${code} before listening`));
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', onData);
    child.once('exit', onExit);
  });
}

export async function startDevserver({ tls } = {}) {
  const dataDir = await mkdtemp(path.join(os.tmpdir(), 'zandrel-e2e-devserver-'));
  const args = [serverScript, '--port', '0', '--data', dataDir, '--test-control'];
  if (tls) args.push('--tls-cert', tls.cert, '--tls-key', tls.key);
  const child = spawn('python3', args, {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let url;
  try {
    url = await addressOf(child);
  } catch (error) {
    await rm(dataDir, { recursive: true, force: true });
    throw error;
  }
  // Keep reading so a chatty server never blocks on a full pipe.
  child.stdout.resume();
  return {
    url,
    async control(controlPath, body, method = 'POST') {
      const response = await fetch(`${url}/__test/${controlPath}`, {
        method,
        headers: body === undefined ? {} : { 'content-type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const text = await response.text();
      if (!response.ok) throw new Error(`devserver control ${controlPath}: ${response.status} ${text}`);
      return text === '' ? null : JSON.parse(text);
    },
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}

export async function seedDemo(
  url,
  { extraLogins = 0, email = DEMO_EMAIL, password = DEMO_PASSWORD, withUserKey = false } = {},
) {
  const seeder = process.env.ZANDREL_SEEDER;
  if (!seeder) throw new Error('ZANDREL_SEEDER is not set');
  const args = ['--server', url, '--email', email, '--password', password, '--fast-kdf'];
  if (extraLogins > 0) args.push('--extra-logins', String(extraLogins));
  if (withUserKey) args.push('--with-user-key');
  const { stdout } = await promisify(execFile)(seeder, args, { maxBuffer: 16 * 1024 * 1024 });
  return JSON.parse(stdout);
}
