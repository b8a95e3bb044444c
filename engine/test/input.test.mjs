// SPDX-License-Identifier: GPL-3.0-or-later
// Touch, keyboard and pointer details of the published map: taps, pinch zoom, the roving
// tab order of the regions, infobox sensitivity and links inside the page.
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
  full.map.geometry[12].link = 'details/florida.html';
  h.makePageFolder(root, { mapId: h.USA, name: 'full', doc: full });
  const click = h.fullDoc();
  click.infobox.show = 'onmouseclick';
  click.map.bubblemap.enable = false;
  click.map.piechart.enable = false;
  click.map.geometry[6].infobox = '<p class="ib">Read <a class="more" href="https://example.org/more">more</a></p>';
  h.makePageFolder(root, { mapId: h.USA, name: 'click', doc: click });
  h.makePageFolder(root, { mapId: h.WORLD, name: 'world' });
  for (const s of [0, 20, 30]) {
    const d = h.readTemplateDoc(h.USA);
    d.infobox.style.sensitivity = s;
    d.map.geometry[48].infobox = '<p class="ib">Lone Star</p>';
    h.makePageFolder(root, { mapId: h.USA, name: `sens${s}`, doc: d });
  }
});

after(() => suite.close());

const run = (page, statement) => page.evaluate((s) => { (0, eval)(s); }, statement);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test('touch: a first tap shows what hover shows, the next tap acts, a pinch zooms', async () => {
  const touch = await h.launchTouch();
  try {
    const { page, events, errors } = await h.openMap(touch.context, `${server.url}/full/ctv5.html`, U);
    await run(page, `ctv5.setMode({"usermap":${U},"mode":"normal"});`);
    const fill = (id) => page.locator(`.ctv5-region[data-id="${id}"]`).getAttribute('fill');
    const normal = await fill(48);
    const tx = await h.regionPoint(page, 48);
    await page.touchscreen.tap(tx.x, tx.y);
    await sleep(600);
    assert.equal(await page.locator('.ctv5-tooltip').textContent(), 'Texas');
    assert.equal(await page.locator('.ctv5-tooltip').isVisible(), true);
    assert.notEqual(await fill(48), normal, 'the tapped region is highlighted');
    assert.equal(events.filter((e) => e.event === 'popup').length, 0, 'the first tap does not follow the link');
    await page.touchscreen.tap(tx.x, tx.y);
    assert.deepEqual(await h.waitForEvent(events, (e) => e.event === 'popup'), { object: 'map', event: 'popup', url: 'https://example.org/texas' });
    await sleep(600);
    // A tap on a region with an infobox opens it; a tap on the sea closes what is open.
    const ca = await h.regionPoint(page, 6);
    await page.touchscreen.tap(ca.x, ca.y);
    await page.locator('.ctv5-infobox .ib').waitFor();
    await sleep(600);
    const sea = await page.evaluate(() => {
      const b = document.querySelector('.ctv5-svg').getBoundingClientRect();
      for (let fx = 0.3; fx < 0.8; fx += 0.02) {
        for (let fy = 0.98; fy > 0.7; fy -= 0.02) {
          const x = b.left + b.width * fx;
          const y = b.top + b.height * fy;
          if (document.elementFromPoint(x, y).classList.contains('ctv5-svg')) return { x, y };
        }
      }
      return null;
    });
    await page.touchscreen.tap(sea.x, sea.y);
    await page.locator('.ctv5-infobox').waitFor({ state: 'hidden' });
    await sleep(600);

    // Two fingers moving apart from 60 to 180 pixels zoom by three around their middle.
    const b = await page.locator('.ctv5-svg').boundingBox();
    const cx = b.x + b.width / 2;
    const cy = b.y + b.height / 2;
    const t0 = (await page.locator('.ctv5-zoom').getAttribute('transform')).match(/-?[\d.]+/g).map(Number);
    const cdp = await touch.context.newCDPSession(page);
    const before = events.length;
    const fingers = (d) => [{ x: cx - d, y: cy, id: 1 }, { x: cx + d, y: cy, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(30) });
    for (let d = 40; d <= 90; d += 10) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const z = await h.waitForEvent(events, (e) => events.indexOf(e) >= before && e.object === 'map' && e.event === 'poschange');
    assert.ok(Math.abs(z.zoom - 3) < 0.05, JSON.stringify(z));
    // The point under the fingers' middle stays put.
    const [mx, my] = [480, 281];
    assert.ok(Math.abs(z.x - (mx - 3 * (mx - t0[0]))) < 3 && Math.abs(z.y - (my - 3 * (my - t0[1]))) < 3, JSON.stringify([t0, z]));
    assert.deepEqual(errors.filter((e) => !/Failed to load resource/.test(e)), [], 'only the missing infobox picture');
  } finally {
    await touch.close();
  }
});

test('keyboard: the regions are one tab stop; arrows, Home and End move, Enter and Space act', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/world/ctv5.html`, U);
  const stops = () => page.locator('.ctv5-region[tabindex="0"]').count();
  const focused = () => page.evaluate(() => {
    const a = document.activeElement;
    return a && a.classList.contains('ctv5-region') ? Number(a.dataset.id) : null;
  });
  const names = await page.locator('.ctv5-region[tabindex]').evaluateAll((els) => els.map((e) => e.getAttribute('aria-label')).sort((a, b) => a.localeCompare(b)));
  assert.equal(names.length, 241);
  assert.equal(await stops(), 1);
  // Tab enters the layer at the first region by name and leaves it with the next Tab.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), names[0]);
  assert.equal(await page.locator('.ctv5-tooltip').textContent(), names[0], 'focus shows the tooltip');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), null);
  assert.equal(await page.evaluate(() => document.activeElement.className), 'ctv5-btn ctv5-home');
  await page.keyboard.press('End');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), names[0]);
  await page.keyboard.press('End');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), names[names.length - 1]);
  await page.keyboard.press('Home');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), names[0]);
  // Arrows go to a neighbour that way. [from, key, acceptable regions]
  const moves = [
    [724, 'ArrowUp', [250, 20]], // Spain: France or Andorra
    [250, 'ArrowDown', [724, 20]],
    [250, 'ArrowRight', [276, 756, 442, 380, 56, 492]], // France: its eastern neighbours
    [276, 'ArrowLeft', [250, 442, 56, 528]], // Germany: its western neighbours
    [76, 'ArrowLeft', [604, 68, 600, 170]], // Brazil: Peru, Bolivia, Paraguay, Colombia
    [250, 'ArrowUp', [826, 56, 442, 276, 528, 831, 832]], // France: north across the Channel or by land
  ];
  for (const [from, key, ok] of moves) {
    await page.locator(`.ctv5-region[data-id="${from}"]`).focus();
    await page.keyboard.press(key);
    const to = await focused();
    assert.ok(ok.includes(to), `${from} ${key} gave ${to}`);
    assert.equal(await stops(), 1, 'the tab stop moves with the focus');
    assert.equal(await page.locator(`.ctv5-region[data-id="${to}"]`).getAttribute('tabindex'), '0');
  }
  await page.locator('.ctv5-region[data-id="724"]').focus();
  // A hidden region is skipped, and gives its tab stop away.
  await run(page, `ctv5.setGeometries({"usermap":${U},"geometry":{"250":{"title":"France","fill":"#123456","fill_mouseover":"#654321","group":0,"heatvalue":0,"bubblevalue":0,"pievalue":"","hideAbbreviation":false,"disableHeatMap":false,"hidden":true}}});`);
  await page.keyboard.press('ArrowUp');
  assert.notEqual(await focused(), 250);
  await run(page, `ctv5.setGeometries({"usermap":${U},"geometry":{"724":{"title":"Spain","fill":"#123456","fill_mouseover":"#654321","group":0,"heatvalue":0,"bubblevalue":0,"pievalue":"","hideAbbreviation":false,"disableHeatMap":false,"hidden":true}}});`);
  await page.locator('.ctv5-region[data-id="620"]').focus();
  assert.equal(await stops(), 1);
  // In the editor Enter and Space report the focused region.
  await run(page, `ctv5.setMode({"usermap":${U},"mode":"edit"});`);
  await page.locator('.ctv5-region[data-id="620"]').focus();
  await page.keyboard.press('ArrowRight');
  const id = await focused();
  assert.ok(id !== 620 && id !== 724, `east of Portugal: ${id}`);
  await page.keyboard.press(' ');
  assert.deepEqual(await h.waitForEvent(events, (e) => e.object === 'geometry'), { object: 'geometry', event: 'click', id: String(id) });
  // A region off the view is brought into it.
  await page.locator('.ctv5-zoomin').click();
  await page.locator('.ctv5-zoomin').click();
  await page.locator('.ctv5-zoomin').click();
  await h.waitForEvent(events, (e) => e.event === 'poschange' && e.zoom === 8);
  await page.locator('.ctv5-region[data-id="620"]').focus();
  const n = events.length;
  await page.keyboard.press('End');
  const moved = await h.waitForEvent(events, (e) => events.indexOf(e) >= n && e.event === 'poschange');
  assert.equal(moved.zoom, 8);
  const inView = await page.evaluate(() => {
    const r = document.activeElement.getBoundingClientRect();
    const s = document.querySelector('.ctv5-svg').getBoundingClientRect();
    return r.right > s.left && r.left < s.right && r.bottom > s.top && r.top < s.bottom;
  });
  assert.ok(inView);
  await page.close();
});

test('infobox sensitivity: low values let the pointer reach the box, high values make it follow', async () => {
  // [sensitivity, pointer move in pixels, whether the box follows]
  const cases = [[0, 40, false], [20, 25, false], [20, 40, true], [30, 6, true]];
  for (const [s, move, follows] of cases) {
    const { page } = await h.openMap(browser.context, `${server.url}/sens${s}/ctv5.html`, U);
    const box = await page.locator('.ctv5-region[data-id="48"]').boundingBox();
    const x = box.x + box.width * 0.45;
    const y = box.y + box.height * 0.45;
    await page.mouse.move(x, y);
    const ib = page.locator('.ctv5-infobox');
    await ib.locator('.ib').waitFor();
    const at = await ib.boundingBox();
    await page.mouse.move(x + move, y, { steps: 2 });
    const now = await ib.boundingBox();
    assert.equal(Math.abs(now.x - at.x) > 1, follows, `sensitivity ${s}, move ${move}: ${at.x} -> ${now.x}`);
    await page.close();
  }
});

test('links inside the page come back to the editor as "popup", resolved to full addresses', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/click/ctv5.html`, U);
  await run(page, `ctv5.setMode({"usermap":${U},"mode":"normal"});`);
  const ca = await h.regionPoint(page, 6);
  await page.mouse.click(ca.x, ca.y);
  await page.locator('.ctv5-infobox a.more').click();
  assert.deepEqual(await h.waitForEvent(events, (e) => e.event === 'popup'), { object: 'map', event: 'popup', url: 'https://example.org/more' });
  assert.equal(page.url(), `${server.url}/click/ctv5.html`);
  await page.close();
  const full = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  await run(full.page, `ctv5.setMode({"usermap":${U},"mode":"normal"});`);
  const fl = await h.regionPoint(full.page, 12);
  await full.page.mouse.click(fl.x, fl.y);
  assert.deepEqual(await h.waitForEvent(full.events, (e) => e.event === 'popup'), { object: 'map', event: 'popup', url: `${server.url}/full/details/florida.html` });
  await full.page.close();
});
