// SPDX-License-Identifier: GPL-3.0-or-later
// Bundles the engine into one script, composes the page templates and copies the text templates.
// Usage: node build.mjs [output folder]   (default: build/system)
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { pages } from './templates/pages.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.resolve(process.argv[2] || process.env.CTV5_SYSTEM_DIR || path.join(here, 'build', 'system'));
fs.mkdirSync(out, { recursive: true });

await build({
  entryPoints: [path.join(here, 'src', 'index.js')],
  bundle: true,
  format: 'iife',
  platform: 'browser',
  target: 'es2020',
  minify: true,
  legalComments: 'eof',
  outfile: path.join(out, 'ctv5core.js'),
  logLevel: 'warning',
});

for (const name of fs.readdirSync(path.join(here, 'templates'))) {
  if (name.endsWith('.txt')) fs.copyFileSync(path.join(here, 'templates', name), path.join(out, name));
}
for (const [name, text] of Object.entries(pages)) fs.writeFileSync(path.join(out, name), text);
