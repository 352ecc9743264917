// What a running export or import is doing, from the host's progress events, with the way to
// stop it. The core honours a cancel until something leaves the device.
import { useLayoutEffect, useState } from 'preact/hooks';

import { onHostEvent } from '../bridge/host_events';
import { Button } from '../components/Button';
import type { TransferProgressEvent } from './transfer_commands';
import { cancelTransfer } from './use_transfer';

export function TransferProgress({ transferId }: { transferId: number }) {
  const [progress, setProgress] = useState<TransferProgressEvent | null>(null);
  // Listening from the moment it is drawn: a step reported just after would otherwise be missed.
  useLayoutEffect(() => onHostEvent('transfer_progress', setProgress), []);
  const cancellable = progress?.step !== 'uploading' && progress?.step !== 'syncing';
  return (
    <div class="transfer-progress">
      <progress
        aria-label="Progress"
        max={progress?.total || undefined}
        value={progress?.total ? progress.done : undefined}
      />
      <span class="transfer-progress-text" role="status">
        {progress?.text ?? 'Working'}
      </span>
      {cancellable && (
        <Button variant="secondary" size="sm" onClick={() => void cancelTransfer(transferId).catch(() => {})}>
          Cancel
        </Button>
      )}
    </div>
  );
}
