// A send's status badge, worked out against the time it is shown; the first rule that applies
// wins, so a disabled send past its deletion date reads only "Disabled".
import type { BadgeTone } from '../components/Section';
import type { SendEntry } from './send_commands';

export interface SendStatus {
  label: string;
  tone: BadgeTone;
}

type StatusFacts = Pick<SendEntry, 'disabled' | 'deletionDate' | 'expirationDate' | 'maxAccessCount' | 'accessCount'>;

const before = (date: string | null, now: number) => date !== null && date !== '' && Date.parse(date) < now;

export function sendStatus(send: StatusFacts, now: number): SendStatus | null {
  if (send.disabled) return { label: 'Disabled', tone: 'danger' };
  if (before(send.deletionDate, now)) return { label: 'Pending deletion', tone: 'danger' };
  if (before(send.expirationDate, now)) return { label: 'Expired', tone: 'warning' };
  if (send.maxAccessCount !== null && send.accessCount >= send.maxAccessCount)
    return { label: 'Max access count reached', tone: 'warning' };
  return null;
}
