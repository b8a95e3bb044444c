// SPDX-License-Identifier: GPL-3.0-or-later
// Data drawn over the regions: heat map colours, abbreviations, bubbles and pie charts.
import { num, int, bool, str, color, obj, svg, setAttrs, clamp01, mix, round, escapeHtml } from './util.js';
import { textStyleAttrs } from './overlays.js';

// The heat map's colour for regions without data when the user map names none.
export const NO_DATA_COLOR = '#E0E0E0';

// A region's heat value; null when it has none: left out of the heat map, or no number. Those
// regions take the no-data colour and count as without data.
export function heatValue(item) {
  if (!item || bool(item.disableHeatMap)) return null;
  const x = num(item.heatvalue, NaN);
  return Number.isFinite(x) ? x : null;
}

// The class of a value among ascending limits: 0 below the first, n from the last upwards.
export function classOf(limits, x) {
  let band = 0;
  while (band < limits.length && x >= limits[band]) band++;
  return band;
}

export function pieValues(text, series) {
  const n = Math.max(0, int(series, 8));
  return str(text).split(',').slice(0, n).map((s) => {
    const v = Number(s.trim());
    return Number.isFinite(v) ? v : 0;
  });
}

function numberText(v) {
  return String(round(v, 6));
}

// A multiset of numbers kept in order: its least and greatest in constant time, a change in
// a binary search and one shift of the array, so a region's new value costs the same on a map
// of 3,000 regions as on one of 50.
class SortedValues {
  constructor() {
    this.a = [];
  }

  indexOf(x) {
    let lo = 0;
    let hi = this.a.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.a[mid] < x) lo = mid + 1; else hi = mid;
    }
    return lo;
  }

  add(x) {
    this.a.splice(this.indexOf(x), 0, x);
  }

  delete(x) {
    const i = this.indexOf(x);
    if (this.a[i] === x) this.a.splice(i, 1);
  }

  get min() {
    return this.a.length ? this.a[0] : Infinity;
  }

  get max() {
    return this.a.length ? this.a[this.a.length - 1] : -Infinity;
  }
}

// The value each region adds to a scale: a region's new value replaces its old one.
class RegionValues {
  constructor() {
    this.of = new Map();
    this.sorted = new SortedValues();
  }

  set(id, x) {
    const old = this.of.get(id);
    if (old === x) return;
    if (old !== undefined) this.sorted.delete(old);
    if (x === null) this.of.delete(id);
    else {
      this.of.set(id, x);
      this.sorted.add(x);
    }
  }

  get min() {
    return this.sorted.min;
  }

  get max() {
    return this.sorted.max;
  }
}

export class Visualisations {
  constructor(view) {
    this.v = view;
    this.heat = null; // the heat map settings, read once per change
    this.heatValues = new RegionValues(); // heat values of the regions that take part
    this.bubbleValues = new RegionValues(); // magnitudes of the bubble values of shown regions
    this.bubbleScale = 0; // the magnitude the bubbles are drawn for
  }

  // Settings and scales, before the regions take their first colours.
  prepare() {
    this.readHeat();
    this.trackAll();
  }

  drawAll() {
    this.drawAbbreviations();
    this.drawBubbles();
    this.drawPies();
  }

  // Abbreviations, bubbles and pies sit at the region's anchor in their pinned layers.
  place(r) {
    const v = this.v;
    const a = v.regions.anchor(r.id);
    if (!a) return;
    if (r.abbrEl) v.pin(r.abbrEl, a);
    if (r.bubbleEl) v.pin(r.bubbleEl, a, ['cx', 'cy']);
    if (r.pieEl) v.pin(r.pieEl, a);
  }

  // Title for the details boxes: the region's title, else the template's abbreviation or name.
  detailsTitle(id, item) {
    const r = this.v.regions.get(id);
    return str(item.title) || (r && (r.abbr || r.name)) || '';
  }

  // ---- the values the scales follow ----

  track(id) {
    const regions = this.v.regions;
    const item = regions.has(id) ? regions.item(id) : null;
    this.heatValues.set(id, heatValue(item));
    this.bubbleValues.set(id, item && !bool(item.hidden) ? Math.abs(num(item.bubblevalue, 0)) : null);
  }

  trackAll() {
    this.heatValues = new RegionValues();
    this.bubbleValues = new RegionValues();
    for (const id of this.v.regions.ids()) this.track(id);
  }

  // ---- heat map ----

  readHeat() {
    const hm = obj(this.v.m.heatmap);
    if (!bool(hm.enable)) {
      this.heat = null;
      return;
    }
    const noData = color(hm.nodatacolor, NO_DATA_COLOR);
    if (str(hm.heattype).toLowerCase() === 'discrete') {
      const d = obj(hm.discrete);
      const limits = str(d.rangeset).trim() === '' ? [] : str(d.rangeset).split(',').map((x) => Number(x.trim())).filter(Number.isFinite);
      const colors = str(d.colorset).split(',').map((x) => x.trim()).filter((x) => x);
      this.heat = { discrete: true, limits, colors, over: color(d.highlightcolor, '#FF0000'), noData };
      return;
    }
    const c = obj(hm.continuous);
    this.heat = { discrete: false, start: color(c.startcolor, '#C0C0C0'), end: color(c.endcolor, '#800000'), over: color(c.highlightcolor, '#FF0000'), noData };
  }

  // A region left out of the heat map, or without a number, has no data: one colour for all
  // of them, so that none looks like a region with a value.
  heatColor(item) {
    const hm = this.heat;
    if (!hm) return null;
    const val = heatValue(item);
    if (val === null) return { fill: hm.noData, over: hm.over };
    if (hm.discrete) {
      if (!hm.colors.length) return null;
      const band = classOf(hm.limits, val);
      return { fill: color(hm.colors[Math.min(band, hm.colors.length - 1)], '#000000'), over: hm.over };
    }
    const { min, max } = this.heatValues;
    const t = max > min ? (val - min) / (max - min) : 0;
    return { fill: mix(hm.start, hm.end, t), over: hm.over };
  }

  // ---- abbreviations ----

  abbreviationsOn() {
    return bool(obj(obj(this.v.m.geometry_default).geometryAbbreviation).enable);
  }

  drawAbbreviations() {
    for (const id of this.v.regions.ids()) this.drawAbbreviation(id);
  }

  drawAbbreviation(id) {
    const v = this.v;
    const r = v.regions.get(id);
    if (!r) return;
    const item = v.regions.item(id);
    // The title is what the user writes on the region; the template's abbreviation stands in
    // only for a region without one.
    const text = item ? str(item.title) || r.abbr : '';
    const show = this.abbreviationsOn() && item && !bool(item.hidden) && !bool(item.hideAbbreviation) && text;
    if (!show) {
      if (r.abbrEl) r.abbrEl.remove();
      r.abbrEl = null;
      return;
    }
    if (!v.regions.anchor(id)) return;
    const st = obj(obj(obj(v.m.geometry_default).geometryAbbreviation).style);
    if (!r.abbrEl) {
      r.abbrEl = svg('text', { 'text-anchor': 'middle', 'dominant-baseline': 'central' }, v.gAbbr);
      this.place(r);
    }
    setAttrs(r.abbrEl, textStyleAttrs(st));
    if (r.abbrEl.textContent !== text) r.abbrEl.textContent = text;
  }

  // ---- bubbles ----

  bubbleSettings() {
    const b = obj(this.v.m.bubblemap);
    return bool(b.enable) ? b : null;
  }

  bubbleMax() {
    return Math.max(0, this.bubbleValues.max);
  }

  drawBubbles() {
    this.bubbleScale = this.bubbleMax();
    for (const id of this.v.regions.ids()) this.drawBubble(id);
  }

  drawBubble(id) {
    const v = this.v;
    const r = v.regions.get(id);
    if (!r) return;
    const b = this.bubbleSettings();
    const item = v.regions.item(id);
    const val = item ? num(item.bubblevalue, 0) : 0;
    if (!b || !item || bool(item.hidden) || val === 0 || !(this.bubbleScale > 0) || !v.regions.anchor(id)) {
      if (r.bubbleEl) r.bubbleEl.remove();
      r.bubbleEl = null;
      return;
    }
    // Area follows the value: the largest magnitude gets the full radius.
    const radius = Math.max(1, num(b.radius, 25)) * Math.sqrt(Math.abs(val) / this.bubbleScale);
    if (!r.bubbleEl) {
      r.bubbleEl = svg('circle', { class: 'ctv5-bubble', 'data-kind': 'bubble', 'data-id': id }, v.gViz);
      this.place(r);
    }
    setAttrs(r.bubbleEl, {
      r: round(radius, 2),
      fill: val > 0 ? color(b.poscolor, '#FF0000') : color(b.negcolor, '#0000FF'),
      'fill-opacity': clamp01(num(b.opacity, 0.5)),
      stroke: '#FFFFFF',
      'stroke-width': 0.8,
    });
  }

  bubbleDetails(id) {
    const b = this.bubbleSettings();
    const item = this.v.regions.item(id);
    if (!b || !item || !bool(b.showdetails, true)) return null;
    return str(b.contentformat, '<strong>__TITLE__</strong>: __DATA__')
      .split('__TITLE__').join(escapeHtml(this.detailsTitle(id, item)))
      .split('__DATA__').join(numberText(num(item.bubblevalue, 0)));
  }

  // ---- pie charts ----

  pieSettings() {
    const p = obj(this.v.m.piechart);
    return bool(p.enable) ? p : null;
  }

  drawPies() {
    for (const id of this.v.regions.ids()) this.drawPie(id);
  }

  drawPie(id) {
    const v = this.v;
    const r = v.regions.get(id);
    if (!r) return;
    if (r.pieEl) r.pieEl.remove();
    r.pieEl = null;
    const p = this.pieSettings();
    const item = v.regions.item(id);
    if (!p || !item || bool(item.hidden) || !v.regions.anchor(id)) return;
    const values = pieValues(item.pievalue, p.series).map((x) => Math.max(0, x));
    const sum = values.reduce((a, b) => a + b, 0);
    if (!(sum > 0)) return;
    const colors = str(p.colorset).split(',').map((s) => s.trim());
    const rad = Math.max(1, num(p.radius, 12));
    const g = svg('svg', {
      class: 'ctv5-pie', 'data-kind': 'pie', 'data-id': id,
      'fill-opacity': clamp01(num(p.opacity, 0.9)),
      stroke: color(p.stroke, '#333333'),
      'stroke-width': Math.max(0, num(p.strokeWidth, 0.5)),
      'stroke-opacity': clamp01(num(p.strokeOpacity, 1)),
    }, v.gViz);
    g.style.setProperty('--ctv5-pie-hover', color(p.strokeHover, '#FFFFFF'));
    let a0 = -Math.PI / 2;
    values.forEach((x, i) => {
      if (x <= 0) return;
      const fill = color(colors[i % Math.max(1, colors.length)], '#888888');
      if (x === sum) {
        svg('circle', { cx: 0, cy: 0, r: rad, fill }, g);
        return;
      }
      const a1 = a0 + (x / sum) * Math.PI * 2;
      const large = a1 - a0 > Math.PI ? 1 : 0;
      const p0 = [rad * Math.cos(a0), rad * Math.sin(a0)];
      const p1 = [rad * Math.cos(a1), rad * Math.sin(a1)];
      svg('path', { d: `M0,0L${round(p0[0], 3)},${round(p0[1], 3)}A${rad},${rad} 0 ${large} 1 ${round(p1[0], 3)},${round(p1[1], 3)}Z`, fill }, g);
      a0 = a1;
    });
    r.pieEl = g;
    this.place(r);
  }

  pieDetails(id) {
    const p = this.pieSettings();
    const item = this.v.regions.item(id);
    if (!p || !item || !bool(p.showdetails, true)) return null;
    const values = pieValues(item.pievalue, 8);
    const sum = values.reduce((a, b) => a + Math.max(0, b), 0);
    let out = str(p.contentformat).split('__TITLE__').join(escapeHtml(this.detailsTitle(id, item)));
    for (let i = 8; i >= 1; i--) {
      const x = values[i - 1] ?? 0;
      const pct = sum > 0 ? round((Math.max(0, x) / sum) * 100, 1) : 0;
      out = out.split(`__PERCENT${i}__`).join(String(pct)).split(`__DATA${i}__`).join(numberText(x));
    }
    return out;
  }

  // ---- updates after a statement ----

  // Every region may have changed (a statement with several regions).
  refreshAll() {
    this.trackAll();
    this.v.regions.paintAll();
    this.drawAll();
  }

  // New heat map settings: every region takes its colour again.
  refreshHeat() {
    this.readHeat();
    this.v.regions.paintAll();
  }

  // One region changed: redraw what depends on it, and everything only when a scale moved.
  refreshRegion(id) {
    const v = this.v;
    const { min, max } = this.heatValues;
    this.track(id);
    const range = this.heatValues;
    if (this.heat && !this.heat.discrete && (range.min !== min || range.max !== max)) v.regions.paintAll();
    else v.regions.paint(id);
    this.drawAbbreviation(id);
    if (this.bubbleSettings() && this.bubbleMax() !== this.bubbleScale) this.drawBubbles();
    else this.drawBubble(id);
    this.drawPie(id);
  }
}
