// The vault's tools, each on a screen of its own, and the manual sync.
import { Building2, Download, Folder, HeartPulse, RefreshCw, Upload } from 'lucide-preact';

import { invoke } from '../bridge/invoke';
import { formatDateTime } from '../components/format_date_time';
import { Row } from '../components/Row';
import { Section } from '../components/Section';
import { account, syncing } from '../store/store_mirror';

function lastSyncText(lastSync: string | null | undefined): string {
  const when = formatDateTime(lastSync);
  return when ? `Last sync: ${when}` : 'Never synced';
}

export function VaultSection() {
  return (
    <Section title="Vault">
      <Row
        icon={<Building2 size={20} />}
        title="Vaults & organizations"
        subtitle="Your personal vault and shared company vaults"
        chevron
        to="/settings/organizations"
      />
      <Row icon={<Folder size={20} />} title="Folders" chevron to="/settings/folders" />
      <Row
        icon={<HeartPulse size={20} />}
        title="Vault health reports"
        subtitle="Weak, reused and exposed passwords"
        chevron
        to="/settings/health"
      />
      <Row icon={<Upload size={20} />} title="Export vault" chevron to="/settings/export" />
      <Row icon={<Download size={20} />} title="Import items" chevron to="/settings/import" />
      {/* The store tells how the sync ended with its own toast. */}
      <Row
        icon={<RefreshCw size={20} class={syncing.value ? 'settings-spinning' : undefined} />}
        title="Sync vault now"
        subtitle={lastSyncText(account.value?.lastSync)}
        onClick={() => void invoke('sync', { silent: false }).catch(() => {})}
      />
    </Section>
  );
}
