import { describe, expect, it } from 'vitest';

import { parseFragment } from './location';

describe('parseFragment', () => {
  it('reads a fragment without a leading slash as if it had one and keeps the query', () => {
    const location = parseFragment('#vault/new?type=1');
    expect(location.path).toBe('/vault/new');
    expect(location.query.get('type')).toBe('1');
    expect(parseFragment('').path).toBe('/');
  });
});
