import { cleanup, render } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';

import { PasswordText } from './PasswordText';

function colouring(value: string): [string, string][] {
  const { container } = render(<PasswordText value={value} />);
  const root = container.querySelector('.password-text');
  return Array.from(root?.childNodes ?? []).map((node) => [
    node.nodeType === Node.TEXT_NODE ? 'text' : ((node as Element).className as string),
    node.textContent ?? '',
  ]);
}

describe('PasswordText', () => {
  afterEach(cleanup);

  it('colours digits and everything outside ASCII letters, keeping letters plain', () => {
    expect(colouring('ab12$é-Z')).toEqual([
      ['text', 'ab'],
      ['pw-num', '12'],
      ['pw-special', '$é-'],
      ['text', 'Z'],
    ]);
  });

  it('keeps the whole value, surrogate pairs included', () => {
    const { container } = render(<PasswordText value="x😀9" />);
    expect(container.textContent).toBe('x😀9');
    expect(container.querySelector('.pw-special')?.textContent).toBe('😀');
  });
});
