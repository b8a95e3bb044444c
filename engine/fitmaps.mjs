// SPDX-License-Identifier: GPL-3.0-or-later
// Stores in each map file the projection fitted to its template's map box, so that the engine
// can skip the fit (every ring through the projection's clipping) when a page keeps that box.
// Usage: node fitmaps.mjs [maps folder]   (default: ../data/maps; tools/mapgen runs it too)
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// The engine's own fit and TopoJSON reader, so the stored fit is the one the engine works out.
async function engineParts() {
  const out = await build({
    stdin: {
      contents: "export { fitProjection } from './src/projection.js'; export { feature } from 'topojson-client';",
      resolveDir: here,
    },
    bundle: true, format: 'esm', platform: 'browser', write: false, logLevel: 'warning',
  });
  return import(`data:text/javascript;base64,${Buffer.from(out.outputFiles[0].text).toString('base64')}`);
}

const PREFIX = 'ctv5.registerMap(';

// The fit of a map for a box of width × height pixels, as scale and translation.
export function fitFor(parts, map, width, height) {
  const features = parts.feature(map.topology, map.topology.objects[map.object]).features;
  const p = parts.fitProjection(map, features, width, height);
  return { width, height, scale: p.scale(), translate: p.translate() };
}

async function main() {
  const root = path.resolve(process.argv[2] || path.join(here, '..', 'data', 'maps'));
  const parts = await engineParts();
  let count = 0;
  for (const name of fs.readdirSync(root).sort()) {
    const mapFile = path.join(root, name, `ctv5map_${name}.js`);
    const userMapFile = path.join(root, name, `ctv5usermap_${name}.js`);
    if (!fs.existsSync(mapFile) || !fs.existsSync(userMapFile)) continue;
    const text = fs.readFileSync(mapFile, 'utf8');
    if (!text.startsWith(PREFIX)) throw new Error(`${mapFile} is not a map file`);
    const map = JSON.parse(text.slice(PREFIX.length).replace(/\);\s*$/, ''));
    const doc = JSON.parse(fs.readFileSync(userMapFile, 'utf8').replace(/^\s*ctv5\.initUserMap\(/, '').replace(/\);\s*$/, ''));
    const width = parseInt(doc.div.style.width, 10);
    const height = parseInt(doc.div.style.height, 10);
    const fit = JSON.stringify(fitFor(parts, map, width, height));
    // The rest of the file stays as written: the fit goes first, replacing an earlier one.
    const body = text.slice(PREFIX.length + 1).replace(/^"fit":\{[^{}]*\},/, '');
    fs.writeFileSync(mapFile, `${PREFIX}{"fit":${fit},${body}`);
    count++;
  }
  console.log(`${count} map files fitted in ${root}`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
