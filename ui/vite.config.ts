/// <reference types="vitest/config" />
import preact from '@preact/preset-vite';
import { defineConfig } from 'vite';

export default defineConfig({
  plugins: [preact()],
  build: {
    // The web view is a current WebKit; no legacy transforms or polyfills.
    target: 'es2022',
    modulePreload: { polyfill: false },
    // Fonts stay separate files so each script subset loads only when used.
    assetsInlineLimit: 0,
    reportCompressedSize: false,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/testing/settle_effects.ts', 'src/testing/patient_waits.ts'],
    // A file's first test also transforms the screen it renders, which on a busy two-core machine
    // takes seconds; the limit is for tests that hang, not for slow machines.
    testTimeout: 20000,
  },
});
