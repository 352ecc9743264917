import { Lock, LogOut, RefreshCw, UserPlus, Users } from 'lucide-preact';

import { invoke } from '../bridge/invoke';
import { Avatar } from '../components/Avatar';
import { Menu, type MenuItem } from '../components/Menu';
import { account, accounts, maxAccounts } from '../store/store_mirror';
import { confirmLogout } from './confirm_logout';

const ignore = () => {};

export function AccountMenu({ size = 32 }: { size?: number }) {
  const active = account.value;
  if (!active) return null;
  const others = accounts.value.filter((summary) => summary.userId !== active.userId);
  const items: MenuItem[] = [
    { label: `✓ ${active.email}` },
    ...others.map((other) => ({
      label: `${other.email} (locked)`,
      icon: <Users size={18} />,
      action: () => void invoke('switch_account', { userId: other.userId }).catch(ignore),
    })),
    {
      label: 'Add account',
      icon: <UserPlus size={18} />,
      hidden: accounts.value.length >= maxAccounts.value,
      action: () => void invoke('begin_add_account').catch(ignore),
    },
    // The store shows the sync's own toasts, failure included.
    {
      label: 'Sync now',
      icon: <RefreshCw size={18} />,
      action: () => void invoke('sync', { silent: false }).catch(ignore),
    },
    { label: 'Lock now', icon: <Lock size={18} />, action: () => void invoke('lock').catch(ignore) },
    { label: 'Log out', icon: <LogOut size={18} />, danger: true, action: () => void confirmLogout() },
  ];
  return (
    <Menu
      label="Account"
      items={items}
      trigger={<Avatar name={active.name} email={active.email} color={active.avatarColor} size={size} />}
    />
  );
}
