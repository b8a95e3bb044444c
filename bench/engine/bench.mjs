// SPDX-License-Identifier: GPL-3.0-or-later
// Engine benchmark: first drawing and 1,000 one-region statements, against a bare d3 page
// that draws the same geometry with the same projection and nothing else.
// Run after building the engine:  node bench/engine/bench.mjs   (from the repository root)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from '../../engine/node_modules/esbuild/lib/main.js';
import * as h from '../../engine/test/helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const U = 41234567;
const RUNS = Number(process.env.RUNS || 7);

const bare = `
import { geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import { zoom } from 'd3-zoom';
import { select } from 'd3-selection';
import { makeProjection } from './src/projection.js';
window.ctv5 = { registerMap(m) { window.__map = m; } };
window.drawBare = function (w, h) {
  const m = window.__map;
  const f = feature(m.topology, m.topology.objects[m.object]).features;
  const p = makeProjection(m.projection).fitExtent([[10, 10], [w - 10, h - 10]], { type: 'FeatureCollection', features: f });
  const path = geoPath(p);
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  svg.setAttribute('width', w); svg.setAttribute('height', h);
  const g = document.createElementNS('http://www.w3.org/2000/svg', 'g');
  svg.appendChild(g);
  for (const x of f) {
    const el = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    el.setAttribute('d', path(x)); el.setAttribute('fill', '#6C98CE'); el.setAttribute('stroke', '#FFFFFF');
    el.setAttribute('data-id', x.id);
    g.appendChild(el);
  }
  document.body.appendChild(svg);
  select(svg).call(zoom().on('zoom', (e) => g.setAttribute('transform', e.transform)));
  window.__paths = new Map([...g.children].map((el) => [el.getAttribute('data-id'), el]));
};
`;

async function main() {
  const root = h.tempRoot();
  const engineDir = path.resolve(here, '../../engine');
  fs.writeFileSync(path.join(engineDir, '.bench-entry.js'), bare);
  try {
    await build({ entryPoints: [path.join(engineDir, '.bench-entry.js')], bundle: true, format: 'iife', minify: true, outfile: path.join(root, 'bare.js'), logLevel: 'warning' });
  } finally {
    fs.rmSync(path.join(engineDir, '.bench-entry.js'));
  }
  const server = await h.startServer(root);
  const browser = await h.launch();
  const rows = [];
  for (const [mapId, name] of [[h.WORLD, 'World'], [h.USA, 'United States']]) {
    const dir = h.makePageFolder(root, { mapId, name: `m${mapId}` });
    fs.copyFileSync(path.join(root, 'bare.js'), path.join(dir, 'bare.js'));
    const doc = h.readTemplateDoc(mapId);
    const [w, hh] = [parseInt(doc.div.style.width, 10), parseInt(doc.div.style.height, 10)];
    fs.writeFileSync(path.join(dir, 'bare.html'), `<!DOCTYPE html><html><body style="margin:8px"><script src="bare.js"></script><script src="ctv5map_${mapId}.js"></script><script>drawBare(${w},${hh});</script></body></html>`);
    const regionId = mapId === h.WORLD ? 250 : 48;
    const engineTimes = [];
    const bareTimes = [];
    let engineUpdate = 0;
    let bareUpdate = 0;
    for (let i = 0; i < RUNS; i++) {
      const page = await browser.context.newPage();
      const t0 = Date.now();
      await page.goto(`${server.url}/m${mapId}/ctv5.html`);
      await page.evaluate((id) => window.ctv5.ready(id).then(() => new Promise((r) => requestAnimationFrame(() => r()))), U);
      engineTimes.push(Date.now() - t0);
      if (i === 0) {
        engineUpdate = await page.evaluate(([u, rid]) => {
          const t = performance.now();
          for (let k = 0; k < 1000; k++) {
            const c = (k * 2654435761 >>> 8) & 0xFFFFFF;
            const hex = `#${c.toString(16).padStart(6, '0').toUpperCase()}`;
            (0, eval)(`ctv5.setGeometries({"usermap":${u},"geometry":{"${rid}":{"title":"R","fill":"${hex}","fill_mouseover":"#000000","group":1,"heatvalue":${k % 5},"bubblevalue":${k % 9},"pievalue":"1,2,3","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}}});`);
          }
          return performance.now() - t;
        }, [U, regionId]);
      }
      await page.close();
      const bp = await browser.context.newPage();
      const b0 = Date.now();
      await bp.goto(`${server.url}/m${mapId}/bare.html`);
      await bp.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
      bareTimes.push(Date.now() - b0);
      if (i === 0) {
        bareUpdate = await bp.evaluate((rid) => {
          const t = performance.now();
          for (let k = 0; k < 1000; k++) {
            const c = (k * 2654435761 >>> 8) & 0xFFFFFF;
            window.__paths.get(String(rid)).setAttribute('fill', `#${c.toString(16).padStart(6, '0')}`);
          }
          return performance.now() - t;
        }, regionId);
      }
      await bp.close();
    }
    const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
    rows.push({ name, engine: median(engineTimes), bare: median(bareTimes), engineUpdate, bareUpdate });
  }
  await browser.close();
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
  console.log(`median of ${RUNS} loads over HTTP on 127.0.0.1, headless Chromium`);
  console.log('map            | first drawing: engine / bare d3 / ratio | 1,000 setGeometries: engine / bare setAttribute');
  for (const r of rows) {
    console.log(`${r.name.padEnd(14)} | ${r.engine} ms / ${r.bare} ms / ${(r.engine / r.bare).toFixed(2)}x | ${r.engineUpdate.toFixed(1)} ms / ${r.bareUpdate.toFixed(1)} ms`);
  }
}

await main();
