// Keyboard shortcuts while unlocked: Ctrl (or Meta) without Alt, with L (lock), F (search field
// of the current screen), N (new login item, not with Shift) and G (generator).
import { invoke } from '../bridge/invoke';
import { navigate } from '../navigation/location';

function searchField(): HTMLInputElement | null {
  return document.querySelector<HTMLInputElement>('input[placeholder^="Search"]');
}

function onShortcut(event: KeyboardEvent): void {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
  switch (event.key.toLowerCase()) {
    case 'l':
      event.preventDefault();
      void invoke('lock').catch((error: unknown) => console.error('Lock failed', error));
      return;
    case 'f': {
      // Without a search field the key stays the web view's.
      const field = searchField();
      if (!field) return;
      event.preventDefault();
      field.focus();
      field.select();
      return;
    }
    case 'n':
      if (event.shiftKey) return;
      event.preventDefault();
      navigate('/vault/new?type=1');
      return;
    case 'g':
      event.preventDefault();
      navigate('/generator');
      return;
  }
}

export function startShortcuts(): () => void {
  window.addEventListener('keydown', onShortcut);
  return () => window.removeEventListener('keydown', onShortcut);
}
