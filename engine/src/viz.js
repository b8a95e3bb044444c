// SPDX-License-Identifier: GPL-3.0-or-later
// Data drawn over the regions: heat map colours, abbreviations, bubbles and pie charts.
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

export class Visualisations {
  constructor(view) {
    this.v = view;
    this.heatStats = null;
    this.bubbleScale = 0;
  }

  drawAll() {
    this.heatStats = null;
    this.drawAbbreviations();
    this.drawBubbles();
    this.drawPies();
    this.layout();
  }

  layout() {
    const v = this.v;
    if (!v.drawn) return;
    for (const r of v.regions.byId.values()) if (r.abbrEl || r.bubbleEl || r.pieEl) this.place(r);
  }

  place(r) {
    const a = this.v.regions.anchor(r.id);
    if (!a || !this.v.t) return;
    const s = this.v.toScreen(a);
    const tr = `translate(${round(s[0], 2)},${round(s[1], 2)})`;
    for (const el of [r.abbrEl, r.bubbleEl, r.pieEl]) if (el) el.setAttribute('transform', tr);
  }

  // Title for the details boxes: the region's title, else the template's abbreviation or name.
  detailsTitle(id, item) {
    const r = this.v.regions.get(id);
    return str(item.title) || (r && (r.abbr || r.name)) || '';
  }

  // ---- heat map ----

  heatSettings() {
    const hm = obj(this.v.m.heatmap);
    return bool(hm.enable) ? hm : null;
  }

  computeHeatStats() {
    let min = Infinity;
    let max = -Infinity;
    for (const [id, item] of Object.entries(this.v.m.geometry)) {
      if (!item || typeof item !== 'object' || bool(item.disableHeatMap) || !this.v.regions.has(int(id))) continue;
      const val = num(item.heatvalue, NaN);
      if (!Number.isFinite(val)) continue;
      if (val < min) min = val;
      if (val > max) max = val;
    }
    return { min, max };
  }

  heatColor(item) {
    const hm = this.heatSettings();
    if (!hm || bool(item.disableHeatMap)) return null;
    const val = num(item.heatvalue, NaN);
    if (!Number.isFinite(val)) return null;
    if (str(hm.heattype).toLowerCase() === 'discrete') {
      const d = obj(hm.discrete);
      const limits = str(d.rangeset).split(',').map((s) => Number(s.trim())).filter((n) => str(d.rangeset).trim() !== '' && Number.isFinite(n));
      const colors = str(d.colorset).split(',').map((s) => s.trim()).filter((s) => s);
      if (!colors.length) return null;
      let band = 0;
      while (band < limits.length && val >= limits[band]) band++;
      return { fill: color(colors[Math.min(band, colors.length - 1)], '#000000'), over: color(d.highlightcolor, '#FF0000') };
    }
    const c = obj(hm.continuous);
    if (!this.heatStats) this.heatStats = this.computeHeatStats();
    const { min, max } = this.heatStats;
    const t = max > min ? (val - min) / (max - min) : 0;
    return { fill: mix(color(c.startcolor, '#C0C0C0'), color(c.endcolor, '#800000'), t), over: color(c.highlightcolor, '#FF0000') };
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
    const show = this.abbreviationsOn() && item && !bool(item.hidden) && !bool(item.hideAbbreviation) && r.abbr;
    if (!show) {
      if (r.abbrEl) r.abbrEl.remove();
      r.abbrEl = null;
      return;
    }
    if (!v.regions.anchor(id)) return;
    const st = obj(obj(obj(v.m.geometry_default).geometryAbbreviation).style);
    if (!r.abbrEl) r.abbrEl = svg('text', { 'text-anchor': 'middle', 'dominant-baseline': 'central' }, v.gAbbr);
    setAttrs(r.abbrEl, textStyleAttrs(st));
    if (r.abbrEl.textContent !== r.abbr) r.abbrEl.textContent = r.abbr;
    this.place(r);
  }

  // ---- bubbles ----

  bubbleSettings() {
    const b = obj(this.v.m.bubblemap);
    return bool(b.enable) ? b : null;
  }

  bubbleMax() {
    let max = 0;
    for (const [id, item] of Object.entries(this.v.m.geometry)) {
      if (!item || typeof item !== 'object' || bool(item.hidden) || !this.v.regions.has(int(id))) continue;
      max = Math.max(max, Math.abs(num(item.bubblevalue, 0)));
    }
    return max;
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
      r.bubbleEl = svg('circle', { class: 'ctv5-bubble', 'data-kind': 'bubble', 'data-id': id, cx: 0, cy: 0 }, v.gViz);
    }
    setAttrs(r.bubbleEl, {
      r: round(radius, 2),
      fill: val > 0 ? color(b.poscolor, '#FF0000') : color(b.negcolor, '#0000FF'),
      'fill-opacity': clamp01(num(b.opacity, 0.5)),
      stroke: '#FFFFFF',
      'stroke-width': 0.8,
    });
    this.place(r);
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
    const g = svg('g', {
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

  // Every region changed (a statement with several regions, or new heat map settings).
  refreshAll() {
    this.heatStats = null;
    this.v.regions.paintAll();
  }

  // One region changed: redraw what depends on it, and everything only when a scale moved.
  refreshRegion(id) {
    const v = this.v;
    let all = false;
    if (this.heatSettings() && str(obj(v.m.heatmap).heattype).toLowerCase() !== 'discrete') {
      const before = this.heatStats;
      this.heatStats = this.computeHeatStats();
      if (!before || before.min !== this.heatStats.min || before.max !== this.heatStats.max) all = true;
    }
    if (all) v.regions.paintAll();
    else v.regions.paint(id);
    this.drawAbbreviation(id);
    if (this.bubbleSettings()) {
      const max = this.bubbleMax();
      if (max !== this.bubbleScale) this.drawBubbles();
      else this.drawBubble(id);
    } else this.drawBubble(id);
    this.drawPie(id);
  }
}
