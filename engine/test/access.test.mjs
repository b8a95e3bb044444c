// SPDX-License-Identifier: GPL-3.0-or-later
// Published pages checked by axe-core against the WCAG 2.2 A and AA rules, in Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import * as h from './helpers.mjs';

const U = 41234567;
const COUNTIES = 202;
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const WCAG = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];
let root;
let server;
let browser;
let suite;

before(async () => {
  ({ root, server, browser } = suite = await h.openSuite());
  h.makePageFolder(root, { mapId: h.WORLD, name: 'world', pages: ['ctv5.html', 'ctv5_responsive.html'] });
  h.makePageFolder(root, { mapId: COUNTIES, name: 'counties' });
  const full = h.fullDoc();
  full.map.bubblemap.enable = false;
  full.map.piechart.enable = false;
  h.makePageFolder(root, { mapId: h.USA, name: 'full', doc: full });
});

after(() => suite.close());

// The description and the tables are written once the map is on the screen.
const settled = (page) => page.waitForFunction(() => [...document.querySelectorAll('.ctv5-desc')].every((d) => d.textContent !== ''));

// The rules broken on the page as it stands, each with the first few elements that break it.
async function violations(page) {
  await settled(page);
  await page.addScriptTag({ content: AXE });
  const result = await page.evaluate((tags) => window.axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] }), WCAG);
  return result.violations.map((v) => `${v.id} (${v.impact}): ${v.help} — ${v.nodes.slice(0, 3).map((n) => `${n.target.join(' ')}: ${n.failureSummary.replace(/\s+/g, ' ')}`).join(' | ')}`);
}

test('published pages of the World, US counties and a map with everything break no WCAG 2.2 A or AA rule', async () => {
  for (const url of ['world/ctv5.html', 'world/ctv5_responsive.html', 'counties/ctv5.html', 'full/ctv5.html']) {
    const { page, errors } = await h.openMap(browser.context, `${server.url}/${url}`, U);
    assert.deepEqual(await violations(page), [], url);
    assert.deepEqual(errors, [], url);
    await page.close();
  }
});

// A map whose numbers are known: four heat classes, one region without data, one hidden.
function classesDoc() {
  const d = h.readTemplateDoc(h.USA);
  const m = d.map;
  m.heatmap.enable = true;
  m.heatmap.heattype = 'discrete';
  m.heatmap.discrete = { rangeset: '10,20,30', colorset: '#F7F7F7,#CCCCCC,#969696,#525252', highlightcolor: '#FF0000' };
  for (const g of Object.values(m.geometry)) g.heatvalue = 15;
  Object.assign(m.geometry[6], { title: 'California', heatvalue: 83.25 });
  Object.assign(m.geometry[48], { title: 'Texas', heatvalue: 83.25 });
  Object.assign(m.geometry[2], { title: 'Alaska', heatvalue: 0.4 });
  m.geometry[17].disableHeatMap = true;
  m.geometry[36].hidden = true;
  m.marker = { 3: { lat: 40.7128, lng: -74.006, name: 'NYC', label: { text: 'New York' }, icon: {} }, 5: { lat: 34.05, lng: -118.24, name: 'LA', icon: {} } };
  m.maplegend = { 1: { name: 'Sales', items: {} } };
  m.maptitle = { text: 'Sales 2025' };
  d.accessibility = { description: 'Sales by state in 2025.' };
  return d;
}

test('the map describes what it shows and holds a data table that its button shows', async () => {
  h.makePageFolder(root, { mapId: h.USA, name: 'classes', doc: classesDoc() });
  const { page, errors } = await h.openMap(browser.context, `${server.url}/classes/ctv5.html`, U);
  await settled(page);
  const desc = await page.evaluate(() => {
    const svg = document.querySelector('.ctv5-svg');
    return document.getElementById(svg.getAttribute('aria-describedby')).textContent;
  });
  assert.equal(desc, 'Sales 2025. Sales by state in 2025. Map of United States. 55 regions. Heat map in 4 classes, from 0.4 to 83.25. '
    + 'Highest: California, Texas (83.25). Lowest: Alaska (0.4). 1 region has no data. 2 markers. Legends: Sales. '
    + 'A data table follows the map.');
  const toggle = page.getByRole('button', { name: 'Show data table' });
  assert.equal(await toggle.getAttribute('aria-expanded'), 'false');
  // Out of sight, yet in the page for screen readers.
  const regions = page.getByRole('table', { name: 'Regions of the map' });
  await regions.waitFor({ state: 'attached' });
  const tables = page.locator('.ctv5-data-tables');
  assert.ok((await tables.boundingBox()).width <= 1);
  const rows = await regions.locator('tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  assert.equal(rows.length, 55);
  const row = (name) => rows.find((r) => r[0] === name);
  // [region, value, class]
  for (const want of [['Alaska', '0.4', 'below 10'], ['California', '83.25', '30 or more'], ['Illinois', 'No data', ''], ['Ohio', '15', '10 to 20']]) {
    assert.deepEqual(row(want[0]), want);
  }
  assert.equal(row('New York'), undefined, 'a hidden region is not listed');
  const markers = await page.getByRole('table', { name: 'Markers of the map' }).locator('tbody tr')
    .evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  assert.deepEqual(markers, [['New York', '40.7128, -74.006'], ['LA', '34.05, -118.24']]);
  await toggle.click();
  const hide = page.getByRole('button', { name: 'Hide data table' });
  assert.equal(await hide.getAttribute('aria-expanded'), 'true');
  const shown = await regions.boundingBox();
  const map = await page.locator('.ctv5-root').boundingBox();
  assert.ok(shown.width > 100 && shown.y >= map.y + map.height, 'the table opens under the map');
  await page.screenshot({ path: h.screenshotPath('access-data-table.png'), fullPage: true });
  assert.deepEqual(await violations(page), [], 'with the table shown');
  // After a statement the texts are made again when a reader comes to the map.
  await page.evaluate((u) => ctv5.setGeometries({ usermap: u, geometry: { 2: { title: 'Alaska', heatvalue: 99, hidden: false } } }), U);
  await page.locator('.ctv5-region[data-id="2"]').focus();
  assert.match(await page.locator('.ctv5-desc').textContent(), /Highest: Alaska \(99\)\. Lowest: Alabama, /);
  await hide.click();
  assert.ok((await tables.boundingBox()).width <= 1);
  // The editor's description box and title box send their statements; the text follows.
  await page.evaluate((u) => {
    ctv5.setAccessibility({ usermap: u, accessibility: { description: 'Sales by state.' } });
    ctv5.setMapTitle({ usermap: u, maptitle: { text: 'Sales' } });
  }, U);
  await page.locator('.ctv5-region[data-id="6"]').focus(); // from the button: the focus comes to the map again
  assert.match(await page.locator('.ctv5-desc').textContent(), /^Sales\. Sales by state\. Map of United States\./);
  assert.deepEqual(errors, []);
  await page.close();
});

test('without the table option the description stands alone; a capture page shows the map alone', async () => {
  const d = classesDoc();
  d.accessibility = { description: '', datatable: false };
  d.map.heatmap.enable = false;
  d.map.maptitle.text = 'Sales?';
  h.makePageFolder(root, { mapId: h.USA, name: 'notable', doc: d, pages: ['ctv5.html', 'ctv5_export.html'] });
  const { page } = await h.openMap(browser.context, `${server.url}/notable/ctv5.html`, U);
  await settled(page);
  assert.equal(await page.locator('.ctv5-desc').textContent(), 'Sales? Map of United States. 55 regions. 2 markers. Legends: Sales.');
  assert.equal(await page.getByRole('button', { name: 'Show data table' }).count(), 0);
  await page.goto(`${server.url}/notable/ctv5_export.html`);
  await page.evaluate((id) => window.ctv5.ready(id), U);
  assert.equal(await page.locator('.ctv5-data').count(), 0);
  await page.close();
});

// The tab stops of the map that lie outside its view.
const stopsOutOfView = (page) => page.evaluate(() => {
  const svg = document.querySelector('.ctv5-svg').getBoundingClientRect();
  return [...document.querySelectorAll('.ctv5-root [tabindex="0"]')].filter((e) => {
    const r = e.getBoundingClientRect();
    return r.right <= svg.left || r.left >= svg.right || r.bottom <= svg.top || r.top >= svg.bottom;
  }).map((e) => `${e.dataset.kind}:${e.dataset.id}`);
});

test('keyboard: one tab stop walks the regions; Enter opens the infobox, Escape closes it; only what is in view is a tab stop', async () => {
  const d = h.fullDoc();
  d.map.bubblemap.enable = false;
  d.map.piechart.enable = false;
  d.map.categorylegend.enable = false;
  d.map.maplegend = {};
  d.map.geometry[6].infobox = '<p class="ib">Golden <em>State</em></p>';
  h.makePageFolder(root, { mapId: h.USA, name: 'keys', doc: d });
  const { page, errors } = await h.openMap(browser.context, `${server.url}/keys/ctv5.html`, U);
  const focused = () => page.evaluate(() => document.activeElement.dataset.id || document.activeElement.className);
  assert.equal(await page.locator('.ctv5-svg').getAttribute('tabindex'), '-1', 'the regions stand for the map');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), '41', 'Oregon: the west end of the northern row');
  // Walking east goes along the northern row and on where nothing lies further east, until
  // the last region in reading order.
  const seen = new Set([await focused()]);
  for (let i = 0; i < 60; i++) {
    await page.keyboard.press('ArrowRight');
    seen.add(await focused());
  }
  assert.ok(seen.size > 10, `ArrowRight walks on: ${[...seen]}`);
  const last = await focused();
  await page.keyboard.press('Home');
  await page.keyboard.press('End');
  assert.equal(await focused(), last);
  // California's infobox: focus opens it, Escape closes it, Enter opens it again.
  await page.locator('.ctv5-region[data-id="6"]').focus();
  const infobox = page.locator('.ctv5-infobox');
  await infobox.locator('.ib').waitFor();
  await page.keyboard.press('Escape');
  assert.equal(await infobox.isVisible(), false);
  assert.equal(await focused(), '6', 'the focus stays');
  await page.keyboard.press('Enter');
  await infobox.locator('.ib').waitFor();
  // The focus ring shows on the region.
  assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement).stroke), 'rgb(11, 87, 208)');
  // The markers are tab stops while they are in view; zoomed into Texas, New York is not.
  const nyc = page.locator('.ctv5-marker[data-id="1"]');
  assert.equal(await nyc.getAttribute('tabindex'), '0');
  await page.locator('.ctv5-region[data-id="48"]').focus();
  for (let i = 0; i < 3; i++) await page.keyboard.press('+');
  await page.waitForFunction(() => /scale\(8\)/.test(document.querySelector('.ctv5-zoom').getAttribute('transform')));
  // The tab stops follow the view when Tab is next pressed.
  await page.keyboard.press('Tab');
  assert.equal(await nyc.getAttribute('tabindex'), '-1');
  assert.deepEqual(await stopsOutOfView(page), [], 'nothing outside the view is a tab stop');
  assert.deepEqual(errors, []);
  await page.close();
});

test('contrast and motion: zoom symbols stand out, forced colours keep focus visible, reduced motion zooms at once', async () => {
  const d = h.readTemplateDoc(h.USA);
  // An author's blue symbol on a blue button would vanish.
  d.map.zoom_setting.style = { backgroundColor: '#0000FF', borderColor: '#0000FF', symbolColor: '#0000FF' };
  h.makePageFolder(root, { mapId: h.USA, name: 'blue', doc: d });
  const page = await browser.context.newPage();
  await page.emulateMedia({ reducedMotion: 'reduce', forcedColors: 'active' });
  await page.goto(`${server.url}/blue/ctv5.html`);
  await page.evaluate((id) => window.ctv5.ready(id), U);
  assert.equal(await page.locator('.ctv5-zoomin').evaluate((b) => b.style.color), 'rgb(255, 255, 255)');
  // Without motion the view is at its new level as soon as the button is pressed.
  const before = await page.locator('.ctv5-zoom').getAttribute('transform');
  await page.locator('.ctv5-zoomin').click();
  assert.match(await page.locator('.ctv5-zoom').getAttribute('transform'), /scale\(2\)$/, `from ${before}`);
  assert.equal(await page.locator('.ctv5-regions').evaluate((g) => getComputedStyle(g).transitionDuration), '0s');
  // In forced colours the focus ring takes the system's highlight colour. Back from the
  // zoom button past the home button is the map's tab stop.
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.ok(await page.evaluate(() => document.activeElement.classList.contains('ctv5-region')));
  const [stroke, highlight] = await page.evaluate(() => {
    const probe = document.createElement('div');
    probe.style.color = 'Highlight';
    document.body.appendChild(probe);
    return [getComputedStyle(document.activeElement).stroke, getComputedStyle(probe).color];
  });
  assert.equal(stroke, highlight);
  assert.deepEqual(await violations(page), []);
  await page.close();
});

test('the published World page stays within 150 KB gzipped', async () => {
  const zlib = await import('node:zlib');
  const dir = `${root}/world`;
  const files = ['ctv5.html', 'ctv5core.js', `ctv5map_${h.WORLD}.js`, `ctv5usermap_${U}.js`];
  const bytes = files.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(`${dir}/${f}`), { level: 9 }).length, 0);
  assert.ok(bytes <= 150 * 1024, `${bytes} bytes`);
});

test('keyboard: markers drawn on a canvas keep one tab stop in the view and Tab walks those in view', async () => {
  const d = h.readTemplateDoc(h.USA);
  // A grid of 600 markers over the country: the canvas draws them.
  d.map.marker = {};
  for (let i = 0; i < 600; i++) {
    d.map.marker[i + 1] = { categoryid: 0, lat: 26 + (i % 20) * 1.2, lng: -124 + Math.floor(i / 20) * 1.9, name: `M${i + 1}`, icon: {}, label: { text: '' } };
  }
  h.makePageFolder(root, { mapId: h.USA, name: 'canvas', doc: d });
  const { page, errors } = await h.openMap(browser.context, `${server.url}/canvas/ctv5.html`, U);
  assert.equal(await page.locator('.ctv5-marker-canvas').count(), 1);
  await page.locator('.ctv5-region[data-id="48"]').focus();
  for (let i = 0; i < 3; i++) await page.keyboard.press('+');
  await page.waitForFunction(() => /scale\(8\)/.test(document.querySelector('.ctv5-zoom').getAttribute('transform')));
  // Tab leaves the regions for the first marker in view, and walks on through those in view.
  const seen = [];
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press('Tab');
    seen.push(await page.evaluate(() => `${document.activeElement.dataset.kind}:${document.activeElement.dataset.id}`));
    assert.deepEqual(await stopsOutOfView(page), [], `after ${seen}`);
  }
  assert.ok(seen.every((s) => s.startsWith('marker:')), seen.join(' '));
  const first = Number(seen[0].split(':')[1]);
  assert.ok(first > 1, `marker 1 lies far outside Texas: ${seen}`);
  const inView = await page.evaluate(() => {
    const svg = document.querySelector('.ctv5-svg').getBoundingClientRect();
    const r = document.activeElement.getBoundingClientRect();
    return r.left < svg.right && r.right > svg.left && r.top < svg.bottom && r.bottom > svg.top;
  });
  assert.ok(inView);
  assert.deepEqual(errors, []);
  await page.close();
});
