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

// The rules broken on the page as it stands, each with the first few elements that break it.
async function violations(page) {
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
