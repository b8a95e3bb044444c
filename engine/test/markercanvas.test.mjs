// SPDX-License-Identifier: GPL-3.0-or-later
// Large marker sets drawn on a canvas: the markers someone points at, focuses or drags become
// elements and behave as the markers of a small set do; the capture page keeps them all as SVG.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './helpers.mjs';

const U = 41234567;
const COUNT = 600;
let root;
let server;
let browser;
let suite;

// Markers on a grid over Europe, Africa and Asia, each with a label, the second with an infobox.
function markerDoc() {
  const doc = h.readTemplateDoc(h.WORLD);
  doc.map.marker = {};
  const style = { fontSize: '12px', fontColor: '#000000', fontFamily: 'Arial', fontStyle: 'normal', fontWeight: 'normal', shadowColor: '#FFFFFF', shadowOpacity: 0.7 };
  for (let i = 1; i <= COUNT; i++) {
    const row = Math.floor((i - 1) / 30);
    const col = (i - 1) % 30;
    doc.map.marker[i] = {
      categoryid: 0, lat: 60 - row * 4, lng: -10 + col * 5, name: `Marker ${i}`,
      icon: { type: 'local', path: 'mapicons/icon017.svg', width: '16px', height: '16px', anchorx: '-8px', anchory: '-16px' },
      label: { text: i <= 3 ? `Place ${i}` : '', position: 'right', offsetX: '0px', offsetY: '0px', style },
      infobox: i === 2 ? '<p>Info two</p>' : '',
    };
  }
  return doc;
}

before(async () => {
  ({ root, server, browser } = suite = await h.openSuite());
  h.makePageFolder(root, { mapId: h.WORLD, name: 'many', doc: markerDoc(), pages: ['ctv5.html', 'ctv5_export.html'] });
});

after(() => suite.close());

const run = (page, statement) => page.evaluate((s) => { (0, eval)(s); }, statement);
const centre = (b) => ({ x: b.x + b.width / 2, y: b.y + b.height / 2 });

// The canvas's alpha at a point of the page, once the icons have loaded and been drawn.
async function drawnAt(page, p) {
  return page.evaluate(async ({ x, y }) => {
    const canvas = document.querySelector('.ctv5-marker-canvas canvas');
    for (let i = 0; i < 50; i++) {
      const r = canvas.getBoundingClientRect();
      const k = canvas.width / r.width;
      const a = canvas.getContext('2d').getImageData(Math.round((x - r.left) * k), Math.round((y - r.top) * k), 1, 1).data[3];
      if (a > 0) return a;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return 0;
  }, p);
}

// Where marker 2 is: Tab from the first marker focuses it, then it lets go of the focus.
async function secondMarker(page) {
  await page.focus('.ctv5-marker[data-id="1"]');
  await page.keyboard.press('Tab');
  const box = await page.locator('.ctv5-marker[data-id="2"] .ctv5-hit').boundingBox();
  await page.evaluate(() => document.activeElement.blur());
  await page.waitForFunction(() => !document.querySelector('.ctv5-marker[data-id="2"]'));
  return centre(box);
}

test('a large marker set is drawn on a canvas, with only the markers\' tab stop as an element', async () => {
  const { page, errors } = await h.openMap(browser.context, `${server.url}/many/ctv5.html`, U);
  assert.equal(await page.locator('.ctv5-marker').count(), 1);
  const first = page.locator('.ctv5-marker[data-id="1"]');
  assert.equal(await first.getAttribute('tabindex'), '0');
  assert.equal(await first.getAttribute('aria-label'), 'Place 1');
  assert.ok(await drawnAt(page, centre(await first.locator('.ctv5-hit').boundingBox())) > 0, 'the first marker is on the canvas');
  const p2 = await secondMarker(page);
  assert.ok(await drawnAt(page, p2) > 0, 'so is the second');
  await page.screenshot({ path: h.screenshotPath('markercanvas.png') });
  assert.deepEqual(errors, []);
  await page.close();
});

test('Tab and Shift+Tab walk the canvas markers in id order', async () => {
  const { page } = await h.openMap(browser.context, `${server.url}/many/ctv5.html`, U);
  await page.focus('.ctv5-marker[data-id="1"]');
  const focused = () => page.evaluate(() => [document.activeElement.getAttribute('data-id'), document.activeElement.getAttribute('aria-label')]);
  await page.keyboard.press('Tab');
  assert.deepEqual(await focused(), ['2', 'Place 2']);
  // A focused marker shows what hovering shows: marker 2's infobox.
  await page.locator('.ctv5-infobox', { hasText: 'Info two' }).waitFor({ state: 'visible' });
  await page.keyboard.press('Tab');
  assert.deepEqual(await focused(), ['3', 'Place 3']);
  await page.keyboard.press('Tab');
  assert.deepEqual(await focused(), ['4', 'Marker 4']);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.deepEqual(await focused(), ['1', 'Place 1']);
  // Only the focused marker and the tab stop are elements.
  assert.equal(await page.locator('.ctv5-marker').count(), 1);
  await page.close();
});

test('pointing at a canvas marker shows its infobox, and the edit tool clicks and drags it', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/many/ctv5.html`, U);
  const p = await secondMarker(page);
  await page.mouse.move(p.x, p.y);
  await page.locator('.ctv5-infobox', { hasText: 'Info two' }).waitFor({ state: 'visible' });
  assert.equal(await page.locator('.ctv5-marker[data-id="2"]').count(), 1);
  await page.mouse.move(p.x, p.y - 200);
  await page.waitForFunction(() => !document.querySelector('.ctv5-marker[data-id="2"]'));

  await run(page, `ctv5.setMode({"usermap":${U},"mode":"edit"});`);
  await page.mouse.move(p.x, p.y);
  await page.mouse.click(p.x, p.y);
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'marker'), { object: 'marker', event: 'click', id: 2 });
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  // North of the grid, where no other marker lies on top of it.
  await page.mouse.move(p.x + 30, p.y - 40, { steps: 5 });
  await page.mouse.up();
  const moved = await h.waitForEvent(events, (e) => e.object === 'marker' && e.event === 'poschange');
  assert.equal(moved.id, 2);
  assert.ok(moved.lat > 60, JSON.stringify(moved));
  assert.equal(events.filter((e) => e.object === 'map').length, 0, 'the map did not pan');
  // The canvas draws it at its new place, where the pointer finds it again.
  await page.mouse.move(p.x + 30, p.y + 300);
  await page.waitForFunction(() => !document.querySelector('.ctv5-marker[data-id="2"]'));
  await page.mouse.move(p.x + 30, p.y - 40);
  assert.equal(await page.locator('.ctv5-marker[data-id="2"]').count(), 1);
  assert.ok(await drawnAt(page, { x: p.x + 30, y: p.y - 40 }) > 0);
  await page.close();
});

test('after a zoom step the canvas draws the markers at their new places', async () => {
  const { page } = await h.openMap(browser.context, `${server.url}/many/ctv5.html`, U);
  await page.emulateMedia({ reducedMotion: 'reduce' });
  // Near the middle of the map, so that it stays in view.
  const marker = { ...markerDoc().map.marker[1], lat: 10, lng: 20 };
  await run(page, `ctv5.setMarkers({"usermap":${U},"marker":{"1":${JSON.stringify(marker)}}});`);
  const before = centre(await page.locator('.ctv5-marker[data-id="1"] .ctv5-hit').boundingBox());
  await page.getByRole('button', { name: 'Zoom in' }).click();
  const after = centre(await page.locator('.ctv5-marker[data-id="1"] .ctv5-hit').boundingBox());
  assert.ok(Math.hypot(after.x - before.x, after.y - before.y) > 20, 'the marker moved');
  assert.ok(await drawnAt(page, after) > 0);
  await page.close();
});

test('the capture page keeps every marker an SVG element, for the SVG export', async () => {
  const { page, errors } = await h.openMap(browser.context, `${server.url}/many/ctv5_export.html`, U);
  assert.equal(await page.locator('.ctv5-marker').count(), COUNT);
  assert.equal(await page.locator('.ctv5-marker-canvas').count(), 0);
  assert.deepEqual(errors, []);
  await page.close();
});
