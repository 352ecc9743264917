// The send edit screen at /send/new (query parameter `type`) and /send/<id>. The working record
// is taken once when the screen opens; saving hands it to the core, which encrypts and uploads.
import { FileQuestion } from 'lucide-preact';
import { useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { failureText } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { EmptyState } from '../components/EmptyState';
import { Banner } from '../components/fields';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { currentLocation, navigate } from '../navigation/location';
import type { ScreenProps } from '../navigation/screen';
import { copySendLink, deleteSend } from './send_actions';
import type { SendEntry } from './send_commands';
import { existingWorkingSend, FILE, newWorkingSend, saveArgs, sendProblem, sendTypeFromQuery } from './send_form';
import { SendDetailsSection, SendOptionsSection, ShareSection } from './send_sections';
import { useSends } from './use_sends';
import './sends.css';

const toList = () => navigate('/send', { replace: true });

export function SendEditScreen({ params }: ScreenProps) {
  const id = params.id ?? 'new';
  const sends = useSends();
  if (sends === null) return <section class="send-screen" />;
  const stored = id === 'new' ? null : (sends.find((send) => send.id === id) ?? null);
  if (id !== 'new' && stored === null) {
    return (
      <section class="send-screen">
        <ScreenHeader title="Send" back="/send" />
        <EmptyState icon={<FileQuestion size={40} aria-hidden="true" />} title="Send not found" />
      </section>
    );
  }
  const type = sendTypeFromQuery(currentLocation.value.query.get('type'));
  return <SendEdit key={`${id}:${type}`} stored={stored} type={type} />;
}

function SendEdit({ stored: initial, type }: { stored: SendEntry | null; type: number }) {
  const [working, setWorking] = useState(() =>
    initial ? existingWorkingSend(initial) : newWorkingSend(type, Date.now()),
  );
  // The share section follows the send as it changes (a removed password), the form does not.
  const sends = useSends();
  const stored = initial ? (sends?.find((send) => send.id === initial.id) ?? initial) : null;
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const isNew = stored === null;
  const title = isNew ? `New ${working.form.type === FILE ? 'file' : 'text'} Send` : 'Edit Send';

  const save = async () => {
    setError('');
    const problem = sendProblem(working);
    if (problem) return setError(problem);
    setBusy(true);
    try {
      const saved = await invoke('send_save', saveArgs(working));
      if (isNew) copySendLink(saved, 'Send created and link');
      else void invoke('toast', { message: 'Send saved', kind: 'success' });
      toList();
    } catch (failure) {
      setError(failureText(failure, 'Could not save Send'));
    } finally {
      setBusy(false);
    }
  };
  const sectionProps = { working, update: setWorking, stored };
  return (
    <section class="send-screen">
      <ScreenHeader
        title={title}
        back="/send"
        actions={
          <Button size="sm" loading={busy} onClick={() => void save()}>
            Save
          </Button>
        }
      />
      <ScreenBody>
        <form
          class="send-form"
          onSubmit={(event) => {
            event.preventDefault();
            void save();
          }}
        >
          {error && <Banner tone="danger">{error}</Banner>}
          <SendDetailsSection {...sectionProps} />
          <SendOptionsSection {...sectionProps} />
          {stored && <ShareSection stored={stored} />}
          <div class="send-buttons">
            <Button type="submit" loading={busy}>
              Save
            </Button>
            <Button variant="secondary" onClick={() => navigate('/send')}>
              Cancel
            </Button>
            {stored && (
              <Button variant="danger" class="send-delete" onClick={() => void deleteSend(stored.id, toList)}>
                Delete
              </Button>
            )}
          </div>
        </form>
      </ScreenBody>
    </section>
  );
}
