// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped map templates as generated data: every one draws with the bundled engine.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import * as h from './helpers.mjs';

const U = 41234567;
// Pages drawn at once in the one browser: enough to keep it busy while one page's scripts load.
const PARALLEL = 3;
let browser;
let server;
let base;

// Every template as a page folder would hold it, without copying: /N/ctv5.html,
// /N/ctv5map_N.js and the template's own user map as /N/ctv5usermap_U.js. The engine is one
// file for all, /ctv5core.js, which the browser keeps: hundreds of pages need not load and
// compile it each.
function serveTemplates() {
  const core = fs.readFileSync(path.join(h.systemDir, 'ctv5core.js'));
  const page = '\ufeff' + h.fillPage('ctv5.html', U).replace('src="ctv5core.js"', 'src="/ctv5core.js"');
  assert.ok(page.includes('src="/ctv5core.js"'));
  const s = http.createServer((req, res) => {
    const [folder, file] = new URL(req.url, 'http://127.0.0.1').pathname.split('/').filter(Boolean);
    // The browser asks for an icon on its own; a 404 would show as a console error.
    if (folder === 'favicon.ico') {
      res.writeHead(204);
      res.end();
      return;
    }
    if (folder === 'ctv5core.js' && !file) {
      res.writeHead(200, { 'content-type': 'text/javascript; charset=utf-8', 'cache-control': 'max-age=3600' });
      res.end(core);
      return;
    }
    const id = /^\d+$/.test(folder || '') ? Number(folder) : null;
    let body = null;
    if (id === null) body = null;
    else if (file === 'ctv5.html') body = page;
    else if (file === `ctv5map_${id}.js`) body = fs.readFileSync(path.join(h.mapsDir, folder, file));
    else if (file === `ctv5usermap_${U}.js`) body = `ctv5.initUserMap(${JSON.stringify({ ...h.readTemplateDoc(id), id: U })});`;
    const type = file && file.endsWith('.html') ? 'text/html; charset=utf-8' : 'text/javascript; charset=utf-8';
    res.writeHead(body === null ? 404 : 200, { 'content-type': type });
    res.end(body === null ? 'not found' : body);
  });
  return new Promise((resolve) => s.listen(0, '127.0.0.1', () => resolve(s)));
}

before(async () => {
  browser = await h.launch();
  server = await serveTemplates();
  base = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  await browser.close();
  await new Promise((resolve) => server.close(resolve));
});

// The regions' boxes in the page and the map box: a ring that runs the wrong way round is
// drawn by d3 as the whole globe but that ring, and a ring simplified away or projected off
// the map leaves its region empty or outside the box. One page per worker, navigated from
// template to template.
async function drawTemplate(page, errors, mapId) {
  errors.length = 0;
  // The largest maps take a while on a busy machine.
  await page.goto(`${base}/${mapId}/ctv5.html`, { timeout: 120000 });
  await page.evaluate((u) => window.ctv5.ready(u), U);
  const drawn = await page.evaluate((u) => {
    const box = document.getElementById(`ctv5map_${u}`).getBoundingClientRect();
    const regions = Object.fromEntries([...document.querySelectorAll('.ctv5-region')].map((p) => {
      const b = p.getBoundingClientRect();
      return [p.dataset.id, [b.left, b.top, b.right, b.bottom]];
    }));
    return { box: [box.left, box.top, box.right, box.bottom], regions };
  }, U);
  return { ...drawn, errors: [...errors] };
}

function check(mapId, { box, regions, errors }) {
  const data = JSON.parse(fs.readFileSync(path.join(h.mapsDir, String(mapId), `ctv5mapdata_${mapId}.js`), 'utf8'));
  assert.deepEqual(errors, [], `template ${mapId}`);
  assert.deepEqual(Object.keys(regions).sort(), Object.keys(data.geometry).sort(), `template ${mapId}`);
  const [bl, bt, br, bb] = box;
  for (const [id, [l, t, r, b]] of Object.entries(regions)) {
    assert.ok(r > l && b > t, `template ${mapId}, region ${id} is empty`);
    assert.ok(r > bl && l < br && b > bt && t < bb, `template ${mapId}, region ${id} lies outside the map box`);
    // Every map keeps a margin free: a region that reaches all four edges is the globe
    // around a ring that runs the wrong way.
    assert.ok(!(l <= bl && t <= bt && r >= br && b >= bb), `template ${mapId}, region ${id} covers the map`);
  }
}

test('every shipped template draws each of its regions, none empty, none inside out, none off the map', async () => {
  // CTV5_TEMPLATES=4250,202 draws some templates only, when trying a change to one.
  const only = process.env.CTV5_TEMPLATES ? process.env.CTV5_TEMPLATES.split(',') : null;
  const ids = fs.readdirSync(h.mapsDir).filter((name) => /^\d+$/.test(name) && (!only || only.includes(name)))
    .map(Number).sort((a, b) => a - b);
  assert.ok(ids.length >= (only ? 1 : 2));
  const queue = [...ids];
  const failures = [];
  const worker = async () => {
    const page = await browser.context.newPage();
    const errors = [];
    page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
    page.on('pageerror', (err) => errors.push(String(err)));
    for (let id = queue.shift(); id !== undefined; id = queue.shift()) {
      try {
        check(id, await drawTemplate(page, errors, id));
      } catch (e) {
        failures.push(e.message);
      }
    }
    await page.close();
  };
  await Promise.all(Array.from({ length: PARALLEL }, worker));
  assert.deepEqual(failures, []);
});

// Points of the arcs that only one region uses (coasts and the map's edge), in the topology's
// integer grid, without each arc's two ends: where two regions meet at a coast, both coasts
// end at the same point.
function loneArcPoints(topology, object) {
  const users = new Map();
  for (const g of topology.objects[object].geometries) {
    const walk = (a) => {
      if (Array.isArray(a)) {
        a.forEach(walk);
        return;
      }
      const i = a < 0 ? ~a : a;
      if (!users.has(i)) users.set(i, new Set());
      users.get(i).add(g.id);
    };
    walk(g.arcs || []);
  }
  const points = [];
  for (const [i, regions] of users) {
    if (regions.size !== 1) continue;
    const [region] = regions;
    let x = 0;
    let y = 0;
    const arc = topology.arcs[i];
    arc.forEach(([dx, dy], k) => {
      x += dx;
      y += dy;
      if (k > 0 && k < arc.length - 1) points.push([x, y, region, i]);
    });
  }
  return points;
}

// Two neighbours whose border is not one shared line leave a sliver of gap or overlap between
// them: their lone arcs run side by side. Regions of a shared topology never do; a map merged
// from sources that do not line up would.
test('neighbours share their borders: no two regions have coasts that run along each other', () => {
  const only = process.env.CTV5_TEMPLATES ? process.env.CTV5_TEMPLATES.split(',') : null;
  const ids = fs.readdirSync(h.mapsDir).filter((name) => /^\d+$/.test(name) && (!only || only.includes(name)));
  const failures = [];
  for (const id of ids) {
    const text = fs.readFileSync(path.join(h.mapsDir, id, `ctv5map_${id}.js`), 'utf8');
    const map = JSON.parse(text.slice('ctv5.registerMap('.length, text.lastIndexOf(')')));
    // Arcs are read as a quantized topology's: deltas in an integer grid.
    if (!map.topology.transform) {
      failures.push(`template ${id}: topology not quantized`);
      continue;
    }
    const points = loneArcPoints(map.topology, map.object);
    // A cell of two grid steps: 1/50,000 of the map's width.
    const cells = new Map();
    const key = (x, y) => `${Math.floor(x / 2)},${Math.floor(y / 2)}`;
    for (const p of points) {
      const k = key(p[0], p[1]);
      if (!cells.has(k)) cells.set(k, []);
      cells.get(k).push(p);
    }
    const alongside = new Map(); // arc -> points lying beside another region's lone arc
    for (const [x, y, region, arc] of points) {
      const cx = Math.floor(x / 2);
      const cy = Math.floor(y / 2);
      let near = false;
      for (let dx = -1; dx <= 1 && !near; dx++) {
        for (let dy = -1; dy <= 1 && !near; dy++) {
          near = (cells.get(`${cx + dx},${cy + dy}`) || []).some((q) => q[2] !== region);
        }
      }
      if (near) alongside.set(arc, (alongside.get(arc) || 0) + 1);
    }
    const runs = [...alongside].filter(([, n]) => n >= 3);
    if (runs.length) failures.push(`template ${id}: ${runs.length} lone arcs run along another region's`);
  }
  assert.deepEqual(failures, []);
});
