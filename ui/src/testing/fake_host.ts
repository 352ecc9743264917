// The host's side of the bridge for component tests: records every call and answers from the
// handlers given (a handler that throws becomes a rejection carrying its message).
import { vi } from 'vitest';

export type FakeHandler = (args: Record<string, unknown>) => unknown;

export interface FakeHost {
  calls: { command: string; args: Record<string, unknown> }[];
  callsOf(command: string): Record<string, unknown>[];
}

export function installFakeHost(handlers: Record<string, FakeHandler> = {}): FakeHost {
  const calls: FakeHost['calls'] = [];
  vi.stubGlobal('hostIpc', {
    invoke: async (command: string, args: Record<string, unknown> = {}) => {
      calls.push({ command, args });
      const handler = handlers[command];
      return handler ? handler(args) : null;
    },
  });
  return {
    calls,
    callsOf: (command) => calls.filter((call) => call.command === command).map((call) => call.args),
  };
}
