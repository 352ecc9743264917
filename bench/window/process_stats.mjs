// What /proc says of one process, for the window benchmarks; which processes are the app's comes
// from the end-to-end support's descendantsOf.
import { readFile } from 'node:fs/promises';

// The fields after the command name, which may itself hold spaces and parentheses.
export async function statFields(pid) {
  const text = await readFile(`/proc/${pid}/stat`, 'utf8');
  return text.slice(text.lastIndexOf(')') + 2).split(' ');
}
