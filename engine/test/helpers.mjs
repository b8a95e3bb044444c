// SPDX-License-Identifier: GPL-3.0-or-later
// Page folders made from the real templates, served over HTTP on 127.0.0.1, in Debian's Chromium.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import http from 'node:http';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const engineDir = path.resolve(here, '..');
export const systemDir = process.env.CTV5_SYSTEM_DIR || path.join(engineDir, 'build', 'system');
// CTV5_MAPS_DIR draws other templates, such as those a test has just made from geometry files.
export const mapsDir = process.env.CTV5_MAPS_DIR || path.resolve(engineDir, '..', 'data', 'maps');
export const artefactDir = process.env.CTV5_ARTEFACTS || path.join(engineDir, 'build', 'artefacts');
export const WORLD = 101;
export const USA = 201;

export function readTemplateDoc(mapId) {
  const text = fs.readFileSync(path.join(mapsDir, String(mapId), `ctv5usermap_${mapId}.js`), 'utf8');
  return JSON.parse(text.slice('ctv5.initUserMap('.length, -2));
}

export function fillPage(templateName, userMapId) {
  const t = fs.readFileSync(path.join(systemDir, templateName), 'utf8');
  return t.split('%_PROJECT_ID_%').join(String(userMapId)).split('%_BASE_%').join('');
}

// A page folder as the editor makes it: engine, template files, user map file and pages.
export function makePageFolder(root, { mapId = USA, userMapId = 41234567, doc, pages = ['ctv5.html'], name } = {}) {
  const dir = path.join(root, name || `p${userMapId}`);
  fs.mkdirSync(path.join(dir, 'mapicons'), { recursive: true });
  fs.copyFileSync(path.join(systemDir, 'ctv5core.js'), path.join(dir, 'ctv5core.js'));
  for (const f of [`ctv5map_${mapId}.js`, `ctv5mapdata_${mapId}.js`]) {
    fs.copyFileSync(path.join(mapsDir, String(mapId), f), path.join(dir, f));
  }
  const d = doc || readTemplateDoc(mapId);
  d.id = userMapId;
  fs.writeFileSync(path.join(dir, `ctv5usermap_${userMapId}.js`), `ctv5.initUserMap(${JSON.stringify(d)});`);
  for (const p of pages) fs.writeFileSync(path.join(dir, p), '\ufeff' + fillPage(p, userMapId));
  fs.writeFileSync(path.join(dir, 'mapicons', 'icon017.svg'),
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="7" fill="#2A7"/></svg>');
  return dir;
}

export function tempRoot() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'ctv5test-'));
}

// The scratch folder, its HTTP server and the browser that a test file shares.
export async function openSuite() {
  const root = tempRoot();
  const server = await startServer(root);
  const browser = await launch();
  return {
    root,
    server,
    browser,
    async close() {
      await browser.close();
      await server.close();
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.svg': 'image/svg+xml', '.png': 'image/png' };

export async function startServer(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname === '/favicon.ico') {
      res.writeHead(204);
      res.end();
      return;
    }
    const file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}`, close: () => new Promise((r) => server.close(r)) };
}

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ctv5chrome-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1100, height: 800 },
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// A browser whose pages have a touch screen (and a mouse), for taps and pinches.
export async function launchTouch() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const context = await browser.newContext({ hasTouch: true, viewport: { width: 1100, height: 800 } });
  return { context, close: () => browser.close() };
}

// The host's escaping of share texts: &, then ", then < and >; apostrophes stay.
export function htmlEscape(s) {
  return s.split('&').join('&amp;').split('"').join('&quot;').split('<').join('&lt;').split('>').join('&gt;');
}

// A share page filled the way the host fills it before uploading.
export function fillSharePage(templateName, userMapId, share) {
  let t = fs.readFileSync(path.join(systemDir, templateName), 'utf8');
  const values = [
    ['%_PROJECT_ID_%', String(userMapId)], ['%_BASE_%', ''],
    ['%_SHARE_TITLE_%', htmlEscape(share.title)], ['%_SHARE_DESC_%', htmlEscape(share.desc)],
    ['%_SHARE_URL_%', share.url], ['%_SHARE_IMAGE_%', share.image],
    ['%_SHARE_IMAGE_WIDTH_%', String(share.width)], ['%_SHARE_IMAGE_HEIGHT_%', String(share.height)],
  ];
  for (const [k, v] of values) t = t.split(k).join(v);
  return t;
}

// Opens a page and records its console: JSON events apart, and every page error.
export async function openMap(context, url, userMapId = 41234567) {
  const page = await context.newPage();
  const events = [];
  const errors = [];
  page.on('console', (msg) => {
    const text = msg.text();
    if (msg.type() === 'error') errors.push(text);
    try {
      const v = JSON.parse(text);
      if (v && typeof v === 'object' && !Array.isArray(v)) events.push(v);
    } catch { /* plain text */ }
  });
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.goto(url);
  await page.evaluate((id) => window.ctv5.ready(id), userMapId);
  return { page, events, errors };
}

export async function waitForEvent(events, pred, timeout = 3000) {
  const start = Date.now();
  for (;;) {
    const e = events.find(pred);
    if (e) return e;
    if (Date.now() - start > timeout) throw new Error(`no such event; got ${JSON.stringify(events)}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

export function screenshotPath(name) {
  fs.mkdirSync(artefactDir, { recursive: true });
  return path.join(artefactDir, name);
}

// Centre of a region's largest visible part in page coordinates.
export async function regionPoint(page, regionId) {
  return page.evaluate((id) => {
    const p = document.querySelector(`.ctv5-region[data-id="${id}"]`);
    const len = p.getTotalLength();
    // Walk inward from the outline until a point actually hits the region.
    const box = p.getBoundingClientRect();
    const cx = box.left + box.width / 2;
    const cy = box.top + box.height / 2;
    if (document.elementFromPoint(cx, cy) === p) return { x: cx, y: cy };
    const ctm = p.getScreenCTM();
    for (let i = 0; i < 400; i++) {
      const q = p.getPointAtLength((len * i) / 400);
      const sp = new DOMPoint(q.x, q.y).matrixTransform(ctm);
      for (const t of [0.5, 0.3, 0.15, 0.05]) {
        const x = sp.x + (cx - sp.x) * t;
        const y = sp.y + (cy - sp.y) * t;
        if (document.elementFromPoint(x, y) === p) return { x, y };
      }
    }
    return null;
  }, regionId);
}

// A user map with every kind of element, legend and visualisation, in the object form.
export function fullDoc(mapId = USA) {
  const d = readTemplateDoc(mapId);
  const m = d.map;
  m.maptitle.text = 'Everything <b>at once</b>';
  const textStyle = { fontSize: '13px', fontColor: '#222222', fontFamily: 'Arial', fontStyle: 'normal', fontWeight: 'bold', shadowColor: '#FFFFFF', shadowOpacity: 0.8 };
  m.geometry_default.geometryAbbreviation.enable = true;
  const g = m.geometry;
  g[6].title = 'California <img src=x onerror=alert(1)>';
  g[6].infobox = '<p class="ib">Golden <em>State</em></p><img src="%_BASE_%mapmedia/pic.png">';
  g[48].link = 'https://example.org/texas';
  g[48].link_target = '_blank';
  g[36].hidden = true;
  g[12].hideAbbreviation = true;
  g[17].disableHeatMap = true;
  m.heatmap.enable = true;
  m.bubblemap.enable = true;
  g[6].bubblevalue = -4;
  m.piechart.enable = true;
  m.marker = {
    1: { categoryid: 1, lat: 40.7128, lng: -74.006, name: 'NYC', icon: { type: 'local', path: 'mapicons/icon017.svg', width: '20px', height: '20px', anchorx: '-10px', anchory: '-10px' }, label: { text: 'New York <i>City</i>', position: 'right', offsetX: '2px', offsetY: '0px', style: textStyle }, link: 'https://example.org/nyc', infobox: '<b>Big apple</b>' },
    2: { categoryid: 2, lat: 34.05, lng: -118.24, name: 'LA', icon: { type: 'local', path: '', width: '16px', height: '16px', anchorx: '-8px', anchory: '-8px' }, label: { text: 'Los Angeles', position: 'top', offsetX: '0px', offsetY: '0px', style: textStyle } },
  };
  m.maplabel = { 1: { categoryid: 0, lat: 39, lng: -98, name: 'Label 1', label: { text: 'Heartland\nsecond line', style: textStyle } } };
  const st = { stroke: '#AA0000', strokeWidth: 3, strokeOpacity: 0.9, strokeDasharray: '4,2' };
  m.mappath = { 1: { categoryid: 1, name: 'Route', points: '41.88,-87.63;39.74,-104.99;37.77,-122.42', style: { ...st, arrowStartType: 3, arrowEndType: 1 } } };
  m.mapcurve = { 1: { categoryid: 0, name: 'Arc', points: '29.76,-95.37;33.75,-84.39', style: { ...st, stroke: '#0055AA', arrowStartType: 0, arrowEndType: 2 } } };
  m.mappoly = { 1: { categoryid: 2, name: 'Zone', points: '45,-110;45,-100;40,-105', fill: '#00AA00', fillOpacity: 0.4, fillHighlight: '#FFFF00', fillHighlightOpacity: 0.7, style: st, infobox: 'Zone <b>one</b>' } };
  m.maprect = { 1: { categoryid: 0, name: 'Box', points: '36,-90;32,-82', fill: '#AA00AA', fillOpacity: 0.3, fillHighlight: '#FFFFFF', fillHighlightOpacity: 0.5, style: st, link: 'https://example.org/box' } };
  const box = { backgroundColor: '#FFFFEE', padding: '6px', borderColor: '#333333', borderWidth: '1px', borderStyle: 'solid', borderRadius: '4px', opacity: 0.9, fontSize: '12px', fontFamily: 'Arial', color: '#111111', boxShadow: '2px 2px 5px 0px #000000' };
  m.maplegend = {
    1: { categoryid: 0, name: 'Legend 1', style: box, icon: { width: '16px', height: '16px' }, columnsPerRow: 2, columnWidth: '110px', anchor: 9,
      items: { 1: { type: 1, text: 'Text only' }, 2: { type: 2, text: 'Icon', image: 'mapicons/icon017.svg' }, 3: { type: 3, text: 'Area', fill: '#00AA00', opacity: 0.5 }, 4: { type: 4, text: 'Line', stroke: '#AA0000', opacity: 1 } } },
    2: { categoryid: 2, name: 'Second <legend>', style: box, icon: { width: '12px', height: '12px' }, columnsPerRow: 1, columnWidth: '90px', anchor: 7, items: { 1: { type: 1, text: 'Hidden with category 2' } } },
  };
  m.categorylegend = {
    mode: 0, enable: true, style: box, columnsPerRow: 1, columnWidth: '120px', anchor: 4,
    categoryitems: { 1: { name: 'Cities' }, 2: { name: 'Zones' } },
    items: { 1: { type: 1, text: 'Show' }, 2: { type: 2, text: 'Cities', categoryid: 1, checked: true }, 3: { type: 2, text: 'Zones', categoryid: 2, checked: false } },
  };
  m.grouphighlight.enable = true;
  return d;
}
