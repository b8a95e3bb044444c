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
const MARKERS_BIG = 100000;
const STATEMENTS = 100;
// The United States by counties, and a region of each map for the one-region statements.
const COUNTIES = 202;
const CANADA = 4124;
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

// From a blank page of the same site to the first painted frame of a complete drawing.
async function firstDrawing(browser, server, folder, page, ready) {
  const tab = await browser.context.newPage();
  const cdp = await measured(tab);
  await tab.goto(`${server.url}/blank.html`);
  const before = await mainThread(cdp);
  await tab.goto(`${server.url}/${folder}/${page}`, { timeout: 0 });
  await ready(tab);
  await frames(tab);
  const after = await mainThread(cdp);
  await tab.close();
  return { task: after.task - before.task, script: after.script - before.script };
}

// The cost of an action on a drawn map, up to the frame that shows its result. `prepare` makes
// ready what the action needs outside the time measured and gives the action.
async function action(browser, server, folder, prepare, count = 1, page = 'ctv5.html', ready = engineReady) {
  const tab = await browser.context.newPage();
  await tab.emulateMedia({ reducedMotion: 'reduce' });
  const cdp = await measured(tab);
  await tab.goto(`${server.url}/${folder}/${page}`, { timeout: 0 });
  await ready(tab);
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

// The bare page's own one-region update, one per frame, as many as the engine's statements.
function bareRecolour(regionId) {
  return async (tab) => () => tab.evaluate(async ([id, n]) => {
    for (let k = 0; k < n; k++) {
      window.recolourBare(id, k);
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
  }, [regionId, STATEMENTS]);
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

// The bare page's script for one map: d3, TopoJSON and that map's projection factory alone.
async function bareBundle(file, projectionName) {
  const bundle = (from) => build({
    entryPoints: [path.join(here, 'bare.js')], bundle: true, format: 'iife', minify: true, target: 'es2020',
    nodePaths: [path.join(h.engineDir, 'node_modules')], outfile: file, logLevel: 'silent',
    plugins: [{
      name: 'bare-projection',
      setup(b) {
        b.onResolve({ filter: /^bare-projection$/ }, () => ({ path: 'bare-projection', namespace: 'bare' }));
        b.onLoad({ filter: /.*/, namespace: 'bare' }, () => ({
          contents: `export { ${projectionName} as factory } from '${from}';`, resolveDir: here,
        }));
      },
    }],
  });
  // d3-geo's own projection, else one of the composite ones.
  await bundle('d3-geo').catch(() => bundle('d3-composite-projections'));
}

const gz = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;

// What a visitor downloads for the published World map, gzipped: engine, map, user map, page.
function publishedWorldBytes() {
  const files = [
    path.join(h.systemDir, 'ctv5core.js'), path.join(h.mapsDir, String(h.WORLD), `ctv5map_${h.WORLD}.js`),
    path.join(h.mapsDir, String(h.WORLD), `ctv5usermap_${h.WORLD}.js`),
  ];
  return files.reduce((sum, f) => sum + gz(fs.readFileSync(f)), gz(Buffer.from(`\ufeff${h.fillPage('ctv5.html', U)}`)));
}

// The same for the bare d3 page of the World: its script, the map file and the page.
function bareWorldBytes(dir) {
  return ['bare.js', `ctv5map_${h.WORLD}.js`, 'bare.html'].reduce((sum, f) => sum + gz(fs.readFileSync(path.join(dir, f))), 0);
}

const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (a) => `${Math.min(...a).toFixed(1)}–${Math.max(...a).toFixed(1)}`;

const readMap = (id) => fs.readFileSync(path.join(h.mapsDir, String(id), `ctv5map_${id}.js`), 'utf8');
const mapOf = (id) => JSON.parse(readMap(id).replace(/^\s*ctv5\.registerMap\(/, '').replace(/\);\s*$/, ''));

// A template's page folder with the bare d3 page of the same geometry beside the engine's page.
async function templateFolder(root, name, mapId, { heat = false } = {}) {
  const doc = h.readTemplateDoc(mapId);
  if (heat) doc.map.heatmap = { ...doc.map.heatmap, enable: true };
  const dir = pageFolder(root, name, readMap(mapId), doc);
  const [w, hh] = [parseInt(doc.div.style.width, 10), parseInt(doc.div.style.height, 10)];
  await bareBundle(path.join(dir, 'bare.js'), mapOf(mapId).projection.name);
  fs.writeFileSync(path.join(dir, 'bare.html'), `<!DOCTYPE html><html><body style="margin:8px"><script src="bare.js"></script><script src="ctv5map_${mapId}.js"></script><script>drawBare(${w},${hh});</script></body></html>`);
  return dir;
}

// Cases to run, for a quick look at some of them: CASES=engine,bare (default: all).
const only = process.env.CASES ? new Set(process.env.CASES.split(',')) : null;

async function main() {
  const root = h.tempRoot();
  const world = h.readTemplateDoc(h.WORLD);
  const worldMap = readMap(h.WORLD);
  fs.writeFileSync(path.join(root, 'blank.html'), '<!DOCTYPE html><title></title>');
  const emptyDir = await templateFolder(root, 'empty', h.WORLD);
  pageFolder(root, 'markers', worldMap, withMarkers(world, MARKERS));
  pageFolder(root, 'markersBig', worldMap, withMarkers(world, MARKERS_BIG));
  await templateFolder(root, 'counties', COUNTIES);
  await templateFolder(root, 'canada', CANADA);
  await templateFolder(root, 'worldHeat', h.WORLD, { heat: true });
  await templateFolder(root, 'countiesHeat', COUNTIES, { heat: true });
  const small = gridMap(9001, 10, 5, world);
  const large = gridMap(9002, 60, 50, world);
  pageFolder(root, 'grid50', small.text, small.doc);
  pageFolder(root, 'grid3000', large.text, large.doc);

  const server = await h.startServer(root);
  const browser = await h.launch();
  const bareAction = (folder, id) => action(browser, server, folder, bareRecolour(id), STATEMENTS, 'bare.html', bareReady);
  const allCases = {
    bare: () => firstDrawing(browser, server, 'empty', 'bare.html', bareReady),
    engine: () => firstDrawing(browser, server, 'empty', 'ctv5.html', engineReady),
    bareCounties: () => firstDrawing(browser, server, 'counties', 'bare.html', bareReady),
    engineCounties: () => firstDrawing(browser, server, 'counties', 'ctv5.html', engineReady),
    bareCanada: () => firstDrawing(browser, server, 'canada', 'bare.html', bareReady),
    engineCanada: () => firstDrawing(browser, server, 'canada', 'ctv5.html', engineReady),
    markers: () => firstDrawing(browser, server, 'markers', 'ctv5.html', engineReady),
    markersBig: () => firstDrawing(browser, server, 'markersBig', 'ctv5.html', engineReady),
    zoomEmpty: () => action(browser, server, 'empty', zoomButton),
    zoomMarkers: () => action(browser, server, 'markers', zoomButton),
    regionWorld: () => action(browser, server, 'worldHeat', heatStatements(FRANCE), STATEMENTS),
    regionCounties: () => action(browser, server, 'countiesHeat', heatStatements(LOS_ANGELES), STATEMENTS),
    bareRegionWorld: () => bareAction('worldHeat', FRANCE),
    bareRegionCounties: () => bareAction('countiesHeat', LOS_ANGELES),
    heat50: () => action(browser, server, 'grid50', heatStatements(small.middle), STATEMENTS),
    heat3000: () => action(browser, server, 'grid3000', heatStatements(large.middle), STATEMENTS),
  };
  const cases = Object.fromEntries(Object.entries(allCases).filter(([n]) => !only || only.has(n)));
  const names = Object.keys(cases);
  const times = Object.fromEntries(names.map((n) => [n, []]));
  try {
    await allCases.engine(); // warm the browser's caches once, unmeasured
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
  }

  const n = (x) => x.toLocaleString('en');
  // Ratios of two cases: goal is the largest ratio that meets it.
  const ratios = [
    ['first drawing, World: engine ÷ bare d3 page', 'engine', 'bare', 1.05],
    ['first drawing, US counties: engine ÷ bare d3 page', 'engineCounties', 'bareCounties', 1.05],
    ['first drawing, Canada: engine ÷ bare d3 page', 'engineCanada', 'bareCanada', 1.05],
    [`first drawing, World: ${n(MARKERS)} markers ÷ no markers`, 'markers', 'engine', 3],
    [`zoom step, World: ${n(MARKERS)} markers ÷ no markers`, 'zoomMarkers', 'zoomEmpty', 2],
    ['one-region statement, heat map on, World: engine ÷ bare page\'s recolouring', 'regionWorld', 'bareRegionWorld', 1.1],
    ['one-region statement, heat map on, US counties: engine ÷ bare page\'s recolouring', 'regionCounties', 'bareRegionCounties', 1.1],
    ['one-region statement, heat map on, grid maps: 3,000 ÷ 50 regions', 'heat3000', 'heat50', 1.2],
  ];
  const task = (name) => times[name].map((t) => t.task);
  const script = (name) => times[name].map((t) => t.script);
  const have = (...a) => a.every((x) => times[x] && times[x].length);
  const verdict = (ok) => (ok ? 'met' : 'NOT met');
  console.log(`Engine: renderer main-thread time in ms, ${RUNS} interleaved runs, headless Chromium: median (range)`);
  console.log(`  ${'case'.padEnd(18)} ${'TaskDuration'.padStart(26)} ${'ScriptDuration'.padStart(26)}`);
  const cell = (a) => `${median(a).toFixed(1)} (${spread(a)})`.padStart(26);
  for (const name of names) console.log(`  ${name.padEnd(18)} ${cell(task(name))} ${cell(script(name))}`);
  console.log('Goals on TaskDuration: now (ratio of the medians; range of the ratios within a run), goal, met or not');
  const ratio = (a, b) => median(task(a)) / median(task(b));
  const within = (a, b) => {
    const r = task(a).map((t, i) => t / task(b)[i]);
    return `${Math.min(...r).toFixed(2)}–${Math.max(...r).toFixed(2)}`;
  };
  for (const [label, a, b, goal] of ratios) {
    if (!have(a, b)) continue;
    const r = ratio(a, b);
    console.log(`  ${label}: ${r.toFixed(2)}× (${within(a, b)}), goal ≤ ${goal}× ${verdict(r <= goal)}`);
  }
  if (have('markersBig')) {
    const t = median(task('markersBig'));
    console.log(`  first drawing, World: ${n(MARKERS_BIG)} markers: ${(t / 1000).toFixed(2)} s (${spread(task('markersBig').map((x) => x / 1000))}), goal < 5 s ${verdict(t < 5000)}`);
  }
  if (have('regionCounties', 'regionWorld', 'bareRegionCounties', 'bareRegionWorld')) {
    // The bare page repaints its one region layer; the engine is to do better than that floor.
    const ours = ratio('regionCounties', 'regionWorld');
    const floor = ratio('bareRegionCounties', 'bareRegionWorld');
    console.log(`  one-region statement, US counties ÷ World: engine ${ours.toFixed(2)}× (${within('regionCounties', 'regionWorld')}), bare page ${floor.toFixed(2)}×, goal < ${floor.toFixed(2)}× ${verdict(ours < floor)}`);
  }
  const ours = publishedWorldBytes();
  const bare = bareWorldBytes(emptyDir);
  console.log(`  published World page, gzip -9: engine ${(ours / 1000).toFixed(1)} KB ÷ bare d3 + TopoJSON page ${(bare / 1000).toFixed(1)} KB = ${(ours / bare).toFixed(2)}×, goal ≤ 1.15× ${verdict(ours / bare <= 1.15)}`);
  fs.rmSync(root, { recursive: true, force: true });
}

await main();
