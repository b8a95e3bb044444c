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
export const mapsDir = path.resolve(engineDir, '..', 'data', 'maps');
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
