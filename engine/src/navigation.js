// SPDX-License-Identifier: GPL-3.0-or-later
// Pan and zoom: the view's transform within the zoom limits, its start, and its reports.
import { zoom as d3zoom, zoomIdentity } from 'd3-zoom';
import { select } from 'd3-selection';
import { num, bool, emit, round } from './util.js';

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
      return bool(zs.draggable, true) && v.mode !== 'maprect' && !v.tools.isDragTarget(event.target);
    }
    return true;
  }

  onZoom(t) {
    const v = this.v;
    v.t = t;
    v.gZoom.setAttribute('transform', `translate(${t.x},${t.y}) scale(${t.k})`);
    v.layoutScreen();
    v.boxes.updateControls();
  }

  viewKey() {
    const t = this.v.t;
    return `${round(t.k, 6)}|${round(t.x, 3)}|${round(t.y, 3)}`;
  }

  onZoomEnd() {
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

  zoomBy(factor) {
    if (!this.sel) return;
    const v = this.v;
    const [min, max] = this.zoomLimits();
    const from = this.pending || v.t;
    const k = Math.max(min, Math.min(max, from.k * factor));
    const cx = v.w / 2;
    const cy = v.h / 2;
    const px = (cx - from.x) / from.k;
    const py = (cy - from.y) / from.k;
    this.zoomTo(zoomIdentity.translate(cx - k * px, cy - k * py).scale(k));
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
