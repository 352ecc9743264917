import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { Menu } from './Menu';

function setWindow(width: number, height: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: height });
}

function placeTrigger(left: number, top: number) {
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({
    left,
    top,
    right: left + 36,
    bottom: top + 36,
    width: 36,
    height: 36,
    x: left,
    y: top,
    toJSON: () => ({}),
  });
}

describe('Menu', () => {
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('closes first and then runs the chosen action, leaving hidden items out', () => {
    setWindow(1280, 800);
    placeTrigger(600, 100);
    const order: string[] = [];
    const run = vi.fn(() => order.push(screen.queryByRole('menu') ? 'open' : 'closed'));
    render(
      <Menu
        items={[
          { label: 'Edit', action: run },
          { label: 'Secret', hidden: true },
        ]}
      />,
    );
    fireEvent.click(screen.getByLabelText('Options'));
    expect(screen.queryByText('Secret')).toBeNull();
    fireEvent.click(screen.getByText('Edit'));
    expect(order).toEqual(['closed']);
  });

  it('opens upwards near the bottom and to the right of a trigger near the left edge', () => {
    setWindow(1280, 800);
    placeTrigger(20, 720);
    render(<Menu label="Account" items={[{ label: 'One' }, { label: 'Two' }]} />);
    fireEvent.click(screen.getByLabelText('Account'));
    const list = screen.getByRole('menu');
    expect(list.style.bottom).toBe('84px');
    expect(list.style.left).toBe('20px');
  });

  it('closes without action on Escape, a resize or a click outside', () => {
    setWindow(1280, 800);
    placeTrigger(600, 100);
    const run = vi.fn();
    render(<Menu items={[{ label: 'Edit', action: run }]} />);
    for (const close of [
      () => fireEvent.keyDown(window, { key: 'Escape' }),
      () => fireEvent(window, new Event('resize')),
      () => fireEvent.mouseDown(document.body),
    ]) {
      fireEvent.click(screen.getByLabelText('Options'));
      expect(screen.getByRole('menu')).toBeTruthy();
      close();
      expect(screen.queryByRole('menu')).toBeNull();
    }
    expect(run).not.toHaveBeenCalled();
  });

  it('opens as a bottom sheet in a narrow window', () => {
    setWindow(767, 800);
    placeTrigger(600, 100);
    render(<Menu items={[{ label: 'Edit' }]} />);
    fireEvent.click(screen.getByLabelText('Options'));
    expect(screen.getByRole('menu').className).toBe('menu-sheet');
  });
});
