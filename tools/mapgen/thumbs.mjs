// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every template's thumb.jpg (240 x 200, the chooser's 120 x 100 at twice the density)
// with our own engine in headless Chromium, from the template's own user map.
// Run after building the program: node thumbs.mjs [maps folder]
// ONLY=4250,3006 (or ranges, 5000-5999) draws some templates only.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const mapsDir = path.resolve(process.argv[2] || path.join(here, '../../data/maps'));
const systemDir = path.resolve(process.env.CTV5_SYSTEM_DIR || path.join(here, '../../build/files/system'));
// The engine's own pinned playwright-core drives Debian's Chromium.
const { chromium } = createRequire(path.join(here, '../../engine/package.json'))('playwright-core');
const only = process.env.ONLY ? process.env.ONLY.split(',').map((part) => part.split('-').map(Number)) : null;
const wanted = (id) => !only || only.some(([first, last = first]) => id >= first && id <= last);

const WIDTH = 240;
const HEIGHT = 200;
const USER_MAP = 9;

function readDoc(id) {
  const text = fs.readFileSync(path.join(mapsDir, String(id), `ctv5usermap_${id}.js`), 'utf8');
  return JSON.parse(text.slice('ctv5.initUserMap('.length, -2));
}

// The template's starting map at thumbnail size: no controls, no border, and outlines thin
// enough that small regions keep their colour.
function thumbDoc(id) {
  const doc = readDoc(id);
  doc.id = USER_MAP;
  Object.assign(doc.div.style, { width: `${WIDTH}px`, height: `${HEIGHT}px`, borderWidth: '0px' });
  const m = doc.map;
  m.maptitle.text = '';
  m.zoom_setting.zoomControl = false;
  m.zoom_setting.homeControl = false;
  const count = Object.keys(m.geometry).length;
  m.geometry_default.stroke_width = count > 400 ? 0.1 : count > 60 ? 0.3 : 0.5;
  return doc;
}

const PAGE = `<!DOCTYPE html><html><head><meta charset="utf-8"><style>body{margin:0}</style></head>
<body><div id="ctv5map_${USER_MAP}"></div><script src="/ctv5core.js"></script><script src="ctv5usermap_${USER_MAP}.js"></script></body></html>`;

// Serves /ctv5core.js and, for each template N, /N/ctv5map_N.js, the thumbnail's user map and page.
function serve() {
  const server = http.createServer((req, res) => {
    const parts = new URL(req.url, 'http://127.0.0.1').pathname.split('/').filter(Boolean);
    let body = null;
    let type = 'text/javascript; charset=utf-8';
    if (parts.length === 1 && parts[0] === 'ctv5core.js') body = fs.readFileSync(path.join(systemDir, 'ctv5core.js'));
    else if (parts.length === 2 && /^\d+$/.test(parts[0])) {
      const id = Number(parts[0]);
      if (parts[1] === `ctv5map_${id}.js`) body = fs.readFileSync(path.join(mapsDir, String(id), parts[1]));
      else if (parts[1] === `ctv5usermap_${USER_MAP}.js`) body = `ctv5.initUserMap(${JSON.stringify(thumbDoc(id))});`;
      else if (parts[1] === 'thumb.html') {
        body = PAGE;
        type = 'text/html; charset=utf-8';
      }
    }
    res.writeHead(body === null ? 404 : 200, { 'content-type': type });
    res.end(body === null ? 'not found' : body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const ids = fs.readdirSync(mapsDir).filter((n) => /^\d+$/.test(n)).map(Number).filter(wanted)
  .sort((a, b) => a - b);
const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ctv5thumbs-'));
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  viewport: { width: WIDTH, height: HEIGHT },
});
try {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  for (const id of ids) {
    await page.goto(`${base}/${id}/thumb.html`);
    await page.evaluate((u) => window.ctv5.ready(u), USER_MAP);
    const jpeg = await page.locator(`#ctv5map_${USER_MAP}`).screenshot({ type: 'jpeg', quality: 85, animations: 'disabled' });
    fs.writeFileSync(path.join(mapsDir, String(id), 'thumb.jpg'), jpeg);
    if (errors.length) throw new Error(`template ${id}: ${errors.join('; ')}`);
  }
  console.log(`${ids.length} thumbnails drawn`);
} finally {
  await context.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
