// The window's width as a signal: the vault screen's layout rules change what is drawn, not only
// how, at these widths.
import { signal } from '@preact/signals';

export const SIDEBAR_MIN_WIDTH = 1024;
export const DETAIL_PANE_MIN_WIDTH = 768;

export const windowWidth = signal(window.innerWidth);

export function startWindowWidth(): () => void {
  const read = () => {
    windowWidth.value = window.innerWidth;
  };
  window.addEventListener('resize', read);
  read();
  return () => window.removeEventListener('resize', read);
}
