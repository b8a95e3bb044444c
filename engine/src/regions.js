// SPDX-License-Identifier: GPL-3.0-or-later
// The regions of the map template: their outlines, colours, hover highlight and the roving
// tab stop of the region layer.
import { num, int, bool, str, color, obj, setAttrs, finite2, followable } from './util.js';
import { say } from './texts.js';

const NO_SETTINGS_FILL = '#D8D8D8';
// Radius in map units (pixels at zoom 1) of the circle around a country too small to see: 4 on
// a map of the usual 960 pixels' width, less on smaller ones, where it would hide its neighbours.
const tinyRadius = (width) => Math.min(4, Math.max(1.5, width / 240));

// The circle the map file asks for around a tiny country, as a subpath of the country's own
// outline, so that it takes the country's colour, clicks and tooltip. It runs clockwise, as d3
// draws outer rings, so the country inside it stays filled.
function tinyMark(projection, point, r) {
  if (!Array.isArray(point)) return '';
  const p = projection([num(point[0]), num(point[1])]);
  if (!finite2(p)) return '';
  const x = Math.round(p[0] * 10) / 10;
  const y = Math.round(p[1] * 10) / 10;
  return `M${x + r},${y}A${r},${r},0,1,1,${x - r},${y}A${r},${r},0,1,1,${x + r},${y}Z`;
}

// Regions per group of the region layer. A region that changes repaints its group, not the
// thousands of regions of a large map; map files list neighbouring regions together.
const PART = 200;

export class Regions {
  constructor(view) {
    this.v = view;
    this.byId = new Map(); // id -> {id, path, feature, name, abbr, anchor, box}
    this.rover = null;
    this.copies = []; // regions drawn again over the faded layer
  }

  has(id) {
    return this.byId.has(id);
  }

  get(id) {
    return this.byId.get(id);
  }

  ids() {
    return this.byId.keys();
  }

  draw() {
    const v = this.v;
    const frag = document.createDocumentFragment();
    const names = obj(v.map.regions);
    const tiny = obj(v.map.tiny);
    const radius = tinyRadius(v.w);
    const split = v.features.length > PART;
    let part = null;
    for (const f of v.features) {
      if (split && (!part || part.childNodes.length === PART)) {
        part = document.createElementNS('http://www.w3.org/2000/svg', 'g');
        part.setAttribute('class', 'ctv5-region-part');
        frag.appendChild(part);
      }
      const id = int(f.id, NaN);
      if (!Number.isFinite(id)) continue;
      let d = v.pathGen(f);
      if (!d) continue;
      if (tiny[id]) d += tinyMark(v.projection, tiny[id], radius);
      const p = document.createElementNS('http://www.w3.org/2000/svg', 'path');
      p.setAttribute('d', d);
      p.setAttribute('class', 'ctv5-region');
      p.setAttribute('data-kind', 'geometry');
      p.setAttribute('data-id', String(id));
      (part || frag).appendChild(p);
      const info = obj(names[id]);
      this.byId.set(id, { id, path: p, feature: f, name: str(info.name), abbr: str(info.abbr) });
    }
    v.gRegions.appendChild(frag);
    v.viz.prepare();
    this.rover = null;
    for (const id of this.byId.keys()) this.paint(id);
    this.pickRover();
    setAttrs(v.gRegions, { role: 'group', 'aria-label': say('regionsLabel') });
  }

  // The region's settings, or null for a region the user map has none for.
  item(id) {
    const g = this.v.m.geometry;
    return g[id] && typeof g[id] === 'object' ? g[id] : null;
  }

  title(id) {
    const item = this.item(id);
    return item ? str(item.title) : '';
  }

  // Colours of a region as drawn now: its own, or the heat map's.
  colors(id) {
    const item = this.item(id);
    if (!item) return { fill: NO_SETTINGS_FILL, over: NO_SETTINGS_FILL };
    const heat = this.v.viz.heatColor(item);
    if (heat) return heat;
    const fill = color(item.fill);
    return { fill, over: color(item.fill_mouseover, fill) };
  }

  isHot(id) {
    const hover = this.v.input.hover;
    if (!hover || hover.kind !== 'geometry') return false;
    if (hover.id === id) return true;
    if (bool(obj(this.v.m.grouphighlight).enable)) {
      const a = this.item(hover.id);
      const b = this.item(id);
      return !!(a && b && int(a.group) !== 0 && int(a.group) === int(b.group));
    }
    return false;
  }

  paint(id) {
    const r = this.byId.get(id);
    if (!r) return;
    const item = this.item(id);
    const { fill, over } = this.colors(id);
    const hidden = item ? bool(item.hidden) : false;
    const title = item ? str(item.title) : '';
    // The region layer is one tab stop: the "rover" region takes it, the arrow keys move it.
    const focusable = !!item && !hidden;
    if (focusable !== (r.path.getAttribute('tabindex') !== null)) this.v.access.forgetOrder();
    if (focusable && this.rover == null) this.rover = id;
    const lostRover = !focusable && this.rover === id;
    if (lostRover) this.rover = null;
    const shown = this.isHot(id) ? over : fill;
    if (r.copy) r.copy.setAttribute('fill', shown);
    setAttrs(r.path, {
      fill: shown,
      display: hidden ? 'none' : null,
      tabindex: focusable ? (this.rover === id ? '0' : '-1') : null,
      role: item ? 'button' : null,
      'aria-label': item ? title || r.name : null,
      'data-link': item && followable(item.link) ? '1' : null,
    });
    if (lostRover) this.pickRover();
  }

  paintAll() {
    for (const id of this.byId.keys()) this.paint(id);
  }

  // The hovered region and, with group highlight, its group take their highlight colour;
  // with fade-out the rest of the map steps back. The whole region layer fades (one change of
  // style, not one per region) and copies of the hot regions are drawn over it.
  paintHot(id, off = false) {
    const v = this.v;
    const hot = [id];
    const item = this.item(id);
    if (bool(obj(v.m.grouphighlight).enable) && item && int(item.group) !== 0) {
      for (const [rid, other] of Object.entries(v.m.geometry)) {
        if (other && typeof other === 'object' && int(other.group) === int(item.group) && int(rid) !== id) hot.push(int(rid));
      }
    }
    const fade = !off && bool(obj(v.m.fadeout).enable, true);
    this.clearCopies();
    for (const rid of hot) {
      const r = this.byId.get(rid);
      if (!r) continue;
      this.paint(rid);
      r.path.classList.toggle('ctv5-hot', !off);
      if (fade) this.drawCopy(r);
    }
    v.container.classList.toggle('ctv5-fade', fade);
  }

  // A copy of the region's outline over the faded layer: shown, never focused or pointed at.
  drawCopy(r) {
    const copy = r.path.cloneNode(false);
    for (const name of ['tabindex', 'role', 'aria-label', 'data-kind', 'data-id', 'data-link']) copy.removeAttribute(name);
    copy.setAttribute('class', 'ctv5-region');
    // The copy covers the region's own outline, so it shows the keyboard focus in its place.
    if (r.path.matches(':focus-visible')) copy.classList.add('ctv5-focus');
    this.v.gHot.appendChild(copy);
    r.copy = copy;
    this.copies.push(r);
  }

  clearCopies() {
    for (const r of this.copies) r.copy = null;
    this.copies = [];
    this.v.gHot.textContent = '';
  }

  focusable(id) {
    const item = this.item(id);
    return this.byId.has(id) && !!item && !bool(item.hidden);
  }

  // The accessible name: the region's title, else the template's name.
  name(id) {
    const r = this.byId.get(id);
    return this.title(id) || (r ? r.name : '');
  }

  setRover(id) {
    if (id === this.rover) return;
    const old = this.rover != null ? this.byId.get(this.rover) : null;
    if (old && this.focusable(this.rover)) old.path.setAttribute('tabindex', '-1');
    this.rover = id;
    const r = id != null ? this.byId.get(id) : null;
    if (r) r.path.setAttribute('tabindex', '0');
  }

  // The first region in reading order, once the whole map is drawn: the order needs layout.
  pickRover() {
    if (!this.v.access.ordered) return;
    this.setRover(this.v.access.first());
  }

  applyDefault() {
    const gd = obj(this.v.m.geometry_default);
    const join = str(gd.stroke_linejoin).toLowerCase();
    const stroke = {
      stroke: color(gd.stroke, '#4080FF'),
      'stroke-width': Math.max(0, num(gd.stroke_width, 1)),
      'stroke-linejoin': ['miter', 'round', 'bevel'].includes(join) ? join : 'round',
    };
    setAttrs(this.v.gRegions, stroke);
    setAttrs(this.v.gHot, stroke);
  }

  // Where abbreviations, bubbles and pies of a region sit: the centre of its largest part.
  anchor(id) {
    const r = this.byId.get(id);
    if (!r) return null;
    if (r.anchor !== undefined) return r.anchor;
    const pathGen = this.v.pathGen;
    const g = r.feature.geometry;
    let best = r.feature;
    if (g && g.type === 'MultiPolygon') {
      let bestArea = -1;
      for (const coords of g.coordinates) {
        const part = { type: 'Polygon', coordinates: coords };
        const a = pathGen.area(part);
        if (a > bestArea) {
          bestArea = a;
          best = part;
        }
      }
    }
    const c = pathGen.centroid(best);
    r.anchor = finite2(c) ? c : null;
    const box = pathGen.bounds(best);
    r.box = box.every(finite2) ? box : null;
    return r.anchor;
  }

  // Bounds [[x0, y0], [x1, y1]] of the region's largest part, in map units.
  box(id) {
    const r = this.byId.get(id);
    if (!r) return null;
    if (r.anchor === undefined) this.anchor(id);
    return r.box;
  }
}
