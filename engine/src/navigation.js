// SPDX-License-Identifier: GPL-3.0-or-later
// Pan and zoom: the view's transform within the zoom limits, its start, and its reports.
import { zoom as d3zoom, zoomIdentity } from 'd3-zoom';
import { select } from 'd3-selection';
import { num, bool, emit, round, ARROWS } from './util.js';

// How far an arrow key pans, in pixels of the map box.
const PAN_STEP = 80;

export class Navigation {
  constructor(view) {
    this.v = view;
    this.pending = null; // where a running animation goes
  }

  zoomLimits() {
    const zs = this.v.zs;
    let min = num(zs.minzoomlevel, 1);
    let max = num(zs.maxzoomlevel, 20);
    if (!(min > 0)) min = 1;
    if (!(max >= min)) max = Math.max(min, 20);
    return [min, max];
  }

  clampZoom(k) {
    const [min, max] = this.zoomLimits();
    return Math.max(min, Math.min(max, k));
  }

  defaultTransform() {
    const v = this.v;
    const k = this.clampZoom(num(v.m.zoom, 1) || 1);
    const p = v.project(num(v.m.lat), num(v.m.lng)) || [v.w / 2, v.h / 2];
    return zoomIdentity.translate(v.w / 2 - k * p[0], v.h / 2 - k * p[1]).scale(k);
  }

  init() {
    const v = this.v;
    const z = d3zoom()
      .scaleExtent(this.zoomLimits())
      .clickDistance(4)
      .filter((event) => this.filter(event))
      .on('zoom', (event) => this.onZoom(event.transform))
      .on('end', () => this.onZoomEnd());
    // Without motion a double click zooms at once, as the buttons do.
    if (reducedMotion()) z.duration(0);
    this.behavior = z;
    this.sel = select(v.svg);
    this.sel.call(z);
    const ed = v.zs.editing;
    let t0 = this.defaultTransform();
    if (ed && typeof ed === 'object') {
      const k0 = num(ed.zoom, 1) || 1;
      const k = this.clampZoom(k0);
      // A view saved before the limits changed keeps its centre at the nearest allowed level.
      const cx = (v.w / 2 - num(ed.x)) / k0;
      const cy = (v.h / 2 - num(ed.y)) / k0;
      t0 = k === k0 ? zoomIdentity.translate(num(ed.x), num(ed.y)).scale(k) : zoomIdentity.translate(v.w / 2 - k * cx, v.h / 2 - k * cy).scale(k);
    }
    this.quiet = true;
    this.sel.call(z.transform, t0);
    this.quiet = false;
    this.reported = this.viewKey();
    v.boxes.updateControls();
    this.bindTouch();
  }

  // One finger that tries to move a published map gets a short hint that two fingers do.
  bindTouch() {
    const v = this.v;
    let start = null;
    v.svg.addEventListener('touchstart', (e) => {
      start = e.touches.length === 1 ? [e.touches[0].clientX, e.touches[0].clientY] : null;
      if (!start) this.showHint(false);
    }, { passive: true });
    v.svg.addEventListener('touchmove', (e) => {
      if (!start || e.touches.length !== 1 || v.mode !== 'normal' || !bool(v.zs.draggable, true)) return;
      const t = e.touches[0];
      if (Math.hypot(t.clientX - start[0], t.clientY - start[1]) < 10) return;
      start = null;
      this.showHint(true);
    }, { passive: true });
  }

  showHint(show) {
    clearTimeout(this.hintTimer);
    this.v.hint.classList.toggle('ctv5-shown', show);
    if (show) this.hintTimer = setTimeout(() => this.showHint(false), 1500);
  }

  filter(event) {
    const v = this.v;
    const zs = v.zs;
    const type = event.type;
    if (type === 'wheel') return bool(zs.mouseWheel, true);
    if (type === 'dblclick') return v.mode === 'normal' || v.mode === 'edit' || v.mode === 'maplegend';
    if (event.button) return false;
    if (type === 'mousedown') {
      if (!bool(zs.draggable, true)) return false;
      if (v.mode === 'maprect') return false;
      if (v.tools.isDragTarget(event.target)) return false;
      return !event.ctrlKey;
    }
    if (type === 'touchstart') {
      if (event.touches && event.touches.length > 1) return true;
      // A published map leaves one finger to the page's scrolling; two fingers move the map.
      if (v.mode === 'normal') return false;
      return bool(zs.draggable, true) && v.mode !== 'maprect' && !v.tools.isDragTarget(event.target);
    }
    return true;
  }

  onZoom(t) {
    const v = this.v;
    v.t = t;
    v.applyTransform();
    v.tools.layout();
    v.boxes.updateControls();
  }

  viewKey() {
    const t = this.v.t;
    return `${round(t.k, 6)}|${round(t.x, 3)}|${round(t.y, 3)}`;
  }

  onZoomEnd() {
    this.v.access.moved();
    // The marker canvas followed the gesture as a picture: now it draws what is in view.
    if (this.v.overlays.canvas) this.v.overlays.canvas.redraw();
    if (this.quiet) return;
    const key = this.viewKey();
    if (key === this.reported) return;
    this.reported = key;
    const t = this.v.t;
    emit({ object: 'map', event: 'poschange', zoom: round(t.k, 6), x: round(t.x, 3), y: round(t.y, 3) });
  }

  zoomTo(t, animate = true) {
    if (!this.sel) return;
    if (animate && !reducedMotion()) {
      // Remember where a running animation goes, so quick clicks on the buttons add up.
      this.pending = t;
      const done = () => { if (this.pending === t) this.pending = null; };
      this.sel.transition().duration(250).call(this.behavior.transform, t).on('end interrupt', done);
    } else {
      this.pending = null;
      this.sel.call(this.behavior.transform, t);
    }
  }

  // Zooms about a point of the map box (svg units), by default its middle.
  zoomBy(factor, at = null) {
    if (!this.sel) return;
    const v = this.v;
    const [min, max] = this.zoomLimits();
    const from = this.pending || v.t;
    const k = Math.max(min, Math.min(max, from.k * factor));
    const cx = at ? at[0] : v.w / 2;
    const cy = at ? at[1] : v.h / 2;
    const px = (cx - from.x) / from.k;
    const py = (cy - from.y) / from.k;
    this.zoomTo(zoomIdentity.translate(cx - k * px, cy - k * py).scale(k));
  }

  // Moves the view by a distance on the screen (svg units).
  panBy(dx, dy) {
    if (!this.sel) return;
    const from = this.pending || this.v.t;
    this.zoomTo(zoomIdentity.translate(from.x - dx, from.y - dy).scale(from.k));
  }

  // The map's keys: + and - zoom as the buttons do, the arrows pan, within the map's settings.
  // True when the key was one of them.
  onKey(key, at = null) {
    const zs = this.v.zs;
    const zoom = { '+': 2, '=': 2, '-': 0.5, _: 0.5 }[key];
    if (zoom) {
      if (bool(zs.zoomControl, true) || bool(zs.mouseWheel, true)) this.zoomBy(zoom, at);
      return true;
    }
    const dir = ARROWS[key];
    if (!dir) return false;
    if (bool(zs.draggable, true)) this.panBy(dir[0] * PAN_STEP, dir[1] * PAN_STEP);
    return true;
  }

  // Puts a point of the map (map units) at the middle of the box, at the current level.
  centreOn(p) {
    const v = this.v;
    const k = v.t.k;
    this.zoomTo(zoomIdentity.translate(v.w / 2 - k * p[0], v.h / 2 - k * p[1]).scale(k));
  }
}

function reducedMotion() {
  return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}
