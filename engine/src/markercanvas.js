// SPDX-License-Identifier: GPL-3.0-or-later
// Large marker sets on one canvas. Thousands of markers as SVG elements make a page slow to
// draw and to zoom; here each icon is rasterised once and stamped, a quadtree finds the marker
// under the pointer, and only the markers someone works with exist as SVG elements: the one
// under the pointer, the one with the keyboard focus, the one being dragged, and the first one
// in the view, which is the markers' tab stop. Those are the same elements a small marker set is
// made of, so hover, clicks, tooltips, infoboxes, links, keyboard and dragging work on them
// unchanged.
import { quadtree } from 'd3-quadtree';
import { KINDS } from './kinds.js';
import { num, int, str, obj, svg, clamp01, color } from './util.js';
import { markerLayout, pinPath } from './overlays.js';

// From this many markers a map draws them on the canvas.
export const CANVAS_FROM = 500;

const BASELINES = { central: 'middle', 'text-after-edge': 'bottom', 'text-before-edge': 'top' };
const ALIGN = { start: 'left', end: 'right', middle: 'center' };

export class MarkerCanvas {
  constructor(view, overlays) {
    this.v = view;
    this.o = overlays;
    this.entries = new Map(); // id -> {id, item, layout, p, reach}
    this.tree = null; // quadtree of the entries on the map, in map units; null when stale
    this.sorted = null; // ids in ascending order; null when stale
    this.stamps = new Map(); // icon address and size -> {canvas} once rasterised
    this.reach = 24; // pixels from a marker's point to the far edge of anything it draws
    this.live = new Set(); // ids drawn as SVG elements as well
    this.rover = null; // the markers' tab stop
    this.excluded = null; // the marker being dragged, left off the canvas
    this.drawnAt = null; // the view's transform at the last drawing
    this.frame = 0;
    const dpr = Math.max(1, Math.min(3, window.devicePixelRatio || 1));
    this.dpr = dpr;
    // In the SVG just below the marker layer, so labels, handles and the live markers stay above.
    this.fo = svg('foreignObject', { class: 'ctv5-marker-canvas', x: 0, y: 0, width: view.w, height: view.h, 'pointer-events': 'none', 'aria-hidden': 'true' });
    view.svg.insertBefore(this.fo, view.gMarkers);
    this.canvas = document.createElement('canvas');
    this.canvas.width = Math.round(view.w * dpr);
    this.canvas.height = Math.round(view.h * dpr);
    Object.assign(this.canvas.style, { display: 'block', width: `${view.w}px`, height: `${view.h}px` });
    this.fo.appendChild(this.canvas);
    this.ctx = this.canvas.getContext('2d');
    this.bind();
  }

  // ---- the marker set ----

  set(id) {
    const item = this.o.item('marker', id);
    if (!item) {
      this.delete(id);
      return;
    }
    const layout = markerLayout(item, (u) => this.v.resolveUrl(u));
    const p = this.v.project(num(item.lat), num(item.lng));
    const e = { id, item, layout, p };
    const l = layout.label;
    // Label widths are guessed generously here; the drawing measures them.
    const labelReach = l ? Math.max(Math.abs(l.x), Math.abs(l.y)) + l.text.length * fontSize(l.style) + fontSize(l.style) : 0;
    e.reach = Math.max(Math.abs(layout.ax), Math.abs(layout.ay), Math.abs(layout.ax + Math.max(layout.w, 8)),
      Math.abs(layout.ay + Math.max(layout.h, 8)), labelReach);
    this.reach = Math.max(this.reach, e.reach);
    if (!this.entries.has(id)) this.sorted = null;
    this.entries.set(id, e);
    this.tree = null;
    if (this.live.has(id)) this.o.drawDom('marker', id);
    this.schedule();
  }

  delete(id) {
    if (!this.entries.delete(id)) return;
    this.tree = null;
    this.sorted = null;
    this.live.delete(id);
    if (this.rover === id) this.rover = null;
    this.schedule();
  }

  // A marker that was dragged or placed again.
  moved(id) {
    const e = this.entries.get(id);
    if (!e) return;
    e.p = this.v.project(num(e.item.lat), num(e.item.lng));
    this.tree = null;
    if (this.excluded === id) this.excluded = null;
    this.schedule();
  }

  shown(e) {
    return !!e.p && this.v.boxes.categoryVisible(int(e.item.categoryid));
  }

  // Whether the marker's point is in the view: only those are tab stops.
  inView(e) {
    return this.v.inView(this.v.toScreen(e.p));
  }

  ids() {
    if (!this.sorted) this.sorted = [...this.entries.keys()].sort((a, b) => a - b);
    return this.sorted;
  }

  index() {
    if (!this.tree) {
      this.tree = quadtree().x((e) => e.p[0]).y((e) => e.p[1]);
      for (const e of this.entries.values()) if (e.p) this.tree.add(e);
    }
    return this.tree;
  }

  // Entries whose point lies in the box [x0, y0]-[x1, y1] of map units.
  within(x0, y0, x1, y1) {
    const out = [];
    this.index().visit((node, a, b, c, d) => {
      if (!node.length) {
        for (let n = node; n; n = n.next) {
          const [x, y] = n.data.p;
          if (x >= x0 && x <= x1 && y >= y0 && y <= y1) out.push(n.data);
        }
      }
      return a > x1 || b > y1 || c < x0 || d < y0;
    });
    return out;
  }

  // ---- drawing ----

  schedule() {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.redraw();
    });
  }

  // During a gesture the last drawing follows the view as a picture; `redraw` at its end.
  follow() {
    const a = this.drawnAt;
    const t = this.v.t;
    if (!a) return;
    const r = t.k / a.k;
    this.fo.setAttribute('transform', `translate(${t.x - a.x * r},${t.y - a.y * r}) scale(${r})`);
  }

  // Draws the markers in view, in id order so later ones lie on top.
  redraw() {
    const v = this.v;
    const t = v.t;
    if (!t) return;
    if (this.frame) {
      cancelAnimationFrame(this.frame);
      this.frame = 0;
    }
    this.pickRover();
    this.drawnAt = t;
    this.fo.removeAttribute('transform');
    const ctx = this.ctx;
    ctx.setTransform(this.dpr, 0, 0, this.dpr, 0, 0);
    ctx.clearRect(0, 0, v.w, v.h);
    const m = this.reach / t.k;
    const list = this.within(-t.x / t.k - m, -t.y / t.k - m, (v.w - t.x) / t.k + m, (v.h - t.y) / t.k + m);
    list.sort((a, b) => a.id - b.id);
    const dpr = this.dpr;
    for (const e of list) {
      if (e.id === this.excluded || !this.shown(e)) continue;
      const x = e.p[0] * t.k + t.x;
      const y = e.p[1] * t.k + t.y;
      const { ax, ay, label } = e.layout;
      const stamp = this.stamp(e.layout);
      if (stamp) {
        // Unscaled, on whole device pixels: the quickest copy a canvas makes.
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.drawImage(stamp.canvas, Math.round((x + ax) * dpr), Math.round((y + ay) * dpr));
        ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
      }
      if (label) this.drawLabel(e, x, y, label);
    }
  }

  drawLabel(e, x, y, l) {
    const ctx = this.ctx;
    const st = obj(l.style);
    const fs = fontSize(st);
    ctx.font = `${str(st.fontStyle, 'normal') || 'normal'} ${str(st.fontWeight, 'normal') || 'normal'} ${fs}px ${str(st.fontFamily, 'Arial') || 'Arial'}`;
    ctx.textAlign = ALIGN[l.anchor];
    ctx.textBaseline = BASELINES[l.baseline] || 'middle';
    ctx.lineJoin = 'round';
    ctx.lineWidth = Math.max(2, fs / 4);
    ctx.globalAlpha = clamp01(num(st.shadowOpacity, 0.7));
    ctx.strokeStyle = color(st.shadowColor, '#FFFFFF');
    ctx.strokeText(l.text, x + l.x, y + l.y);
    ctx.globalAlpha = 1;
    ctx.fillStyle = color(st.fontColor);
    ctx.fillText(l.text, x + l.x, y + l.y);
    // The label takes clicks as the SVG label does: remember its box, relative to the point.
    if (!e.labelBox) {
      const width = ctx.measureText(l.text).width;
      const left = l.anchor === 'start' ? l.x : l.anchor === 'end' ? l.x - width : l.x - width / 2;
      const top = ctx.textBaseline === 'top' ? l.y : ctx.textBaseline === 'bottom' ? l.y - fs : l.y - fs / 2;
      e.labelBox = [left, top, left + width, top + fs];
      if (Math.max(...e.labelBox.map(Math.abs)) > this.reach) this.reach = Math.max(...e.labelBox.map(Math.abs));
    }
  }

  // The icon rasterised once for its size (the pin when it has none or it cannot be loaded);
  // null while it loads, and the map is drawn again when it has.
  stamp({ url, w, h }) {
    const key = `${url}|${w}|${h}`;
    let s = this.stamps.get(key);
    if (s) return s.canvas ? s : null;
    s = { canvas: null };
    this.stamps.set(key, s);
    const dpr = this.dpr;
    const raster = (draw, cw, ch) => {
      const c = document.createElement('canvas');
      c.width = Math.max(1, Math.round(cw * dpr));
      c.height = Math.max(1, Math.round(ch * dpr));
      const g = c.getContext('2d');
      g.scale(dpr, dpr);
      draw(g);
      s.canvas = c;
    };
    const pin = () => raster((g) => {
      const path = new Path2D(pinPath(0, 0, w, h));
      g.fillStyle = '#D93025';
      g.strokeStyle = '#FFFFFF';
      g.lineWidth = 1;
      g.fill(path);
      g.stroke(path);
    }, w, h);
    if (!url) {
      pin();
      return s;
    }
    const img = new Image();
    img.onload = () => {
      // Fitted into its box keeping its proportions, as the SVG image's "xMidYMid meet".
      const iw = img.naturalWidth;
      const ih = img.naturalHeight;
      const scale = iw > 0 && ih > 0 ? Math.min(w / iw, h / ih) : 0;
      const dw = scale ? iw * scale : w;
      const dh = scale ? ih * scale : h;
      raster((g) => g.drawImage(img, (w - dw) / 2, (h - dh) / 2, dw, dh), w, h);
      this.schedule();
    };
    img.onerror = () => {
      pin();
      this.schedule();
    };
    img.src = url;
    return null;
  }

  // ---- the markers someone works with, as SVG elements ----

  // The marker drawn at a point of the SVG (svg units), the topmost; null when none.
  at(pt) {
    const v = this.v;
    const t = v.t;
    const q = v.toMap(pt);
    const m = this.reach / t.k;
    let best = null;
    for (const e of this.within(q[0] - m, q[1] - m, q[0] + m, q[1] + m)) {
      if (e.id === this.excluded || (best && best.id > e.id) || !this.shown(e)) continue;
      const dx = pt[0] - (e.p[0] * t.k + t.x);
      const dy = pt[1] - (e.p[1] * t.k + t.y);
      const { ax, ay, w, h } = e.layout;
      const inIcon = dx >= ax && dx <= ax + Math.max(w, 8) && dy >= ay && dy <= ay + Math.max(h, 8);
      const b = e.labelBox;
      const inLabel = b && dx >= b[0] && dx <= b[2] && dy >= b[1] && dy <= b[3];
      if (inIcon || inLabel) best = e;
    }
    return best;
  }

  materialise(id) {
    const o = this.o;
    if (!this.live.has(id)) {
      this.live.add(id);
      o.drawDom('marker', id);
    }
    return o.get('marker', id);
  }

  // Drops the SVG elements nobody works with any more.
  tidy() {
    const v = this.v;
    const hover = v.input.hover;
    const drag = v.tools.dragging;
    const focused = document.activeElement;
    for (const id of [...this.live]) {
      const e = this.o.get('marker', id);
      if (id === this.rover) continue;
      if (e && hover && hover.el === e.g) continue;
      if (e && focused && e.g.contains(focused)) continue;
      if (drag && drag.kind === 'marker' && drag.id === id) continue;
      this.live.delete(id);
      this.o.dropDom('marker', id);
    }
  }

  // The first marker shown in the view is the markers' tab stop, as the first of the SVG
  // markers is.
  pickRover() {
    let first = null;
    for (const id of this.ids()) {
      const e = this.entries.get(id);
      if (this.shown(e) && this.inView(e)) {
        first = id;
        break;
      }
    }
    if (first === this.rover && (first === null || this.live.has(first))) return;
    this.rover = first;
    if (first !== null) this.materialise(first);
    this.tidy();
  }

  // The next or previous marker shown in the view, in id order, from marker `id`.
  step(id, forward) {
    const list = this.ids();
    let lo = 0;
    let hi = list.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (list[mid] < id) lo = mid + 1; else hi = mid;
    }
    for (let i = forward ? lo + 1 : lo - 1; i >= 0 && i < list.length; i += forward ? 1 : -1) {
      const e = this.entries.get(list[i]);
      if (this.shown(e) && this.inView(e)) return list[i];
    }
    return null;
  }

  bind() {
    const v = this.v;
    const c = v.container;
    const adding = () => {
      const row = KINDS.get(v.mode);
      return !!row && row.overlay;
    };
    // Before the view's own handlers: the marker under the pointer becomes an element first.
    v.svg.addEventListener('pointermove', (e) => {
      const d = v.tools.dragging;
      if (d) {
        if (d.type === 'point' && d.kind === 'marker' && d.moved && this.excluded !== d.id) {
          this.excluded = d.id;
          this.redraw();
        }
        return;
      }
      if (e.pointerType === 'touch' || adding()) return;
      const hit = this.at(v.svgPoint(e));
      const el = hit && this.materialise(hit.id);
      if (el && !(v.input.hover && v.input.hover.el === el.g)) {
        const target = el.g.querySelector('.ctv5-hit') || el.g;
        v.input.onOver({ type: 'pointerover', pointerType: e.pointerType, clientX: e.clientX, clientY: e.clientY, target, relatedTarget: null });
      }
      if (this.live.size > 1) this.tidy();
    }, true);
    // A tap or a click that lands on a drawn marker goes to its element.
    for (const type of ['click', 'dblclick', 'contextmenu']) {
      c.addEventListener(type, (e) => {
        if (adding() || !v.svg.contains(e.target) || e.target.closest('.ctv5-marker')) return;
        const hit = this.at(v.svgPoint(e));
        if (!hit) return;
        const el = this.materialise(hit.id);
        if (!el) return;
        e.stopImmediatePropagation();
        e.preventDefault();
        const again = e instanceof PointerEvent ? new PointerEvent(type, e) : new MouseEvent(type, e);
        (el.g.querySelector('.ctv5-hit') || el.g).dispatchEvent(again);
      }, true);
    }
    // Tab walks the markers in id order, as it does through SVG markers.
    c.addEventListener('keydown', (e) => {
      if (e.key !== 'Tab' || e.altKey || e.ctrlKey || e.metaKey) return;
      const g = e.target.closest && e.target.closest('.ctv5-marker');
      if (!g || g !== e.target) return;
      const next = this.step(int(g.getAttribute('data-id')), !e.shiftKey);
      if (next === null) return;
      e.preventDefault();
      const el = this.materialise(next);
      if (el) el.g.focus({ preventScroll: true });
      this.tidy();
    });
    c.addEventListener('focusout', () => setTimeout(() => this.tidy(), 0));
    v.svg.addEventListener('pointerleave', () => setTimeout(() => this.tidy(), 0));
  }
}

function fontSize(style) {
  const fs = num(obj(style).fontSize, 12);
  return fs > 0 ? fs : 12;
}
