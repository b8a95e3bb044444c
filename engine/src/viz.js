// SPDX-License-Identifier: GPL-3.0-or-later
// Data drawn over the regions: heat map colours, abbreviations, bubbles and pie charts.
import { MapView } from './view.js';
import { num, int, bool, str, color, obj, svg, setAttrs, clamp01, mix, round } from './util.js';
import { textStyleAttrs } from './overlays.js';

function escapeHtml(s) {
  return str(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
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

Object.assign(MapView.prototype, {
  drawVisualisations() {
    this.heatStats = null;
    this.drawAbbreviations();
    this.drawBubbles();
    this.drawPies();
    this.layoutVisualisations();
  },

  layoutVisualisations() {
    if (!this.drawn) return;
    for (const r of this.regions.values()) {
      if (r.abbrEl || r.bubbleEl || r.pieEl) {
        const a = this.regionAnchor(r.id);
        if (!a) continue;
        const s = this.toScreen(a);
        const tr = `translate(${round(s[0], 2)},${round(s[1], 2)})`;
        if (r.abbrEl) r.abbrEl.setAttribute('transform', tr);
        if (r.bubbleEl) r.bubbleEl.setAttribute('transform', tr);
        if (r.pieEl) r.pieEl.setAttribute('transform', tr);
      }
    }
  },

  placeRegionViz(r) {
    const a = this.regionAnchor(r.id);
    if (!a || !this.t) return;
    const s = this.toScreen(a);
    const tr = `translate(${round(s[0], 2)},${round(s[1], 2)})`;
    for (const el of [r.abbrEl, r.bubbleEl, r.pieEl]) if (el) el.setAttribute('transform', tr);
  },

  // ---- heat map ----

  heatSettings() {
    const hm = obj(this.m.heatmap);
    return bool(hm.enable) ? hm : null;
  },

  computeHeatStats() {
    let min = Infinity;
    let max = -Infinity;
    for (const [id, item] of Object.entries(this.m.geometry)) {
      if (!item || typeof item !== 'object' || bool(item.disableHeatMap) || !this.regions.has(int(id))) continue;
      const v = num(item.heatvalue, NaN);
      if (!Number.isFinite(v)) continue;
      if (v < min) min = v;
      if (v > max) max = v;
    }
    return { min, max };
  },

  heatColor(item) {
    const hm = this.heatSettings();
    if (!hm || bool(item.disableHeatMap)) return null;
    const v = num(item.heatvalue, NaN);
    if (!Number.isFinite(v)) return null;
    if (str(hm.heattype).toLowerCase() === 'discrete') {
      const d = obj(hm.discrete);
      const limits = str(d.rangeset).split(',').map((s) => Number(s.trim())).filter((n) => str(d.rangeset).trim() !== '' && Number.isFinite(n));
      const colors = str(d.colorset).split(',').map((s) => s.trim()).filter((s) => s);
      if (!colors.length) return null;
      let band = 0;
      while (band < limits.length && v >= limits[band]) band++;
      return { fill: color(colors[Math.min(band, colors.length - 1)], '#000000'), over: color(d.highlightcolor, '#FF0000') };
    }
    const c = obj(hm.continuous);
    if (!this.heatStats) this.heatStats = this.computeHeatStats();
    const { min, max } = this.heatStats;
    const t = max > min ? (v - min) / (max - min) : 0;
    return { fill: mix(color(c.startcolor, '#C0C0C0'), color(c.endcolor, '#800000'), t), over: color(c.highlightcolor, '#FF0000') };
  },

  // ---- abbreviations ----

  abbreviationsOn() {
    return bool(obj(obj(this.m.geometry_default).geometryAbbreviation).enable);
  },

  drawAbbreviations() {
    for (const r of this.regions.values()) this.drawAbbreviation(r.id);
  },

  drawAbbreviation(id) {
    const r = this.regions.get(id);
    if (!r) return;
    const item = this.regionItem(id);
    const show = this.abbreviationsOn() && item && !bool(item.hidden) && !bool(item.hideAbbreviation) && r.abbr;
    if (!show) {
      if (r.abbrEl) r.abbrEl.remove();
      r.abbrEl = null;
      return;
    }
    if (!this.regionAnchor(id)) return;
    const st = obj(obj(obj(this.m.geometry_default).geometryAbbreviation).style);
    if (!r.abbrEl) r.abbrEl = svg('text', { 'text-anchor': 'middle', 'dominant-baseline': 'central' }, this.gAbbr);
    setAttrs(r.abbrEl, textStyleAttrs(st));
    if (r.abbrEl.textContent !== r.abbr) r.abbrEl.textContent = r.abbr;
    this.placeRegionViz(r);
  },

  // ---- bubbles ----

  bubbleSettings() {
    const b = obj(this.m.bubblemap);
    return bool(b.enable) ? b : null;
  },

  bubbleMax() {
    let max = 0;
    for (const [id, item] of Object.entries(this.m.geometry)) {
      if (!item || typeof item !== 'object' || bool(item.hidden) || !this.regions.has(int(id))) continue;
      max = Math.max(max, Math.abs(num(item.bubblevalue, 0)));
    }
    return max;
  },

  drawBubbles() {
    this.bubbleScale = this.bubbleMax();
    for (const r of this.regions.values()) this.drawBubble(r.id);
  },

  drawBubble(id) {
    const r = this.regions.get(id);
    if (!r) return;
    const b = this.bubbleSettings();
    const item = this.regionItem(id);
    const v = item ? num(item.bubblevalue, 0) : 0;
    if (!b || !item || bool(item.hidden) || v === 0 || !(this.bubbleScale > 0) || !this.regionAnchor(id)) {
      if (r.bubbleEl) r.bubbleEl.remove();
      r.bubbleEl = null;
      return;
    }
    // Area follows the value: the largest magnitude gets the full radius.
    const radius = Math.max(1, num(b.radius, 25)) * Math.sqrt(Math.abs(v) / this.bubbleScale);
    if (!r.bubbleEl) {
      r.bubbleEl = svg('circle', { class: 'ctv5-bubble', 'data-kind': 'bubble', 'data-id': id, cx: 0, cy: 0 }, this.gViz);
    }
    setAttrs(r.bubbleEl, {
      r: round(radius, 2),
      fill: v > 0 ? color(b.poscolor, '#FF0000') : color(b.negcolor, '#0000FF'),
      'fill-opacity': clamp01(num(b.opacity, 0.5)),
      stroke: '#FFFFFF',
      'stroke-width': 0.8,
    });
    this.placeRegionViz(r);
  },

  bubbleDetails(id) {
    const b = this.bubbleSettings();
    const item = this.regionItem(id);
    if (!b || !item || !bool(b.showdetails, true)) return null;
    const r = this.regions.get(id);
    const title = str(item.title) || (r && (r.abbr || r.name)) || '';
    return str(b.contentformat, '<strong>__TITLE__</strong>: __DATA__')
      .split('__TITLE__').join(escapeHtml(title))
      .split('__DATA__').join(numberText(num(item.bubblevalue, 0)));
  },

  // ---- pie charts ----

  pieSettings() {
    const p = obj(this.m.piechart);
    return bool(p.enable) ? p : null;
  },

  drawPies() {
    for (const r of this.regions.values()) this.drawPie(r.id);
  },

  drawPie(id) {
    const r = this.regions.get(id);
    if (!r) return;
    if (r.pieEl) r.pieEl.remove();
    r.pieEl = null;
    const p = this.pieSettings();
    const item = this.regionItem(id);
    if (!p || !item || bool(item.hidden) || !this.regionAnchor(id)) return;
    const values = pieValues(item.pievalue, p.series).map((v) => Math.max(0, v));
    const sum = values.reduce((a, b) => a + b, 0);
    if (!(sum > 0)) return;
    const colors = str(p.colorset).split(',').map((s) => s.trim());
    const rad = Math.max(1, num(p.radius, 12));
    const g = svg('g', {
      class: 'ctv5-pie', 'data-kind': 'pie', 'data-id': id,
      'fill-opacity': clamp01(num(p.opacity, 0.9)),
      stroke: color(p.stroke, '#333333'),
      'stroke-width': Math.max(0, num(p.strokeWidth, 0.5)),
      'stroke-opacity': clamp01(num(p.strokeOpacity, 1)),
    }, this.gViz);
    g.style.setProperty('--ctv5-pie-hover', color(p.strokeHover, '#FFFFFF'));
    let a0 = -Math.PI / 2;
    values.forEach((v, i) => {
      if (v <= 0) return;
      const fill = color(colors[i % Math.max(1, colors.length)], '#888888');
      if (v === sum) {
        svg('circle', { cx: 0, cy: 0, r: rad, fill }, g);
        return;
      }
      const a1 = a0 + (v / sum) * Math.PI * 2;
      const large = a1 - a0 > Math.PI ? 1 : 0;
      const p0 = [rad * Math.cos(a0), rad * Math.sin(a0)];
      const p1 = [rad * Math.cos(a1), rad * Math.sin(a1)];
      svg('path', { d: `M0,0L${round(p0[0], 3)},${round(p0[1], 3)}A${rad},${rad} 0 ${large} 1 ${round(p1[0], 3)},${round(p1[1], 3)}Z`, fill }, g);
      a0 = a1;
    });
    r.pieEl = g;
    this.placeRegionViz(r);
  },

  pieDetails(id) {
    const p = this.pieSettings();
    const item = this.regionItem(id);
    if (!p || !item || !bool(p.showdetails, true)) return null;
    const r = this.regions.get(id);
    const title = str(item.title) || (r && (r.abbr || r.name)) || '';
    const values = pieValues(item.pievalue, 8);
    const sum = values.reduce((a, b) => a + Math.max(0, b), 0);
    let out = str(p.contentformat).split('__TITLE__').join(escapeHtml(title));
    for (let i = 8; i >= 1; i--) {
      const v = values[i - 1] ?? 0;
      const pct = sum > 0 ? round((Math.max(0, v) / sum) * 100, 1) : 0;
      out = out.split(`__PERCENT${i}__`).join(String(pct)).split(`__DATA${i}__`).join(numberText(v));
    }
    return out;
  },

  // ---- updates after a statement ----

  // One region changed: redraw what depends on it, and everything only when a scale moved.
  refreshRegion(id) {
    let all = false;
    if (this.heatSettings() && str(obj(this.m.heatmap).heattype).toLowerCase() !== 'discrete') {
      const before = this.heatStats;
      this.heatStats = this.computeHeatStats();
      if (!before || before.min !== this.heatStats.min || before.max !== this.heatStats.max) all = true;
    }
    if (all) for (const rid of this.regions.keys()) this.paintRegion(rid);
    else this.paintRegion(id);
    this.refreshGroups();
    this.drawAbbreviation(id);
    if (this.bubbleSettings()) {
      const max = this.bubbleMax();
      if (max !== this.bubbleScale) this.drawBubbles();
      else this.drawBubble(id);
    } else this.drawBubble(id);
    this.drawPie(id);
  },

  refreshGroups() {},
});
