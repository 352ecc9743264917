import { cleanup, render } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';

import { navigate } from '../navigation/location';
import { RouteOutlet } from './RouteOutlet';

describe('RouteOutlet', () => {
  afterEach(cleanup);

  it('draws nothing for a path the group does not know, which the root replaces', () => {
    navigate('/nowhere');
    const { container } = render(<RouteOutlet group="unlocked" />);
    expect(container.innerHTML).toBe('');
  });
});
