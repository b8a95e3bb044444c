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
  const hostile = h.fullDoc();
  hostile.map.bubblemap.enable = false;
  hostile.map.piechart.enable = false;
  Object.assign(hostile.map.geometry[48], { link: 'javascript:window.hit = "region"', link_target: '' });
  Object.assign(hostile.map.geometry[13], { link: ' JaVaScRiPt:window.hit = "spaced"', link_target: '_self' });
  Object.assign(hostile.map.geometry[12], { link: 'mailto:info@example.org', link_target: '' });
  Object.assign(hostile.map.geometry[37], { link: '//example.org/elsewhere', link_target: '' });
  hostile.map.marker[1].link = 'java\tscript:window.hit = "marker"';
  Object.assign(hostile.map.maprect[1], { link: 'data:text/html,<script>opener.hit = "rect"</script>', link_target: '_blank' });
  h.makePageFolder(root, { mapId: h.USA, name: 'hostile', doc: hostile });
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
  const names = await page.locator('.ctv5-region[tabindex]').evaluateAll((els) => els.map((e) => e.getAttribute('aria-label')));
  assert.equal(names.length, 241);
  assert.equal(await stops(), 1);
  // The map is one tab stop: Tab enters the region layer at the first region in reading order
  // (the north-west), and the next Tab leaves it.
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 304, 'Greenland');
  assert.equal(await page.locator('.ctv5-tooltip').textContent(), 'Greenland', 'focus shows the tooltip');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), null);
  assert.equal(await page.evaluate(() => document.activeElement.className), 'ctv5-btn ctv5-home');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 304);
  // End goes to the last region in reading order (the far south), Home back to the first.
  await page.keyboard.press('End');
  assert.equal(await focused(), 10, 'Antarctica');
  await page.keyboard.press('Home');
  assert.equal(await focused(), 304);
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

test('only web, mail, telephone and relative links are followed, in published pages and in the editor', async () => {
  // [what is clicked, whether its link is followed]
  const targets = [
    ['.ctv5-region[data-id="48"]', false], // javascript:
    ['.ctv5-region[data-id="13"]', false], // javascript: with a blank and mixed case
    ['.ctv5-marker[data-id="1"] .ctv5-hit', false], // javascript: with a tab inside
    ['.ctv5-maprect[data-id="1"] .ctv5-hit', false], // data: in a new window
    ['.ctv5-region[data-id="12"]', true], // mailto:
    ['.ctv5-region[data-id="37"]', true], // another host, same scheme as the page
  ];
  const point = async (page, sel) => {
    const id = /region\[data-id="(\d+)"/.exec(sel);
    if (id) return h.regionPoint(page, Number(id[1]));
    const b = await page.locator(sel).boundingBox();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  };
  const { page, events } = await h.openMap(browser.context, `${server.url}/hostile/ctv5.html`, U);
  const dialogs = [];
  page.on('dialog', (d) => { dialogs.push(d.message()); d.dismiss(); });
  // Published: nothing runs, nothing opens, the page stays.
  for (const [sel, followed] of targets.filter(([, f]) => !f)) {
    const pages = browser.context.pages().length;
    const p = await point(page, sel);
    await page.mouse.click(p.x, p.y);
    await sleep(300);
    assert.equal(await page.evaluate(() => window.hit), undefined, sel);
    assert.equal(page.url(), `${server.url}/hostile/ctv5.html`, sel);
    assert.equal(browser.context.pages().length, pages, `${sel}: no window opened`);
    assert.equal(await page.locator(sel.replace(/ .ctv5-hit$/, '')).getAttribute('data-link'), followed ? '1' : null, `${sel}: no link cursor`);
  }
  assert.deepEqual(dialogs, []);
  // In the editor the safe ones come back as "popup", the others not at all.
  await run(page, `ctv5.setMode({"usermap":${U},"mode":"normal"});`);
  for (const [sel] of targets) {
    const p = await point(page, sel);
    await page.mouse.click(p.x, p.y);
    await sleep(300);
  }
  assert.deepEqual(events.filter((e) => e.event === 'popup').map((e) => e.url), ['mailto:info@example.org', 'http://example.org/elsewhere']);
  await page.close();
});

test('keyboard: with the map focused + and - zoom and the arrows pan; + and - work on regions too', async () => {
  const { page, events } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  await run(page, `ctv5.setMode({"usermap":${U},"mode":"normal"});`);
  const view = async (key, pred) => {
    const n = events.length;
    await page.keyboard.press(key);
    return h.waitForEvent(events, (e) => events.indexOf(e) >= n && e.event === 'poschange' && pred(e));
  };
  await page.locator('.ctv5-svg').focus();
  const z2 = await view('+', (e) => e.zoom === 2);
  const right = await view('ArrowRight', (e) => e.x !== z2.x);
  assert.deepEqual([right.x, right.y], [z2.x - 80, z2.y]);
  const down = await view('ArrowDown', (e) => e.y !== right.y);
  assert.deepEqual([down.x, down.y], [right.x, right.y - 80]);
  await view('-', (e) => e.zoom === 1);
  // On a region the arrows move between regions, and + still zooms.
  await page.locator('.ctv5-region[data-id="48"]').focus();
  await view('+', (e) => e.zoom === 2);
  // A map that may not be dragged is not panned by keys either.
  await run(page, `ctv5.setZoomSetting({"usermap":${U},"zoom_setting":{"draggable":false}});`);
  await page.locator('.ctv5-svg').focus();
  const n = events.length;
  await page.keyboard.press('ArrowLeft');
  await sleep(400);
  assert.equal(events.slice(n).filter((e) => e.event === 'poschange').length, 0);
  await page.close();
});

test('the live region reads out what the tooltip and the infobox show', async () => {
  const { page } = await h.openMap(browser.context, `${server.url}/full/ctv5.html`, U);
  const live = page.locator('.ctv5-live');
  assert.equal(await live.getAttribute('aria-live'), 'polite');
  const tx = await h.regionPoint(page, 48);
  await page.mouse.move(tx.x, tx.y);
  assert.equal(await live.textContent(), 'Texas');
  const ca = await h.regionPoint(page, 6);
  await page.mouse.move(ca.x, ca.y);
  await page.locator('.ctv5-infobox .ib').waitFor();
  assert.equal(await live.textContent(), 'California <img src=x onerror=alert(1)>\nGolden State');
  await page.close();
});

test('touch: one finger scrolls the page past a published map with a hint, two fingers move the map', async () => {
  const touch = await h.launchTouch();
  try {
    const { page, events } = await h.openMap(touch.context, `${server.url}/full/ctv5.html`, U);
    await page.setViewportSize({ width: 1100, height: 420 });
    const cdp = await touch.context.newCDPSession(page);
    const b = await page.locator('.ctv5-svg').boundingBox();
    const x = b.x + b.width / 2;
    const drag = async (fingers, dx, dy) => {
      const at = (k) => fingers.map((f, i) => ({ x: f.x + (dx * k) / 10, y: f.y + (dy * k) / 10, id: i + 1 }));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
      for (let k = 1; k <= 10; k++) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(k) });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    await drag([{ x, y: 380 }], 0, -200);
    await sleep(500);
    assert.ok(await page.evaluate(() => window.scrollY) > 50, 'the page scrolled');
    assert.equal(events.filter((e) => e.event === 'poschange').length, 0, 'the map stayed');
    assert.equal(await page.locator('.ctv5-hint').evaluate((e) => e.classList.contains('ctv5-shown')), true);
    assert.equal(await page.locator('.ctv5-hint').textContent(), 'Use two fingers to move the map');
    await page.evaluate(() => window.scrollTo(0, 0));
    const y = 200;
    const scrolled = await page.evaluate(() => window.scrollY);
    await drag([{ x: x - 40, y }, { x: x + 40, y }], 60, 0);
    const pan = await h.waitForEvent(events, (e) => e.event === 'poschange');
    assert.ok(Math.abs(pan.x - 60 * (962 / b.width)) < 6 && Math.abs(pan.y) < 3, JSON.stringify(pan));
    assert.equal(await page.evaluate(() => window.scrollY), scrolled, 'two fingers leave the page where it is');
  } finally {
    await touch.close();
  }
});
