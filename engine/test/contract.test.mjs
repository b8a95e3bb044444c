// SPDX-License-Identifier: GPL-3.0-or-later
// The statement fixture shared with the C++ tests (tests/data/bridge/statements.txt), run in the
// page in its order: every statement that the host's builders write for the golden user map
// must run without a page error and do what it names.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as h from './helpers.mjs';

const repo = path.resolve(h.engineDir, '..');
const U = 41234567;
const ONE_PIXEL_PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
const KINDS = ['marker', 'maplabel', 'mappath', 'mappoly', 'maprect', 'mapcurve', 'maplegend'];

// "# <case>" and the statement, one line each.
function readFixture() {
  const lines = fs.readFileSync(path.join(repo, 'tests/data/bridge/statements.txt'), 'utf8').split('\n');
  assert.equal(lines.pop(), '', 'the fixture ends with a line break');
  assert.equal(lines.length % 2, 0);
  const cases = [];
  for (let i = 0; i < lines.length; i += 2) {
    assert.ok(lines[i].startsWith('# '), lines[i]);
    cases.push({ name: lines[i].slice(2), statement: lines[i + 1] });
  }
  return cases;
}

// The golden user map on a shipped template, without its regions and elements: the fixture's
// set statements are then what draws them.
function goldenDoc() {
  const text = fs.readFileSync(path.join(repo, 'tests/data/model/full_usermap.js'), 'utf8');
  const doc = JSON.parse(text.slice('ctv5.initUserMap('.length, -2));
  doc.map.id = h.USA;
  doc.map.geometry = {};
  for (const kind of KINDS) doc.map[kind] = {};
  return doc;
}

const el = (kind, id) => `.ctv5-${kind}[data-id="${id}"]`;
const query = (page, fn, arg) => page.evaluate(fn, arg);
const exists = (page, selector) => query(page, (s) => !!document.querySelector(s), selector);
const mode = (page) => query(page, () => document.querySelector('.ctv5-root').dataset.mode);
const selected = (page, selector) => query(page, (s) => document.querySelector(s).classList.contains('ctv5-selected'), selector);
const shape = (page, selector) => query(page, (s) => {
  const p = document.querySelector(`${s} .ctv5-shape`);
  return ['fill', 'fill-opacity', 'stroke', 'stroke-width', 'stroke-dasharray'].map((a) => p.getAttribute(a));
}, selector);
const region = (page, id) => query(page, (i) => {
  const p = document.querySelector(`.ctv5-region[data-id="${i}"]`);
  return [p.getAttribute('aria-label'), p.getAttribute('display')];
}, id);

// What each case changes where it is cheap to see; cases without an entry must only run.
const EFFECTS = {
  'setGeometries': async (page) => assert.deepEqual(await region(page, 6), ['California', 'none']),
  'setGeometries 6': async (page) => assert.deepEqual(await region(page, 6), ['California', 'none']),
  'setMarkers 1': async (page) => assert.deepEqual(await query(page, (s) => {
    const g = document.querySelector(s);
    const t = g.querySelector('text');
    return [g.getAttribute('aria-label'), g.querySelector('image').getAttribute('width'), t.getAttribute('font-style'), t.getAttribute('font-family')];
  }, el('marker', 1)), ['Label\t1', '20.5', 'italic', 'Georgia']),
  'setMarkers 12': async (page) => assert.equal(await query(page, (s) => document.querySelector(s).getAttribute('aria-label'), el('marker', 12)), 'Label\t2'),
  'setMapLabels 4': async (page) => assert.deepEqual(
    await query(page, (s) => [...document.querySelectorAll(`${s} tspan`)].map((t) => t.textContent), el('maplabel', 4)), ['Two', 'lines']),
  'setMapPaths 1': async (page) => assert.deepEqual((await shape(page, el('mappath', 1))).slice(2), ['#C0392B', '3.5', '4,2']),
  'setMapPolys 2': async (page) => assert.deepEqual(await shape(page, el('mappoly', 2)), ['#27AE60', '0.35', '#1E8449', '4', '1,1']),
  'setMapRects 3': async (page) => assert.deepEqual(await shape(page, el('maprect', 3)), ['#27AE60', '0.35', '#1E8449', '4', '1,1']),
  'setMapCurves 5': async (page) => assert.deepEqual((await shape(page, el('mapcurve', 5))).slice(2), ['#C0392B', '3.5', '4,2']),
  'setMapLegends 1': async (page) => assert.deepEqual(await query(page, () => {
    const l = document.querySelector('.ctv5-legend[data-id="1"]');
    return [l.style.borderStyle, l.querySelectorAll('.ctv5-legend-item').length, l.parentElement.classList.contains('ctv5-anchor-7')];
  }), ['dotted', 4, true]),
  'setCategoryLegend': async (page) => assert.deepEqual(await query(page, () => [
    document.querySelector('.ctv5-cat-title').textContent,
    [...document.querySelectorAll('.ctv5-catlegend input')].map((i) => i.type)]), ['Show', ['radio']]),
  'setMapTitle': async (page) => assert.deepEqual(await query(page, () => {
    const t = document.querySelector('.ctv5-title');
    return [t.textContent, t.parentElement.classList.contains('ctv5-anchor-8'), t.style.fontSize];
  }), ['Title <b>', true, '20px']),
  'setAccessibility': async (page) => {
    await page.locator('.ctv5-svg').focus();
    assert.match(await query(page, () => document.querySelector('.ctv5-desc').textContent), /^Title <b>\. Sales by "state" <2025>\. /);
  },
  'setZoomSetting homeControl=true': async (page) => assert.equal(await query(page, () => document.querySelector('.ctv5-home').style.display), ''),
  'setZoomSetting zoomControl=true': async (page) => assert.equal(await query(page, () => document.querySelector('.ctv5-controls').style.display), ''),
  'setMode edit': async (page) => assert.equal(await mode(page), 'edit'),
  'selectMapPaths 1': async (page) => assert.ok(await selected(page, el('mappath', 1))),
  'selectMapPolys 2': async (page) => assert.ok(await selected(page, el('mappoly', 2))),
  'selectMapRects 3': async (page) => assert.ok(await selected(page, el('maprect', 3))),
  'selectMapCurves 5': async (page) => assert.ok(await selected(page, el('mapcurve', 5))),
  'getLatLng': async (page, events) => h.waitForEvent(events, (e) => e.object === 'map' && e.event === 'getlatlng'),
  'getMaxZoom': async (page, events) => assert.equal((await h.waitForEvent(events, (e) => e.event === 'getmaxzoom')).prezoom, 2.5),
  'getMinZoom': async (page, events) => assert.equal((await h.waitForEvent(events, (e) => e.event === 'getminzoom')).prezoom, 2.5),
  'delMarkers 12': async (page) => assert.deepEqual([await exists(page, el('marker', 12)), await exists(page, el('marker', 1))], [false, true]),
  'delMapLabels 4': async (page) => assert.equal(await exists(page, el('maplabel', 4)), false),
  'delMapPaths 1': async (page) => assert.equal(await exists(page, el('mappath', 1)), false),
  'delMapPolys 2': async (page) => assert.equal(await exists(page, el('mappoly', 2)), false),
  'delMapRects 3': async (page) => assert.equal(await exists(page, el('maprect', 3)), false),
  'delMapCurves 5': async (page) => assert.equal(await exists(page, el('mapcurve', 5)), false),
  'delMapLegends 1': async (page) => assert.equal(await exists(page, '.ctv5-legend'), false),
};
for (const tool of [...KINDS, 'normal']) EFFECTS[`setMode ${tool}`] = async (page) => assert.equal(await mode(page), tool);

let suite;
let cases;

before(async () => {
  suite = await h.openSuite();
  cases = readFixture();
  const dir = h.makePageFolder(suite.root, { mapId: h.USA, userMapId: U, name: 'golden', doc: goldenDoc() });
  // The icons and the background the golden map names, so that no image load fails.
  for (const name of ['icon005.svg', 'icon011.svg', 'icon012.svg']) {
    fs.copyFileSync(path.join(dir, 'mapicons', 'icon017.svg'), path.join(dir, 'mapicons', name));
  }
  fs.mkdirSync(path.join(dir, 'mapmedia'));
  fs.writeFileSync(path.join(dir, 'mapmedia', 'bg.png'), Buffer.from(ONE_PIXEL_PNG, 'base64'));
});

after(() => suite.close());

test('the shared statement fixture runs in the page', async (t) => {
  const { page, events, errors } = await h.openMap(suite.browser.context, `${suite.server.url}/golden/ctv5.html`, U);
  assert.ok(cases.length > 0);
  for (const c of cases) {
    await t.test(c.name, async () => {
      const before = errors.length;
      await page.evaluate((s) => { (0, eval)(s); }, c.statement);
      assert.deepEqual(errors.slice(before), []);
      if (EFFECTS[c.name]) await EFFECTS[c.name](page, events);
    });
  }
  assert.deepEqual(errors, []);
  assert.deepEqual(Object.keys(EFFECTS).filter((name) => !cases.some((c) => c.name === name)), [], 'every effect names a case');
  await page.close();
});
