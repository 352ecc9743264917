// The bar over a screen: an optional Back button, the title, actions at the right.
import type { ComponentChildren } from 'preact';
import { ArrowLeft } from 'lucide-preact';

import { navigate } from '../navigation/location';
import { IconButton } from './Button';
import './ScreenHeader.css';

// Where Back leads: a function runs, a path is navigated to, true goes one step back in history.
export type BackTarget = (() => void) | string | true;

function goBack(back: BackTarget): void {
  if (back === true) history.back();
  else if (typeof back === 'string') navigate(back);
  else back();
}

export function ScreenHeader({
  title,
  back,
  actions,
}: {
  title: string;
  back?: BackTarget;
  actions?: ComponentChildren;
}) {
  return (
    <header class="screen-header">
      {back !== undefined && <IconButton label="Back" icon={<ArrowLeft size={20} />} onClick={() => goBack(back)} />}
      <h1 class="screen-header-title">{title}</h1>
      {actions && <div class="screen-header-actions">{actions}</div>}
    </header>
  );
}
