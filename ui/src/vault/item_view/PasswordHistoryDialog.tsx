// The item's old passwords, newest first. Opening the dialog is the user's request to see them,
// so the core hands them over then, one per entry.
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../../bridge/invoke';
import { Dialog } from '../../components/Dialog';
import { FieldRow } from '../../components/FieldRow';
import { formatDateTime } from '../../components/format_date_time';
import { PasswordText } from '../../components/PasswordText';
import { Copy } from 'lucide-preact';
import { IconButton } from '../../components/Button';
import type { ItemDisplay } from './item_commands';
import { showFailure } from '../item_actions';

export function PasswordHistoryDialog({
  item,
  open,
  onClose,
}: {
  item: ItemDisplay;
  open: boolean;
  onClose: () => void;
}) {
  const [passwords, setPasswords] = useState<string[]>([]);
  useEffect(() => {
    setPasswords([]);
    if (!open) return;
    let current = true;
    Promise.all(
      item.passwordHistory.map((_, index) => invoke('vault_item_secret', { id: item.id, name: `history:${index}` })),
    ).then((values) => current && setPasswords(values), showFailure);
    return () => {
      current = false;
    };
  }, [open, item.id, item.passwordHistory.length]);

  return (
    <Dialog open={open} onClose={onClose} title="Password history">
      {item.passwordHistory.length === 0 ? (
        <p>There are no passwords to list.</p>
      ) : (
        item.passwordHistory.map((date, index) => (
          <FieldRow
            key={index}
            label={formatDateTime(date)}
            monospace
            actions={
              <IconButton
                label="Copy password"
                icon={<Copy size={18} />}
                onClick={() =>
                  void invoke('copy_item_secret', { id: item.id, name: `history:${index}`, label: 'Password' }).catch(
                    showFailure,
                  )
                }
              />
            }
          >
            <PasswordText value={passwords[index] ?? ''} />
          </FieldRow>
        ))
      )}
    </Dialog>
  );
}
