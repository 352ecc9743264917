// The item form in the vault screen's detail pane: /vault/new (a new item or a clone) and
// /vault/<id>/edit. It works on a copy taken when it opens, which later syncs do not touch, and
// hands the copy to the core to save.
import { FileQuestion } from 'lucide-preact';
import { useLayoutEffect, useState } from 'preact/hooks';

import { invoke } from '../../bridge/invoke';
import { failureText } from '../../bridge/store_commands';
import { Button } from '../../components/Button';
import { confirmAction } from '../../components/confirm_action';
import { EmptyState } from '../../components/EmptyState';
import { DEFAULT_REPROMPT_BODY } from '../../components/ask_master_password';
import { forgetReprompt, repromptGate } from '../../components/reprompt_gate';
import { ScreenHeader } from '../../components/ScreenHeader';
import { GeneratorDialog } from '../../generators/public';
import type { ScreenProps } from '../../navigation/screen';
import { currentLocation, navigate } from '../../navigation/location';
import { removeItem } from '../item_actions';
import type { ExposedState } from '../item_view/ExposedCheck';
import { AdditionalOptionsSection } from './AdditionalOptionsSection';
import { CardSection } from './CardSection';
import { CustomFieldsSection } from './CustomFieldsSection';
import { takePrefetchedForm } from './form_prefetch';
import type { ItemUpdate } from './form_state';
import { IdentitySections } from './IdentitySections';
import { ItemDetailsSection } from './ItemDetailsSection';
import { asksReprompt, type FormItem, type ItemFormAnswer, type ItemFormArgs } from './item_form_commands';
import { backTarget, formRequest, formTitle, savedTarget } from './item_form_rules';
import { AutofillSection, LoginCredentialsSection } from './LoginSections';
import { SshKeySection } from './SshKeySection';
import '../item_view/item_view.css';
import './item_form.css';

type Loaded = { key: string; answer: ItemFormAnswer | null };

// The form's start from the core. A protected item opens for editing or cloning only after the
// master password was confirmed for it; undefined when the user cancelled that question.
async function askFormStart(request: ItemFormArgs): Promise<ItemFormAnswer | null | undefined> {
  const first = await invoke('item_form', request);
  if (!asksReprompt(first)) return first;
  forgetReprompt(first.id);
  if (!(await repromptGate({ id: first.id, reprompt: 1 }))) return undefined;
  const second = await invoke('item_form', request);
  if (asksReprompt(second)) throw new Error(DEFAULT_REPROMPT_BODY);
  return second;
}

// The form opens afresh whenever the route asks for another item, type or clone source; the
// vault screen's own parameters (scope, filter, search) do not count.
function useFormStart(editId: string | null, query: URLSearchParams): Loaded | undefined {
  const request = formRequest(editId, query);
  const key = JSON.stringify(request);
  const [loaded, setLoaded] = useState<Loaded | undefined>(() => {
    const answer = takePrefetchedForm(key);
    return answer ? { key, answer } : undefined;
  });
  // Asked before the frame is painted: an effect would first paint the empty form and ask a frame later.
  useLayoutEffect(() => {
    if (loaded?.key === key) return;
    let current = true;
    const open = async () => {
      const answer = await askFormStart(request);
      if (!current) return;
      if (answer === undefined) navigate(backTarget(null, query), { replace: true });
      else setLoaded({ key, answer });
    };
    open().catch((error: unknown) => {
      if (current) void invoke('toast', { message: failureText(error, 'Something went wrong'), kind: 'error' });
    });
    return () => {
      current = false;
    };
  }, [key]);
  return loaded?.key === key ? loaded : undefined;
}

// Both /vault/new and /vault/:id/edit open here; only the edit route names an item.
export function ItemFormScreen({ params }: ScreenProps) {
  const editId = params.id ?? null;
  const query = currentLocation.value.query;
  const loaded = useFormStart(editId, query);
  if (loaded === undefined) return <section class="item-form" />;
  if (loaded.answer === null) {
    return (
      <section class="item-form">
        <ScreenHeader title="Edit item" back={() => navigate(backTarget(editId, query))} />
        <EmptyState icon={<FileQuestion size={40} aria-hidden="true" />} title="Item not found" />
      </section>
    );
  }
  return <ItemForm key={loaded.key} start={loaded.answer} editId={editId} query={query} />;
}

const OVERWRITE = {
  title: 'Overwrite password',
  body: 'Are you sure you want to overwrite the current password?',
  confirmLabel: 'Overwrite',
};

// Takes a generated value: a username at once, a password only after asking when one is there.
async function takeGenerated(kind: 'username' | 'password', value: string, item: FormItem, update: ItemUpdate) {
  const login = item.login;
  if (!login) return false;
  if (kind === 'password' && (login.password ?? '') !== '' && !(await confirmAction(OVERWRITE))) return false;
  update((current) => (current.login ? { ...current, login: { ...current.login, [kind]: value } } : current));
  return true;
}

function ItemForm({ start, editId, query }: { start: ItemFormAnswer; editId: string | null; query: URLSearchParams }) {
  const isNew = editId === null;
  const [item, setItem] = useState<FormItem>(start.item);
  const [ticked, setTicked] = useState<string[]>(start.collectionIds);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [exposed, setExposed] = useState<ExposedState>({ state: 'idle' });
  const [generator, setGenerator] = useState<'username' | 'password' | null>(null);
  const update: ItemUpdate = (change) => setItem(change);
  const back = () => navigate(backTarget(editId, query));

  const save = async () => {
    setError('');
    setBusy(true);
    try {
      const saved = await invoke('item_save', { item, collectionIds: ticked });
      // The saved item is drawn without waiting for the toast's round trip.
      navigate(savedTarget(saved.id, query), { replace: true });
      void invoke('toast', { message: isNew ? 'Item added' : 'Item saved', kind: 'success' });
    } catch (failure) {
      setError(failureText(failure, 'Could not save item'));
      setBusy(false);
    }
  };
  const remove = async () => {
    if (await removeItem({ ...item, deletedDate: null })) navigate(backTarget(null, query));
  };
  const useGenerated = async (value: string) => {
    if (generator && (await takeGenerated(generator, value, item, update)) && generator === 'password')
      setExposed({ state: 'idle' });
  };
  const sectionProps = { item, update };

  return (
    <section class="item-form" data-item-id={item.id}>
      <ScreenHeader
        title={formTitle(isNew, item.type)}
        back={back}
        actions={
          <Button size="sm" loading={busy} onClick={() => void save()}>
            Save
          </Button>
        }
      />
      <form
        class="item-view-body"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        {error && (
          <div class="item-form-error" role="alert">
            {error}
          </div>
        )}
        <ItemDetailsSection {...sectionProps} choices={start} isNew={isNew} ticked={ticked} onTicked={setTicked} />
        <LoginCredentialsSection {...sectionProps} exposed={exposed} onExposed={setExposed} onGenerate={setGenerator} />
        <AutofillSection {...sectionProps} />
        <CardSection {...sectionProps} />
        <IdentitySections {...sectionProps} />
        <SshKeySection {...sectionProps} />
        <AdditionalOptionsSection {...sectionProps} />
        <CustomFieldsSection {...sectionProps} />
        <div class="item-form-buttons">
          <Button type="submit" loading={busy}>
            Save
          </Button>
          <Button variant="secondary" onClick={back}>
            Cancel
          </Button>
          {!isNew && item.edit && (
            <Button variant="danger" class="item-form-delete" onClick={() => void remove()}>
              Delete
            </Button>
          )}
        </div>
      </form>
      <GeneratorDialog
        open={generator !== null}
        only={generator ?? 'password'}
        onUse={(value) => void useGenerated(value)}
        onClose={() => setGenerator(null)}
      />
    </section>
  );
}
