// SPDX-License-Identifier: GPL-3.0-or-later
// One drawn user map: the map box, its layers and the projection between degrees and the
// map's units. Each part of the map is a component that the view owns.
import { geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import { zoomIdentity } from 'd3-zoom';
import { makeProjection, mainPart, fitProjection } from './projection.js';
import { KINDS } from './kinds.js';
import { Regions } from './regions.js';
import { Overlays } from './overlays.js';
import { Visualisations } from './viz.js';
import { Boxes, boxShadowCss } from './boxes.js';
import { Navigation } from './navigation.js';
import { Input } from './input.js';
import { Tools } from './tools.js';
import { Access } from './access.js';
import { say } from './texts.js';
import { installStyle } from './style.js';
import { num, int, str, color, obj, svg, html, setAttrs, finite2, round } from './util.js';

export class MapView {
  constructor(doc, base, container) {
    this.doc = obj(doc);
    this.id = int(this.doc.id);
    this.base = base;
    this.container = container;
    this.mode = 'normal';
    this.hosted = false;
    this.drawn = false;
    this.m = this.doc.map = obj(this.doc.map);
    for (const k of ['geometry', ...KINDS.keys()]) this.m[k] = obj(this.m[k]);
    this.regions = new Regions(this);
    this.overlays = new Overlays(this);
    this.viz = new Visualisations(this);
    this.boxes = new Boxes(this);
    this.nav = new Navigation(this);
    this.input = new Input(this);
    this.tools = new Tools(this);
    this.access = new Access(this);
  }

  get zs() {
    return (this.m.zoom_setting = obj(this.m.zoom_setting));
  }

  resolveUrl(p) {
    const s = str(p).trim();
    if (s === '' || /^[a-z][a-z0-9+.-]*:/i.test(s) || s.startsWith('/') || s.startsWith('//')) return s;
    return this.base + s;
  }

  // Infobox HTML refers to media with "%_BASE_%mapmedia/..."; resolve it to the map's folder.
  resolveHtml(h) {
    return str(h).split('%_BASE_%').join(this.base);
  }

  size() {
    const st = obj(obj(this.doc.div).style);
    let w = int(st.width, 0);
    let h = int(st.height, 0);
    if (w <= 0) w = this.map && this.map.width ? this.map.width : 800;
    if (h <= 0) h = this.map && this.map.height ? this.map.height : Math.round(w * 0.55);
    return [w, h];
  }

  showError(text) {
    showError(this.container, text);
  }

  draw(map) {
    this.map = map;
    const [w, h] = this.size();
    this.w = w;
    this.h = h;
    this.buildBox();
    const object = map.topology.objects[map.object];
    if (!object) throw new Error(`map ${map.id} has no object "${map.object}"`);
    this.features = feature(map.topology, object).features;
    // Fitting runs every ring through the projection; the map file carries the fit for its
    // template's box, which most pages keep.
    const fit = obj(map.fit);
    const t = fit.translate;
    if (fit.width === w && fit.height === h && fit.scale > 0 && Array.isArray(t) && finite2(t)) {
      this.projection = makeProjection(map.projection).scale(fit.scale).translate(t);
    } else {
      this.projection = fitProjection(map, this.features, w, h);
    }
    this.main = mainPart(map.projection, this.projection);
    this.pathGen = geoPath(this.projection);
    this.t = zoomIdentity;
    this.regions.draw();
    this.drawn = true;
    this.regions.applyDefault();
    this.overlays.drawAll();
    this.boxes.drawAll();
    this.viz.drawAll();
    this.nav.init();
    this.input.bind();
    this.tools.applyMode();
    this.access.draw();
    if (!document.title) document.title = str(this.doc.title);
    this.container.dispatchEvent(new CustomEvent('ctv5:drawn', { bubbles: true }));
  }

  // Switches to an editor tool, or "normal" for the published behaviour.
  setMode(mode) {
    this.hosted = true;
    this.mode = mode;
    if (this.drawn) this.tools.applyMode();
    this.access.hosted();
  }

  buildBox() {
    const c = this.container;
    c.textContent = '';
    c.classList.add('ctv5-root');
    const st = obj(obj(this.doc.div).style);
    const responsive = c.getAttribute('data-ctv5-responsive') === 'true' || c.classList.contains('ctv5-responsive');
    this.responsive = responsive;
    const bw = int(st.borderWidth, 0);
    Object.assign(c.style, {
      position: 'relative',
      overflow: 'hidden',
      borderWidth: `${Math.max(0, bw)}px`,
      borderStyle: ['none', 'solid', 'dashed', 'dotted'].includes(str(st.borderStyle)) ? st.borderStyle : 'solid',
      borderColor: color(st.borderColor),
      boxShadow: boxShadowCss(st.boxShadow),
      fontFamily: 'Arial, Helvetica, sans-serif',
      userSelect: 'none',
      WebkitUserSelect: 'none',
    });
    if (responsive) {
      Object.assign(c.style, { width: '100%', maxWidth: '100%', height: 'auto', aspectRatio: `${this.w} / ${this.h}`, boxSizing: 'border-box' });
    } else {
      Object.assign(c.style, { width: `${this.w}px`, height: `${this.h}px`, boxSizing: 'content-box' });
    }
    const bg = html('div', 'ctv5-bg', c);
    const image = str(st.backgroundImage).trim();
    Object.assign(bg.style, {
      position: 'absolute', inset: '0', backgroundColor: color(st.backgroundColor),
      opacity: String(Math.max(0, Math.min(1, num(st.opacity, 1)))),
      backgroundPosition: str(st.backgroundPosition, 'left top') || 'left top',
      backgroundRepeat: str(st.backgroundRepeat, 'repeat') || 'repeat',
      // An empty size is "Original Size": the picture's own.
      backgroundSize: str(st.backgroundSize, 'cover').trim() || 'auto',
    });
    if (image && image !== 'none') bg.style.backgroundImage = cssImage(image, (u) => this.resolveUrl(u));
    // The map itself is a tab stop: with the focus, + and - zoom and the arrows pan.
    const root = svg('svg', { class: 'ctv5-svg', viewBox: `0 0 ${this.w} ${this.h}`, role: 'group', tabindex: '0' });
    root.setAttribute('aria-label', str(this.doc.title) || say('mapName'));
    if (responsive) setAttrs(root, { width: '100%', height: '100%', preserveAspectRatio: 'xMidYMid meet' });
    else setAttrs(root, { width: this.w, height: this.h });
    root.style.position = 'absolute';
    root.style.left = '0';
    root.style.top = '0';
    root.style.display = 'block';
    c.appendChild(root);
    this.svg = root;
    this.defs = svg('defs', null, root);
    // Regions and shapes are drawn in map units inside groups that take the zoom transform.
    // Abbreviations, bubbles, pies, markers and labels keep their size at every level: each
    // sits at a percentage of a layer spanning the zoomed map, so a zoom step moves the layers,
    // never the thousands of things in them.
    this.gZoom = svg('g', { class: 'ctv5-zoom' }, root);
    this.gRegions = svg('g', { class: 'ctv5-regions' }, this.gZoom);
    this.gHot = svg('g', { class: 'ctv5-hotcopies', 'pointer-events': 'none', 'aria-hidden': 'true' }, this.gZoom);
    const pinned = (cls, attrs) => svg('svg', { class: `ctv5-pinned ${cls}`, ...attrs }, root);
    this.gAbbr = pinned('ctv5-abbr', { 'pointer-events': 'none', 'aria-hidden': 'true' });
    this.gShapes = svg('g', { class: 'ctv5-shapes' }, root);
    this.gViz = pinned('ctv5-viz');
    this.gMarkers = pinned('ctv5-markers');
    this.gLabels = pinned('ctv5-labels');
    this.gHandles = svg('g', { class: 'ctv5-handles' }, root);
    this.gDraft = svg('g', { class: 'ctv5-draft', 'pointer-events': 'none' }, root);
    this.zoomed = [this.gZoom, this.gShapes];
    this.pinnedLayers = [this.gAbbr, this.gViz, this.gMarkers, this.gLabels];
    this.layers = { shapes: this.gShapes, markers: this.gMarkers, labels: this.gLabels };
    this.overlay = html('div', 'ctv5-overlay', c);
    this.anchors = [];
    for (let i = 1; i <= 9; i++) {
      const a = html('div', `ctv5-anchor ctv5-anchor-${i}`, this.overlay);
      this.anchors[i] = a;
    }
    this.tooltip = html('div', 'ctv5-tooltip', c);
    this.tooltip.setAttribute('role', 'tooltip');
    this.infobox = html('div', 'ctv5-infobox', c);
    this.live = html('div', 'ctv5-live', c);
    this.live.setAttribute('aria-live', 'polite');
    this.hint = html('div', 'ctv5-hint', c);
    this.hint.setAttribute('aria-hidden', 'true');
    this.hint.textContent = 'Use two fingers to move the map';
  }

  // ---- between degrees, map units and the screen ----

  toScreen(p) {
    const t = this.t;
    return [p[0] * t.k + t.x, p[1] * t.k + t.y];
  }

  // Whether a point of the map box (svg units, as toScreen gives) lies in the view.
  inView(s) {
    return s[0] >= 0 && s[1] >= 0 && s[0] <= this.w && s[1] <= this.h;
  }

  // Geographic point to map units: the projection, or its main part where a composite
  // projection's parts leave the point out, so every point the map reports can be shown again.
  project(lat, lng) {
    if (!Number.isFinite(lat) || !Number.isFinite(lng)) return null;
    let p = this.projection([lng, lat]);
    if (!finite2(p) && this.main) p = this.main([lng, lat]);
    return finite2(p) ? p : null;
  }

  // Map units to [lat, lng] such that project() gives the same point back. A point that no
  // geographic point projects to (beyond the edge of the world, or in the sea between insets
  // that is claimed by none of them) gives the nearest such point on the way to the map's middle.
  unproject(p) {
    const exact = (q) => {
      for (const proj of [this.projection, this.main]) {
        if (!proj || !proj.invert) continue;
        const ll = proj.invert(q);
        if (!finite2(ll)) continue;
        const back = this.project(ll[1], ll[0]);
        if (back && Math.hypot(back[0] - q[0], back[1] - q[1]) < 0.01) return [ll[1], ll[0]];
      }
      return null;
    };
    const hit = exact(p);
    if (hit) return hit;
    const c = [this.w / 2, this.h / 2];
    const best = exact(c);
    if (!best) return null;
    let lo = 0;
    let hi = 1;
    const at = (t) => exact([c[0] + (p[0] - c[0]) * t, c[1] + (p[1] - c[1]) * t]);
    for (let i = 0; i < 30; i++) {
      const t = (lo + hi) / 2;
      if (at(t)) lo = t; else hi = t;
    }
    // Half a map unit inside the edge, so the rounded degrees the page reports stay on this side.
    const len = Math.hypot(p[0] - c[0], p[1] - c[1]);
    return at(Math.max(0, lo - 0.5 / len)) || at(lo) || best;
  }

  // Screen point (svg units) to [lat, lng].
  toLatLng(sx, sy) {
    return this.unproject(this.toMap([sx, sy]));
  }

  svgPoint(event) {
    const m = this.svg.getScreenCTM();
    if (!m) return [0, 0];
    const pt = new DOMPoint(event.clientX, event.clientY).matrixTransform(m.inverse());
    return [pt.x, pt.y];
  }

  viewCentre() {
    return this.toLatLng(this.w / 2, this.h / 2);
  }

  // Shows the view's transform: the zoomed groups take it, the pinned layers span the map.
  applyTransform() {
    const t = this.t;
    for (const g of this.zoomed) g.setAttribute('transform', `translate(${t.x},${t.y}) scale(${t.k})`);
    const box = { x: t.x, y: t.y, width: this.w * t.k, height: this.h * t.k };
    for (const layer of this.pinnedLayers) setAttrs(layer, box);
    if (this.overlays.canvas) this.overlays.canvas.follow();
  }

  // Puts an element of a pinned layer at a point in map units; `keys` name its position.
  pin(el, p, keys = PIN_XY) {
    el.setAttribute(keys[0], `${round((p[0] / this.w) * 100, 6)}%`);
    el.setAttribute(keys[1], `${round((p[1] / this.h) * 100, 6)}%`);
  }

  // Screen point (svg units) to map units.
  toMap(s) {
    const t = this.t;
    return [(s[0] - t.x) / t.k, (s[1] - t.y) / t.k];
  }
}

const PIN_XY = ['x', 'y'];

// A short message in place of the map.
export function showError(container, text) {
  installStyle();
  container.textContent = '';
  const box = html('div', 'ctv5-error', container);
  box.setAttribute('role', 'alert');
  box.textContent = text;
}

// CSS background-image: a url(...) value as given, or a bare path made into one.
function cssImage(v, resolve) {
  const s = v.trim();
  const m = /^url\((['"]?)(.*)\1\)$/i.exec(s);
  const target = m ? m[2] : s;
  return `url("${resolve(target).replace(/["\\\n\r]/g, (c) => encodeURIComponent(c))}")`;
}
