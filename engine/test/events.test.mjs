// SPDX-License-Identifier: GPL-3.0-or-later
// Console events written by the page, driven with real mouse and keyboard input.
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
  const full = h.fullDoc();
  full.map.bubblemap.enable = false;
  full.map.piechart.enable = false;
  full.map.heatmap.enable = false;
  delete full.map.geometry[20];
  h.makePageFolder(root, { mapId: h.USA, name: 'full', doc: full });
  const start = h.readTemplateDoc(h.USA);
  start.map.zoom_setting.editing = { zoom: 2, x: -300, y: -120 };
  start.map.zoom_setting.maxzoomlevel = 4;
  start.map.zoom = 1.5;
  h.makePageFolder(root, { mapId: h.USA, name: 'editing', doc: start });
  const click = h.fullDoc();
  click.infobox.show = 'onmouseclick';
  click.map.bubblemap.enable = false;
  click.map.piechart.enable = false;
  h.makePageFolder(root, { mapId: h.USA, name: 'click', doc: click });
});

after(() => suite.close());

const run = (page, statement) => page.evaluate((s) => { (0, eval)(s); }, statement);
const mode = (page, m) => run(page, `ctv5.setMode({"usermap":${U},"mode":"${m}"});`);
const keys = (e) => Object.keys(e).sort();

async function mapPoint(page, fx, fy) {
  const b = await page.locator('.ctv5-svg').boundingBox();
  return { x: b.x + b.width * fx, y: b.y + b.height * fy };
}

test('edit tool: clicks on regions, elements, legends and the category legend', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  await mode(page, 'edit');
  const tx = await h.regionPoint(page, 48);
  await page.mouse.click(tx.x, tx.y);
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'geometry'), { object: 'geometry', event: 'click', id: '48' });
  // A region the user map has no settings for yet is picked all the same.
  const ks = await h.regionPoint(page, 20);
  await page.mouse.click(ks.x, ks.y);
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'geometry' && e.id === '20'), { object: 'geometry', event: 'click', id: '20' });
  await page.locator('.ctv5-marker[data-id="1"] .ctv5-hit').click();
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'marker'), { object: 'marker', event: 'click', id: 1 });
  await page.locator('.ctv5-maprect[data-id="1"] .ctv5-hit').click({ force: true });
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'maprect'), { object: 'maprect', event: 'click', id: 1 });
  await page.locator('.ctv5-legend[data-id="1"]').click();
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'maplegend'), { object: 'maplegend', event: 'click', id: 1 });
  const cities = page.getByLabel('Cities');
  await cities.click();
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'categorylegend'), { object: 'categorylegend', event: 'click' });
  assert.equal(await cities.isChecked(), true, 'the editor opens its dialog instead of switching');
  // Keyboard: a focused region is activated with Enter.
  await page.locator('.ctv5-region[data-id="6"]').focus();
  assert.equal(await page.locator('.ctv5-infobox .ib').count(), 1, 'focus shows what hover shows');
  await page.keyboard.press('Enter');
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'geometry' && e.id === '6'), { object: 'geometry', event: 'click', id: '6' });
  await page.close();
});

test('marker and label tools add an element per click with the next id', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  await mode(page, 'marker');
  const p = await mapPoint(page, 0.5, 0.45);
  await page.mouse.click(p.x, p.y);
  const m = await h.waitForEvent(events, (e) => e.event === 'newmarker');
  assert.deepEqual(keys(m), ['event', 'id', 'lat', 'lng', 'object']);
  assert.equal(m.id, 3);
  assert.ok(m.lat > 30 && m.lat < 45 && m.lng > -110 && m.lng < -85, JSON.stringify(m));
  await page.mouse.click(p.x + 30, p.y);
  assert.equal((await h.waitForEvent(events, (e) => e.event === 'newmarker' && e.id === 4)).id, 4);
  assert.equal(await page.locator('.ctv5-marker').count(), 4);
  await mode(page, 'maplabel');
  await page.mouse.click(p.x, p.y + 40);
  const l = await h.waitForEvent(events, (e) => e.event === 'newmaplabel');
  assert.deepEqual(keys(l), ['event', 'id', 'lat', 'lng', 'object']);
  assert.equal(l.object, 'maplabel');
  assert.equal(l.id, 2);
  await page.close();
});

test('path, curve and polygon tools add points per click and finish on double click or Enter', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  const cases = [['mappath', 3, 'dblclick', 2], ['mapcurve', 2, 'dblclick', 2], ['mappoly', 4, 'enter', 2]];
  for (const [tool, n, finish, id] of cases) {
    await mode(page, tool);
    for (let i = 0; i < n; i++) {
      const p = await mapPoint(page, 0.3 + i * 0.08, 0.35 + (i % 2) * 0.1);
      if (finish === 'dblclick' && i === n - 1) await page.mouse.dblclick(p.x, p.y);
      else await page.mouse.click(p.x, p.y);
    }
    if (finish === 'enter') await page.keyboard.press('Enter');
    const e = await h.waitForEvent(events, (ev) => ev.event === `new${tool}`);
    assert.deepEqual(keys(e), ['event', 'id', 'object', 'points']);
    assert.equal(e.object, tool);
    assert.equal(e.id, id);
    assert.equal(e.points.split(';').length, n, `${tool}: ${e.points}`);
    assert.match(e.points, /^-?\d+(\.\d+)?,-?\d+(\.\d+)?(;-?\d+(\.\d+)?,-?\d+(\.\d+)?)*$/);
    assert.equal(await page.locator(`.ctv5-${tool}[data-id="${id}"]`).count(), 1);
  }
  // Escape drops an unfinished drawing.
  await mode(page, 'mappath');
  const a = await mapPoint(page, 0.2, 0.2);
  await page.mouse.click(a.x, a.y);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Enter');
  await new Promise((r) => setTimeout(r, 100));
  assert.equal(events.filter((e) => e.event === 'newmappath').length, 1);
  await page.close();
});

test('rectangle tool draws by dragging', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  await mode(page, 'maprect');
  const a = await mapPoint(page, 0.3, 0.3);
  const b = await mapPoint(page, 0.45, 0.5);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move((a.x + b.x) / 2, (a.y + b.y) / 2, { steps: 3 });
  await page.mouse.move(b.x, b.y, { steps: 3 });
  await page.mouse.up();
  const e = await h.waitForEvent(events, (ev) => ev.event === 'newmaprect');
  assert.equal(e.id, 2);
  const pts = e.points.split(';').map((s) => s.split(',').map(Number));
  assert.equal(pts.length, 2);
  assert.ok(pts[0][0] > pts[1][0] && pts[0][1] < pts[1][1], 'from north-west to south-east');
  assert.equal(events.filter((ev) => ev.object === 'map' && ev.event === 'poschange').length, 0, 'the map did not pan');
  await page.close();
});

test('edit tool drags markers, labels and the points of a selected shape', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  await mode(page, 'edit');
  const box = await page.locator('.ctv5-marker[data-id="1"] .ctv5-hit').boundingBox();
  const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x - 60, from.y + 40, { steps: 5 });
  await page.mouse.up();
  const e = await h.waitForEvent(events, (ev) => ev.object === 'marker' && ev.event === 'poschange');
  assert.deepEqual(keys(e), ['event', 'id', 'lat', 'lng', 'object']);
  assert.equal(e.id, 1);
  assert.ok(e.lat < 40.7 && e.lng < -74, JSON.stringify(e));
  assert.equal(events.filter((ev) => ev.event === 'click').length, 0, 'a drag is not a click');
  assert.equal(events.filter((ev) => ev.object === 'map').length, 0, 'the map did not pan');
  await run(page, `ctv5.selectMapPaths({"usermap":${U},"id":1});`);
  const handle = await page.locator('.ctv5-handle').nth(1).boundingBox();
  await page.mouse.move(handle.x + 5, handle.y + 5);
  await page.mouse.down();
  await page.mouse.move(handle.x + 5, handle.y + 60, { steps: 5 });
  await page.mouse.up();
  const p = await h.waitForEvent(events, (ev) => ev.object === 'mappath' && ev.event === 'poschange');
  assert.deepEqual(keys(p), ['event', 'id', 'object', 'points']);
  const pts = p.points.split(';');
  assert.equal(pts.length, 3);
  assert.equal(pts[0], '41.88,-87.63');
  assert.notEqual(pts[1], '39.74,-104.99');
  await page.close();
});

test('view: starts from the editing view, reports every change and answers the three queries', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/editing/ctv5.html`, U);
  const transform = await page.locator('.ctv5-zoom').getAttribute('transform');
  assert.equal(transform, 'translate(-300,-120) scale(2)');
  await mode(page, 'edit');
  await page.locator('.ctv5-zoomin').click();
  const z = await h.waitForEvent(events, (e) => e.object === 'map' && e.event === 'poschange');
  assert.deepEqual(keys(z), ['event', 'object', 'x', 'y', 'zoom']);
  assert.equal(z.zoom, 4);
  assert.equal(await page.locator('.ctv5-zoomin').isDisabled(), true, 'maximum zoom reached');
  const c = await mapPoint(page, 0.5, 0.5);
  await page.mouse.move(c.x, c.y);
  await page.mouse.wheel(0, -400);
  await new Promise((r) => setTimeout(r, 300));
  assert.ok(!events.some((e) => e.event === 'poschange' && e.zoom > 4), 'never beyond the maximum');
  await page.mouse.wheel(0, 300);
  const w = await h.waitForEvent(events, (e) => e.event === 'poschange' && e.zoom < 4);
  assert.ok(w.zoom >= 1);
  // Dragging pans.
  const before = events.length;
  await page.mouse.move(c.x, c.y);
  await page.mouse.down();
  await page.mouse.move(c.x + 80, c.y + 30, { steps: 4 });
  await page.mouse.up();
  const pan = await h.waitForEvent(events, (e) => events.indexOf(e) >= before && e.event === 'poschange');
  assert.ok(Math.abs(pan.x - w.x - 80) < 2 && Math.abs(pan.y - w.y - 30) < 2, JSON.stringify([w, pan]));
  await run(page, `ctv5.getLatLng({"usermap":${U}});`);
  const ll = await h.waitForEvent(events, (e) => e.event === 'getlatlng');
  assert.deepEqual(keys(ll), ['event', 'lat', 'lng', 'object', 'zoom']);
  assert.equal(ll.zoom, pan.zoom);
  assert.ok(ll.lat > 15 && ll.lat < 60 && ll.lng > -140 && ll.lng < -60, JSON.stringify(ll));
  await run(page, `ctv5.getMaxZoom({"usermap":${U}});`);
  await run(page, `ctv5.getMinZoom({"usermap":${U}});`);
  const mx = await h.waitForEvent(events, (e) => e.event === 'getmaxzoom');
  const mn = await h.waitForEvent(events, (e) => e.event === 'getminzoom');
  assert.deepEqual(mx, { object: 'map', event: 'getmaxzoom', zoom: pan.zoom, prezoom: 1.5 });
  assert.deepEqual(mn, { object: 'map', event: 'getminzoom', zoom: pan.zoom, prezoom: 1.5 });
  // Home returns to the default view: zoom 1.5 centred on the default point.
  await page.locator('.ctv5-home').click();
  const home = await h.waitForEvent(events, (e) => e.event === 'poschange' && e.zoom === 1.5);
  assert.equal(home.zoom, 1.5);
  // Switches: no dragging, no wheel.
  await run(page, `ctv5.setZoomSetting({"usermap":${U},"zoom_setting":{"draggable":false}});`);
  await run(page, `ctv5.setZoomSetting({"usermap":${U},"zoom_setting":{"mouseWheel":false}});`);
  const n = events.length;
  await page.mouse.move(c.x, c.y);
  await page.mouse.down();
  await page.mouse.move(c.x + 80, c.y + 30, { steps: 4 });
  await page.mouse.up();
  await page.mouse.wheel(0, -300);
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(events.slice(n).filter((e) => e.event === 'poschange').length, 0);
  await page.close();
});

test('links: the editor gets "popup", the published page follows them; infobox on click', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/click/ctv5.html`, U);
  await mode(page, 'normal');
  const tx = await h.regionPoint(page, 48);
  await page.mouse.click(tx.x, tx.y);
  assert.deepEqual(await h.waitForEvent(events, (e) => e.event === 'popup'), { object: 'map', event: 'popup', url: 'https://example.org/texas' });
  assert.equal(page.url(), `${server.url}/click/ctv5.html`);
  // Infobox shown on click, with %_BASE_% resolved to the map's folder.
  const ca = await h.regionPoint(page, 6);
  await page.mouse.move(ca.x, ca.y);
  assert.equal(await page.locator('.ctv5-infobox').isVisible(), false);
  await page.mouse.click(ca.x, ca.y);
  await page.locator('.ctv5-infobox .ib').waitFor();
  assert.equal(await page.locator('.ctv5-infobox .ctv5-infobox-title').textContent(), 'California <img src=x onerror=alert(1)>');
  assert.equal(await page.locator('.ctv5-infobox img').getAttribute('src'), `${server.url}/click/mapmedia/pic.png`);
  await page.close();
  // A published page (no setMode) opens a link in the target it names.
  const pub = await h.openMap(browser.context, `${server.url}/click/ctv5.html`, U);
  const [popup] = await Promise.all([
    browser.context.waitForEvent('page'),
    pub.page.mouse.click(tx.x, tx.y),
  ]);
  // The new page may not have an address yet when it is announced.
  await popup.waitForURL(/example\.org\/texas|about:blank|chrome-error/, { waitUntil: 'commit' });
  await popup.close();
  assert.equal(pub.events.filter((e) => e.event === 'popup').length, 0);
  await pub.page.close();
});

test('getlatlng names the real view centre on the United States map, also outside every inset', async () => {
  const [W, H, k] = [960, 562, 2];
  const parse = (tr) => tr.match(/-?\d+(\.\d+)?(e-?\d+)?/g).map(Number);
  // Centres of the view in map units: [case, point, whether the default view can restore it exactly]
  const cases = [
    ['below the map', [480, 760], true],
    ['in the sea beside the Puerto Rico inset', [922, 557.6], true],
    ['far west, where the main part would put Hawaii', [-622, 264], false],
  ];
  for (const [i, [name, p, exact]] of cases.entries()) {
    const doc = h.readTemplateDoc(h.USA);
    doc.map.zoom_setting.editing = { zoom: k, x: W / 2 - k * p[0], y: H / 2 - k * p[1] };
    h.makePageFolder(root, { mapId: h.USA, name: `ll${i}`, doc });
    const { page, events } = await h.openMap(browser.context, `${server.url}/ll${i}/ctv5.html`, U);
    await run(page, `ctv5.getLatLng({"usermap":${U}});`);
    const ll = await h.waitForEvent(events, (e) => e.event === 'getlatlng');
    await page.close();
    assert.equal(ll.zoom, k, name);
    assert.ok(Math.abs(ll.lat - doc.map.lat) > 0.5 || Math.abs(ll.lng - doc.map.lng) > 0.5, `${name}: not the default view`);
    // Made the default view, the reported point is where the page opens.
    const back = h.readTemplateDoc(h.USA);
    Object.assign(back.map, { zoom: ll.zoom, lat: ll.lat, lng: ll.lng });
    h.makePageFolder(root, { mapId: h.USA, name: `back${i}`, doc: back });
    const again = await h.openMap(browser.context, `${server.url}/back${i}/ctv5.html`, U);
    const [tx, ty, tk] = parse(await again.page.locator('.ctv5-zoom').getAttribute('transform'));
    await again.page.close();
    assert.equal(tk, k);
    const c = [(W / 2 - tx) / k, (H / 2 - ty) / k];
    if (exact) {
      assert.ok(Math.hypot(c[0] - p[0], c[1] - p[1]) < 0.5, `${name}: ${JSON.stringify([ll, c])}`);
    } else {
      // No geographic point shows there: the nearest one on the way to the map's middle.
      const m = [W / 2, H / 2];
      const t = ((c[0] - m[0]) * (p[0] - m[0]) + (c[1] - m[1]) * (p[1] - m[1])) / ((p[0] - m[0]) ** 2 + (p[1] - m[1]) ** 2);
      const off = Math.hypot(m[0] + t * (p[0] - m[0]) - c[0], m[1] + t * (p[1] - m[1]) - c[1]);
      assert.ok(t > 0.3 && t < 1 && off < 1, `${name}: ${JSON.stringify([ll, c, t, off])}`);
    }
  }
});

test('views beyond the zoom limits open at the nearest allowed level, around the same centre', async () => {
  // [editing view, default zoom, expected transform]
  const cases = [
    [{ zoom: 8, x: -1920, y: -1124 }, 1, 'translate(-720,-421.5) scale(4)'],
    [{ zoom: 0.25, x: 360, y: 210.75 }, 1, 'translate(0,0) scale(1)'],
  ];
  for (const [i, [editing, zoom, expected]] of cases.entries()) {
    const doc = h.readTemplateDoc(h.USA);
    Object.assign(doc.map.zoom_setting, { editing, maxzoomlevel: 4, minzoomlevel: 1 });
    doc.map.zoom = zoom;
    h.makePageFolder(root, { mapId: h.USA, name: `lim${i}`, doc });
    const { page } = await h.openMap(browser.context, `${server.url}/lim${i}/ctv5.html`, U);
    assert.equal(await page.locator('.ctv5-zoom').getAttribute('transform'), expected);
    await page.close();
  }
});
