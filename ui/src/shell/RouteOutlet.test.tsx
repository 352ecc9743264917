import { cleanup, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';

import { navigate } from '../navigation/location';
import { RouteOutlet } from './RouteOutlet';

describe('RouteOutlet', () => {
  afterEach(cleanup);

  it('shows a screen still to come as not yet available, naming the path', async () => {
    navigate('/send/s1');
    render(<RouteOutlet group="unlocked" />);
    expect(await screen.findByRole('heading', { name: 'Not yet available' }, { timeout: 10000 })).toBeTruthy();
    expect(screen.getByText('/send/s1')).toBeTruthy();
  });

  it('draws nothing for a path the group does not know, which the root replaces', () => {
    navigate('/nowhere');
    const { container } = render(<RouteOutlet group="unlocked" />);
    expect(container.innerHTML).toBe('');
  });
});
