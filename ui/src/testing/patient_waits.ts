import { configure } from '@testing-library/preact';

// waitFor and the findBy queries give up after one second by default. The tests run beside the
// native suites, and on a busy machine a screen's first draw or a lazily imported module can take
// longer than that; the wait ends as soon as its condition holds, so passing tests lose nothing.
configure({ asyncUtilTimeout: 5000 });
