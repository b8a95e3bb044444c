// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer, touch and keyboard handling: hover, clicks, links, infoboxes, and the editor's
// tools (select and drag, add markers and labels, draw paths, curves, polygons, rectangles).
import { MapView } from './view.js';
import { num, int, bool, str, obj, svg, emit, ids, parsePoints, formatPoints, round } from './util.js';
import { shapePath } from './overlays.js';
import { zoomIdentity } from 'd3-zoom';

const SHAPES = ['mappath', 'mapcurve', 'mappoly', 'maprect'];
const ELEMENT_KINDS = ['marker', 'maplabel', ...SHAPES];
const POLY_TOOLS = ['mappath', 'mapcurve', 'mappoly'];
export const MODES = ['normal', 'edit', 'marker', 'maplabel', 'mappath', 'mappoly', 'maprect', 'mapcurve', 'maplegend'];

function newElement(kind, id, lat, lng, points) {
  const style = { stroke: '#000000', strokeWidth: 2, strokeOpacity: 1, strokeDasharray: 'none' };
  switch (kind) {
    case 'marker':
      return {
        categoryid: 0, lat, lng, name: `Marker ${id}`,
        icon: { type: 'local', path: '', width: '16px', height: '16px', anchorx: '-8px', anchory: '-8px' },
        label: { text: '', position: 'right', offsetX: '0px', offsetY: '0px', style: {} },
      };
    case 'maplabel':
      return { categoryid: 0, lat, lng, name: `Label ${id}`, label: { text: `Label ${id}`, style: {} } };
    case 'mappath':
    case 'mapcurve':
      return { categoryid: 0, name: `${kind === 'mappath' ? 'Path' : 'Curve'} ${id}`, points, style: { ...style, arrowStartType: 0, arrowEndType: 0 } };
    default:
      return {
        categoryid: 0, name: `${kind === 'mappoly' ? 'Polygon' : 'Rectangle'} ${id}`, points,
        fill: '#000000', fillOpacity: 0.5, fillHighlight: '#FFFFFF', fillHighlightOpacity: 0.5, style,
      };
  }
}

Object.assign(MapView.prototype, {
  bindEvents() {
    const c = this.container;
    c.addEventListener('pointerover', (e) => this.onOver(e));
    c.addEventListener('pointerout', (e) => this.onOut(e));
    c.addEventListener('pointermove', (e) => this.onMove(e));
    c.addEventListener('pointerdown', (e) => this.onDown(e));
    c.addEventListener('click', (e) => this.onClick(e), true);
    c.addEventListener('dblclick', (e) => this.onDblClick(e));
    c.addEventListener('focusin', (e) => this.onFocus(e));
    c.addEventListener('focusout', (e) => this.onBlur(e));
    c.addEventListener('keydown', (e) => this.onKeyDown(e));
    c.addEventListener('contextmenu', (e) => { if (this.draft) { e.preventDefault(); this.cancelDraft(); } });
    this.infobox.addEventListener('pointerenter', () => clearTimeout(this.infoboxTimer));
    this.infobox.addEventListener('pointerleave', () => { if (!this.hover) this.closeInfoboxSoon(); });
    this.keyHandler = (e) => this.onDocumentKey(e);
    document.addEventListener('keydown', this.keyHandler);
    this.applyMode();
  },

  targetOf(node) {
    const el = node && node.closest ? node.closest('[data-kind]') : null;
    if (!el || !this.container.contains(el) || this.infobox.contains(el)) return null;
    const kind = el.getAttribute('data-kind');
    const raw = el.getAttribute('data-id');
    return { kind, id: raw === null ? 0 : int(raw), el };
  },

  // ---- hover ----

  onOver(e) {
    if (e.pointerType === 'touch' || this.dragging) return;
    const t = this.targetOf(e.target);
    if (!t || (this.hover && this.hover.el === t.el)) return;
    this.enter(t, e);
  },

  onOut(e) {
    if (e.pointerType === 'touch' || this.dragging || !this.hover) return;
    const to = this.targetOf(e.relatedTarget);
    if (to && to.el === this.hover.el) return;
    if (this.hover.el.contains(e.relatedTarget)) return;
    this.leave();
  },

  onMove(e) {
    if (this.dragging) return this.dragMove(e);
    if (this.draft && (POLY_TOOLS.includes(this.mode) || this.mode === 'maprect')) {
      this.draft.cursor = this.svgPoint(e);
      this.layoutDraft();
    }
    if (!this.hover) return;
    if (this.tooltip.style.display === 'block') this.positionFloating(this.tooltip, e, 12);
    this.moveInfobox(e);
  },

  hoverable(t) {
    if (t.kind === 'geometry') return !!this.regionItem(t.id) && !bool(this.regionItem(t.id).hidden);
    return ELEMENT_KINDS.includes(t.kind) || t.kind === 'bubble' || t.kind === 'pie';
  },

  enter(t, e) {
    if (this.hover) this.leave();
    if (!this.hoverable(t)) return;
    // Drawing tools keep the map quiet so the shapes being drawn stay visible.
    if (POLY_TOOLS.includes(this.mode) || this.mode === 'maprect') return;
    this.hover = t;
    if (t.kind === 'geometry') {
      this.paintHot(t.id);
      const item = this.regionItem(t.id);
      const title = str(item.title);
      if (str(item.infobox).trim() && !this.infoboxOnClick()) this.openInfobox(`geometry:${t.id}`, title, item.infobox, e);
      else if (title && !bool(obj(this.m.geometry_default).disableTooltip)) this.showTooltip(title, e);
      return;
    }
    if (t.kind === 'bubble' || t.kind === 'pie') {
      const content = t.kind === 'bubble' ? this.bubbleDetails(t.id) : this.pieDetails(t.id);
      t.el.classList.add('ctv5-hot');
      if (content) this.openInfobox(`${t.kind}:${t.id}`, null, content, e);
      return;
    }
    const el = this.elements[t.kind].get(t.id);
    if (el) this.hoverShape(el, true);
    const item = this.item(t.kind, t.id);
    if (item && str(item.infobox).trim() && !this.infoboxOnClick()) this.openInfobox(`${t.kind}:${t.id}`, null, item.infobox, e);
  },

  leave() {
    const t = this.hover;
    if (!t) return;
    this.hover = null;
    if (t.kind === 'geometry') this.paintHot(t.id, true);
    else if (t.kind === 'bubble' || t.kind === 'pie') t.el.classList.remove('ctv5-hot');
    else {
      const el = this.elements[t.kind].get(t.id);
      if (el) this.hoverShape(el, false);
    }
    this.hideTooltip();
    this.closeInfoboxSoon();
  },

  // The hovered region and, with group highlight, its group take their highlight colour;
  // with fade-out the rest of the map steps back.
  paintHot(id, off = false) {
    const ids2 = [id];
    const item = this.regionItem(id);
    if (bool(obj(this.m.grouphighlight).enable) && item && int(item.group) !== 0) {
      for (const [rid, other] of Object.entries(this.m.geometry)) {
        if (other && typeof other === 'object' && int(other.group) === int(item.group) && int(rid) !== id) ids2.push(int(rid));
      }
    }
    const fade = bool(obj(this.m.fadeout).enable, true);
    for (const rid of ids2) {
      const r = this.regions.get(rid);
      if (!r) continue;
      this.paintRegion(rid);
      r.path.classList.toggle('ctv5-hot', !off);
    }
    this.container.classList.toggle('ctv5-fade', !off && fade);
  },

  // ---- keyboard ----

  onFocus(e) {
    const t = this.targetOf(e.target);
    if (!t || t.el !== e.target) return;
    if (t.kind === 'geometry' && this.regionFocusable(t.id)) this.setRover(t.id);
    // A click focuses what the pointer already hovers: keep the box where the pointer put it.
    if (this.hover && this.hover.el === t.el) return;
    this.enter(t, { target: e.target });
  },

  onBlur(e) {
    const t = this.targetOf(e.target);
    if (t && this.hover && this.hover.el === t.el) this.leave();
  },

  onKeyDown(e) {
    const t = this.targetOf(e.target);
    if (!t || t.el !== e.target || e.target.tagName === 'INPUT' || e.target.tagName === 'BUTTON') return;
    if (t.kind === 'geometry' && !e.altKey && !e.ctrlKey && !e.metaKey) {
      const next = this.regionFromKey(t.id, e.key);
      if (next !== undefined) {
        e.preventDefault();
        if (next !== null && next !== t.id) this.focusRegion(next);
        return;
      }
    }
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    this.activate(t, { target: e.target });
  },

  // The region an arrow key, Home or End leads to from region `from`; undefined for other keys,
  // null when there is none in that direction.
  regionFromKey(from, key) {
    if (key === 'Home' || key === 'End') {
      const order = this.regionOrder();
      return order.length ? order[key === 'Home' ? 0 : order.length - 1] : null;
    }
    const dir = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[key];
    if (!dir) return undefined;
    const a = this.regionAnchor(from);
    const fromBox = this.regionBox(from);
    if (!a || !fromBox) return null;
    // Among the regions whose middle lies that way, the one whose outline comes nearest,
    // favouring those straight ahead: neighbours win over small islands further off.
    const edge = (box, sign) => (dir[0] ? box[sign > 0 ? 1 : 0][0] * dir[0] : box[sign > 0 ? 1 : 0][1] * dir[1]);
    let best = null;
    let bestScore = Infinity;
    for (const id of this.regions.keys()) {
      if (id === from || !this.regionFocusable(id)) continue;
      const b = this.regionAnchor(id);
      const box = this.regionBox(id);
      if (!b || !box) continue;
      const dx = b[0] - a[0];
      const dy = b[1] - a[1];
      const along = dx * dir[0] + dy * dir[1];
      if (along <= 1e-9) continue;
      const across = Math.abs(dx * dir[1] - dy * dir[0]);
      const positive = dir[0] + dir[1] > 0;
      // Gap between the far side of this region and the near side of the candidate.
      const gap = Math.max(0, positive ? edge(box, -1) - edge(fromBox, 1) : edge(box, 1) - edge(fromBox, -1));
      const score = gap + across * 0.5 + along * 0.05;
      if (score < bestScore) { bestScore = score; best = id; }
    }
    return best;
  },

  focusRegion(id) {
    const r = this.regions.get(id);
    if (!r) return;
    this.setRover(id);
    r.path.focus({ preventScroll: true });
    // Bring a region that lies outside the view into it, at the same zoom level.
    const a = this.regionAnchor(id);
    if (!a) return;
    const s = this.toScreen(a);
    if (s[0] < 0 || s[1] < 0 || s[0] > this.w || s[1] > this.h) {
      const k = this.t.k;
      this.zoomTo(zoomIdentity.translate(this.w / 2 - k * a[0], this.h / 2 - k * a[1]).scale(k));
    }
  },

  onDocumentKey(e) {
    if (!this.draft) return;
    if (e.key === 'Enter') { e.preventDefault(); this.finishDraft(); }
    else if (e.key === 'Escape') { e.preventDefault(); this.cancelDraft(); }
  },

  // ---- clicks ----

  onClick(e) {
    if (this.suppressClick) {
      this.suppressClick = false;
      e.stopPropagation();
      e.preventDefault();
      return;
    }
    const anchor = e.target.closest && e.target.closest('a[href]');
    if (anchor && this.hosted) {
      // Links in infoboxes and legends must not take the editor's page away either.
      e.preventDefault();
      e.stopPropagation();
      emit({ object: 'map', event: 'popup', url: anchor.href });
      return;
    }
    if (this.infobox.contains(e.target)) return;
    const inBox = e.target.closest && e.target.closest('.ctv5-overlay');
    if (!inBox && (this.mode === 'marker' || this.mode === 'maplabel')) return this.addPointElement(e);
    if (!inBox && POLY_TOOLS.includes(this.mode)) return this.addDraftPoint(e);
    if (!inBox && this.mode === 'maprect') return;
    const t = this.targetOf(e.target);
    if (this.mode !== 'normal') {
      if (t && t.kind === 'categorylegend') {
        // In the editor the category legend opens its settings instead of switching categories.
        e.preventDefault();
        e.stopPropagation();
      }
      if (t) this.activate(t, e);
      return;
    }
    if (!t) {
      if (this.infoboxPinned) this.closeInfobox();
      if (e.pointerType === 'touch' || this.lastPointer === 'touch') this.leave();
      return;
    }
    // What the tap itself focused does not count: only what an earlier tap opened.
    if (this.lastPointer === 'touch' && this.hoverable(t) && this.hoverAtDown !== t.el) {
      // A first tap shows what hovering shows; the next tap acts as a click.
      this.enter(t, e);
      return;
    }
    this.activate(t, e);
  },

  activate(t, e) {
    const mode = this.mode;
    if (mode !== 'normal') {
      if (t.kind === 'geometry' || t.kind === 'bubble' || t.kind === 'pie') {
        if (mode === 'edit' || mode === 'maplegend') emit({ object: 'geometry', event: 'click', id: String(t.id) });
      } else if (ELEMENT_KINDS.includes(t.kind)) {
        if (mode === 'edit') emit({ object: t.kind, event: 'click', id: t.id });
      } else if (t.kind === 'maplegend') {
        if (mode === 'edit' || mode === 'maplegend') emit({ object: 'maplegend', event: 'click', id: t.id });
      } else if (t.kind === 'categorylegend') {
        emit({ object: 'categorylegend', event: 'click' });
      }
      return;
    }
    let item = null;
    let heading = null;
    if (t.kind === 'geometry' || t.kind === 'bubble' || t.kind === 'pie') {
      item = this.regionItem(t.id);
      heading = item ? str(item.title) : null;
    } else if (ELEMENT_KINDS.includes(t.kind)) item = this.item(t.kind, t.id);
    if (!item || (t.kind === 'geometry' && bool(item.hidden))) return;
    const link = str(item.link).trim();
    if (link) return this.followLink(link, str(item.link_target).trim());
    if (str(item.infobox).trim() && this.infoboxOnClick()) {
      const key = `${t.kind === 'bubble' || t.kind === 'pie' ? 'geometry' : t.kind}:${t.id}`;
      if (this.infoboxPinned && this.infoboxKey === key) this.closeInfobox();
      else this.openInfobox(key, heading, item.infobox, e, { pinned: true });
    }
  },

  followLink(url, target) {
    // Inside the editor a link must never take the editor's own page away.
    if (this.hosted) {
      let abs = url;
      try { abs = new URL(url, document.baseURI).href; } catch { /* keep it as written */ }
      emit({ object: 'map', event: 'popup', url: abs });
      return;
    }
    if (target && target !== '_self') window.open(url, target, 'noopener');
    else window.location.href = url;
  },

  // ---- editor tools ----

  applyMode() {
    const c = this.container;
    c.dataset.mode = this.mode;
    this.cancelDraft();
    if (this.catEl) this.catEl.classList.toggle('ctv5-pickable', this.mode !== 'normal');
    for (const e of this.elements.maplegend.values()) e.g.classList.toggle('ctv5-pickable', this.mode === 'edit' || this.mode === 'maplegend');
    if (this.mode !== 'edit') this.gHandles.textContent = '';
    else if (this.selected) this.drawHandles();
    for (const kind of SHAPES) {
      for (const e of this.elements[kind].values()) {
        const item = this.item(kind, e.id) || {};
        this.accessible(e, str(item.name), this.mode === 'edit' || !!(str(item.link).trim() || str(item.infobox).trim()));
      }
    }
    if (this.hover) this.leave();
  },

  nextId(kind) {
    const list = ids(this.m[kind]);
    return list.length ? Math.max(...list) + 1 : 1;
  },

  addPointElement(e) {
    const kind = this.mode;
    const ll = this.toLatLng(...this.svgPoint(e));
    if (!ll) return;
    const lat = round(ll[0]);
    const lng = round(ll[1]);
    const id = this.nextId(kind);
    this.m[kind][id] = newElement(kind, id, lat, lng);
    this.drawElement(kind, id);
    emit({ object: kind, event: `new${kind}`, id, lat, lng });
  },

  addDraftPoint(e) {
    const pt = this.svgPoint(e);
    const ll = this.toLatLng(...pt);
    if (!ll) return;
    if (!this.draft) this.draft = { kind: this.mode, points: [], screen: [] };
    const last = this.draft.screen[this.draft.screen.length - 1];
    // The clicks of a double click land on one spot: keep one point.
    if (last && Math.hypot(last[0] - pt[0], last[1] - pt[1]) < 4) return;
    this.draft.points.push(ll);
    this.draft.screen.push(pt);
    this.draft.cursor = pt;
    this.layoutDraft();
  },

  onDblClick(e) {
    if (this.draft && POLY_TOOLS.includes(this.mode)) {
      e.preventDefault();
      this.finishDraft();
    }
  },

  finishDraft() {
    const d = this.draft;
    if (!d) return;
    const need = d.kind === 'mappoly' ? 3 : 2;
    if (d.points.length < need) return;
    this.draft = null;
    this.gDraft.textContent = '';
    const id = this.nextId(d.kind);
    const points = formatPoints(d.points);
    this.m[d.kind][id] = newElement(d.kind, id, 0, 0, points);
    this.drawElement(d.kind, id);
    emit({ object: d.kind, event: `new${d.kind}`, id, points });
  },

  cancelDraft() {
    this.draft = null;
    if (this.gDraft) this.gDraft.textContent = '';
  },

  layoutDraft() {
    const d = this.draft;
    this.gDraft.textContent = '';
    if (!d) return;
    const pts = d.points.map(([lat, lng]) => this.project(lat, lng)).filter(Boolean).map((p) => this.toScreen(p));
    if (d.kind === 'maprect') {
      if (pts.length && d.cursor) svg('path', { d: shapePath('maprect', [pts[0], d.cursor]), class: 'ctv5-draft-shape' }, this.gDraft);
      return;
    }
    const all = d.cursor ? [...pts, d.cursor] : pts;
    if (all.length >= 2) svg('path', { d: shapePath(d.kind === 'mappoly' ? 'mappoly' : d.kind, all), class: 'ctv5-draft-shape' }, this.gDraft);
    for (const p of pts) svg('circle', { cx: p[0], cy: p[1], r: 3.5, class: 'ctv5-draft-point' }, this.gDraft);
  },

  // ---- dragging (edit tool, rectangle tool) ----

  isDragTarget(node) {
    if (this.mode !== 'edit' || !node || !node.closest) return false;
    return !!node.closest('.ctv5-marker, .ctv5-maplabel, .ctv5-handle');
  },

  onDown(e) {
    this.lastPointer = e.pointerType;
    this.hoverAtDown = this.hover ? this.hover.el : null;
    if (e.button !== 0) return;
    const inBox = e.target.closest && e.target.closest('.ctv5-overlay');
    if (this.mode === 'maprect' && !inBox) {
      const pt = this.svgPoint(e);
      const ll = this.toLatLng(...pt);
      if (!ll) return;
      this.draft = { kind: 'maprect', points: [ll], screen: [pt], cursor: pt };
      this.startDrag(e, { type: 'rect', start: pt });
      return;
    }
    if (!this.isDragTarget(e.target)) return;
    const handle = e.target.closest('.ctv5-handle');
    if (handle && this.selected) {
      this.startDrag(e, { type: 'handle', kind: this.selected.kind, id: this.selected.id, index: int(handle.getAttribute('data-index')), start: this.svgPoint(e) });
      return;
    }
    const t = this.targetOf(e.target);
    if (!t) return;
    const el = this.elements[t.kind].get(t.id);
    const p = el && this.project(el.lat, el.lng);
    if (!p) return;
    this.startDrag(e, { type: 'point', kind: t.kind, id: t.id, start: this.svgPoint(e), origin: this.toScreen(p) });
  },

  startDrag(e, drag) {
    e.preventDefault();
    this.dragging = drag;
    drag.moved = false;
    drag.pointerId = e.pointerId;
    this.hideTooltip();
    const up = (ev) => {
      if (ev.pointerId !== drag.pointerId) return;
      this.svg.removeEventListener('pointerup', up);
      this.svg.removeEventListener('pointercancel', up);
      this.dragEnd(ev, ev.type === 'pointercancel');
    };
    this.svg.addEventListener('pointerup', up);
    this.svg.addEventListener('pointercancel', up);
    this.svg.addEventListener('pointermove', this.moveHandler || (this.moveHandler = (ev) => this.dragging && this.dragMove(ev)));
  },

  dragMove(e) {
    const d = this.dragging;
    if (!d || e.pointerId !== d.pointerId) return;
    const pt = this.svgPoint(e);
    if (!d.moved && Math.hypot(pt[0] - d.start[0], pt[1] - d.start[1]) > 3) {
      d.moved = true;
      // Capture only once it is a drag, so a plain click still reaches the element.
      try { this.svg.setPointerCapture(d.pointerId); } catch { /* pointer already gone */ }
    }
    if (!d.moved) return;
    if (d.type === 'rect') {
      this.draft.cursor = pt;
      this.layoutDraft();
    } else if (d.type === 'point') {
      const el = this.elements[d.kind].get(d.id);
      if (!el) return;
      const x = d.origin[0] + pt[0] - d.start[0];
      const y = d.origin[1] + pt[1] - d.start[1];
      el.g.setAttribute('transform', `translate(${x},${y})`);
      d.at = [x, y];
    } else if (d.type === 'handle') {
      const el = this.elements[d.kind].get(d.id);
      const ll = this.toLatLng(...pt);
      if (!el || !ll || !el.points[d.index]) return;
      el.points[d.index] = ll;
      this.placeElement(d.kind, d.id);
      this.drawHandles();
    }
  },

  dragEnd(e, cancelled) {
    const d = this.dragging;
    this.dragging = null;
    if (!d) return;
    if (d.moved) this.suppressClick = true;
    setTimeout(() => { this.suppressClick = false; }, 0);
    if (d.type === 'rect') {
      const draft = this.draft;
      this.cancelDraft();
      if (cancelled || !d.moved) return;
      const end = this.toLatLng(...this.svgPoint(e));
      if (!end || !draft) return;
      const id = this.nextId('maprect');
      const points = formatPoints([draft.points[0], end]);
      this.m.maprect[id] = newElement('maprect', id, 0, 0, points);
      this.drawElement('maprect', id);
      emit({ object: 'maprect', event: 'newmaprect', id, points });
      return;
    }
    if (!d.moved) return;
    const item = this.item(d.kind, d.id);
    if (!item) return;
    if (d.type === 'point') {
      const ll = d.at && this.toLatLng(...d.at);
      if (cancelled || !ll) { this.placeElement(d.kind, d.id); return; }
      item.lat = round(ll[0]);
      item.lng = round(ll[1]);
      const el = this.elements[d.kind].get(d.id);
      el.lat = item.lat;
      el.lng = item.lng;
      this.placeElement(d.kind, d.id);
      emit({ object: d.kind, event: 'poschange', id: d.id, lat: item.lat, lng: item.lng });
    } else if (d.type === 'handle') {
      const el = this.elements[d.kind].get(d.id);
      if (cancelled) { el.points = parsePoints(item.points); this.placeElement(d.kind, d.id); this.drawHandles(); return; }
      item.points = formatPoints(el.points);
      emit({ object: d.kind, event: 'poschange', id: d.id, points: item.points });
    }
  },

  // ---- selection handles ----

  select(kind, id) {
    this.clearSelection();
    if (!this.item(kind, id)) return;
    this.selected = { kind, id };
    const e = this.elements[kind].get(id);
    if (e) e.g.classList.add('ctv5-selected');
    this.drawHandles();
  },

  clearSelection() {
    if (this.selected) {
      const e = this.elements[this.selected.kind].get(this.selected.id);
      if (e) e.g.classList.remove('ctv5-selected');
    }
    this.selected = null;
    if (this.gHandles) this.gHandles.textContent = '';
  },

  drawHandles() {
    this.gHandles.textContent = '';
    if (!this.selected || this.mode !== 'edit') return;
    const e = this.elements[this.selected.kind].get(this.selected.id);
    if (!e) return;
    e.g.classList.add('ctv5-selected');
    e.points.forEach(([lat, lng], i) => {
      const p = this.project(lat, lng);
      if (!p) return;
      const s = this.toScreen(p);
      svg('circle', { class: 'ctv5-handle', 'data-index': i, cx: s[0], cy: s[1], r: 5 }, this.gHandles);
    });
  },
});

export { num };
