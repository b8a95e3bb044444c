// SPDX-License-Identifier: GPL-3.0-or-later
// Work that must not grow with the size of the map: counted in the page (reads, steps, changed
// nodes, running transitions), never timed. Speed itself is measured in bench/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as h from './helpers.mjs';

const U = 41234567;
let root;
let server;
let browser;
let suite;

function region(id, heat, extra = {}) {
  return { title: `R${id}`, fill: '#123456', fill_mouseover: '#654321', group: 0, heatvalue: heat, bubblevalue: 3, pievalue: '', hideAbbreviation: false, disableHeatMap: false, hidden: false, ...extra };
}

const regionIds = (mapId) => Object.keys(JSON.parse(fs.readFileSync(path.join(h.mapsDir, String(mapId), `ctv5mapdata_${mapId}.js`), 'utf8')).geometry);

// Every region with settings, heat values 0 to 9, heat map and bubbles on: a user map file whose
// region settings count the reads the engine makes of them.
function countingFolder(mapId) {
  const doc = h.readTemplateDoc(mapId);
  doc.id = U;
  doc.map.geometry = Object.fromEntries(regionIds(mapId).map((id, i) => [id, region(id, i % 10)]));
  doc.map.heatmap = { enable: true, heattype: 'continuous', continuous: { startcolor: '#000000', endcolor: '#FFFFFF', highlightcolor: '#FF0000' }, discrete: {} };
  doc.map.bubblemap.enable = true;
  const dir = h.makePageFolder(root, { mapId, name: `count${mapId}` });
  fs.writeFileSync(path.join(dir, `ctv5usermap_${U}.js`), `(() => {
  const doc = ${JSON.stringify(doc)};
  window.reads = 0;
  const count = (f) => (...a) => { window.reads++; return f(...a); };
  doc.map.geometry = new Proxy(doc.map.geometry, { get: count(Reflect.get), ownKeys: count(Reflect.ownKeys), getOwnPropertyDescriptor: count(Reflect.getOwnPropertyDescriptor) });
  ctv5.initUserMap(doc);
})();`);
}

function markers(from, to) {
  const list = {};
  for (let i = from; i <= to; i++) list[i] = { categoryid: 0, lat: 30 + (i % 15), lng: -115 + (i % 40), name: `M${i}`, icon: { type: 'local', path: '', width: '12px', height: '12px', anchorx: '-6px', anchory: '-6px' }, label: { text: '' } };
  return list;
}

before(async () => {
  ({ root, server, browser } = suite = await h.openSuite());
  h.makePageFolder(root, { mapId: h.USA, name: 'plain' });
  const full = h.fullDoc();
  Object.assign(full.map.marker, markers(10, 200));
  h.makePageFolder(root, { mapId: h.USA, name: 'full', doc: full });
  countingFolder(h.USA);
  countingFolder(h.WORLD);
});

after(() => suite.close());

const run = (page, statement) => page.evaluate((s) => { (0, eval)(s); }, statement);
const setRegion = (page, id, heat, extra) => page.evaluate(([u, g]) => window.ctv5.setGeometries({ usermap: u, geometry: g }), [U, { [id]: region(id, heat, extra) }]);
const fill = (page, id) => page.locator(`.ctv5-region[data-id="${id}"]`).getAttribute('fill');

// Nodes changed while `action` runs in the page: the element they belong to, or the layer.
async function changedNodes(page, action) {
  await page.evaluate(() => {
    window.changed = new Set();
    window.observer = new MutationObserver((list) => {
      for (const m of list) {
        const el = m.target.nodeType === 1 ? m.target : m.target.parentElement;
        const owner = el.closest('[data-id]');
        window.changed.add(owner ? `${owner.getAttribute('data-kind')}:${owner.getAttribute('data-id')}` : `${el.tagName}.${el.getAttribute('class')}`);
      }
    });
    window.observer.observe(document.querySelector('.ctv5-root'), { subtree: true, attributes: true, childList: true, characterData: true });
  });
  await action();
  return page.evaluate(() => {
    window.observer.disconnect();
    return [...window.changed].sort();
  });
}

test('drawing markers does not walk the markers already drawn, and keeps them in id order', async () => {
  const { page } = await h.openMap(browser.context, `${server.url}/plain/ctv5.html`, U);
  // Counts the steps of every walk through a Map that the page makes from now on.
  await page.evaluate(() => {
    const own = Map.prototype[Symbol.iterator];
    window.steps = 0;
    Map.prototype[Symbol.iterator] = function () {
      const it = own.call(this);
      return { next: () => { window.steps++; return it.next(); }, [Symbol.iterator]() { return this; } };
    };
  });
  const stepsFor = (list) => page.evaluate(([u, m]) => {
    window.steps = 0;
    window.ctv5.setMarkers({ usermap: u, marker: m });
    return window.steps;
  }, [U, list]);
  const few = await stepsFor(markers(1, 300));
  const many = await stepsFor(markers(301, 1500));
  // Four times as many markers, with more already drawn: linear work grows four times, a walk
  // through the drawn markers for each new one more than sixteen times.
  assert.ok(many <= 5 * few + 100, `${few} steps for 300 markers, ${many} for 1,200 more`);
  // A marker drawn again keeps its place; one put back between others goes there.
  await run(page, `ctv5.delMarkers({"usermap":${U},"id":700});`);
  await page.evaluate(([u, m]) => window.ctv5.setMarkers({ usermap: u, marker: m }), [U, { ...markers(3, 3), ...markers(700, 700), ...markers(1600, 1600) }]);
  const order = await page.locator('.ctv5-marker').evaluateAll((els) => els.map((e) => Number(e.dataset.id)));
  assert.equal(order.length, 1501);
  assert.deepEqual(order, [...order].sort((a, b) => a - b));
  await page.close();
});

test('a one-region statement with the heat map and bubbles on reads as much on the World map as on the United States', async () => {
  const reads = {};
  for (const [mapId, id] of [[h.USA, 48], [h.WORLD, 250]]) {
    const { page } = await h.openMap(browser.context, `${server.url}/count${mapId}/ctv5.html`, U);
    await page.evaluate(() => { window.reads = 0; });
    // Heat values run from 0 to 9: 4.5 moves neither end of the range.
    await setRegion(page, id, 4.5);
    reads[mapId] = await page.evaluate(() => window.reads);
    assert.equal(await fill(page, id), '#808080');
    await page.close();
  }
  assert.ok(reads[h.WORLD] === reads[h.USA] && reads[h.USA] < 20, JSON.stringify(reads));
});

test('the heat range follows its ends when they move, inwards as well as outwards', async () => {
  const { page } = await h.openMap(browser.context, `${server.url}/plain/ctv5.html`, U);
  await page.evaluate(([u, g]) => window.ctv5.setGeometries({ usermap: u, geometry: g }), [U, Object.fromEntries(regionIds(h.USA).map((id) => [id, region(id, 5)]))]);
  await run(page, `ctv5.setHeatMap({"usermap":${U},"heatmap":{"enable":true,"heattype":"continuous","continuous":{"startcolor":"#000000","endcolor":"#FFFFFF","highlightcolor":"#FF0000"},"discrete":{}}});`);
  // [region, heat value, settings, expected colour of region 5 (heat value 5) after the statement]
  const steps = [
    [1, 0, {}, '#FFFFFF'], // range 0..5
    [2, 10, {}, '#808080'], // range 0..10
    [2, 5, {}, '#FFFFFF'], // the only 10 leaves: range 0..5
    [2, 10, {}, '#808080'],
    [1, 0, { disableHeatMap: true }, '#000000'], // the only 0 leaves: range 5..10
    [1, 0, {}, '#808080'],
    [2, 10, { hidden: true }, '#808080'], // hidden regions keep their place on the scale
  ];
  for (const [id, heat, extra, expected] of steps) {
    await setRegion(page, id, heat, extra);
    assert.equal(await fill(page, 5), expected, `region ${id} at ${heat} ${JSON.stringify(extra)}`);
  }
  await page.close();
});

test('a zoom step moves the layers, not the markers, shapes and visualisations in them', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  const box = (sel) => page.locator(sel).first().evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width, h: r.height };
  });
  const svg = await box('.ctv5-svg');
  const before = { marker: await box('.ctv5-marker[data-id="1"] .ctv5-hit'), bubble: await box('.ctv5-bubble'), path: await box('.ctv5-mappath .ctv5-shape') };
  const changed = await changedNodes(page, async () => {
    await page.locator('.ctv5-zoomin').click();
    await h.waitForEvent(events, (e) => e.event === 'poschange' && e.zoom === 2);
  });
  const layers = /^(g\.ctv5-(zoom|shapes|handles|draft)|svg\.ctv5-pinned ctv5-\w+|BUTTON\..*)$/;
  assert.deepEqual(changed.filter((c) => !layers.test(c)), []);
  // Everything still sits on its place of the map, twice as far from the middle, at its size.
  const after = { marker: await box('.ctv5-marker[data-id="1"] .ctv5-hit'), bubble: await box('.ctv5-bubble'), path: await box('.ctv5-mappath .ctv5-shape') };
  for (const k of ['marker', 'bubble']) {
    assert.ok(Math.abs(after[k].x - (svg.x + 2 * (before[k].x - svg.x))) < 1 && Math.abs(after[k].y - (svg.y + 2 * (before[k].y - svg.y))) < 1, `${k}: ${JSON.stringify([before[k], after[k]])}`);
    assert.ok(Math.abs(after[k].w - before[k].w) < 0.5, `${k} keeps its size`);
  }
  assert.ok(Math.abs(after.path.w - 2 * before.path.w) < 4, 'a path grows with the map');
  assert.equal(await page.locator('.ctv5-mappath .ctv5-shape').evaluate((e) => getComputedStyle(e).vectorEffect), 'non-scaling-stroke');
  await page.close();
});

test('fade-out changes the look of the region layer, not of every region, on each hover', async () => {
  const { page } = await h.openMap(browser.context, `${server.url}/plain/ctv5.html`, U);
  await run(page, `ctv5.setFadeOut({"usermap":${U},"fadeout":{"enable":true}});`);
  const tx = await h.regionPoint(page, 48);
  const ok = await h.regionPoint(page, 40);
  await page.mouse.move(tx.x, tx.y);
  const look = () => page.evaluate(() => ({
    transitions: document.getAnimations().length,
    fadedRegions: [...document.querySelectorAll('.ctv5-region')].filter((r) => getComputedStyle(r).opacity !== '1').length,
    copies: [...document.querySelectorAll('.ctv5-hotcopies path')].map((p) => p.getAttribute('fill')),
  }));
  const hovered = await look();
  assert.ok(hovered.transitions <= 1, `${hovered.transitions} transitions`);
  assert.equal(hovered.fadedRegions, 0);
  assert.deepEqual(hovered.copies, ['#1D508D'], 'the hovered region is drawn again over the faded layer');
  await page.waitForTimeout(300);
  assert.equal(await page.locator('.ctv5-regions').evaluate((e) => getComputedStyle(e).opacity), '0.55');
  // From one region to the next only those two change.
  const changed = await changedNodes(page, () => page.mouse.move(ok.x, ok.y));
  assert.deepEqual(changed.filter((c) => c.startsWith('geometry:')), ['geometry:40', 'geometry:48']);
  assert.ok((await look()).transitions <= 1);
  await page.mouse.move(1, 1);
  await page.waitForTimeout(300);
  assert.equal(await page.locator('.ctv5-regions').evaluate((e) => getComputedStyle(e).opacity), '1');
  assert.equal(await page.locator('.ctv5-hotcopies path').count(), 0);
  await page.close();
});
