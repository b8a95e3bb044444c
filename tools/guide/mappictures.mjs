// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's pictures of published maps: real projects made, joined and published by
// cartavo-cli, drawn by the engine in Chromium and saved at 100 % and 200 % (name@2x.png).
//
//     node mappictures.mjs PROGRAM_DIR SOURCE_ROOT OUT_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { startServer } from '../../engine/test/helpers.mjs';

const [programDir, sourceRoot, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node mappictures.mjs PROGRAM_DIR SOURCE_ROOT OUT_DIR');
  process.exit(64);
}
const require = createRequire(path.join(sourceRoot, 'engine', 'package.json'));
const { chromium } = require('playwright-core');
const cli = path.join(programDir, 'cartavo-cli');

function run(...args) {
  return execFileSync(cli, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

// The user map file of a published folder, as the engine reads it.
function editUserMap(folder, change) {
  const file = fs.readdirSync(folder).find((f) => /^ctv5usermap_\d+\.js$/.test(f));
  const text = fs.readFileSync(path.join(folder, file), 'utf8');
  const start = text.indexOf('(') + 1;
  const end = text.lastIndexOf(')');
  const doc = JSON.parse(text.slice(start, end));
  change(doc);
  fs.writeFileSync(path.join(folder, file), text.slice(0, start) + JSON.stringify(doc) + text.slice(end));
  return doc.id;
}

const maps = [
  {
    // A world map from the shipped population table: the task "a map from a spreadsheet".
    name: 'map-world-population',
    make(work) {
      const project = path.join(work, 'world.cv5');
      run('project', 'new', '101', '3', project);
      run('import', 'regions', project,
        path.join(sourceRoot, 'data', 'datafile', 'world_population_region.txt'),
        '--key', 'ID (System)', '--key-type', 'id', '--set', 'heatvalue=Heat Map Data');
      const out = path.join(work, 'world');
      run('publish', project, out);
      // The heat map window's switch and ranges, which the command line does not set.
      editUserMap(out, (doc) => {
        doc.map.heatmap.enable = true;
        doc.map.heatmap.heattype = 'discrete';
        doc.map.heatmap.discrete = {
          rangeset: '1000000,10000000,50000000,100000000',
          colorset: '#FFFFB2,#FECC5C,#FD8D3C,#F03B20,#BD0026',
          highlightcolor: '#31A354',
        };
      });
      return out;
    },
  },
  {
    // The sample project: markers, a label, a path, shapes and a legend on the United States.
    name: 'map-sample',
    make(work) {
      const out = path.join(work, 'sample');
      fs.mkdirSync(out);
      const project = path.join(work, 'sample.cv5');
      run('project', 'new', '201', '0', project);
      run('publish', project, out);
      const sample = fs.readFileSync(path.join(sourceRoot, 'data', 'sample', 'ctv5usermap_41234567.js'), 'utf8');
      const doc = JSON.parse(sample.slice(sample.indexOf('(') + 1, sample.lastIndexOf(')')));
      editUserMap(out, (published) => {
        published.map = doc.map;
        published.title = doc.title;
      });
      // The icons the sample's markers and legend use, as Publish copies those a map uses.
      fs.cpSync(path.join(programDir, 'mapicons'), path.join(out, 'mapicons'), { recursive: true });
      return out;
    },
  },
];

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ctv5guide-'));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
let failed = false;
try {
  fs.mkdirSync(outDir, { recursive: true });
  for (const map of maps) {
    const folder = map.make(work);
    const server = await startServer(folder);
    try {
      for (const scale of [1, 2]) {
        const context = await browser.newContext({ viewport: { width: 1400, height: 1000 }, deviceScaleFactor: scale });
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (err) => errors.push(String(err)));
        await page.goto(`${server.url}/ctv5.html`);
        await page.waitForSelector('.ctv5-region', { timeout: 15000 });
        await page.waitForTimeout(300); // the fade-in of the regions
        const file = path.join(outDir, `${map.name}${scale === 2 ? '@2x' : ''}.png`);
        // The map's own box, at its publish size.
        const box = await page.evaluate(() => {
          const r = document.querySelector('.ctv5-region').ownerSVGElement.parentElement.getBoundingClientRect();
          return { x: r.left, y: r.top, width: r.width, height: r.height };
        });
        await page.screenshot({ path: file, clip: box });
        await context.close();
        if (errors.length) {
          console.error(`${map.name}: ${errors.join('\n')}`);
          failed = true;
        }
        console.log(file);
      }
    } finally {
      await server.close();
    }
  }
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
