// SPDX-License-Identifier: GPL-3.0-or-later
// Engine benchmark: the engine's main-thread time against its yardsticks, and the weight of a
// published page. Run by `make bench` (scripts/bench.sh); alone, after building:
//   CTV5_SYSTEM_DIR=build/files/system node bench/engine/bench.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import * as h from '../../engine/test/helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { build } = createRequire(path.join(h.engineDir, 'package.json'))('esbuild');
const RUNS = Number(process.env.RUNS || 5);
const U = 41234567;
const MARKERS = 10000;
const STATEMENTS = 100;
// The United States by counties, and a region of each map for the one-region statements.
const COUNTIES = 202;
const FRANCE = 250;
const LOS_ANGELES = 6037;

// Renderer main-thread time in milliseconds (the DevTools protocol's performance metrics, on
// the thread's own clock): unlike wall time it does not grow while other work on a shared
// machine holds the processor.
async function measured(tab) {
  const cdp = await tab.context().newCDPSession(tab);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  return cdp;
}

async function mainThread(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
  return { task: m.TaskDuration * 1000, script: m.ScriptDuration * 1000 };
}

function frames(page, n = 2) {
  return page.evaluate((count) => new Promise((resolve) => {
    const step = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
    step(count);
  }), n);
}

const engineReady = (page) => page.evaluate((id) => window.ctv5.ready(id), U);
const bareReady = () => Promise.resolve();

// From a blank page of the same site to a complete first drawing, painted.
async function firstDrawing(browser, server, folder, page, ready) {
  const tab = await browser.context.newPage();
  const cdp = await measured(tab);
  await tab.goto(`${server.url}/blank.html`);
  const before = await mainThread(cdp);
  await tab.goto(`${server.url}/${folder}/${page}`);
  await ready(tab);
  await frames(tab);
  const after = await mainThread(cdp);
  await tab.close();
  return { task: after.task - before.task, script: after.script - before.script };
}

// The cost of an action on a drawn map, up to the frame that shows its result. `prepare` makes
// ready what the action needs outside the time measured and gives the action.
async function action(browser, server, folder, prepare, count = 1) {
  const tab = await browser.context.newPage();
  await tab.emulateMedia({ reducedMotion: 'reduce' });
  const cdp = await measured(tab);
  await tab.goto(`${server.url}/${folder}/ctv5.html`);
  await engineReady(tab);
  const run = await prepare(tab);
  await frames(tab);
  const before = await mainThread(cdp);
  await run();
  await frames(tab);
  const after = await mainThread(cdp);
  await tab.close();
  return { task: (after.task - before.task) / count, script: (after.script - before.script) / count };
}

// Pressed with the mouse alone: a locator's checks would run script in the page in the time measured.
async function zoomButton(tab) {
  const box = await tab.getByRole('button', { name: 'Zoom in' }).boundingBox();
  await tab.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  return () => tab.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// One region's statement per frame, with values inside the map's range.
function heatStatements(regionId) {
  return async (tab) => () => tab.evaluate(async ([u, id, n]) => {
    for (let k = 0; k < n; k++) {
      (0, eval)(`ctv5.setGeometries({"usermap":${u},"geometry":{"${id}":{"title":"R","fill":"#6C98CE","fill_mouseover":"#1D508D","group":1,"heatvalue":${1 + (k % 3)},"bubblevalue":1,"pievalue":"1,2,3","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}}});`);
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
  }, [U, regionId, STATEMENTS]);
}

// A page folder as publishing leaves it: engine, map file, user map file and page.
function pageFolder(root, name, mapFileText, doc) {
  const dir = path.join(root, name);
  fs.mkdirSync(path.join(dir, 'mapicons'), { recursive: true });
  fs.copyFileSync(path.join(h.systemDir, 'ctv5core.js'), path.join(dir, 'ctv5core.js'));
  fs.writeFileSync(path.join(dir, `ctv5map_${doc.map.id}.js`), mapFileText);
  fs.writeFileSync(path.join(dir, `ctv5usermap_${U}.js`), `ctv5.initUserMap(${JSON.stringify({ ...doc, id: U })});`);
  fs.writeFileSync(path.join(dir, 'ctv5.html'), `\ufeff${h.fillPage('ctv5.html', U)}`);
  fs.copyFileSync(path.resolve(h.mapsDir, '..', 'mapicons', 'icon017.svg'), path.join(dir, 'mapicons', 'icon017.svg'));
  return dir;
}

// Deterministic pseudo-random numbers, so every run draws the same markers.
function random() {
  let state = 1;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

function withMarkers(doc, count) {
  const next = random();
  const d = structuredClone(doc);
  const labelStyle = { fontSize: '12px', fontColor: '#000000', fontFamily: 'Arial', fontStyle: 'normal', fontWeight: 'normal', shadowColor: '#FFFFFF', shadowOpacity: 0.7 };
  for (let i = 1; i <= count; i++) {
    d.map.marker[i] = {
      categoryid: 0, lat: Math.round((next() * 125 - 55) * 1e4) / 1e4, lng: Math.round((next() * 350 - 170) * 1e4) / 1e4, name: `Marker ${i}`,
      icon: { type: 'local', path: 'mapicons/icon017.svg', width: '16px', height: '16px', anchorx: '-8px', anchory: '-16px' },
      label: { text: '', position: 'right', offsetX: '0px', offsetY: '0px', style: labelStyle },
    };
  }
  return d;
}

// A map of columns × rows square regions with the heat map on: region ids 1 to n, values 0 to 4.
function gridMap(id, columns, rows, template) {
  const geometries = [];
  const arcs = [];
  const regions = {};
  const doc = structuredClone(template);
  doc.map = { ...doc.map, id, zoom: 1, lat: 0, lng: 0, geometry: {} };
  doc.map.zoom_setting = { ...doc.map.zoom_setting, init: { zoom: 1, lat: 0, lng: 0 } };
  doc.map.heatmap = { ...doc.map.heatmap, enable: true };
  const w = 300 / columns;
  const hh = 120 / rows;
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < columns; c++) {
      const n = geometries.length + 1;
      const [x0, y0] = [-150 + c * w, -60 + r * hh];
      // Clockwise, as d3 takes a ring that encloses less than a hemisphere.
      arcs.push([[x0, y0], [x0, y0 + hh], [x0 + w, y0 + hh], [x0 + w, y0], [x0, y0]]);
      geometries.push({ type: 'Polygon', id: n, arcs: [[n - 1]] });
      regions[n] = { name: `Region ${n}`, abbr: `R${n}` };
      doc.map.geometry[n] = {
        title: `Region ${n}`, fill: '#6C98CE', fill_mouseover: '#1D508D', group: n % 10, heatvalue: n % 5,
        bubblevalue: 0, pievalue: '', hideAbbreviation: false, disableHeatMap: false, hidden: false,
      };
    }
  }
  const map = {
    id, title: `Grid ${geometries.length}`, projection: { name: 'geoEquirectangular' }, object: 'regions', padding: 10,
    regions, topology: { type: 'Topology', objects: { regions: { type: 'GeometryCollection', geometries } }, arcs },
  };
  return { text: `ctv5.registerMap(${JSON.stringify(map)});\n`, doc, middle: Math.round(geometries.length / 2) };
}

async function bareBundle(file) {
  await build({
    entryPoints: [path.join(here, 'bare.js')], bundle: true, format: 'iife', minify: true, target: 'es2020',
    nodePaths: [path.join(h.engineDir, 'node_modules')], outfile: file, logLevel: 'warning',
  });
}

// What a visitor downloads for the published World map, gzipped: engine, map, user map, page.
function publishedWorldBytes() {
  const files = [
    path.join(h.systemDir, 'ctv5core.js'), path.join(h.mapsDir, String(h.WORLD), `ctv5map_${h.WORLD}.js`),
    path.join(h.mapsDir, String(h.WORLD), `ctv5usermap_${h.WORLD}.js`),
  ];
  const gz = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
  return files.reduce((sum, f) => sum + gz(fs.readFileSync(f)), gz(Buffer.from(`\ufeff${h.fillPage('ctv5.html', U)}`)));
}

const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (a) => `${Math.min(...a).toFixed(1)}–${Math.max(...a).toFixed(1)}`;

const readMap = (id) => fs.readFileSync(path.join(h.mapsDir, String(id), `ctv5map_${id}.js`), 'utf8');

// The country template with the largest map file.
function largestCountry() {
  const ids = fs.readdirSync(h.mapsDir).filter((n) => /^4\d{3}$/.test(n)).map(Number);
  const size = (id) => fs.statSync(path.join(h.mapsDir, String(id), `ctv5map_${id}.js`)).size;
  return ids.reduce((a, b) => (size(b) > size(a) ? b : a));
}

// A template's page folder with the bare d3 page of the same geometry beside the engine's page.
async function templateFolder(root, name, mapId, bareScript) {
  const doc = h.readTemplateDoc(mapId);
  const dir = pageFolder(root, name, readMap(mapId), doc);
  const [w, hh] = [parseInt(doc.div.style.width, 10), parseInt(doc.div.style.height, 10)];
  fs.copyFileSync(bareScript, path.join(dir, 'bare.js'));
  fs.writeFileSync(path.join(dir, 'bare.html'), `<!DOCTYPE html><html><body style="margin:8px"><script src="bare.js"></script><script src="ctv5map_${mapId}.js"></script><script>drawBare(${w},${hh});</script></body></html>`);
  return dir;
}

// The template's map with the heat map on, for one-region statements.
function heatFolder(root, name, mapId) {
  const doc = h.readTemplateDoc(mapId);
  doc.map.heatmap = { ...doc.map.heatmap, enable: true };
  return pageFolder(root, name, readMap(mapId), doc);
}

async function main() {
  const root = h.tempRoot();
  const world = h.readTemplateDoc(h.WORLD);
  const worldMap = readMap(h.WORLD);
  fs.writeFileSync(path.join(root, 'blank.html'), '<!DOCTYPE html><title></title>');
  const bareScript = path.join(root, 'bare.js');
  await bareBundle(bareScript);
  await templateFolder(root, 'empty', h.WORLD, bareScript);
  pageFolder(root, 'markers', worldMap, withMarkers(world, MARKERS));
  const largest = largestCountry();
  await templateFolder(root, 'counties', COUNTIES, bareScript);
  await templateFolder(root, 'largest', largest, bareScript);
  heatFolder(root, 'worldHeat', h.WORLD);
  heatFolder(root, 'countiesHeat', COUNTIES);
  const small = gridMap(9001, 10, 5, world);
  const large = gridMap(9002, 60, 50, world);
  pageFolder(root, 'grid50', small.text, small.doc);
  pageFolder(root, 'grid3000', large.text, large.doc);

  const server = await h.startServer(root);
  const browser = await h.launch();
  const cases = {
    bare: () => firstDrawing(browser, server, 'empty', 'bare.html', bareReady),
    engine: () => firstDrawing(browser, server, 'empty', 'ctv5.html', engineReady),
    markers: () => firstDrawing(browser, server, 'markers', 'ctv5.html', engineReady),
    zoomEmpty: () => action(browser, server, 'empty', zoomButton),
    zoomMarkers: () => action(browser, server, 'markers', zoomButton),
    heat50: () => action(browser, server, 'grid50', heatStatements(small.middle), STATEMENTS),
    heat3000: () => action(browser, server, 'grid3000', heatStatements(large.middle), STATEMENTS),
    bareCounties: () => firstDrawing(browser, server, 'counties', 'bare.html', bareReady),
    engineCounties: () => firstDrawing(browser, server, 'counties', 'ctv5.html', engineReady),
    bareLargest: () => firstDrawing(browser, server, 'largest', 'bare.html', bareReady),
    engineLargest: () => firstDrawing(browser, server, 'largest', 'ctv5.html', engineReady),
    regionWorld: () => action(browser, server, 'worldHeat', heatStatements(FRANCE), STATEMENTS),
    regionCounties: () => action(browser, server, 'countiesHeat', heatStatements(LOS_ANGELES), STATEMENTS),
  };
  const names = Object.keys(cases);
  const times = Object.fromEntries(names.map((n) => [n, []]));
  try {
    await cases.engine(); // warm the browser's caches once, unmeasured
    for (let run = 0; run < RUNS; run++) {
      // Interleaved, each run starting one case further on, so that a slow spell of the
      // machine falls on different cases.
      for (let i = 0; i < names.length; i++) {
        const name = names[(run + i) % names.length];
        times[name].push(await cases[name]());
      }
      process.stderr.write(`run ${run + 1} of ${RUNS}\n`);
    }
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(root, { recursive: true, force: true });
  }

  const goals = [
    ['first drawing, World: engine / bare d3 page', 'engine', 'bare', 1.1],
    [`first drawing, World: ${MARKERS.toLocaleString('en')} markers / no markers`, 'markers', 'engine', 1.5],
    ['one-region statement, heat map on: 3,000 / 50 regions', 'heat3000', 'heat50', 1.2],
    [`zoom step, World: ${MARKERS.toLocaleString('en')} markers / no markers`, 'zoomMarkers', 'zoomEmpty', 2],
    ['first drawing, US counties: engine / bare d3 page', 'engineCounties', 'bareCounties', 1.2],
    [`first drawing, largest country (${largest}): engine / bare d3 page`, 'engineLargest', 'bareLargest', 1.2],
    ['one-region statement: US counties / World', 'regionCounties', 'regionWorld', 1.2],
  ];
  const task = (name) => times[name].map((t) => t.task);
  const script = (name) => times[name].map((t) => t.script);
  console.log(`Engine: renderer main-thread time in ms, ${RUNS} interleaved runs, headless Chromium: median (range)`);
  console.log(`  ${'case'.padEnd(12)} ${'TaskDuration'.padStart(24)} ${'ScriptDuration'.padStart(24)}`);
  const cell = (a) => `${median(a).toFixed(1)} (${spread(a)})`.padStart(24);
  for (const name of names) console.log(`  ${name.padEnd(12)} ${cell(task(name))} ${cell(script(name))}`);
  console.log('Goals on TaskDuration (ratio of the medians; range of the ratios within a run):');
  for (const [label, a, b, goal] of goals) {
    const ratio = median(task(a)) / median(task(b));
    const ratios = task(a).map((t, i) => t / task(b)[i]);
    console.log(`  ${label}: ${ratio.toFixed(2)}× (${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)}), goal ≤ ${goal}× ${ratio <= goal ? 'met' : 'NOT met'}`);
  }
  const bytes = publishedWorldBytes();
  console.log(`  published World page (engine, map, user map, page; gzip -9): ${(bytes / 1000).toFixed(1)} KB, goal ≤ 250 KB ${bytes <= 250000 ? 'met' : 'NOT met'}`);
}

await main();
