// The app's processes as the system sees them: the window and the web processes WebKit starts
// for it are descendants of the driver this test started. Read through /proc.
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

// Waits until the page's processes of `before` have ended and a new one runs.
export async function untilPageReplaced(windowPid, before, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const now = pageProcessPids(windowPid);
    if (now.length > 0 && !now.some((pid) => before.includes(pid))) return;
    if (Date.now() > deadline) throw new Error(`the page's process was not replaced (still ${now.join(', ')})`);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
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
