// SPDX-License-Identifier: GPL-3.0-or-later
// The built user guide in Chromium, opened from files as the editor's F1 opens it: pages load
// whole, the offline search finds sections, a window's page leads to its section.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

const guideDir = process.env.CTV5_GUIDE_DIR;
const artefacts = process.env.CTV5_ARTEFACTS;
const require = createRequire(path.join(process.env.CTV5_ENGINE_DIR, 'package.json'));
const { chromium } = require('playwright-core');

function pageUrl(name) {
  const [file, query] = name.split('?');
  return pathToFileURL(path.join(guideDir, file)).href + (query === undefined ? '' : `?${query}`);
}

let browser;
let context;
test.before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  context = await browser.newContext({ viewport: { width: 1000, height: 900 } });
  fs.mkdirSync(artefacts, { recursive: true });
});
test.after(async () => {
  await browser?.close();
});

// Opens a page and records what failed to load and every script error.
async function open(name) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (err) => problems.push(String(err)));
  page.on('requestfailed', (req) => problems.push(`${req.url()}: ${req.failure()?.errorText}`));
  await page.goto(pageUrl(name));
  await page.waitForLoadState('load');
  return { page, problems };
}

// The pages a reader meets first; each must load with its pictures and be screenshot for review.
for (const name of ['index.html', 'data-map.html', 'command-line.html', 'main-window.html']) {
  test(`${name} loads whole`, async () => {
    const { page, problems } = await open(name);
    const broken = await page.evaluate(() =>
      [...document.images].filter((i) => !i.complete || i.naturalWidth === 0).map((i) => i.src));
    assert.deepEqual(broken, []);
    assert.deepEqual(problems, []);
    await page.screenshot({ path: path.join(artefacts, name.replace('.html', '.png')), fullPage: true });
    await page.close();
  });
}

test('the search box finds sections offline', async () => {
  const { page, problems } = await open('index.html');
  await page.fill('#start-q', 'heat map classes');
  await Promise.all([page.waitForURL(/search\.html\?q=/), page.press('#start-q', 'Enter')]);
  const links = await page.$$eval('#results a', (as) => as.map((a) => a.getAttribute('href')));
  assert.ok(links.includes('data-map.html#frmHeatMapDiscrete'), links.join(' '));
  await page.screenshot({ path: path.join(artefacts, 'search.png') });
  assert.deepEqual(problems, []);
  await page.close();
});

test('the search says when nothing matches, and treats the query as text', async () => {
  const cases = [
    ['xyzzyplugh', 'Nothing in the guide matches "xyzzyplugh".'],
    ['<img src=x onerror=alert(1)>', 'Nothing in the guide matches "<img src=x onerror=alert(1)>".'],
    ['', 'Type a word and press Enter.'],
  ];
  for (const [query, summary] of cases) {
    const { page, problems } = await open(`search.html?q=${encodeURIComponent(query)}`);
    assert.equal(await page.textContent('#summary'), summary);
    assert.equal(await page.$$eval('#results li', (li) => li.length), 0);
    assert.equal(await page.$$eval('#results img', (i) => i.length), 0);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('a window\'s page leads to its section', async () => {
  for (const [window, target] of [['frmHeatMap', 'data-map.html#frmHeatMap'],
    ['frmMain', 'main-window.html#frmMain'], ['TfrmAddCities', 'import.html#TfrmAddCities']]) {
    const { page } = await open(`${window}.html`);
    await page.waitForURL((url) => url.href.endsWith(target));
    assert.ok(await page.isVisible(`#${window}`));
    await page.close();
  }
});
