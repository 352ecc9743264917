// The bar over a screen: an optional Back button, the title, actions at the right.
import type { ComponentChildren } from 'preact';
import { ArrowLeft } from 'lucide-preact';

import { IconButton } from './Button';
import './ScreenHeader.css';

export function ScreenHeader({
  title,
  onBack,
  actions,
}: {
  title: string;
  onBack?: () => void;
  actions?: ComponentChildren;
}) {
  return (
    <header class="screen-header">
      {onBack && <IconButton label="Back" icon={<ArrowLeft size={20} />} onClick={onBack} />}
      <h1 class="screen-header-title">{title}</h1>
      {actions && <div class="screen-header-actions">{actions}</div>}
    </header>
  );
}
