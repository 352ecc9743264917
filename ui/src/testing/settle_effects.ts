import { cleanup } from '@testing-library/preact';
import { afterAll } from 'vitest';

// Preact runs effects after the next frame and, as a fallback, after a 35 ms timer whose
// callback calls cancelAnimationFrame. If that timer is still pending when a file's page
// environment is torn down, it fires with the page globals gone and throws outside any test.
// Each file therefore unmounts what is left, so no effect can schedule another frame, and
// waits out one such timer after its last test.
const PREACT_FRAME_FALLBACK_MS = 35;

afterAll(async () => {
  cleanup();
  await new Promise((resolve) => setTimeout(resolve, PREACT_FRAME_FALLBACK_MS + 15));
});
