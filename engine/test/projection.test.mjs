// SPDX-License-Identifier: GPL-3.0-or-later
// The inset projections' main parts: where the map draws its main territory, the main part
// must put a point where the projection does, or views reported beyond the parts would open
// somewhere else.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { build } from 'esbuild';
import { pathToFileURL } from 'node:url';
import * as h from './helpers.mjs';

let dir;
let projections;

before(async () => {
  // Bundled as the engine is, since d3-composite-projections cannot be imported by node as it is.
  dir = h.tempRoot();
  const file = path.join(dir, 'projection.mjs');
  await build({
    stdin: {
      contents: "export * from './src/projection.js'; export { feature } from 'topojson-client';",
      resolveDir: h.engineDir,
    },
    bundle: true, format: 'esm', platform: 'browser', outfile: file, logLevel: 'warning',
  });
  projections = await import(pathToFileURL(file).href);
});

after(() => fs.rmSync(dir, { recursive: true, force: true }));

test('each inset projection has a main part that agrees with it on the main territory', () => {
  // A place of the main territory of each map, [longitude, latitude].
  const cases = {
    geoAlbersUsaTerritories: [-98.6, 39.8], geoConicConformalFrance: [2.35, 48.86],
    geoConicConformalSpain: [-3.7, 40.42], geoConicConformalPortugal: [-9.14, 38.72],
    geoConicConformalNetherlands: [4.9, 52.37], geoConicEquidistantJapan: [139.69, 35.69],
    geoMercatorEcuador: [-78.47, -0.18], geoMercatorMalaysia: [101.69, 3.14],
    geoTransverseMercatorChile: [-70.67, -33.45], geoTransverseMercatorDenmark: [12.57, 55.68],
  };
  const composite = projections.projectionNames.filter((n) => /Usa|France|Spain|Portugal|Netherlands|Japan|Ecuador|Malaysia|Chile|Denmark/.test(n));
  for (const name of composite) assert.ok(cases[name] || name === 'geoAlbersUsa', `${name} has no case`);
  for (const [name, place] of Object.entries(cases)) {
    const fitted = projections.makeProjection({ name }).scale(2000).translate([480, 300]);
    const main = projections.mainPart({ name }, fitted);
    assert.ok(main, name);
    const [x, y] = fitted(place);
    const [mx, my] = main(place);
    assert.ok(Math.hypot(x - mx, y - my) < 1e-6, `${name}: ${[x, y]} against ${[mx, my]}`);
  }
  assert.equal(projections.mainPart({ name: 'geoMercator' }, projections.makeProjection({ name: 'geoMercator' })), null);
});

// The engine takes a map file's stored fit instead of fitting when the page keeps the
// template's box: it must be the fit the engine would work out, for every template.
test('every map file carries the fit of its template\'s box', () => {
  const unwrap = (text, call) => JSON.parse(text.slice(call.length).replace(/\);\s*$/, ''));
  for (const name of fs.readdirSync(h.mapsDir)) {
    const folder = path.join(h.mapsDir, name);
    const map = unwrap(fs.readFileSync(path.join(folder, `ctv5map_${name}.js`), 'utf8'), 'ctv5.registerMap(');
    const doc = unwrap(fs.readFileSync(path.join(folder, `ctv5usermap_${name}.js`), 'utf8'), 'ctv5.initUserMap(');
    const [w, hh] = [parseInt(doc.div.style.width, 10), parseInt(doc.div.style.height, 10)];
    assert.ok(map.fit, `${name} has no fit`);
    assert.deepEqual([map.fit.width, map.fit.height], [w, hh], name);
    const features = projections.feature(map.topology, map.topology.objects[map.object]).features;
    const p = projections.makeProjection(map.projection)
      .fitExtent([[map.padding, map.padding], [w - map.padding, hh - map.padding]], { type: 'FeatureCollection', features });
    assert.ok(Math.abs(p.scale() / map.fit.scale - 1) < 1e-9, `${name}: scale ${p.scale()} against ${map.fit.scale}`);
    for (let i = 0; i < 2; i++) {
      assert.ok(Math.abs(p.translate()[i] - map.fit.translate[i]) < 1e-6, `${name}: ${p.translate()} against ${map.fit.translate}`);
    }
  }
});
