// SPDX-License-Identifier: GPL-3.0-or-later
// Every page statement the editor sends, in the text forms the editor writes.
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
  h.makePageFolder(root, { mapId: h.USA, name: 'plain' });
  h.makePageFolder(root, { mapId: h.USA, name: 'full', doc: h.fullDoc() });
});

after(() => suite.close());

const run = (page, statement) => page.evaluate((s) => { (0, eval)(s); }, statement);
const style = '{"fontSize":"14px","fontColor":"#112233","fontFamily":"Arial","fontStyle":"italic","fontWeight":"bold","shadowColor":"#FFFFFF","shadowOpacity":0.7}';
const MARKER = `{"categoryid":0,"lat":"40.7","lng":"-74","name":"M \\"q\\"","icon":{"type":"local","path":"mapicons\\/icon017.svg","width":"24px","height":"24px","anchorx":"-12px","anchory":"-12px"},"label":{"text":"Hello","position":"bottom","offsetX":"0px","offsetY":"3px","style":${style}}}`;
const PATH = `{"categoryid":0,"name":"P","points":"40,-100;35,-90;30,-85","style":{"stroke":"#FF0000","strokeWidth":"4","strokeOpacity":"0.5","strokeDasharray":"2,2","arrowStartType":2,"arrowEndType":3}}`;
const POLY = `{"categoryid":0,"name":"Q","points":"40,-100;35,-90;30,-95","fill":"#00FF00","fillOpacity":"0.3","fillHighlight":"#FFFFFF","fillHighlightOpacity":"0.6","style":{"stroke":"#000000","strokeWidth":"1","strokeOpacity":"1","strokeDasharray":"none"}}`;
const LEGEND = `{"categoryid":0,"name":"L","style":{"backgroundColor":"#FFFFFF","padding":"5px","borderColor":"#000000","borderWidth":"1px","borderStyle":"dashed","borderRadius":"3px","opacity":"0.8","fontSize":"12px","fontFamily":"Arial","color":"#000000","boxShadow":"2px 2px 5px 0px #000000"},"icon":{"width":"16px","height":"16px"},"columnsPerRow":3,"columnWidth":"80px","anchor":5,"items":{"1":{"type":3,"text":"A","fill":"#FF0000","opacity":0.5},"2":{"type":1,"text":"B"}}}`;

// [statement, check run in the page, expected value]
const CASES = [
  ['setMode edit', `ctv5.setMode({"usermap":${U},"mode":"edit"});`, () => document.querySelector('.ctv5-root').dataset.mode, 'edit'],
  ['setMarkers', `ctv5.setMarkers({"usermap":${U},"marker":{"5":${MARKER}}});`,
    () => { const g = document.querySelector('.ctv5-marker[data-id="5"]'); return [g.querySelector('image').getAttribute('width'), g.querySelector('text').textContent, g.querySelector('text').getAttribute('font-style')]; }, ['24', 'Hello', 'italic']],
  ['delMarkers', `ctv5.delMarkers({"usermap":${U},"id":5});`, () => document.querySelectorAll('.ctv5-marker[data-id="5"]').length, 0],
  ['setMapLabels', `ctv5.setMapLabels({"usermap":${U},"maplabel":{"3":{"categoryid":0,"lat":"39","lng":"-98","name":"L","label":{"text":"Line 1\\nLine 2","style":${style}}}}});`,
    () => [...document.querySelectorAll('.ctv5-maplabel[data-id="3"] tspan')].map((t) => t.textContent), ['Line 1', 'Line 2']],
  ['delMapLabels', `ctv5.delMapLabels({"usermap":${U},"id":3});`, () => document.querySelectorAll('.ctv5-maplabel').length, 0],
  ['setMapPaths', `ctv5.setMapPaths({"usermap":${U},"mappath":{"2":${PATH}}});`,
    () => { const p = document.querySelector('.ctv5-mappath[data-id="2"] .ctv5-shape'); return [p.getAttribute('stroke'), p.getAttribute('stroke-width'), p.getAttribute('stroke-opacity'), !!p.getAttribute('marker-start'), !!p.getAttribute('marker-end')]; }, ['#FF0000', '4', '0.5', true, true]],
  ['selectMapPaths', `ctv5.selectMapPaths({"usermap":${U},"id":2});`, () => document.querySelectorAll('.ctv5-handle').length, 3],
  ['delMapPaths', `ctv5.delMapPaths({"usermap":${U},"id":2});`, () => [document.querySelectorAll('.ctv5-mappath').length, document.querySelectorAll('.ctv5-handle').length], [0, 0]],
  ['setMapCurves', `ctv5.setMapCurves({"usermap":${U},"mapcurve":{"4":${PATH}}});`, () => /C/.test(document.querySelector('.ctv5-mapcurve[data-id="4"] .ctv5-shape').getAttribute('d')), true],
  ['selectMapCurves', `ctv5.selectMapCurves({"usermap":${U},"id":4});`, () => document.querySelectorAll('.ctv5-handle').length, 3],
  ['delMapCurves', `ctv5.delMapCurves({"usermap":${U},"id":4});`, () => document.querySelectorAll('.ctv5-mapcurve').length, 0],
  ['setMapPolys', `ctv5.setMapPolys({"usermap":${U},"mappoly":{"1":${POLY}}});`,
    () => { const p = document.querySelector('.ctv5-mappoly[data-id="1"] .ctv5-shape'); return [p.getAttribute('fill'), p.getAttribute('fill-opacity'), p.getAttribute('d').endsWith('Z')]; }, ['#00FF00', '0.3', true]],
  ['selectMapPolys', `ctv5.selectMapPolys({"usermap":${U},"id":1});`, () => document.querySelectorAll('.ctv5-handle').length, 3],
  ['delMapPolys', `ctv5.delMapPolys({"usermap":${U},"id":1});`, () => document.querySelectorAll('.ctv5-mappoly').length, 0],
  ['setMapRects', `ctv5.setMapRects({"usermap":${U},"maprect":{"1":${POLY.replace('40,-100;35,-90;30,-95', '40,-100;30,-90')}}});`,
    () => (document.querySelector('.ctv5-maprect[data-id="1"] .ctv5-shape').getAttribute('d').match(/L/g) || []).length, 3],
  ['selectMapRects', `ctv5.selectMapRects({"usermap":${U},"id":1});`, () => document.querySelectorAll('.ctv5-handle').length, 2],
  ['delMapRects', `ctv5.delMapRects({"usermap":${U},"id":1});`, () => document.querySelectorAll('.ctv5-maprect').length, 0],
  ['setMapLegends', `ctv5.setMapLegends({"usermap":${U},"maplegend":{"7":${LEGEND}}});`,
    () => { const l = document.querySelector('.ctv5-legend[data-id="7"]'); return [l.parentElement.classList.contains('ctv5-anchor-5'), l.style.borderStyle, l.querySelectorAll('.ctv5-legend-item').length, getComputedStyle(l.querySelector('.ctv5-legend-items')).gridTemplateColumns]; }, [true, 'dashed', 2, '80px 80px 80px']],
  ['delMapLegends', `ctv5.delMapLegends({"usermap":${U},"id":7});`, () => document.querySelectorAll('.ctv5-legend').length, 0],
  ['setMapTitle', `ctv5.setMapTitle({"usermap":${U},"maptitle":{"text":"New <title>","style":${style},"anchor":8}});`,
    () => { const t = document.querySelector('.ctv5-title'); return [t.textContent, t.parentElement.classList.contains('ctv5-anchor-8'), t.style.fontSize]; }, ['New <title>', true, '14px']],
  ['setZoomSetting homeControl', `ctv5.setZoomSetting({"usermap":${U},"zoom_setting":{"homeControl":false}});`,
    () => [document.querySelector('.ctv5-home').style.display, document.querySelector('.ctv5-zoomin').style.display], ['none', '']],
  ['setZoomSetting zoomControl', `ctv5.setZoomSetting({"usermap":${U},"zoom_setting":{"zoomControl":false}});`,
    () => document.querySelector('.ctv5-controls').style.display, 'none'],
  ['setCategoryLegend', `ctv5.setCategoryLegend({"usermap":${U},"categorylegend":{"mode":0,"enable":true,"style":{},"columnsPerRow":2,"columnWidth":"100px","anchor":1,"categoryitems":{"1":{"name":"C"}},"items":{"1":{"type":1,"text":"Title"},"2":{"type":2,"text":"C","categoryid":1,"checked":true}}}});`,
    () => [document.querySelector('.ctv5-cat-title').textContent, document.querySelectorAll('.ctv5-catlegend input:checked').length], ['Title', 1]],
  ['setMode', `ctv5.setMode({"usermap":${U},"mode":"marker"});`, () => document.querySelector('.ctv5-root').dataset.mode, 'marker'],
  ['setMode unknown tool falls back to normal', `ctv5.setMode({"usermap":${U},"mode":"lasso"});`, () => document.querySelector('.ctv5-root').dataset.mode, 'normal'],
  ['statement for another user map is ignored', `ctv5.setMapTitle({"usermap":1,"maptitle":{"text":"Other","style":{},"anchor":2}});`, () => document.querySelector('.ctv5-title').textContent, 'New <title>'],
];

test('each statement changes what it names', async () => {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${server.url}/plain/ctv5.html`);
  await page.evaluate((id) => window.ctv5.ready(id), U);
  for (const [name, statement, check, expected] of CASES) {
    await run(page, statement);
    assert.deepEqual(await page.evaluate(check), expected, name);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('group highlight and fade-out follow their switches', async () => {
  const { page } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  const geo = (id) => `"${id}":{"title":"G${id}","fill":"#111111","fill_mouseover":"#EEEEEE","group":7,"heatvalue":0,"bubblevalue":0,"pievalue":"","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}`;
  await run(page, `ctv5.setHeatMap({"usermap":${U},"heatmap":{"enable":false}});`);
  await run(page, `ctv5.setBubbleMap({"usermap":${U},"bubblemap":{"enable":false}});`);
  await run(page, `ctv5.setPieChart({"usermap":${U},"piechart":{"enable":false}});`);
  await run(page, `ctv5.setGeometries({"usermap":${U},"geometry":{${geo(8)},${geo(49)},}});`);
  const pt = await h.regionPoint(page, 8);
  await page.mouse.move(pt.x, pt.y);
  const fill = (id) => page.locator(`.ctv5-region[data-id="${id}"]`).getAttribute('fill');
  assert.equal(await fill(49), '#EEEEEE', 'same group lights up');
  assert.equal(await page.locator('.ctv5-root.ctv5-fade').count(), 1);
  await page.mouse.move(1, 1);
  await run(page, `ctv5.setGroupHighlight({"usermap":${U},"grouphighlight":{"enable":false}});`);
  await run(page, `ctv5.setFadeOut({"usermap":${U},"fadeout":{"enable":false}});`);
  await page.mouse.move(pt.x, pt.y);
  assert.equal(await fill(8), '#EEEEEE');
  assert.equal(await fill(49), '#111111');
  assert.equal(await page.locator('.ctv5-root.ctv5-fade').count(), 0);
  await page.close();
});

test('a one-region statement on the United States map touches only that region\'s nodes', async () => {
  const { page } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  await page.mouse.move(1, 1);
  const touched = await page.evaluate((u) => {
    const seen = new Set();
    const obs = new MutationObserver((list) => {
      for (const m of list) {
        const el = m.target.nodeType === 1 ? m.target : m.target.parentElement;
        const owner = el.closest('[data-id]');
        seen.add(owner ? `${owner.getAttribute('data-kind')}:${owner.getAttribute('data-id')}` : el.tagName + '.' + el.getAttribute('class'));
      }
    });
    obs.observe(document.querySelector('.ctv5-root'), { subtree: true, attributes: true, childList: true, characterData: true });
    window.ctv5.setGeometries({ usermap: u, geometry: { 13: { title: 'Peach', fill: '#ABCDEF', fill_mouseover: '#FEDCBA', group: 0, heatvalue: 2, bubblevalue: 3, pievalue: '5,1,1', hideAbbreviation: true, disableHeatMap: true, hidden: false } } });
    const records = obs.takeRecords();
    obs.disconnect();
    for (const m of records) {
      const el = m.target.nodeType === 1 ? m.target : m.target.parentElement;
      const owner = el.closest('[data-id]');
      seen.add(owner ? `${owner.getAttribute('data-kind')}:${owner.getAttribute('data-id')}` : el.tagName + '.' + el.getAttribute('class'));
    }
    return [...seen].sort();
  }, U);
  // The region itself, its bubble and pie; the layers that hold its abbreviation, bubble and pie.
  for (const t of touched) assert.match(t, /^(geometry|bubble|pie):13$|^svg\.ctv5-pinned ctv5-(abbr|viz)$/, `touched ${t}`);
  assert.equal(await page.locator('.ctv5-region[data-id="13"]').getAttribute('fill'), '#E0E0E0'); // out of the heat map: no data
  assert.equal(await page.locator('.ctv5-region[data-id="13"]').getAttribute('aria-label'), 'Peach');
  await page.close();
});
