// SPDX-License-Identifier: GPL-3.0-or-later
// The template chooser's categories, in category.js.
import fs from 'node:fs';

const CATEGORIES = [
  [1, 'WORLD', 'World and Continents'],
  [2, 'AF', 'Africa'],
  [3, 'AS', 'Asia'],
  [4, 'EU', 'Europe'],
  [5, 'NA', 'North America'],
  [6, 'SA', 'South America'],
  [7, 'OC', 'Oceania'],
  [8, 'USA', 'United States'],
  [9, 'STATES', 'US Counties by State'],
];

const MAX_GAP = 100;

// A category's templates as compactly as the range syntax allows: a run of templates that
// follow each other among all templates becomes one range, whatever the small gaps between their
// numbers, since a number that is no template is ignored where the category is shown.
export function compactList(members, all) {
  const order = [...all].sort((a, b) => a - b);
  const inCategory = new Set(members);
  const parts = [];
  let run = [];
  const flush = () => {
    if (run.length) parts.push(run.length === 1 ? String(run[0]) : `${run[0]}-${run[run.length - 1]}`);
    run = [];
  };
  for (const id of order) {
    // A range is expanded number by number where it is read: never one across a wide gap.
    if (run.length && id - run[run.length - 1] > MAX_GAP) flush();
    if (inCategory.has(id)) run.push(id);
    else flush();
  }
  flush();
  return parts.join(',');
}

// extra: further categories { id, key, name, after }, each shown after the category keyed after.
export function writeCategories(file, categoryOf, templateIds, extra = []) {
  const all = new Set(templateIds);
  for (const id of categoryOf.keys()) all.add(id);
  const order = [];
  for (const [id, key, name] of CATEGORIES) {
    order.push([id, key, name]);
    for (const e of extra.filter((x) => x.after === key).sort((a, b) => a.name.localeCompare(b.name, 'en'))) {
      order.push([e.id, e.key, e.name]);
    }
  }
  const category = order.map(([id, key, name]) => ({
    id, name, templates: compactList([...categoryOf].filter(([, k]) => k === key).map(([t]) => t), all),
  }));
  fs.writeFileSync(file, `${JSON.stringify({ category })}\n`);
}
