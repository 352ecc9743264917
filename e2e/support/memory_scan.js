// What a memory dump of the app would hold: runs scripts/scan_process_memory.py over the window
// and every process it started, with the secrets given on its standard input.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const scanner = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/scan_process_memory.py');

// `secrets` maps a label to a text, or to {hex} for raw bytes; the window of that pid and the
// processes it started are scanned. → the scanner's report:
// {secrets: {label: {total, processes: {"pid name": hits}}}, processes: [{process, readable, traceable}]}.
export function scanProcessTree(windowPid, secrets) {
  const needles = Object.entries(secrets)
    .map(([label, secret]) => `${label}\t${typeof secret === 'string' ? secret : `hex:${secret.hex}`}`)
    .join('\n');
  return JSON.parse(
    execFileSync('python3', [scanner, String(windowPid)], { input: needles, encoding: 'utf8', maxBuffer: 1 << 24 }),
  );
}

// One line per secret that was found, naming the processes that hold it.
export function describeHits(report) {
  return Object.entries(report.secrets)
    .filter(([, found]) => found.total > 0)
    .map(([label, found]) => {
      const where = Object.entries(found.processes).map(([process, hits]) => `${process} (${hits})`);
      return `${label}: ${found.total} in ${where.join(', ')}`;
    });
}

// What the demo vault's secrets-after-lock flow looks for: the master password, the mistyped one,
// both halves of the user key (the manifest of seedDemo(…, {withUserKey: true})) and values of items
// that were shown, opened, or never opened.
export function demoVaultSecrets(manifest, mistyped) {
  return {
    'master password': manifest.password,
    'mistyped password': mistyped,
    'user key (encryption half)': { hex: manifest.userKey.encKey },
    'user key (MAC half)': { hex: manifest.userKey.macKey },
    'login password (shown)': 'Gr4nite-Harbor-Night',
    'hidden field (item opened)': 'RC-7731-ALPHA-0042',
    'note (item opened)': 'correct-horse-battery',
    'card number (never opened)': '4111111111111111',
  };
}
