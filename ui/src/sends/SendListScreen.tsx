// The send list at /send: the New menu, a search, the type chips (kept in the query string), and
// a row per send with its status badge, its link button and its menu.
import { Copy, File, FileText, Lock, Plus, Send } from 'lucide-preact';
import { useState } from 'preact/hooks';

import { Button } from '../components/Button';
import { EmptyState } from '../components/EmptyState';
import { formatDateTime } from '../components/format_date_time';
import { Menu, type MenuItem } from '../components/Menu';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { Badge } from '../components/Section';
import { SearchBox } from '../components/SearchBox';
import { currentLocation, navigate } from '../navigation/location';
import { copySendLink, deleteSend, editSend, removeSendPassword } from './send_actions';
import type { SendEntry } from './send_commands';
import { FILE, TEXT } from './send_form';
import { sendStatus } from './send_status';
import { useSends } from './use_sends';
import './sends.css';

const chips: { label: string; type: string | null }[] = [
  { label: 'All', type: null },
  { label: 'Text', type: String(TEXT) },
  { label: 'File', type: String(FILE) },
];

// Both lower-cased; the type only when a chip other than All is chosen.
export function visibleSends(sends: SendEntry[], type: string | null, search: string): SendEntry[] {
  const needle = search.toLowerCase();
  return sends.filter(
    (send) => (type === null || String(send.type) === type) && send.name.toLowerCase().includes(needle),
  );
}

function sendMenu(send: SendEntry): MenuItem[] {
  return [
    { label: 'Copy link', action: () => copySendLink(send) },
    { label: 'Edit', action: () => editSend(send.id) },
    { label: 'Remove password', hidden: !send.hasPassword, action: () => void removeSendPassword(send.id) },
    { label: 'Delete', danger: true, action: () => void deleteSend(send.id) },
  ];
}

function SendRow({ send, now }: { send: SendEntry; now: number }) {
  const status = sendStatus(send, now);
  const TypeIcon = send.type === FILE ? File : FileText;
  return (
    <div
      class="send-row"
      role="listitem"
      tabIndex={0}
      data-send-id={send.id}
      onClick={() => editSend(send.id)}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && event.target === event.currentTarget) editSend(send.id);
      }}
    >
      <TypeIcon size={22} aria-hidden="true" class="send-row-icon" />
      <div class="send-row-text">
        <div class="send-row-name">
          <span class="send-row-title">{send.name}</span>
          {send.hasPassword && <Lock size={14} aria-label="Password protected" />}
          {status && <Badge tone={status.tone}>{status.label}</Badge>}
        </div>
        <div class="send-row-subtitle">Deletion: {formatDateTime(send.deletionDate)}</div>
      </div>
      <div
        class="send-row-actions"
        onClick={(event) => event.stopPropagation()}
        onKeyDown={(event) => event.stopPropagation()}
      >
        <button
          type="button"
          class="icon-btn"
          title="Copy link"
          aria-label="Copy link"
          onClick={() => copySendLink(send)}
        >
          <Copy size={18} />
        </button>
        <Menu label="Send options" items={() => sendMenu(send)} />
      </div>
    </div>
  );
}

export function SendListScreen() {
  const sends = useSends();
  const [search, setSearch] = useState('');
  const type = currentLocation.value.query.get('type');
  const chooseType = (chosen: string | null) =>
    navigate(chosen === null ? '/send' : `/send?type=${chosen}`, { replace: true });
  const shown = sends ? visibleSends(sends, type, search) : [];
  const now = Date.now();
  return (
    <section class="send-screen">
      <ScreenHeader
        title="Send"
        actions={
          <Menu
            label="New Send"
            triggerClass="send-new-trigger"
            trigger={
              <>
                <Plus size={16} aria-hidden="true" /> New
              </>
            }
            items={[
              { label: 'Text', action: () => navigate(`/send/new?type=${TEXT}`) },
              { label: 'File', action: () => navigate(`/send/new?type=${FILE}`) },
            ]}
          />
        }
      />
      <ScreenBody>
        <SearchBox value={search} placeholder="Search Sends" label="Search Sends" onChange={setSearch} />
        <div class="send-chips" role="group" aria-label="Send type">
          {chips.map((chip) => (
            <button
              key={chip.label}
              type="button"
              class={`chip${chip.type === type ? ' chip-chosen' : ''}`}
              aria-pressed={chip.type === type}
              onClick={() => chooseType(chip.type)}
            >
              {chip.label}
            </button>
          ))}
        </div>
        {sends && shown.length === 0 && (
          <EmptyState
            icon={<Send size={40} aria-hidden="true" />}
            title={sends.length > 0 ? 'No matching Sends' : 'No active Sends'}
            body="Use Send to securely share encrypted information with anyone."
            action={sends.length === 0 && <Button onClick={() => navigate(`/send/new?type=${TEXT}`)}>New Send</Button>}
          />
        )}
        {shown.length > 0 && (
          <div class="send-list" role="list">
            {shown.map((send) => (
              <SendRow key={send.id} send={send} now={now} />
            ))}
          </div>
        )}
      </ScreenBody>
    </section>
  );
}
