// Under a password the user may see: asks the core whether the password appears in known
// breaches. The core sends only the first five characters of its SHA-1 digest. `lookup` names the
// password: a stored item's by id, or the text of a form not saved yet.
import { Button } from '../../components/Button';
import { Badge } from '../../components/Section';
import { Spinner } from '../../components/Spinner';
import { showFailure } from '../item_actions';

export type ExposedState = { state: 'idle' } | { state: 'checking' } | { state: 'done'; count: number };

export function exposedText(count: number, locale?: string): string {
  return count > 0 ? `Exposed ${count.toLocaleString(locale)} times` : 'Not found in known breaches';
}

export function ExposedCheck({
  lookup,
  state,
  onChange,
}: {
  lookup: () => Promise<number>;
  state: ExposedState;
  onChange: (next: ExposedState) => void;
}) {
  const check = () => {
    onChange({ state: 'checking' });
    lookup().then(
      (count) => onChange({ state: 'done', count }),
      (error) => {
        onChange({ state: 'idle' });
        showFailure(error);
      },
    );
  };
  return (
    <div class="exposed-check">
      {state.state === 'idle' && (
        <Button variant="link" size="sm" onClick={check}>
          Check if password has been exposed
        </Button>
      )}
      {state.state === 'checking' && <Spinner size={18} />}
      {state.state === 'done' && (
        <Badge tone={state.count > 0 ? 'danger' : 'success'}>{exposedText(state.count)}</Badge>
      )}
    </div>
  );
}
