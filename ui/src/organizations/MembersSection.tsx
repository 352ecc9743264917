// The members of an organisation, for its owners and administrators: role and status badges,
// confirming accepted members (after their fingerprint phrase) and removing anyone but oneself.
import { UserPlus } from 'lucide-preact';
import { useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import { Avatar } from '../components/Avatar';
import { Button } from '../components/Button';
import { confirmAction } from '../components/confirm_action';
import { Row } from '../components/Row';
import { Badge, Section } from '../components/Section';
import { Spinner } from '../components/Spinner';
import { ConfirmMemberDialog, type PendingConfirmation } from './ConfirmMemberDialog';
import type { MemberEntry } from './organization_commands';
import './organization_commands';

export interface MembersSectionProps {
  organizationId: string;
  organizationName: string;
  members: MemberEntry[] | null;
  onInvite: () => void;
  onChanged: () => Promise<void>;
}

function MemberBadges({ member }: { member: MemberEntry }) {
  return (
    <>
      <Badge>{member.roleLabel}</Badge>
      {!member.confirmed && member.statusLabel !== '' && (
        <Badge tone={member.needsConfirmation ? 'warning' : 'default'}>{member.statusLabel}</Badge>
      )}
    </>
  );
}

export function MembersSection({
  organizationId,
  organizationName,
  members,
  onInvite,
  onChanged,
}: MembersSectionProps) {
  const [pending, setPending] = useState<PendingConfirmation | null>(null);
  const [checking, setChecking] = useState<string | null>(null);

  const startConfirm = async (member: MemberEntry) => {
    setChecking(member.id);
    try {
      const phrase = await invoke('member_fingerprint', {
        id: organizationId,
        memberId: member.id,
        ...(member.userId !== null ? { userId: member.userId } : {}),
      });
      setPending({ member, phrase });
    } catch (error) {
      await showFailure(error);
    } finally {
      setChecking(null);
    }
  };
  const remove = async (member: MemberEntry) => {
    const confirmed = await confirmAction({
      title: 'Remove member',
      body: `Remove ${member.email} from ${organizationName}?`,
      confirmLabel: 'Remove',
      danger: true,
    });
    if (!confirmed) return;
    try {
      await invoke('member_remove', { id: organizationId, memberId: member.id });
      await invoke('toast', { message: 'Member removed', kind: 'success' });
      await onChanged();
    } catch (error) {
      await showFailure(error);
    }
  };

  const action = (
    <Button size="sm" variant="ghost" onClick={onInvite}>
      <UserPlus size={16} aria-hidden="true" /> Invite
    </Button>
  );
  return (
    <Section title="Members" action={action}>
      {members === null ? (
        <div class="org-loading">
          <Spinner />
        </div>
      ) : (
        members.map((member) => (
          <Row
            key={member.id}
            icon={<Avatar name={member.name} email={member.email} />}
            title={member.name || member.email}
            subtitle={member.email}
            trailing={
              <span class="org-member-actions">
                <MemberBadges member={member} />
                {member.canConfirm && (
                  <Button size="sm" loading={checking === member.id} onClick={() => void startConfirm(member)}>
                    Confirm
                  </Button>
                )}
                {!member.isSelf && (
                  <Button size="sm" variant="ghost" onClick={() => void remove(member)}>
                    Remove member
                  </Button>
                )}
              </span>
            }
          />
        ))
      )}
      <ConfirmMemberDialog
        organizationId={organizationId}
        pending={pending}
        onClose={() => setPending(null)}
        onChanged={onChanged}
      />
    </Section>
  );
}
