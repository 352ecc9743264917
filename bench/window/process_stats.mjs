// The app's processes as /proc shows them, for the window benchmarks.
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';

// The fields after the command name, which may itself hold spaces and parentheses.
export async function statFields(pid) {
  const text = await readFile(`/proc/${pid}/stat`, 'utf8');
  return text.slice(text.lastIndexOf(')') + 2).split(' ');
}

// Every process below `root` (the driver, which starts the app), the driver itself left out.
export async function appProcesses(root) {
  const parents = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      parents.set(Number(entry), Number((await statFields(entry))[1]));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const todo = [root];
  while (todo.length > 0) {
    const parent = todo.pop();
    for (const [pid, ppid] of parents) {
      if (ppid !== parent) continue;
      found.push(pid);
      todo.push(pid);
    }
  }
  return found;
}

// The file name the program was started as: the window starts itself again through
// /proc/self/exe, which leaves "exe" as its kernel name.
export async function processName(pid) {
  const command = (await readFile(`/proc/${pid}/cmdline`, 'utf8')).split('\0')[0];
  return path.basename(command);
}
