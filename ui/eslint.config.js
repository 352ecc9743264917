// The page's lint rules, run by `make test`. Besides the recommended TypeScript rules they keep
// the folders of src/ in one direction:
//   shared (bridge/, components/, navigation/, store/, testing/) imports no feature or shell code;
//   a feature folder imports shared code, and another feature only through that feature's
//   public.ts, the file it keeps for the purpose;
//   shell/ composes the features and the shared code;
//   and no module reaches itself through its imports.
// Tests may import what they render, the shell's route outlet included.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';

import js from '@eslint/js';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import importX from 'eslint-plugin-import-x';
import tseslint from 'typescript-eslint';

const SHARED = ['bridge', 'components', 'navigation', 'store', 'testing'];
const SHELL = 'shell';
const FEATURES = readdirSync(join(import.meta.dirname, 'src'), { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && !SHARED.includes(entry.name) && entry.name !== SHELL)
  .map((entry) => entry.name);

const folder = (name) => `./src/${name}`;

const sharedImportsNoFeature = SHARED.map((shared) => ({
  target: folder(shared),
  from: [...FEATURES, SHELL].map(folder),
  message: 'Shared code imports no feature or shell code.',
}));

const featureImportsNoShell = FEATURES.map((feature) => ({
  target: folder(feature),
  from: folder(SHELL),
  message: 'Features import no shell code; the shell composes them.',
}));

const featuresMeetThroughPublic = FEATURES.flatMap((feature) =>
  FEATURES.filter((other) => other !== feature).map((other) => ({
    target: folder(feature),
    from: folder(other),
    except: ['./public.ts'],
    message: `Other features reach ${other}/ only through ${other}/public.ts.`,
  })),
);

export default tseslint.config(
  { ignores: ['dist/**', 'node_modules/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['src/**/*.{ts,tsx}'],
    plugins: { 'import-x': importX },
    settings: {
      ...importX.flatConfigs.typescript.settings,
      'import-x/resolver-next': [createTypeScriptImportResolver()],
    },
    rules: {
      'import-x/no-cycle': 'error',
      'import-x/no-restricted-paths': [
        'error',
        { zones: [...sharedImportsNoFeature, ...featureImportsNoShell, ...featuresMeetThroughPublic] },
      ],
    },
  },
  {
    files: ['src/**/*.test.{ts,tsx}', 'src/**/test_*.ts'],
    rules: { 'import-x/no-restricted-paths': 'off' },
  },
);
