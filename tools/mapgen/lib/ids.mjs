// SPDX-License-Identifier: GPL-3.0-or-later
// Region ids that stay the same across data refreshes. Each country's table maps a region key
// (its ISO 3166-2 code, or the code and the name where the source gives two regions one code)
// to an integer. The tables are committed; a key met for the first time is appended with the
// next free integer, and no key is ever renumbered or removed.
import fs from 'node:fs';
import path from 'node:path';

export class IdTables {
  constructor(file) {
    this.file = file;
    this.tables = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
  }

  // Ids for the keys of one country, appending new keys in the order given.
  ids(country, keys) {
    const table = this.tables[country] || (this.tables[country] = {});
    let next = Math.max(0, ...Object.values(table)) + 1;
    return keys.map((key) => {
      if (!(key in table)) table[key] = next++;
      return table[key];
    });
  }

  save() {
    // One country a line, keys in id order: appended keys show as one-line changes.
    const lines = Object.keys(this.tables).sort().map((country) => {
      const entries = Object.entries(this.tables[country]).sort((a, b) => a[1] - b[1]);
      return `${JSON.stringify(country)}:{${entries.map(([k, v]) => `${JSON.stringify(k)}:${v}`).join(',')}}`;
    });
    fs.mkdirSync(path.dirname(this.file), { recursive: true });
    fs.writeFileSync(this.file, `{\n${lines.join(',\n')}\n}\n`);
  }
}
