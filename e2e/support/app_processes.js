// The app's processes as the system sees them: the window and the web processes WebKit starts
// for it are descendants of the driver this test started. Read through /proc.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const driverPids = new WeakMap();

export function rememberDriverPid(driver, pid) {
  driverPids.set(driver, pid);
}

function parentOf(pid) {
  try {
    return Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ').at(-1).split(' ')[1]);
  } catch {
    return -1; // gone meanwhile
  }
}

// The program's file name (the kernel's own name for a process is cut at 15 characters).
function commandName(pid) {
  try {
    return path.basename(readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0]);
  } catch {
    return '';
  }
}

// → [{pid, name}] of every live descendant of `root`.
export function descendantsOf(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const parent = parentOf(entry);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  const found = [];
  const pending = [...(children.get(root) ?? [])];
  while (pending.length > 0) {
    const pid = pending.pop();
    const name = commandName(pid);
    if (name && !(readStatus(pid).State ?? '').startsWith('Z')) found.push({ pid, name });
    pending.push(...(children.get(pid) ?? []));
  }
  return found;
}

function readStatus(pid) {
  try {
    return Object.fromEntries(
      readFileSync(`/proc/${pid}/status`, 'utf8')
        .split('\n')
        .map((line) => line.split(':\t'))
        .filter((pair) => pair.length === 2),
    );
  } catch {
    return {};
  }
}

// The processes of the app the driver runs: the window and everything it started.
export function appProcesses(driver) {
  const root = driverPids.get(driver);
  if (root === undefined) throw new Error('this driver was not started by startApp');
  return descendantsOf(root);
}

// The page's web processes among the window's descendants.
function pageProcessPids(windowPid) {
  return descendantsOf(windowPid)
    .filter(({ name }) => name === 'WebKitWebProcess')
    .map(({ pid }) => pid);
}

async function until(found, failure, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = found();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(failure());
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

// Waits until the page's processes of `before` have ended and a new one runs.
export function untilPageReplaced(windowPid, before, timeoutMs = 20000) {
  return until(
    () => {
      const now = pageProcessPids(windowPid);
      return now.length > 0 && !now.some((pid) => before.includes(pid));
    },
    () => `the page's process was not replaced (still ${pageProcessPids(windowPid).join(', ')})`,
    timeoutMs,
  );
}

// Waits until a web process beside those of `before` runs: the spare the window keeps for the next
// fresh page while the vault is open. → its pid.
export function untilSpareStarted(windowPid, before, timeoutMs = 20000) {
  return until(
    () => pageProcessPids(windowPid).find((pid) => !before.includes(pid)),
    () => 'the window started no spare web process',
    timeoutMs,
  );
}

// Presses keys (xdotool's names, such as "ctrl+l") on the window of that process, through the X
// server, as a user does.
export function pressKeysOnWindow(windowPid, keys) {
  const window = execFileSync('xdotool', [
    'search',
    '--sync',
    '--onlyvisible',
    '--pid',
    String(windowPid),
    '--name',
    '^Zandrel$',
  ])
    .toString()
    .split('\n')[0];
  execFileSync('xdotool', ['windowfocus', '--sync', window, 'key', keys]);
}

// Whether the process has a file of that name mapped, such as a module it loaded.
export function hasMapped(pid, fileName) {
  try {
    return readFileSync(`/proc/${pid}/maps`, 'utf8')
      .split('\n')
      .some((line) => line.endsWith(`/${fileName}`));
  } catch {
    return false;
  }
}
