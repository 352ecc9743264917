// A file picked in the desktop's file chooser: its caption, the button that opens the chooser, and
// the chosen file's name. The host keeps the file itself; the page knows only its name and the
// token the host gave for it, so this shows nothing but the name.
import type { ComponentChildren } from 'preact';

import { Button } from './Button';
import './FileChoice.css';

export interface FileChoiceProps {
  label: string;
  // The chosen file's name; none shows `emptyText`.
  name: string | null | undefined;
  onChoose: () => void;
  emptyText?: string;
  hint?: string;
  error?: string;
  disabled?: boolean;
  // Further actions on the choice, after the name (removing it, for one).
  children?: ComponentChildren;
}

export function FileChoice(props: FileChoiceProps) {
  const note = props.error ?? props.hint;
  return (
    <div class={`field${props.error ? ' field-error' : ''}`} role="group" aria-label={props.label}>
      <span class="file-choice-label">{props.label}</span>
      <div class="file-choice">
        <Button variant="secondary" size="sm" onClick={props.onChoose} disabled={props.disabled}>
          Choose file
        </Button>
        <span class="file-choice-name" data-testid="file-choice-name">
          {props.name ?? props.emptyText ?? 'No file chosen'}
        </span>
        {props.children}
      </div>
      {note && <div class={props.error ? 'field-note field-note-error' : 'field-note'}>{note}</div>}
    </div>
  );
}
