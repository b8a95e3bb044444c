// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped map templates as generated data: every one draws with the bundled engine.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as h from './helpers.mjs';

let suite;

before(async () => {
  suite = await h.openSuite();
});

after(() => suite.close());

// A ring that runs the wrong way round is drawn by d3 as the whole globe but that ring, and a
// ring simplified away leaves its region empty: both show in the regions' boxes.
test('every shipped template draws each of its regions, none empty and none inside out', async () => {
  const ids = fs.readdirSync(h.mapsDir).filter((name) => /^\d+$/.test(name)).map(Number);
  assert.ok(ids.length >= 2);
  for (const mapId of ids) {
    const name = `t${mapId}`;
    h.makePageFolder(suite.root, { mapId, name });
    const data = JSON.parse(fs.readFileSync(path.join(h.mapsDir, String(mapId), `ctv5mapdata_${mapId}.js`), 'utf8'));
    const { page, errors } = await h.openMap(suite.browser.context, `${suite.server.url}/${name}/ctv5.html`);
    const { width, height } = h.readTemplateDoc(mapId).div.style;
    const mapArea = parseInt(width, 10) * parseInt(height, 10);
    const boxes = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.ctv5-region')]
      .map((p) => { const b = p.getBBox(); return [p.dataset.id, [b.width, b.height]]; })));
    assert.deepEqual(Object.keys(boxes).sort(), Object.keys(data.geometry).sort(), `template ${mapId}`);
    for (const [id, [w, hh]] of Object.entries(boxes)) {
      assert.ok(w > 0 && hh > 0, `template ${mapId}, region ${id} is empty`);
      // The widest boxes (the United States, New Zealand and Russia reach across the date
      // line) cover about a quarter of the map box.
      assert.ok(w * hh < mapArea / 2, `template ${mapId}, region ${id} covers the map`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  }
});
