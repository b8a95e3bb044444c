// SPDX-License-Identifier: GPL-3.0-or-later
// Markers, map labels, paths, curves, polygons and rectangles. Icons, text and line widths
// keep their size at every zoom level: markers and labels are pinned to their point in a
// layer that spans the map, shapes are drawn in map units with strokes that do not scale.
import { KINDS, OVERLAY_KINDS } from './kinds.js';
import { num, int, str, color, obj, svg, setAttrs, parsePoints, clamp01, round, followable } from './util.js';
import { MarkerCanvas, CANVAS_FROM } from './markercanvas.js';

// The pin drawn when a marker has no icon or its icon cannot be loaded, in a 16 by 20 box:
// absolute points only, so it is scaled into place without a transform of its own, which
// would make each of thousands of markers slower to paint.
const PIN = [
  ['M', 8, 0], ['C', 4.1, 0, 1, 3.1, 1, 7], ['C', 1, 12.2, 8, 20, 8, 20], ['C', 8, 20, 15, 12.2, 15, 7],
  ['C', 15, 3.1, 11.9, 0, 8, 0], ['Z'],
  ['M', 8, 9.6], ['C', 6.564, 9.6, 5.4, 8.436, 5.4, 7], ['C', 5.4, 5.564, 6.564, 4.4, 8, 4.4],
  ['C', 9.436, 4.4, 10.6, 5.564, 10.6, 7], ['C', 10.6, 8.436, 9.436, 9.6, 8, 9.6], ['Z'],
];

// Markers mostly share one icon size: each size's outline is worked out once.
const pinPaths = new Map();

export function pinPath(x, y, w, h) {
  const key = `${x} ${y} ${w} ${h}`;
  let d = pinPaths.get(key);
  if (!d) {
    d = PIN.map(([cmd, ...n]) => cmd + n.map((v, i) => round(i % 2 ? y + (v * h) / 20 : x + (v * w) / 16, 3)).join(' ')).join('');
    if (pinPaths.size < 100) pinPaths.set(key, d);
  }
  return d;
}

// Where a marker's icon and label go, relative to its point, in pixels: the SVG drawing and the
// canvas layer of large marker sets share it.
export function markerLayout(item, resolve) {
  const icon = obj(item.icon);
  const w = Math.max(0, num(icon.width, 16));
  const h = Math.max(0, num(icon.height, 16));
  const ax = num(icon.anchorx, -w / 2);
  const ay = num(icon.anchory, -h / 2);
  const path = str(icon.path).trim();
  const l = obj(item.label);
  const text = str(l.text);
  let label = null;
  if (text) {
    const pos = str(l.position, 'right').toLowerCase();
    let x = ax + w + 4;
    let y = ay + h / 2;
    let anchor = 'start';
    let baseline = 'central';
    if (pos === 'left') { x = ax - 4; anchor = 'end'; }
    else if (pos === 'top') { x = ax + w / 2; y = ay - 4; anchor = 'middle'; baseline = 'text-after-edge'; }
    else if (pos === 'bottom') { x = ax + w / 2; y = ay + h + 4; anchor = 'middle'; baseline = 'text-before-edge'; }
    else if (pos === 'center') { x = ax + w / 2; anchor = 'middle'; }
    label = { text, x: x + num(l.offsetX), y: y + num(l.offsetY), anchor, baseline, style: l.style };
  }
  return { w, h, ax, ay, url: path ? resolve(path) : '', label };
}

export function textStyleAttrs(style) {
  const st = obj(style);
  const fs = num(st.fontSize, 12);
  return {
    'font-size': `${fs > 0 ? fs : 12}px`,
    fill: color(st.fontColor),
    'font-family': str(st.fontFamily, 'Arial') || 'Arial',
    'font-style': str(st.fontStyle, 'normal') || 'normal',
    'font-weight': str(st.fontWeight, 'normal') || 'normal',
    stroke: color(st.shadowColor, '#FFFFFF'),
    'stroke-opacity': clamp01(num(st.shadowOpacity, 0.7)),
    'stroke-width': Math.max(2, (fs > 0 ? fs : 12) / 4),
    'stroke-linejoin': 'round',
    'paint-order': 'stroke',
  };
}

// Each drawing layer holds one family of drawings.
const BUILDERS = { markers: 'buildMarker', labels: 'buildLabel', shapes: 'buildShape' };

export class Overlays {
  constructor(view) {
    this.v = view;
    this.elements = {}; // kind -> Map(id -> {g, kind, id, ...})
    this.above = {}; // kind -> an id no element of the kind exceeds
    for (const kind of OVERLAY_KINDS) {
      this.elements[kind] = new Map();
      this.above[kind] = -Infinity;
    }
  }

  drawAll() {
    const v = this.v;
    // Large marker sets go on a canvas; a page made for capturing the map keeps every marker
    // an SVG element, since the SVG export copies them.
    const capture = v.container.getAttribute('data-ctv5-capture') === 'true';
    if (!capture && Object.keys(v.m.marker).length >= CANVAS_FROM && canDrawCanvas()) this.canvas = new MarkerCanvas(v, this);
    for (const kind of OVERLAY_KINDS) {
      for (const id of Object.keys(v.m[kind])) this.draw(kind, int(id));
    }
  }

  get(kind, id) {
    return this.elements[kind].get(id);
  }

  item(kind, id) {
    const v = this.v.m[kind][id];
    return v && typeof v === 'object' ? v : null;
  }

  remove(kind, id) {
    if (kind === 'marker' && this.canvas) this.canvas.delete(id);
    this.removeDom(kind, id);
  }

  removeDom(kind, id) {
    const e = this.elements[kind].get(id);
    if (e) {
      e.g.remove();
      if (e.defs) e.defs.forEach((d) => d.remove());
      this.elements[kind].delete(id);
    }
    this.v.input.forget(kind, id);
    this.v.tools.forget(kind, id);
  }

  // (Re)draws one element from the document.
  draw(kind, id) {
    if (kind === 'marker' && this.canvas) this.canvas.set(id);
    else this.drawDom(kind, id);
  }

  // An element of the marker canvas that nobody works with any more: only its SVG goes.
  dropDom(kind, id) {
    const e = this.elements[kind].get(id);
    if (!e) return;
    e.g.remove();
    this.elements[kind].delete(id);
  }

  // (Re)builds one element's nodes from the document.
  drawDom(kind, id) {
    const v = this.v;
    if (!v.drawn) return;
    const old = this.elements[kind].get(id);
    const item = this.item(kind, id);
    if (!item) {
      this.remove(kind, id);
      return;
    }
    const row = KINDS.get(kind);
    const g = svg(row.shape ? 'g' : 'svg', { class: `ctv5-el ctv5-${kind}`, 'data-kind': kind, 'data-id': id });
    const e = { g, kind, id };
    this[BUILDERS[row.layer]](e, item);
    // Elements stay in id order, so later ones are drawn on top: a redrawn element takes its
    // old place, a new one goes last unless an element with a larger id exists.
    if (old) {
      old.g.replaceWith(g);
      this.removeDom(kind, id);
    } else v.layers[row.layer].insertBefore(g, id > this.above[kind] ? null : this.successor(kind, id));
    this.above[kind] = Math.max(this.above[kind], id);
    this.elements[kind].set(id, e);
    this.placeDom(kind, id);
    v.boxes.applyCategoryTo(kind, id);
    v.tools.redrawIfSelected(kind, id);
  }

  // The node of the element with the next larger id, before which element `id` belongs.
  successor(kind, id) {
    let next = null;
    for (const [oid, other] of this.elements[kind]) if (oid > id && (!next || oid < next.id)) next = other;
    return next ? next.g : null;
  }

  accessible(e, label, focusable) {
    setAttrs(e.g, {
      tabindex: focusable ? '0' : null,
      // A named shape that does nothing is a picture to assistive technology.
      role: focusable ? 'button' : label ? 'img' : null,
      'aria-label': label || null,
    });
  }

  // Shapes are tab stops when they do something: a link, an infobox, or the editor's selection.
  shapeFocusable(item) {
    return this.v.mode === 'edit' || !!followable(item.link) || !!str(item.infobox).trim();
  }

  buildMarker(e, item) {
    const { w, h, ax, ay, url, label } = markerLayout(item, (u) => this.v.resolveUrl(u));
    const pin = () => svg('path', { d: pinPath(ax, ay, w, h), fill: '#D93025', stroke: '#FFFFFF', 'stroke-width': 1 });
    if (url) {
      const img = svg('image', { x: ax, y: ay, width: w, height: h, href: url, preserveAspectRatio: 'xMidYMid meet' }, e.g);
      img.addEventListener('error', () => { if (img.parentNode) img.replaceWith(pin()); }, { once: true });
    } else {
      e.g.appendChild(pin());
    }
    // A transparent hit area makes small or transparent icons easy to grab.
    svg('rect', { x: ax, y: ay, width: Math.max(w, 8), height: Math.max(h, 8), fill: 'transparent', class: 'ctv5-hit' }, e.g);
    if (label) {
      const t = svg('text', { x: label.x, y: label.y, 'text-anchor': label.anchor, 'dominant-baseline': label.baseline, ...textStyleAttrs(label.style) }, e.g);
      t.textContent = label.text;
    }
    e.lat = num(item.lat);
    e.lng = num(item.lng);
    this.accessible(e, label ? label.text : str(item.name), true);
    if (followable(item.link)) e.g.setAttribute('data-link', '1');
  }

  buildLabel(e, item) {
    const label = obj(item.label);
    const t = svg('text', { 'text-anchor': 'middle', 'dominant-baseline': 'central', ...textStyleAttrs(label.style) }, e.g);
    const lines = str(label.text).split(/\r\n|\n|\r/);
    const fs = parseFloat(t.getAttribute('font-size')) || 12;
    lines.forEach((line, i) => {
      const span = svg('tspan', { x: 0, dy: i === 0 ? `${(-(lines.length - 1) * fs * 1.2) / 2}` : `${fs * 1.2}` }, t);
      span.textContent = line;
    });
    e.lat = num(item.lat);
    e.lng = num(item.lng);
    this.accessible(e, str(label.text) || str(item.name), true);
  }

  buildShape(e, item) {
    const closed = KINDS.get(e.kind).closed;
    const st = obj(item.style);
    e.points = parsePoints(item.points);
    const dash = str(st.strokeDasharray, 'none').trim();
    const attrs = {
      stroke: color(st.stroke),
      'stroke-width': Math.max(0, num(st.strokeWidth, 2)),
      'stroke-opacity': clamp01(num(st.strokeOpacity, 1)),
      'stroke-dasharray': dash && dash.toLowerCase() !== 'none' && /^[0-9.,\s]+$/.test(dash) ? dash : null,
      'stroke-linejoin': 'round',
      'stroke-linecap': 'round',
    };
    if (closed) {
      e.fill = color(item.fill);
      e.fillOpacity = clamp01(num(item.fillOpacity, 0.5));
      e.fillHi = color(item.fillHighlight, '#FFFFFF');
      e.fillHiOpacity = clamp01(num(item.fillHighlightOpacity, 0.5));
      attrs.fill = e.fill;
      attrs['fill-opacity'] = e.fillOpacity;
    } else {
      attrs.fill = 'none';
      e.defs = [];
      const start = int(st.arrowStartType);
      const end = int(st.arrowEndType);
      if (start >= 1 && start <= 3) attrs['marker-start'] = `url(#${this.arrow(e, start, attrs.stroke, attrs['stroke-opacity'], true)})`;
      if (end >= 1 && end <= 3) attrs['marker-end'] = `url(#${this.arrow(e, end, attrs.stroke, attrs['stroke-opacity'], false)})`;
    }
    // A wide invisible twin makes thin lines easy to point at.
    e.hit = svg('path', { class: 'ctv5-hit', fill: closed ? 'transparent' : 'none', stroke: 'transparent', 'stroke-width': Math.max(10, attrs['stroke-width'] + 6) }, e.g);
    e.path = svg('path', { class: 'ctv5-shape', ...attrs }, e.g);
    this.accessible(e, str(item.name), this.shapeFocusable(item));
    if (followable(item.link)) e.g.setAttribute('data-link', '1');
  }

  // Arrow symbols: 1 filled triangle, 2 two lines, 3 dot.
  arrow(e, type, stroke, opacity, atStart) {
    const id = `ctv5a-${this.v.id}-${e.kind}-${e.id}-${atStart ? 's' : 'e'}`;
    const m = svg('marker', {
      id, viewBox: '0 0 10 10', refX: type === 3 ? 5 : 8, refY: 5, markerWidth: 4, markerHeight: 4,
      orient: atStart ? 'auto-start-reverse' : 'auto', markerUnits: 'strokeWidth',
    }, this.v.defs);
    if (type === 1) svg('path', { d: 'M0 0L10 5L0 10z', fill: stroke, 'fill-opacity': opacity }, m);
    else if (type === 2) svg('path', { d: 'M1 1L8 5L1 9', fill: 'none', stroke, 'stroke-opacity': opacity, 'stroke-width': 1.6, 'stroke-linecap': 'round', 'stroke-linejoin': 'round' }, m);
    else svg('circle', { cx: 5, cy: 5, r: 4, fill: stroke, 'fill-opacity': opacity }, m);
    e.defs.push(m);
    return id;
  }

  place(kind, id) {
    this.placeDom(kind, id);
    if (kind === 'marker' && this.canvas) this.canvas.moved(id);
  }

  placeDom(kind, id) {
    const v = this.v;
    const e = this.elements[kind].get(id);
    if (!e) return;
    if (!KINDS.get(kind).shape) {
      const p = v.project(e.lat, e.lng);
      e.offmap = !p;
      if (!p) {
        e.g.setAttribute('display', 'none');
        return;
      }
      if (!e.hiddenByCategory) e.g.removeAttribute('display');
      v.pin(e.g, p);
      return;
    }
    const pts = e.points.map(([lat, lng]) => v.project(lat, lng)).filter(Boolean);
    const d = shapePath(KINDS.get(kind), pts);
    e.path.setAttribute('d', d);
    e.hit.setAttribute('d', d);
  }

  highlight(e, on) {
    if (!KINDS.get(e.kind).closed) return;
    setAttrs(e.path, { fill: on ? e.fillHi : e.fill, 'fill-opacity': on ? e.fillHiOpacity : e.fillOpacity });
  }

  // After a change of tool: shapes are tab stops in the edit tool.
  refreshFocus() {
    for (const kind of OVERLAY_KINDS) {
      if (!KINDS.get(kind).shape) continue;
      for (const e of this.elements[kind].values()) {
        const item = this.item(kind, e.id) || {};
        this.accessible(e, str(item.name), this.shapeFocusable(item));
      }
    }
  }
}

// The outline of a shape through its points; `row` is the shape's kind row.
export function shapePath(row, pts) {
  if (pts.length === 0) return 'M0 0';
  const f = (p) => `${round(p[0], 3)},${round(p[1], 3)}`;
  if (row.outline === 'box') {
    if (pts.length < 2) return 'M0 0';
    const [a, b] = pts;
    const x0 = Math.min(a[0], b[0]);
    const x1 = Math.max(a[0], b[0]);
    const y0 = Math.min(a[1], b[1]);
    const y1 = Math.max(a[1], b[1]);
    return `M${f([x0, y0])}L${f([x1, y0])}L${f([x1, y1])}L${f([x0, y1])}Z`;
  }
  if (row.outline === 'curve') return curvePath(pts, f);
  return `M${pts.map(f).join('L')}${row.closed ? 'Z' : ''}`;
}

// A smooth line through all points (Catmull-Rom as cubic Béziers); two points bow into an arc.
function curvePath(pts, f) {
  if (pts.length === 1) return `M${f(pts[0])}`;
  if (pts.length === 2) {
    const [a, b] = pts;
    const mx = (a[0] + b[0]) / 2;
    const my = (a[1] + b[1]) / 2;
    const dx = b[0] - a[0];
    const dy = b[1] - a[1];
    const c = [mx - dy * 0.25, my + dx * 0.25];
    return `M${f(a)}Q${f(c)} ${f(b)}`;
  }
  let d = `M${f(pts[0])}`;
  for (let i = 0; i < pts.length - 1; i++) {
    const p0 = pts[i - 1] || pts[i];
    const p1 = pts[i];
    const p2 = pts[i + 1];
    const p3 = pts[i + 2] || p2;
    const c1 = [p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6];
    const c2 = [p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6];
    d += `C${f(c1)} ${f(c2)} ${f(p2)}`;
  }
  return d;
}

function canDrawCanvas() {
  try {
    return !!document.createElement('canvas').getContext('2d');
  } catch {
    return false;
  }
}
