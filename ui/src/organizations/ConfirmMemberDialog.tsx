// Confirming a member hands them the organisation key, wrapped for the public key the server
// gives for them. The administrator compares that key's fingerprint phrase with the one the
// member reads from their own settings before anything is sent.
import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { Dialog } from '../components/Dialog';
import { useSingleFlight } from '../components/use_single_flight';
import type { MemberEntry } from './organization_commands';
import './organization_commands';

export interface PendingConfirmation {
  member: MemberEntry;
  phrase: string;
}

export interface ConfirmMemberDialogProps {
  organizationId: string;
  pending: PendingConfirmation | null;
  onClose: () => void;
  onChanged: () => Promise<void>;
}

export function ConfirmMemberDialog({ organizationId, pending, onClose, onChanged }: ConfirmMemberDialogProps) {
  const [busy, run] = useSingleFlight();
  const confirm = (member: MemberEntry) =>
    run(async () => {
      try {
        await invoke('member_confirm', { id: organizationId, memberId: member.id });
        await invoke('toast', { message: `${member.email} confirmed`, kind: 'success' });
        onClose();
        await onChanged();
      } catch (error) {
        await showFailure(error);
      }
    });
  const footer = pending && (
    <>
      <Button variant="secondary" onClick={onClose}>
        Cancel
      </Button>
      <Button loading={busy} onClick={() => void confirm(pending.member)}>
        Confirm
      </Button>
    </>
  );
  return (
    <Dialog open={pending !== null} onClose={onClose} title="Confirm member" footer={footer}>
      {pending && (
        <>
          <p class="dialog-body-text">
            Ask {pending.member.email} to read out the fingerprint phrase shown in their settings, and confirm only if
            it matches this one:
          </p>
          <p class="org-fingerprint">{pending.phrase}</p>
        </>
      )}
    </Dialog>
  );
}
