// The values the user took from the generators, newest first. Copying one from here does not
// record it again.
import { Button } from '../components/Button';
import { CopyButton } from '../components/CopyButton';
import { Dialog } from '../components/Dialog';
import { EmptyState } from '../components/EmptyState';
import { formatDateTime } from '../components/format_date_time';
import { PasswordText } from '../components/PasswordText';
import { invoke } from '../bridge/invoke';
import { generatorHistory } from '../store/store_mirror';

export function GeneratorHistoryDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const entries = generatorHistory.value;
  const footer =
    entries.length > 0 ? (
      <Button variant="danger" onClick={() => void invoke('generator_history_clear').catch(() => {})}>
        Clear history
      </Button>
    ) : undefined;
  return (
    <Dialog open={open} onClose={onClose} wide title="Generator history" footer={footer}>
      {entries.length === 0 ? (
        <EmptyState title="Nothing to show yet" body="Generated values will appear here." />
      ) : (
        <ul class="generator-history">
          {entries.map((entry) => (
            <li key={`${entry.date}-${entry.value}`} class="generator-history-row">
              <div class="generator-history-text">
                <PasswordText value={entry.value} />
                <span class="generator-history-date">{formatDateTime(entry.date)}</span>
              </div>
              <CopyButton value={entry.value} label="Value" />
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}
