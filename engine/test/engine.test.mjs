// SPDX-License-Identifier: GPL-3.0-or-later
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './helpers.mjs';

const U = 41234567;
let root;
let server;
let browser;
let suite;

before(async () => {
  ({ root, server, browser } = suite = await h.openSuite());
  h.makePageFolder(root, { mapId: h.USA, name: 'full', doc: h.fullDoc() });
  h.makePageFolder(root, { mapId: h.USA, name: 'plain' });
  h.makePageFolder(root, { mapId: h.WORLD, name: 'world' });
  const abbr = h.readTemplateDoc(h.USA);
  abbr.map.geometry_default.geometryAbbreviation.enable = true;
  const g = abbr.map.geometry;
  g[48].title = 'Lone Star';
  g[6].title = '';
  g[12].hideAbbreviation = true;
  delete g[20];
  h.makePageFolder(root, { mapId: h.USA, name: 'abbr', doc: abbr });
});

after(() => suite.close());

async function open(folder = 'plain', page = 'ctv5.html') {
  return h.openMap(browser.context, `${server.url}/${folder}/${page}`, U);
}

const run = (page, statement) => page.evaluate((s) => { (0, eval)(s); }, statement);
const attr = (page, sel, name) => page.locator(sel).first().getAttribute(name);

test('a document with every element, legend and visualisation renders without script errors', async () => {
  const { page, errors } = await open('full');
  assert.deepEqual(errors, []);
  // Titles, names and labels are text, never markup.
  assert.equal(await page.locator('.ctv5-title').textContent(), 'Everything <b>at once</b>');
  assert.equal(await page.locator('.ctv5-title b').count(), 0);
  assert.equal(await attr(page, '.ctv5-region[data-id="6"]', 'aria-label'), 'California <img src=x onerror=alert(1)>');
  assert.equal(await page.locator('.ctv5-marker text').first().textContent(), 'New York <i>City</i>');
  assert.equal(await page.locator('.ctv5-legend[data-id="2"] .ctv5-legend-title').textContent(), 'Second <legend>');
  // Hidden region, category 2 hidden at start, four legend entry types.
  assert.equal(await attr(page, '.ctv5-region[data-id="36"]', 'display'), 'none');
  assert.equal(await attr(page, '.ctv5-marker[data-id="2"]', 'display'), 'none');
  assert.equal(await attr(page, '.ctv5-mappoly[data-id="1"]', 'display'), 'none');
  assert.equal(await page.locator('.ctv5-legend[data-id="1"] .ctv5-legend-item').count(), 4);
  assert.match(await attr(page, '.ctv5-mappath .ctv5-shape', 'marker-start'), /url\(#/);
  assert.equal(await attr(page, '.ctv5-mappath .ctv5-shape', 'stroke-dasharray'), '4,2');
  await page.screenshot({ path: h.screenshotPath('full-document.png') });
  await page.close();
});

test("abbreviations write each region's title, the template's abbreviation only where it has none", async () => {
  const { page } = await open('abbr');
  // The abbreviation of each region, by its place: the centre of the region's largest part.
  const texts = () => page.evaluate(() => {
    const out = {};
    for (const t of document.querySelectorAll('.ctv5-abbr text')) {
      const r = t.getBoundingClientRect();
      const hit = document.elementsFromPoint(r.left + r.width / 2, r.top + r.height / 2).find((e) => e.classList.contains('ctv5-region'));
      if (hit) out[hit.dataset.id] = t.textContent;
    }
    return out;
  });
  const before = await texts();
  assert.equal(before[48], 'Lone Star');
  assert.equal(before[6], 'CA', "no title: the template's abbreviation");
  assert.equal(before[13], 'Georgia');
  assert.equal(before[12], undefined, 'hidden by its switch');
  assert.equal(before[20], undefined, 'a region without settings has no title to write');
  await run(page, `ctv5.setGeometries({"usermap":${U},"geometry":{"13":{"title":"Peach","fill":"#ABCDEF","fill_mouseover":"#FEDCBA","group":0,"heatvalue":0,"bubblevalue":0,"pievalue":"","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}}});`);
  assert.equal((await texts())[13], 'Peach');
  await page.close();
});

test('heat map colours: continuous scale, discrete bands, regions left out in the no-data colour', async () => {
  const { page } = await open('plain');
  const fill = (id) => attr(page, `.ctv5-region[data-id="${id}"]`, 'fill');
  const geo = (id, heat, extra = '') => `ctv5.setGeometries({"usermap":${U},"geometry":{"${id}":{"title":"R${id}","fill":"#123456","fill_mouseover":"#654321","group":0,"heatvalue":${heat},"bubblevalue":0,"pievalue":"1,2","hideAbbreviation":false,"disableHeatMap":${extra === 'off'},"hidden":false}}});`;
  // Make the range 0..10 known: every region 5 except two ends.
  const all = Array.from(await page.locator('.ctv5-region').evaluateAll((els) => els.map((e) => e.dataset.id)));
  await run(page, `ctv5.setGeometries({"usermap":${U},"geometry":{${all.map((id) => `"${id}":{"title":"","fill":"#123456","fill_mouseover":"#654321","group":0,"heatvalue":5,"bubblevalue":0,"pievalue":"","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}`).join(',')},}});`);
  await run(page, geo(1, 0));
  await run(page, geo(2, 10));
  await run(page, geo(4, 3, 'off'));
  await run(page, `ctv5.setHeatMap({"usermap":${U},"heatmap":{"enable":true,"heattype":"continuous","continuous":{"startcolor":"#000000","endcolor":"#FFFFFF","highlightcolor":"#FF0000"},"discrete":{"rangeset":"","colorset":"","highlightcolor":"#00FF00"}}});`);
  assert.equal(await fill(1), '#000000');
  assert.equal(await fill(2), '#FFFFFF');
  assert.equal(await fill(5), '#808080');
  assert.equal(await fill(4), '#E0E0E0', 'a region left out has the no-data colour, not its own');
  await run(page, `ctv5.setHeatMap({"usermap":${U},"heatmap":{"enable":true,"heattype":"discrete","continuous":{"startcolor":"#000000","endcolor":"#FFFFFF","highlightcolor":"#FF0000"},"discrete":{"rangeset":"2,6","colorset":"#AA0000,#00AA00,#0000AA","highlightcolor":"#00FF00"},"nodatacolor":"#DDEEFF"}});`);
  assert.deepEqual([await fill(1), await fill(5), await fill(2), await fill(4)], ['#AA0000', '#00AA00', '#0000AA', '#DDEEFF']);
  // Highlight colour under the mouse.
  const pt = await h.regionPoint(page, 48);
  await page.mouse.move(pt.x, pt.y);
  assert.equal(await fill(48), '#00FF00');
  await page.mouse.move(2, 2);
  await run(page, `ctv5.setHeatMap({"usermap":${U},"heatmap":{"enable":false,"heattype":"discrete","continuous":{},"discrete":{}}});`);
  assert.equal(await fill(1), '#123456');
  await page.close();
});

test('bubbles sit on their regions, sized by value, coloured by sign, with details on hover', async () => {
  const { page } = await open('plain');
  const entry = (id, v) => `"${id}":{"title":"S${id}","fill":"#CCCCCC","fill_mouseover":"#999999","group":0,"heatvalue":0,"bubblevalue":${v},"pievalue":"3,1","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}`;
  const all = await page.locator('.ctv5-region').evaluateAll((els) => els.map((e) => e.dataset.id));
  await run(page, `ctv5.setGeometries({"usermap":${U},"geometry":{${all.map((id) => entry(id, 0)).join(',')}}});`);
  await run(page, `ctv5.setGeometries({"usermap":${U},"geometry":{${entry(48, 16)},${entry(6, -4)}}});`);
  await run(page, `ctv5.setBubbleMap({"usermap":${U},"bubblemap":{"enable":true,"radius":"30","poscolor":"#FF0000","negcolor":"#0000FF","opacity":0.5,"showdetails":true,"contentformat":"<b class=\\"t\\">__TITLE__</b>=__DATA__"}});`);
  assert.equal(await page.locator('.ctv5-bubble').count(), 2);
  const tx = page.locator('.ctv5-bubble[data-id="48"]');
  assert.equal(await tx.getAttribute('r'), '30');
  assert.equal(await tx.getAttribute('fill'), '#FF0000');
  const ca = page.locator('.ctv5-bubble[data-id="6"]');
  assert.equal(await ca.getAttribute('r'), '15');
  assert.equal(await ca.getAttribute('fill'), '#0000FF');
  // The bubble's centre lies inside Texas.
  const inside = await page.evaluate(() => {
    const b = document.querySelector('.ctv5-bubble[data-id="48"]').getBoundingClientRect();
    const x = b.left + b.width / 2;
    const y = b.top + b.height / 2;
    const region = document.querySelector('.ctv5-region[data-id="48"]');
    const pt = region.ownerSVGElement.createSVGPoint();
    const m = region.getScreenCTM().inverse();
    pt.x = x; pt.y = y;
    return region.isPointInFill(pt.matrixTransform(m));
  });
  assert.ok(inside);
  const box = await tx.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.locator('.ctv5-infobox .t').waitFor();
  assert.equal(await page.locator('.ctv5-infobox').textContent(), 'S48=16');
  await page.close();
});

test('pie charts: one slice per positive value in the pie colours, percentages in the details', async () => {
  const { page } = await open('plain');
  await run(page, `ctv5.setGeometries({"usermap":${U},"geometry":{"48":{"title":"Texas","fill":"#CCCCCC","fill_mouseover":"#999999","group":0,"heatvalue":0,"bubblevalue":0,"pievalue":"1,0,3","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}}});`);
  await run(page, `ctv5.setPieChart({"usermap":${U},"piechart":{"enable":true,"series":8,"radius":20,"colorset":"#111111,#222222,#333333","opacity":0.9,"stroke":"#333333","strokeHover":"#FFFFFF","strokeWidth":0.5,"strokeOpacity":1,"showdetails":true,"contentformat":"__TITLE__ __PERCENT1__% __DATA3__ __PERCENT3__%"}});`);
  const pie = page.locator('.ctv5-pie[data-id="48"]');
  assert.deepEqual(await pie.locator('path').evaluateAll((ps) => ps.map((p) => p.getAttribute('fill'))), ['#111111', '#333333']);
  const b = await pie.boundingBox();
  assert.ok(b.width >= 40 && b.width <= 43, `pie diameter ${b.width}`);
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
  await page.locator('.ctv5-infobox').waitFor();
  assert.equal((await page.locator('.ctv5-infobox').textContent()).trim(), 'Texas 25% 3 75%');
  await run(page, `ctv5.setPieChart({"usermap":${U},"piechart":{"enable":false}});`);
  assert.equal(await page.locator('.ctv5-pie').count(), 0);
  await page.close();
});

test('category legend shows and hides the elements of each category, in multiple and single mode', async () => {
  const { page } = await open('full');
  const shown = (sel) => page.locator(sel).evaluate((e) => e.getAttribute('display') !== 'none' && e.style.display !== 'none');
  assert.equal(await shown('.ctv5-marker[data-id="1"]'), true);
  assert.equal(await shown('.ctv5-marker[data-id="2"]'), false);
  await page.getByLabel('Zones').check();
  assert.equal(await shown('.ctv5-marker[data-id="2"]'), true);
  assert.equal(await shown('.ctv5-mappoly[data-id="1"]'), true);
  assert.equal(await shown('.ctv5-legend[data-id="2"]'), true);
  await page.getByLabel('Cities').uncheck();
  assert.equal(await shown('.ctv5-marker[data-id="1"]'), false);
  assert.equal(await shown('.ctv5-mappath[data-id="1"]'), false);
  assert.equal(await shown('.ctv5-maplabel[data-id="1"]'), true, 'no category: always shown');
  // Single mode: radio buttons, exactly one category at a time.
  const cl = '{"mode":1,"enable":true,"style":{},"columnsPerRow":1,"columnWidth":"100px","anchor":3,"categoryitems":{"1":{"name":"A"},"2":{"name":"B"}},"items":{"1":{"type":2,"text":"A","categoryid":1,"checked":false},"2":{"type":2,"text":"B","categoryid":2,"checked":true}}}';
  await run(page, `ctv5.setCategoryLegend({"usermap":${U},"categorylegend":${cl}});`);
  assert.equal(await page.locator('.ctv5-catlegend input[type=radio]').count(), 2);
  assert.equal(await shown('.ctv5-marker[data-id="1"]'), false);
  assert.equal(await shown('.ctv5-marker[data-id="2"]'), true);
  await page.getByLabel('A', { exact: true }).check();
  assert.equal(await shown('.ctv5-marker[data-id="1"]'), true);
  assert.equal(await shown('.ctv5-marker[data-id="2"]'), false);
  await run(page, `ctv5.setCategoryLegend({"usermap":${U},"categorylegend":{"enable":false}});`);
  assert.equal(await page.locator('.ctv5-catlegend').count(), 0);
  assert.equal(await shown('.ctv5-marker[data-id="2"]'), true);
  await page.close();
});
