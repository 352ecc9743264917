import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { currentLocation, navigate } from '../navigation/location';
import { ScreenHeader } from './ScreenHeader';

describe('ScreenHeader', () => {
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('shows Back only when it is given', () => {
    render(<ScreenHeader title="Settings" />);
    expect(screen.queryByRole('button', { name: 'Back' })).toBeNull();
    expect(screen.getByText('Settings')).toBeTruthy();
  });

  it('runs a function, navigates to a path, or goes one step back in history', () => {
    const run = vi.fn();
    render(<ScreenHeader title="A" back={run} />);
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(run).toHaveBeenCalledOnce();
    cleanup();

    navigate('/settings/folders');
    render(<ScreenHeader title="B" back="/settings" />);
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(currentLocation.value.path).toBe('/settings');
    cleanup();

    const historyBack = vi.spyOn(history, 'back').mockImplementation(() => {});
    render(<ScreenHeader title="C" back />);
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(historyBack).toHaveBeenCalledOnce();
  });
});
