// Events pushed by the host arrive as one DOM event carrying JSON text; this turns them into
// typed callbacks per event name.
export const HOST_EVENT = 'zandrel-host-event';

export interface HostEventMap {
  store: { fields: Record<string, unknown>; vaultRevision?: number };
}

export type HostEventName = keyof HostEventMap;

interface HostEventEnvelope {
  event: string;
  payload: unknown;
}

function parseEnvelope(detail: unknown): HostEventEnvelope | null {
  if (typeof detail !== 'string') return null;
  try {
    const parsed: unknown = JSON.parse(detail);
    if (typeof parsed === 'object' && parsed !== null && typeof (parsed as HostEventEnvelope).event === 'string') {
      return parsed as HostEventEnvelope;
    }
  } catch {
    // A malformed event is dropped; the next snapshot brings the page back in step.
  }
  return null;
}

export function onHostEvent<E extends HostEventName>(name: E, handler: (payload: HostEventMap[E]) => void): () => void {
  const listener = (event: Event) => {
    const envelope = parseEnvelope((event as CustomEvent<unknown>).detail);
    if (envelope?.event === name) handler(envelope.payload as HostEventMap[E]);
  };
  window.addEventListener(HOST_EVENT, listener);
  return () => window.removeEventListener(HOST_EVENT, listener);
}
