// SPDX-License-Identifier: GPL-3.0-or-later
// What a reader who cannot see the map learns from it: a short description of what it shows,
// tied to the map as its accessible description, and a data table of its regions and markers
// that stays out of sight until the "Show data table" button under the map opens it.
import { num, bool, str, obj, html, ids, round, rgb, escapeHtml } from './util.js';
import { say, pageLanguage } from './texts.js';
import { heatValue, classOf } from './viz.js';

// Regions named after the highest and the lowest value, at most.
const EXTREMES = 3;

export class Access {
  constructor(view) {
    this.v = view;
    this.stale = false; // the description and the tables wait for a reader
    this.viewStale = false; // the tab stops wait for the next Tab
    this.ordered = false; // until then the region layer's tab stop is the first region drawn
    this.pending = false;
  }

  get settings() {
    return obj(this.v.doc.accessibility);
  }

  // The button and the table are optional; the description always goes with the map.
  tableOn() {
    return bool(this.settings.datatable, true);
  }

  draw() {
    const v = this.v;
    const uid = v.id;
    this.desc = html('div', 'ctv5-sr ctv5-desc', v.container);
    this.desc.id = `ctv5desc_${uid}`;
    v.svg.setAttribute('aria-describedby', this.desc.id);
    // The table sits under the map box, outside it: the box clips what leaves its size.
    const old = document.getElementById(`ctv5data_${uid}`);
    if (old) old.remove();
    this.box = null;
    // A page made for image capture shows the map alone.
    if (v.container.getAttribute('data-ctv5-capture') !== 'true') {
      const box = document.createElement('div');
      box.className = 'ctv5-data';
      box.id = `ctv5data_${uid}`;
      const button = html('button', 'ctv5-data-toggle', box);
      button.type = 'button';
      button.textContent = say('showTable');
      button.setAttribute('aria-expanded', 'false');
      button.setAttribute('aria-controls', `ctv5tables_${uid}`);
      button.addEventListener('click', () => {
        this.fresh();
        this.showTable(button.getAttribute('aria-expanded') !== 'true');
      });
      const tables = html('div', 'ctv5-data-tables ctv5-sr', box);
      tables.id = `ctv5tables_${uid}`;
      v.container.after(box);
      this.box = box;
      this.button = button;
      this.tables = tables;
      this.hosted();
    }
    // The texts now, while the regions are read anyway; the reading order needs the layout, so
    // it waits until a reader comes to the map (Tab, the focus, the table).
    this.update();
    this.pending = true;
    // Until then the first region drawn stands for the map.
    v.svg.setAttribute('tabindex', v.regions.rover != null ? '-1' : '0');
  }

  // The region layer's tab stop goes to the first region in reading order, unless the focus
  // is already in the map.
  settle() {
    const v = this.v;
    if (!this.pending || !v.drawn) return;
    this.pending = false;
    this.ordered = true;
    if (!v.container.contains(document.activeElement)) v.regions.pickRover();
    this.viewChanged();
  }

  // The editor's own page shows the map alone; its windows show the data.
  hosted() {
    if (this.box) this.box.hidden = this.v.hosted || !this.tableOn();
  }

  showTable(show) {
    if (!this.box) return;
    this.button.setAttribute('aria-expanded', show ? 'true' : 'false');
    this.button.textContent = say(show ? 'hideTable' : 'showTable');
    this.tables.classList.toggle('ctv5-sr', !show);
  }

  // A statement changed the map. The texts follow when a reader comes to them (the focus
  // enters the map, the table is opened), so a one-region change stays one region's work.
  refresh() {
    this.stale = true;
  }

  // The view moved: tab stops are brought in line with it before the next Tab.
  moved() {
    this.viewStale = true;
  }

  fresh() {
    this.settle();
    if (this.stale && this.v.drawn) this.update();
  }

  // A Tab key is about to move the focus: only what the view shows may take it.
  beforeTab() {
    this.fresh();
    if (this.viewStale) this.viewChanged();
  }

  update() {
    const v = this.v;
    if (!v.drawn || !this.desc) return;
    this.stale = false;
    const facts = this.facts();
    this.desc.textContent = this.description(facts);
    if (!this.box) return;
    this.hosted();
    if (!this.tableOn()) return;
    this.button.textContent = say(this.button.getAttribute('aria-expanded') === 'true' ? 'hideTable' : 'showTable');
    // The tables come after the map is on the screen: a county map has thousands of rows.
    clearTimeout(this.tableTimer);
    this.tableTimer = setTimeout(() => {
      this.tables.textContent = '';
      this.tables.appendChild(this.regionTable(facts));
      if (facts.markers.length) this.tables.appendChild(this.markerTable(facts));
    }, 0);
  }

  // ---- keyboard ----

  // Regions in reading order: rows from north to south, each from west to east. The rows are
  // bands of the map about as many as the regions would fill in a square grid. The order is of
  // the outlines alone, so walking it reads the settings of the regions passed, no others.
  readingOrder() {
    const v = this.v;
    if (this.order) return this.order;
    const list = [...v.regions.ids()];
    const rows = Math.max(1, Math.round(Math.sqrt(list.length) * (v.h / v.w)));
    const band = v.h / rows;
    // The middle of each outline's box, in map units: the browser has it at hand, where the
    // centre of the largest part would mean projecting every region again.
    const at = new Map(list.map((id) => {
      const b = v.regions.get(id).path.getBBox();
      return [id, [Math.floor((b.y + b.height / 2) / band), b.x + b.width / 2]];
    }));
    this.order = list.sort((a, b) => at.get(a)[0] - at.get(b)[0] || at.get(a)[1] - at.get(b)[1] || a - b);
    return this.order;
  }

  // A region was shown or hidden (a hidden one has no box): the order is made again when next
  // asked for.
  forgetOrder() {
    this.order = null;
  }

  // The first (or last) region that takes the focus, in reading order; null when none does.
  first(forward = true) {
    const order = this.readingOrder();
    return this.walk(order, forward ? -1 : order.length, forward);
  }

  // The next or the previous region in reading order after region `from`.
  step(from, forward) {
    const order = this.readingOrder();
    const i = order.indexOf(from);
    return i < 0 ? this.first(forward) : this.walk(order, i, forward);
  }

  walk(order, i, forward) {
    const regions = this.v.regions;
    for (let j = i + (forward ? 1 : -1); j >= 0 && j < order.length; j += forward ? 1 : -1) {
      if (regions.focusable(order[j])) return order[j];
    }
    return null;
  }

  inView(el) {
    const box = el.getBoundingClientRect();
    const view = this.v.svg.getBoundingClientRect();
    return box.width + box.height > 0 && box.right > view.left && box.left < view.right && box.bottom > view.top && box.top < view.bottom;
  }

  // Only what the view shows is a tab stop: elements outside it leave the tab order, and the
  // region layer's stop moves to the first region in view.
  viewChanged() {
    const v = this.v;
    if (!v.drawn || v.mode !== 'normal') return;
    this.viewStale = false;
    const active = document.activeElement;
    // Markers on the canvas keep one tab stop of their own, in the view.
    const canvas = v.overlays.canvas;
    if (canvas) canvas.pickRover();
    for (const el of v.svg.querySelectorAll('.ctv5-el[data-kind][tabindex]')) {
      if (canvas && el.classList.contains('ctv5-marker')) continue;
      const stop = this.inView(el) ? '0' : '-1';
      if (el !== active && el.getAttribute('tabindex') !== stop) el.setAttribute('tabindex', stop);
    }
    const regions = v.regions;
    const rover = regions.rover != null ? regions.get(regions.rover) : null;
    if (rover && rover.path !== active && !this.inView(rover.path)) {
      const first = this.readingOrder().find((id) => regions.focusable(id) && this.inView(regions.get(id).path));
      if (first !== undefined) regions.setRover(first);
    }
    // The map box itself is a tab stop only while no region takes the focus for it.
    const stop = regions.rover != null ? '-1' : '0';
    if (v.svg.getAttribute('tabindex') !== stop) v.svg.setAttribute('tabindex', stop);
  }

  // ---- what the map shows ----

  facts() {
    const v = this.v;
    const regions = v.regions;
    const heat = v.viz.heat;
    const list = [];
    let noData = 0;
    const collator = new Intl.Collator(pageLanguage());
    const shown = [...regions.ids()].filter((id) => regions.focusable(id)).map((id) => [id, regions.name(id)]);
    shown.sort((a, b) => collator.compare(a[1], b[1]) || a[0] - b[0]);
    for (const [id] of shown) {
      const item = regions.item(id);
      const row = { id, name: regions.name(id), value: null, cls: null };
      if (heat) {
        const x = heatValue(item);
        if (x === null) noData++;
        else {
          row.value = x;
          row.cls = heat.discrete ? classOf(heat.limits, x) : null;
        }
      } else if (bool(obj(v.m.bubblemap).enable)) {
        row.value = num(item.bubblevalue, 0);
      }
      list.push(row);
    }
    const markers = ids(v.m.marker)
      .map((id) => obj(v.m.marker[id]))
      .map((m) => ({ name: str(obj(m.label).text) || str(m.name), lat: num(m.lat, NaN), lng: num(m.lng, NaN) }));
    const legends = ids(v.m.maplegend).map((id) => str(obj(v.m.maplegend[id]).name).trim());
    return { heat, regions: list, noData, markers, legends };
  }

  description(f) {
    const v = this.v;
    const parts = [];
    // The map's own title first, then the author's words, each a sentence of its own.
    const sentence = (text) => (/[.!?:]$/.test(text) ? text : `${text}.`);
    const title = str(obj(v.m.maptitle).text).trim();
    if (title) parts.push(sentence(title));
    const own = str(this.settings.description).trim();
    if (own) parts.push(sentence(own));
    const template = str(v.map && v.map.title).trim();
    if (template) parts.push(say('mapOf', { template }));
    parts.push(f.regions.length === 1 ? say('oneRegionShown') : say('regionsShown', { count: f.regions.length }));
    if (f.heat) {
      const valued = f.regions.filter((r) => r.value !== null);
      if (!valued.length) parts.push(say('heatEmpty'));
      else {
        const values = valued.map((r) => r.value);
        const min = Math.min(...values);
        const max = Math.max(...values);
        const range = { min: numberText(min), max: numberText(max) };
        if (f.heat.discrete) parts.push(say('heatClasses', { count: f.heat.limits.length + 1, ...range }));
        else parts.push(say('heatContinuous', range));
        const named = (x) => {
          const at = valued.filter((r) => r.value === x);
          const names = at.slice(0, EXTREMES).map((r) => r.name);
          if (at.length > EXTREMES) names.push('…');
          return `${names.join(', ')} (${numberText(x)})`;
        };
        parts.push(say('highest', { list: named(max) }));
        if (min !== max) parts.push(say('lowest', { list: named(min) }));
      }
      if (f.noData) parts.push(f.noData === 1 ? say('oneNoData') : say('noData', { count: f.noData }));
    }
    if (f.markers.length) parts.push(f.markers.length === 1 ? say('oneMarker') : say('markers', { count: f.markers.length }));
    if (f.legends.length) {
      const names = f.legends.filter((n) => n);
      if (names.length === f.legends.length) parts.push(say('legends', { list: names.join(', ') }));
      else parts.push(f.legends.length === 1 ? say('oneLegend') : say('legendCount', { count: f.legends.length }));
    }
    if (this.box && this.tableOn()) parts.push(say('tableHint'));
    return parts.join(' ');
  }

  // ---- the tables ----

  regionTable(f) {
    const withValue = !!f.heat || f.regions.some((r) => r.value !== null);
    const withClass = !!(f.heat && f.heat.discrete);
    const heads = [say('colRegion')];
    if (withValue) heads.push(say('colValue'));
    if (withClass) heads.push(say('colClass'));
    const rows = f.regions.map((r) => {
      const cells = [r.name];
      if (withValue) cells.push(r.value === null ? say('noDataCell') : numberText(r.value));
      if (withClass) cells.push(r.cls === null ? '' : classText(f.heat.limits, r.cls));
      return cells;
    });
    return table(say('regionsCaption'), heads, rows);
  }

  markerTable(f) {
    const rows = f.markers.map((m) => [m.name, Number.isFinite(m.lat) && Number.isFinite(m.lng) ? `${numberText(m.lat)}, ${numberText(m.lng)}` : '']);
    return table(say('markersCaption'), [say('colMarker'), say('colPlace')], rows);
  }
}

// Relative luminance of a #RRGGBB colour.
export function luminance(hex) {
  const c = rgb(hex).map((x) => {
    const s = x / 255;
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

export function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The colour as chosen when it stands out enough from the background, else black or white,
// whichever stands out more.
export function readableOn(background, chosen, least = 3) {
  if (contrast(background, chosen) >= least) return chosen;
  return contrast(background, '#000000') >= contrast(background, '#FFFFFF') ? '#000000' : '#FFFFFF';
}

export function classText(limits, band) {
  if (!limits.length) return '';
  if (band === 0) return say('below', { limit: numberText(limits[0]) });
  if (band >= limits.length) return say('atLeast', { limit: numberText(limits[limits.length - 1]) });
  return say('between', { low: numberText(limits[band - 1]), high: numberText(limits[band]) });
}

// One formatter per language: setting one up costs far more than formatting, and a table
// formats every row's numbers.
const formats = new Map();

export function numberText(x) {
  const lang = pageLanguage();
  if (!formats.has(lang)) {
    let f = null;
    try {
      f = new Intl.NumberFormat(lang, { maximumFractionDigits: 6 });
    } catch {
      // the plain form below
    }
    formats.set(lang, f);
  }
  const f = formats.get(lang);
  return f ? f.format(x) : String(round(x, 6));
}

// A table with a caption and column heads; every cell is text. Written as one piece of HTML:
// a county map's thousands of rows cost a tenth of building them node by node.
function table(caption, heads, rows) {
  const t = document.createElement('table');
  t.className = 'ctv5-table';
  const head = heads.map((x) => `<th scope="col">${escapeHtml(x)}</th>`).join('');
  const body = rows.map((cells) => `<tr><th scope="row">${escapeHtml(cells[0])}</th>${cells.slice(1).map((c) => `<td>${escapeHtml(c)}</td>`).join('')}</tr>`).join('');
  t.innerHTML = `<caption>${escapeHtml(caption)}</caption><thead><tr>${head}</tr></thead><tbody>${body}</tbody>`;
  return t;
}
