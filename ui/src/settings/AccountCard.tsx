// The active account at the top of the settings screen; choosing it opens "My account".
import { Globe } from 'lucide-preact';

import { InsecureServerWarning, serverHost } from '../accounts/public';
import { Avatar } from '../components/Avatar';
import { account } from '../store/store_mirror';

export function AccountCard({ onOpen }: { onOpen: () => void }) {
  const active = account.value;
  if (!active) return null;
  return (
    <>
      <button type="button" class="account-card" onClick={onOpen}>
        <Avatar name={active.name} email={active.email} color={active.avatarColor} size={48} />
        <span class="account-card-text">
          <strong class="account-card-name">{active.name || active.email}</strong>
          <span class="account-card-email">{active.email}</span>
          <span class="account-card-server">
            <Globe size={14} aria-hidden="true" />
            {serverHost(active.serverUrl ?? '')}
          </span>
        </span>
      </button>
      {active.serverUrlInsecure && <InsecureServerWarning />}
    </>
  );
}
