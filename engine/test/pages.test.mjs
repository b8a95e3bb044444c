// SPDX-License-Identifier: GPL-3.0-or-later
// The page templates as the editor, publishing, export and sharing fill them, in Chromium;
// and the map box itself: background picture and box shadows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as h from './helpers.mjs';

const U = 41234567;
const PAGES = ['ctv5.html', 'ctv5_left.html', 'ctv5_center.html', 'ctv5_right.html', 'ctv5_responsive.html', 'ctv5_export.html'];
const SHARE = {
  title: 'Tom & Jerry <2> "quoted" it\'s', desc: 'A map of <b>things</b> & more',
  url: 'https://share.example.org/m/77/ctv5.html', image: 'https://share.example.org/m/77/mapmedia/share.png', width: 1200, height: 630,
};
let root;
let server;
let browser;
let suite;

before(async () => {
  ({ root, server, browser } = suite = await h.openSuite());
  h.makePageFolder(root, { mapId: h.USA, name: 'pages', pages: PAGES });
  // A shared map: the two share templates under the names the share service gives them.
  const dir = h.makePageFolder(root, { mapId: h.USA, name: 'share', pages: [] });
  fs.writeFileSync(path.join(dir, 'ctv5.html'), '\ufeff' + h.fillSharePage('ctv5_share.html', U, SHARE));
  fs.writeFileSync(path.join(dir, 'ctv5_responsive.html'), '\ufeff' + h.fillSharePage('ctv5_share_responsive.html', U, SHARE));
});

after(() => suite.close());

// Opens a page, keeps every address it asks for, and checks that the map drew cleanly.
async function openPage(url) {
  const requests = [];
  const page = await browser.context.newPage();
  page.on('request', (r) => requests.push(r.url()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  await page.evaluate((id) => window.ctv5.ready(id), U);
  assert.equal(await page.locator('.ctv5-region').count(), 56, url);
  assert.deepEqual(errors, [], url);
  assert.deepEqual(requests.filter((r) => !r.startsWith(server.url)), [], `${url} loads nothing from elsewhere`);
  return page;
}

const rect = (page, sel) => page.locator(sel).first().evaluate((e) => {
  const r = e.getBoundingClientRect();
  return { left: r.left, right: r.right, top: r.top, width: r.width, height: r.height };
});

test('the fixed, preview and export pages draw the map where their layout puts it', async () => {
  // [page, check of the map box against the page]
  const layouts = {
    'ctv5.html': (m) => assert.deepEqual([m.left, m.top, m.width, m.height], [8, 8, 962, 564]),
    'ctv5_left.html': (m, page) => page.locator('.footer').evaluate((f) => f.getBoundingClientRect().top)
      .then((footer) => { assert.equal(m.left, 16); assert.ok(footer > m.top + m.height, 'the page goes on below the map'); }),
    'ctv5_center.html': (m, page) => page.evaluate(() => document.documentElement.clientWidth)
      .then((vw) => assert.ok(Math.abs(m.left + m.width / 2 - vw / 2) < 1, `centred: ${m.left}`)),
    'ctv5_right.html': (m, page) => page.evaluate(() => document.documentElement.clientWidth)
      .then((vw) => assert.ok(Math.abs(vw - 16 - m.right) < 1, `right: ${m.right} of ${vw}`)),
    'ctv5_export.html': async (m, page) => {
      assert.deepEqual([m.left, m.top, m.width, m.height], [8, 8, 962, 564]);
      // The map alone: nothing else in the page is drawn.
      const others = await page.evaluate(() => [...document.body.querySelectorAll('*')]
        .filter((e) => !e.closest('.ctv5-root') && e.tagName !== 'SCRIPT' && e.getBoundingClientRect().width > 0).map((e) => e.tagName));
      assert.deepEqual(others, []);
    },
  };
  for (const [name, check] of Object.entries(layouts)) {
    const page = await openPage(`${server.url}/pages/${name}`);
    await check(await rect(page, '.ctv5-root'), page);
    await page.screenshot({ path: h.screenshotPath(`page-${name.replace('.html', '')}.png`), fullPage: true });
    await page.close();
  }
});

test('the responsive pages fit their container and keep the aspect ratio', async () => {
  for (const url of [`${server.url}/pages/ctv5_responsive.html`, `${server.url}/share/ctv5_responsive.html`]) {
    const page = await openPage(url);
    for (const width of [640, 1024, 400]) {
      await page.setViewportSize({ width, height: 800 });
      await page.waitForTimeout(50);
      const m = await rect(page, '.ctv5-root');
      const parent = await page.locator('.ctv5-root').evaluate((e) => e.parentElement.clientWidth - 16);
      assert.equal(m.width, parent, `${url} at ${width}`);
      assert.ok(Math.abs(m.height / m.width - 564 / 962) < 0.01, `${url} at ${width}: ${m.width}x${m.height}`);
      const svg = await rect(page, '.ctv5-svg');
      assert.ok(svg.width <= m.width && svg.width >= m.width - 2 && Math.abs(svg.height / svg.width - 562 / 960) < 0.01);
      // Pointer positions follow the scaled map: a region under the pointer is the one hovered.
      const pt = await h.regionPoint(page, 48);
      await page.mouse.move(pt.x, pt.y);
      assert.equal(await page.locator('.ctv5-tooltip').textContent(), 'Texas');
      await page.mouse.move(0, 0);
    }
    await page.screenshot({ path: h.screenshotPath(`page-${url.includes('share') ? 'share_' : ''}responsive.png`) });
    await page.close();
  }
});

test('the share pages carry the share texts as page metadata and plain share links', async () => {
  for (const name of ['ctv5.html', 'ctv5_responsive.html']) {
    const page = await openPage(`${server.url}/share/${name}`);
    assert.equal(await page.title(), SHARE.title);
    const meta = (sel) => page.locator(`meta[${sel}]`).getAttribute('content');
    assert.equal(await meta('name="description"'), SHARE.desc);
    assert.equal(await meta('property="og:title"'), SHARE.title);
    assert.equal(await meta('property="og:description"'), SHARE.desc);
    assert.equal(await meta('property="og:url"'), SHARE.url);
    assert.equal(await meta('property="og:image"'), SHARE.image);
    assert.equal(await meta('property="og:image:width"'), '1200');
    assert.equal(await meta('property="og:image:height"'), '630');
    assert.equal(await meta('name="twitter:title"'), SHARE.title);
    assert.equal(await page.locator('b').count(), 0, 'the description stays text');
    // Plain links that carry the page's address; no third-party scripts or frames.
    const links = await page.locator('.ctv5-share-link').evaluateAll((as) => as.map((a) => a.href));
    assert.equal(links.length, 4);
    for (const href of links) assert.ok(href.includes(encodeURIComponent(SHARE.url)), href);
    assert.ok(links.some((l) => l.startsWith('mailto:')));
    const html = fs.readFileSync(path.join(root, 'share', name), 'utf8');
    assert.deepEqual([...html.matchAll(/<script[^>]*\ssrc="([^"]*)"/g)].map((x) => x[1]), ['ctv5core.js', `ctv5usermap_${U}.js`]);
    assert.equal(await page.locator('iframe').count(), 0);
    await page.screenshot({ path: h.screenshotPath(`page-share-${name.replace('.html', '')}.png`), fullPage: true });
    await page.close();
  }
});

test('map box: background picture with position, repeat and size; box shadows of map box, legends and infobox', async () => {
  // [backgroundImage as written, position, repeat, size ("" is the picture's own size)]
  const forms = [['mapmedia/bg.svg', 'center center', 'no-repeat', 'contain'], ['url(mapmedia/bg.svg)', 'right bottom', 'repeat-x', '50px 40px'], ['url("mapmedia/bg.svg")', 'left top', 'repeat', 'cover'], ['mapmedia/bg.svg', 'left top', 'no-repeat', '']];
  for (const [i, [image, position, repeat, size]] of forms.entries()) {
    const doc = h.fullDoc();
    Object.assign(doc.div.style, { backgroundImage: image, backgroundPosition: position, backgroundRepeat: repeat, backgroundSize: size, opacity: 0.6, boxShadow: '4px 6px 8px 2px #FF0000' });
    doc.infobox.style.boxShadow = '3px 4px 5px 6px #00FF00 inset';
    const dir = h.makePageFolder(root, { mapId: h.USA, name: `bg${i}`, doc });
    fs.mkdirSync(path.join(dir, 'mapmedia'));
    fs.writeFileSync(path.join(dir, 'mapmedia', 'bg.svg'), '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#88CCFF"/></svg>');
    const page = await browser.context.newPage();
    const loaded = page.waitForResponse((r) => r.url().endsWith('/mapmedia/bg.svg') && r.status() === 200);
    await page.goto(`${server.url}/bg${i}/ctv5.html`);
    await page.evaluate((id) => window.ctv5.ready(id), U);
    await loaded;
    const bg = await page.locator('.ctv5-bg').evaluate((e) => {
      const s = getComputedStyle(e);
      return [s.backgroundImage, s.backgroundPosition, s.backgroundRepeat, s.backgroundSize, s.opacity];
    });
    const expectedPosition = { 'center center': '50% 50%', 'right bottom': '100% 100%', 'left top': '0% 0%' }[position];
    assert.deepEqual(bg, [`url("${server.url}/bg${i}/mapmedia/bg.svg")`, expectedPosition, repeat, size || 'auto', '0.6']);
    if (i === 0) {
      const shadow = (sel) => page.locator(sel).first().evaluate((e) => getComputedStyle(e).boxShadow);
      assert.equal(await shadow('.ctv5-root'), 'rgb(255, 0, 0) 4px 6px 8px 2px');
      assert.equal(await shadow('.ctv5-legend'), 'rgb(0, 0, 0) 2px 2px 5px 0px');
      const ca = await h.regionPoint(page, 6);
      await page.mouse.move(ca.x, ca.y);
      await page.locator('.ctv5-infobox .ib').waitFor();
      assert.equal(await shadow('.ctv5-infobox'), 'rgb(0, 255, 0) 3px 4px 5px 6px inset');
      await page.screenshot({ path: h.screenshotPath('map-box-background.png') });
    }
    await page.close();
  }
});
