import { afterAll } from 'vitest';

// Preact runs effects after the next frame and, as a fallback, after a 35 ms timer whose
// callback calls cancelAnimationFrame. If that timer is still pending when a file's page
// environment is torn down, it fires with the page globals gone and throws outside any test.
// Each file therefore waits out one such timer after its last test.
const PREACT_FRAME_FALLBACK_MS = 35;

afterAll(() => new Promise((resolve) => setTimeout(resolve, PREACT_FRAME_FALLBACK_MS + 15)));
