// SPDX-License-Identifier: GPL-3.0-or-later
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import * as h from './helpers.mjs';

let root;
let server;
let browser;
let suite;

before(async () => {
  ({ root, server, browser } = suite = await h.openSuite());
});

after(() => suite.close());

test('both templates draw every region of their map without script errors', async () => {
  for (const [mapId, count] of [[h.WORLD, 241], [h.USA, 56]]) {
    const dir = `t${mapId}`;
    h.makePageFolder(root, { mapId, name: dir });
    const { page, errors, events } = await h.openMap(browser.context, `${server.url}/${dir}/ctv5.html`);
    const n = await page.locator('.ctv5-region').count();
    assert.equal(n, count);
    assert.deepEqual(errors, []);
    assert.deepEqual(events.filter((e) => e.event === 'poschange'), [], 'no view change is reported at load');
    const title = await page.title();
    assert.equal(title, mapId === h.WORLD ? 'World' : 'United States');
    await page.screenshot({ path: h.screenshotPath(`template-${mapId}.png`) });
    await page.close();
  }
});

// The map file's stored fit serves its template's box only: any other box is fitted anew.
test('a map box of the template\'s size and one of another size are both filled by the map', async () => {
  const own = h.readTemplateDoc(h.WORLD).div.style;
  for (const [w, hh] of [[parseInt(own.width, 10), parseInt(own.height, 10)], [600, 450]]) {
    const dir = `fit${w}`;
    const doc = h.readTemplateDoc(h.WORLD);
    doc.div.style.width = `${w}px`;
    doc.div.style.height = `${hh}px`;
    doc.map.zoom = 1;
    delete doc.map.zoom_setting.editing;
    h.makePageFolder(root, { mapId: h.WORLD, name: dir, doc });
    const { page, errors } = await h.openMap(browser.context, `${server.url}/${dir}/ctv5.html`);
    const box = await page.evaluate(() => {
      const b = document.querySelector('.ctv5-regions').getBBox();
      return [b.x, b.y, b.x + b.width, b.y + b.height];
    });
    // Fitted within the padding of 10 on both sides of one axis, inside it on the other.
    const [x0, y0, x1, y1] = box;
    const touches = (a, b, size) => Math.abs(a - 10) < 0.5 && Math.abs(b - (size - 10)) < 0.5;
    assert.ok(touches(x0, x1, w) || touches(y0, y1, hh), `${w}x${hh}: ${box}`);
    assert.ok(x0 > 9.5 && y0 > 9.5 && x1 < w - 9.5 && y1 < hh - 9.5, `${w}x${hh}: ${box}`);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('a missing map file is reported in the map box, not as a blank page', async () => {
  const doc = h.readTemplateDoc(h.USA);
  doc.map.id = 999;
  h.makePageFolder(root, { mapId: h.USA, name: 'missing', doc });
  const page = await browser.context.newPage();
  await page.goto(`${server.url}/missing/ctv5.html`);
  const alert = page.locator('.ctv5-error');
  await alert.waitFor();
  assert.match(await alert.textContent(), /ctv5map_999\.js could not be loaded/);
  await page.close();
});

test('a user map file that does not run is reported in the map box, not as a blank page', async () => {
  // [case, content of ctv5usermap_U.js (null: no such file), expected message]
  const cases = [
    ['cut short', 'ctv5.initUserMap({"id":41234567,"map":{"id":201,"geometry":{', /ctv5usermap_41234567\.js is not a valid user map file/],
    ['not a script', '<!DOCTYPE html><html><body>Not found</body></html>', /is not a valid user map file/],
    ['not an object', 'ctv5.initUserMap("user map");', /is not a valid user map file/],
    ['empty', '', /is not a valid user map file/],
    ['missing', null, /ctv5usermap_41234567\.js could not be loaded/],
  ];
  for (const [i, [name, text, message]] of cases.entries()) {
    const dir = h.makePageFolder(root, { mapId: h.USA, name: `broken${i}` });
    if (text === null) fs.rmSync(`${dir}/ctv5usermap_41234567.js`);
    else fs.writeFileSync(`${dir}/ctv5usermap_41234567.js`, text);
    const page = await browser.context.newPage();
    await page.goto(`${server.url}/broken${i}/ctv5.html`);
    const alert = page.locator('#ctv5map_41234567 .ctv5-error');
    await alert.waitFor();
    assert.match(await alert.textContent(), message, name);
    await assert.rejects(page.evaluate(() => window.ctv5.ready(41234567)), message, `${name}: ready() fails`);
    await page.close();
  }
});

// The user map files the C++ writer produces (compact and indented, every field set) are what
// the engine reads in a real project; they must draw as they are.
test('user map files written by the editor draw without script errors', async () => {
  const golden = new URL('../../tests/data/model/', import.meta.url);
  for (const name of ['full_usermap.js', 'full_usermap_indented.js']) {
    const dir = h.makePageFolder(root, { mapId: h.USA, name: `golden-${name}` });
    const text = fs.readFileSync(new URL(name, golden), 'utf8').replace(/("map":\{(?:\r\n *)?"id":)7,/, '$1201,');
    assert.match(text, /"id":201,/);
    fs.writeFileSync(`${dir}/ctv5usermap_41234567.js`, text);
    const { page, errors } = await h.openMap(browser.context, `${server.url}/golden-${name}/ctv5.html`);
    assert.deepEqual(errors.filter((e) => !/status of 404/.test(e)), []);
    assert.equal(await page.locator('.ctv5-region').count(), 56);
    assert.equal(await page.locator('.ctv5-title').textContent(), 'Title <b>');
    assert.equal(await page.locator('.ctv5-legend').count(), 1);
    await page.close();
  }
});
