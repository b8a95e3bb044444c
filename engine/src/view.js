// SPDX-License-Identifier: GPL-3.0-or-later
// One drawn user map: the map box, the regions and the pan and zoom behaviour.
// Overlays, boxes, visualisations and tools are added to the prototype by their modules.
import { geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import { zoom as d3zoom, zoomIdentity } from 'd3-zoom';
import { select } from 'd3-selection';
import { makeProjection, mainPart } from './projection.js';
import { num, int, bool, str, color, obj, svg, html, setAttrs, emit, round, rgba } from './util.js';

const LISTS = ['geometry', 'marker', 'maplabel', 'mappath', 'mappoly', 'maprect', 'mapcurve', 'maplegend'];
const NO_SETTINGS_FILL = '#D8D8D8';

export class MapView {
  constructor(doc, base, container) {
    this.doc = obj(doc);
    this.id = int(this.doc.id);
    this.base = base;
    this.container = container;
    this.mode = 'normal';
    this.hosted = false;
    this.drawn = false;
    this.hover = null; // {kind, id}
    this.selected = null; // {kind, id} of the shape showing handles
    this.regions = new Map();
    this.elements = {};
    for (const k of LISTS) this.elements[k] = new Map();
    this.m = this.doc.map = obj(this.doc.map);
    for (const k of LISTS) this.m[k] = obj(this.m[k]);
    this.categoryState = new Map();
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
    this.container.textContent = '';
    const box = html('div', 'ctv5-error', this.container);
    box.setAttribute('role', 'alert');
    box.textContent = text;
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
    const pad = num(map.padding, 10);
    this.projection = makeProjection(map.projection);
    this.projection.fitExtent([[pad, pad], [w - pad, h - pad]], { type: 'FeatureCollection', features: this.features });
    this.main = mainPart(map.projection, this.projection);
    this.pathGen = geoPath(this.projection);
    this.t = zoomIdentity;
    this.drawRegions();
    this.drawn = true;
    this.applyGeometryDefault();
    this.drawOverlays();
    this.drawBoxes();
    this.drawVisualisations();
    this.initZoom();
    this.bindEvents();
    if (!document.title) document.title = str(this.doc.title);
    this.container.dispatchEvent(new CustomEvent('ctv5:drawn', { bubbles: true }));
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
      touchAction: 'none',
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
      backgroundSize: str(st.backgroundSize, 'cover') || 'cover',
    });
    if (image && image !== 'none') bg.style.backgroundImage = cssImage(image, (u) => this.resolveUrl(u));
    const root = svg('svg', { class: 'ctv5-svg', viewBox: `0 0 ${this.w} ${this.h}`, role: 'group' });
    root.setAttribute('aria-label', str(this.doc.title) || 'Interactive map');
    if (responsive) setAttrs(root, { width: '100%', height: '100%', preserveAspectRatio: 'xMidYMid meet' });
    else setAttrs(root, { width: this.w, height: this.h });
    root.style.position = 'absolute';
    root.style.left = '0';
    root.style.top = '0';
    root.style.display = 'block';
    c.appendChild(root);
    this.svg = root;
    this.defs = svg('defs', null, root);
    this.gZoom = svg('g', { class: 'ctv5-zoom' }, root);
    this.gRegions = svg('g', { class: 'ctv5-regions' }, this.gZoom);
    this.gAbbr = svg('g', { class: 'ctv5-abbr', 'pointer-events': 'none', 'aria-hidden': 'true' }, root);
    this.gShapes = svg('g', { class: 'ctv5-shapes' }, root);
    this.gViz = svg('g', { class: 'ctv5-viz' }, root);
    this.gMarkers = svg('g', { class: 'ctv5-markers' }, root);
    this.gLabels = svg('g', { class: 'ctv5-labels' }, root);
    this.gHandles = svg('g', { class: 'ctv5-handles' }, root);
    this.gDraft = svg('g', { class: 'ctv5-draft', 'pointer-events': 'none' }, root);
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
  }

  // ---- regions ----

  drawRegions() {
    const frag = document.createDocumentFragment();
    const names = obj(this.map.regions);
    for (const f of this.features) {
      const id = int(f.id, NaN);
      if (!Number.isFinite(id)) continue;
      const d = this.pathGen(f);
      if (!d) continue;
      const p = document.createElementNS('http://www.w3.org/2000/svg', 'path');
      p.setAttribute('d', d);
      p.setAttribute('class', 'ctv5-region');
      p.setAttribute('data-kind', 'geometry');
      p.setAttribute('data-id', String(id));
      frag.appendChild(p);
      const info = obj(names[id]);
      this.regions.set(id, { id, path: p, feature: f, name: str(info.name), abbr: str(info.abbr) });
    }
    this.gRegions.appendChild(frag);
    this.groups = null;
    this.rover = null;
    for (const id of this.regions.keys()) this.paintRegion(id);
    this.pickRover();
    setAttrs(this.gRegions, { role: 'group', 'aria-label': 'Regions' });
  }

  regionItem(id) {
    const g = this.m.geometry;
    return g[id] && typeof g[id] === 'object' ? g[id] : null;
  }

  regionTitle(id) {
    const item = this.regionItem(id);
    return item ? str(item.title) : '';
  }

  // Colours of a region as drawn now: its own, or the heat map's.
  regionColors(id) {
    const item = this.regionItem(id);
    if (!item) return { fill: NO_SETTINGS_FILL, over: NO_SETTINGS_FILL };
    let fill = color(item.fill);
    let over = color(item.fill_mouseover, fill);
    const heat = this.heatColor && this.heatColor(item);
    if (heat) {
      fill = heat.fill;
      over = heat.over;
    }
    return { fill, over };
  }

  isHot(id) {
    if (!this.hover) return false;
    if (this.hover.kind === 'geometry' && this.hover.id === id) return true;
    if (this.hover.kind === 'geometry' && bool(obj(this.m.grouphighlight).enable)) {
      const a = this.regionItem(this.hover.id);
      const b = this.regionItem(id);
      return !!(a && b && int(a.group) !== 0 && int(a.group) === int(b.group));
    }
    return false;
  }

  paintRegion(id) {
    const r = this.regions.get(id);
    if (!r) return;
    const item = this.regionItem(id);
    const { fill, over } = this.regionColors(id);
    const hidden = item ? bool(item.hidden) : false;
    const title = item ? str(item.title) : '';
    // The region layer is one tab stop: the "rover" region takes it, the arrow keys move it.
    const focusable = !!item && !hidden;
    if (focusable && this.rover == null) this.rover = id;
    const lostRover = !focusable && this.rover === id;
    if (lostRover) this.rover = null;
    setAttrs(r.path, {
      fill: this.isHot(id) ? over : fill,
      display: hidden ? 'none' : null,
      tabindex: focusable ? (this.rover === id ? '0' : '-1') : null,
      role: item ? 'button' : null,
      'aria-label': item ? title || r.name : null,
      'data-link': item && str(item.link).trim() ? '1' : null,
    });
    r.path.classList.toggle('ctv5-inert', !item);
    if (lostRover) this.pickRover();
  }

  regionFocusable(id) {
    const item = this.regionItem(id);
    return this.regions.has(id) && !!item && !bool(item.hidden);
  }

  regionName(id) {
    const r = this.regions.get(id);
    return this.regionTitle(id) || (r ? r.name : '');
  }

  // Focusable regions by accessible name: the order of Home and End, and the first tab stop.
  regionOrder() {
    const list = [...this.regions.keys()].filter((id) => this.regionFocusable(id));
    const names = new Map(list.map((id) => [id, this.regionName(id)]));
    return list.sort((a, b) => names.get(a).localeCompare(names.get(b)) || a - b);
  }

  setRover(id) {
    if (id === this.rover) return;
    const old = this.rover != null ? this.regions.get(this.rover) : null;
    if (old && this.regionFocusable(this.rover)) old.path.setAttribute('tabindex', '-1');
    this.rover = id;
    const r = id != null ? this.regions.get(id) : null;
    if (r) r.path.setAttribute('tabindex', '0');
  }

  pickRover() {
    const first = this.regionOrder()[0];
    this.setRover(first === undefined ? null : first);
  }

  applyGeometryDefault() {
    const gd = obj(this.m.geometry_default);
    const join = str(gd.stroke_linejoin).toLowerCase();
    setAttrs(this.gRegions, {
      stroke: color(gd.stroke, '#4080FF'),
      'stroke-width': Math.max(0, num(gd.stroke_width, 1)),
      'stroke-linejoin': ['miter', 'round', 'bevel'].includes(join) ? join : 'round',
    });
  }

  // Where abbreviations, bubbles and pies of a region sit: the centre of its largest part.
  regionAnchor(id) {
    const r = this.regions.get(id);
    if (!r) return null;
    if (r.anchor !== undefined) return r.anchor;
    const g = r.feature.geometry;
    let best = r.feature;
    if (g && g.type === 'MultiPolygon') {
      let bestArea = -1;
      for (const coords of g.coordinates) {
        const part = { type: 'Polygon', coordinates: coords };
        const a = this.pathGen.area(part);
        if (a > bestArea) {
          bestArea = a;
          best = part;
        }
      }
    }
    const c = this.pathGen.centroid(best);
    r.anchor = Number.isFinite(c[0]) && Number.isFinite(c[1]) ? c : null;
    const box = this.pathGen.bounds(best);
    r.box = box.every(finite2) ? box : null;
    return r.anchor;
  }

  // Bounds [[x0, y0], [x1, y1]] of the region's largest part, in map units.
  regionBox(id) {
    const r = this.regions.get(id);
    if (!r) return null;
    if (r.anchor === undefined) this.regionAnchor(id);
    return r.box;
  }

  // ---- pan and zoom ----

  toScreen(p) {
    const t = this.t;
    return [p[0] * t.k + t.x, p[1] * t.k + t.y];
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
    let best = exact(c);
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
    const t = this.t;
    return this.unproject([(sx - t.x) / t.k, (sy - t.y) / t.k]);
  }

  svgPoint(event) {
    const m = this.svg.getScreenCTM();
    if (!m) return [0, 0];
    const pt = new DOMPoint(event.clientX, event.clientY).matrixTransform(m.inverse());
    return [pt.x, pt.y];
  }

  clampZoom(k) {
    const [min, max] = this.zoomLimits();
    return Math.max(min, Math.min(max, k));
  }

  defaultTransform() {
    const k = this.clampZoom(num(this.m.zoom, 1) || 1);
    const p = this.project(num(this.m.lat), num(this.m.lng)) || [this.w / 2, this.h / 2];
    return zoomIdentity.translate(this.w / 2 - k * p[0], this.h / 2 - k * p[1]).scale(k);
  }

  zoomLimits() {
    const zs = this.zs;
    let min = num(zs.minzoomlevel, 1);
    let max = num(zs.maxzoomlevel, 20);
    if (!(min > 0)) min = 1;
    if (!(max >= min)) max = Math.max(min, 20);
    return [min, max];
  }

  initZoom() {
    const z = d3zoom()
      .scaleExtent(this.zoomLimits())
      .clickDistance(4)
      .filter((event) => this.zoomFilter(event))
      .on('zoom', (event) => this.onZoom(event.transform))
      .on('end', () => this.onZoomEnd());
    this.zoomBehavior = z;
    this.sel = select(this.svg);
    this.sel.call(z);
    const ed = this.zs.editing;
    let t0 = this.defaultTransform();
    if (ed && typeof ed === 'object') {
      const k0 = num(ed.zoom, 1) || 1;
      const k = this.clampZoom(k0);
      // A view saved before the limits changed keeps its centre at the nearest allowed level.
      const cx = (this.w / 2 - num(ed.x)) / k0;
      const cy = (this.h / 2 - num(ed.y)) / k0;
      t0 = k === k0 ? zoomIdentity.translate(num(ed.x), num(ed.y)).scale(k) : zoomIdentity.translate(this.w / 2 - k * cx, this.h / 2 - k * cy).scale(k);
    }
    this.quiet = true;
    this.sel.call(z.transform, t0);
    this.quiet = false;
    this.reported = this.viewKey();
    this.updateControls();
  }

  zoomFilter(event) {
    const zs = this.zs;
    const type = event.type;
    if (type === 'wheel') return bool(zs.mouseWheel, true);
    if (type === 'dblclick') return this.mode === 'normal' || this.mode === 'edit' || this.mode === 'maplegend';
    if (event.button) return false;
    if (type === 'mousedown') {
      if (!bool(zs.draggable, true)) return false;
      if (this.mode === 'maprect') return false;
      if (this.isDragTarget(event.target)) return false;
      return !event.ctrlKey;
    }
    if (type === 'touchstart') {
      if (event.touches && event.touches.length > 1) return true;
      return bool(zs.draggable, true) && this.mode !== 'maprect' && !this.isDragTarget(event.target);
    }
    return true;
  }

  onZoom(t) {
    this.t = t;
    this.gZoom.setAttribute('transform', `translate(${t.x},${t.y}) scale(${t.k})`);
    this.layoutScreen();
    if (this.updateControls) this.updateControls();
  }

  viewKey() {
    const t = this.t;
    return `${round(t.k, 6)}|${round(t.x, 3)}|${round(t.y, 3)}`;
  }

  onZoomEnd() {
    if (this.quiet) return;
    const key = this.viewKey();
    if (key === this.reported) return;
    this.reported = key;
    emit({ object: 'map', event: 'poschange', zoom: round(this.t.k, 6), x: round(this.t.x, 3), y: round(this.t.y, 3) });
  }

  zoomTo(t, animate = true) {
    if (!this.sel) return;
    if (animate && !this.reducedMotion()) {
      // Remember where a running animation goes, so quick clicks on the buttons add up.
      this.pending = t;
      const done = () => { if (this.pending === t) this.pending = null; };
      this.sel.transition().duration(250).call(this.zoomBehavior.transform, t).on('end interrupt', done);
    } else {
      this.pending = null;
      this.sel.call(this.zoomBehavior.transform, t);
    }
  }

  zoomBy(factor) {
    if (!this.sel) return;
    const [min, max] = this.zoomLimits();
    const from = this.pending || this.t;
    const k = Math.max(min, Math.min(max, from.k * factor));
    const cx = this.w / 2;
    const cy = this.h / 2;
    const px = (cx - from.x) / from.k;
    const py = (cy - from.y) / from.k;
    this.zoomTo(zoomIdentity.translate(cx - k * px, cy - k * py).scale(k));
  }

  reducedMotion() {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  }

  // Everything drawn in screen space follows the view.
  layoutScreen() {
    if (this.layoutOverlays) this.layoutOverlays();
    if (this.layoutVisualisations) this.layoutVisualisations();
  }

  viewCentre() {
    return this.toLatLng(this.w / 2, this.h / 2);
  }
}

function finite2(p) {
  return !!p && Number.isFinite(p[0]) && Number.isFinite(p[1]);
}

export function boxShadowCss(v) {
  const s = str(v).trim();
  if (!s || s.toLowerCase() === 'none') return 'none';
  // Only pass on what CSS box-shadow accepts here: lengths, a colour and "inset".
  if (!/^[-0-9a-z#.\s,()%]*$/i.test(s)) return 'none';
  return s;
}

// CSS background-image: a url(...) value as given, or a bare path made into one.
function cssImage(v, resolve) {
  const s = v.trim();
  const m = /^url\((['"]?)(.*)\1\)$/i.exec(s);
  const target = m ? m[2] : s;
  return `url("${resolve(target).replace(/["\\\n\r]/g, (c) => encodeURIComponent(c))}")`;
}

export { rgba };
