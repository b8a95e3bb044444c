// SPDX-License-Identifier: GPL-3.0-or-later
// Countries too small to see on the World map are drawn with a circle that is part of the
// country: it takes its colour, its clicks and its infobox, in the published page and in the
// editor's page alike.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as h from './helpers.mjs';

const U = 41234567;
const SINGAPORE = 702;
const FRANCE = 250;
let root;
let server;
let browser;
let suite;

const mapFile = () => {
  const text = fs.readFileSync(path.join(h.mapsDir, String(h.WORLD), `ctv5map_${h.WORLD}.js`), 'utf8');
  return JSON.parse(text.slice('ctv5.registerMap('.length, -3));
};

before(async () => {
  ({ root, server, browser } = suite = await h.openSuite());
  const doc = h.readTemplateDoc(h.WORLD);
  doc.infobox.show = 'onmouseclick';
  doc.map.geometry[SINGAPORE].fill = '#123456';
  doc.map.geometry[SINGAPORE].infobox = '<p class="ib">Lion City</p>';
  h.makePageFolder(root, { mapId: h.WORLD, name: 'world', doc });
});

after(() => suite.close());

// A point inside the circle but off the country's own shape, in page coordinates: the circle's
// rim lies 4 map units from its centre on a map of 960 pixels, the country within a pixel or two
// of it.
async function circlePoint(page, id) {
  return page.evaluate((rid) => {
    const p = document.querySelector(`.ctv5-region[data-id="${rid}"]`);
    const b = p.getBoundingClientRect();
    return { x: b.left + b.width / 2 + b.width * 0.35, y: b.top + b.height / 2, width: b.width };
  }, id);
}

test('the World map marks tiny countries only', () => {
  const tiny = mapFile().tiny;
  assert.ok(tiny[SINGAPORE], 'Singapore is marked');
  assert.ok(!tiny[FRANCE], 'France is not');
});

test('a tiny country\'s circle takes its colour and a click in the published page', async () => {
  const { page, errors } = await h.openMap(browser.context, `${server.url}/world/ctv5.html`, U);
  const region = page.locator(`.ctv5-region[data-id="${SINGAPORE}"]`);
  assert.equal(await region.getAttribute('fill'), '#123456');
  const at = await circlePoint(page, SINGAPORE);
  assert.ok(at.width >= 7, `the circle is drawn (${at.width} pixels wide)`);
  const hit = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.dataset.id, at);
  assert.equal(hit, String(SINGAPORE));
  await page.mouse.click(at.x, at.y);
  await page.locator('.ctv5-infobox .ib').waitFor();
  assert.equal(await page.locator('.ctv5-infobox .ib').textContent(), 'Lion City');
  await page.screenshot({ path: h.screenshotPath('tiny-singapore.png'), clip: { x: at.x - 60, y: at.y - 40, width: 120, height: 80 } });
  assert.deepEqual(errors, []);
  await page.close();
});

test('the editor picks a tiny country by its circle', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/world/ctv5.html`, U);
  await page.evaluate((s) => { (0, eval)(s); }, `ctv5.setMode({"usermap":${U},"mode":"edit"});`);
  const at = await circlePoint(page, SINGAPORE);
  await page.mouse.click(at.x, at.y);
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'geometry'),
    { object: 'geometry', event: 'click', id: String(SINGAPORE) });
  await page.close();
});
