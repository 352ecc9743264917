// Typed calls to the host. A rejection carries the host's error text as its message.
import type { CommandMap, CommandName } from './commands';

export function isHosted(): boolean {
  return typeof window.hostIpc !== 'undefined';
}

export function invoke<C extends CommandName>(
  command: C,
  ...args: CommandMap[C]['args'] extends Record<string, never> ? [] : [CommandMap[C]['args']]
): Promise<CommandMap[C]['result']> {
  const ipc = window.hostIpc;
  if (!ipc) return Promise.reject(new Error('The page runs outside the Zandrel window'));
  return ipc.invoke(command, args[0] ?? {}) as Promise<CommandMap[C]['result']>;
}
