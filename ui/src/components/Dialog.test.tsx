import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it } from 'vitest';

import { Dialog } from './Dialog';

// A dialog that opens a second one from inside, as the folder dialog opens its delete confirmation.
function Nested() {
  const [outer, setOuter] = useState(true);
  const [inner, setInner] = useState(false);
  return (
    <Dialog open={outer} onClose={() => setOuter(false)} title="Outer">
      <button onClick={() => setInner(true)}>Open inner</button>
      <Dialog open={inner} onClose={() => setInner(false)} title="Inner">
        inner
      </Dialog>
    </Dialog>
  );
}

describe('Dialog', () => {
  afterEach(cleanup);

  it('closes only the innermost open dialog on Escape, then the next one', () => {
    render(<Nested />);
    fireEvent.click(screen.getByText('Open inner'));
    expect(screen.getAllByRole('dialog')).toHaveLength(2);

    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.getAllByRole('dialog').map((d) => d.getAttribute('aria-label'))).toEqual(['Outer']);

    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryAllByRole('dialog')).toHaveLength(0);
  });
});
