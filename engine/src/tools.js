// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's tools: select and drag elements, add markers and labels with a click, draw
// paths, curves and polygons point by point and rectangles with one drag.
import { KINDS, OVERLAY_KINDS, defaultName } from './kinds.js';
import { int, svg, emit, ids, parsePoints, formatPoints, round } from './util.js';
import { shapePath } from './overlays.js';

export const MODES = ['normal', 'edit', ...OVERLAY_KINDS, 'maplegend'];

// A new element as the page reports it; the editor then sends it back with its own defaults.
function newElement(kind, id, lat, lng, points) {
  const row = KINDS.get(kind);
  const name = defaultName(kind, id);
  if (!row.shape) {
    if (kind === 'maplabel') return { categoryid: 0, lat, lng, name, label: { text: name, style: {} } };
    return {
      categoryid: 0, lat, lng, name,
      icon: { type: 'local', path: '', width: '16px', height: '16px', anchorx: '-8px', anchory: '-8px' },
      label: { text: '', position: 'right', offsetX: '0px', offsetY: '0px', style: {} },
    };
  }
  const style = { stroke: '#000000', strokeWidth: 2, strokeOpacity: 1, strokeDasharray: 'none' };
  if (!row.closed) return { categoryid: 0, name, points, style: { ...style, arrowStartType: 0, arrowEndType: 0 } };
  return { categoryid: 0, name, points, fill: '#000000', fillOpacity: 0.5, fillHighlight: '#FFFFFF', fillHighlightOpacity: 0.5, style };
}

export class Tools {
  constructor(view) {
    this.v = view;
    this.draft = null; // {kind, points, screen, cursor} of a shape being drawn
    this.dragging = null;
    this.selected = null; // {kind, id} of the shape showing handles
    this.suppressClick = false;
  }

  // The tool's element kind row, when the tool adds elements to the map.
  row() {
    const row = KINDS.get(this.v.mode);
    return row && row.overlay ? row : null;
  }

  // A drawing tool is active: the map stays quiet so the shapes being drawn stay visible.
  drawing() {
    const row = this.row();
    return !!row && row.shape;
  }

  applyMode() {
    const v = this.v;
    v.container.dataset.mode = v.mode;
    // One finger scrolls the page around a published map; in the editor it pans and draws.
    v.container.style.touchAction = v.mode === 'normal' ? 'pan-x pan-y' : 'none';
    this.cancelDraft();
    if (v.boxes.catEl) v.boxes.catEl.classList.toggle('ctv5-pickable', v.mode !== 'normal');
    for (const e of v.boxes.legends.values()) e.g.classList.toggle('ctv5-pickable', v.mode === 'edit' || v.mode === 'maplegend');
    if (v.mode !== 'edit') v.gHandles.textContent = '';
    else if (this.selected) this.drawHandles();
    v.overlays.refreshFocus();
    v.input.leave();
  }

  // Screen-space parts follow the view.
  layout() {
    if (this.selected) this.drawHandles();
    this.layoutDraft();
  }

  // An element removed from the map loses its selection.
  forget(kind, id) {
    if (this.selected && this.selected.kind === kind && this.selected.id === id) this.clearSelection();
  }

  redrawIfSelected(kind, id) {
    if (this.selected && this.selected.kind === kind && this.selected.id === id) this.drawHandles();
  }

  // ---- input routed here first ----

  // A click on the map (not on a box over it) with an adding tool. True when the tool took it.
  onMapClick(e) {
    const row = this.row();
    if (!row) return false;
    if (!row.shape) this.addPointElement(e);
    else if (row.clicked) this.addDraftPoint(e);
    return true;
  }

  // The click that ends a drag is not a click.
  swallowClick(e) {
    if (!this.suppressClick) return false;
    this.suppressClick = false;
    e.stopPropagation();
    e.preventDefault();
    return true;
  }

  // True when the move belonged to a drag.
  onMove(e) {
    if (this.dragging) {
      this.dragMove(e);
      return true;
    }
    if (this.draft && this.drawing()) {
      this.draft.cursor = this.v.svgPoint(e);
      this.layoutDraft();
    }
    return false;
  }

  onDblClick(e) {
    const row = this.row();
    if (this.draft && row && row.clicked) {
      e.preventDefault();
      this.finishDraft();
    }
  }

  onContextMenu(e) {
    if (!this.draft) return;
    e.preventDefault();
    this.cancelDraft();
  }

  onDocumentKey(e) {
    if (!this.draft) return;
    if (e.key === 'Enter') { e.preventDefault(); this.finishDraft(); }
    else if (e.key === 'Escape') { e.preventDefault(); this.cancelDraft(); }
  }

  // ---- adding elements ----

  nextId(kind) {
    let max = 0;
    for (const id of ids(this.v.m[kind])) if (id > max) max = id;
    return max + 1;
  }

  // Adds an element the page has made and reports it with the kind's new-element event.
  create(kind, lat, lng, points) {
    const v = this.v;
    const id = this.nextId(kind);
    v.m[kind][id] = newElement(kind, id, lat, lng, points);
    v.overlays.draw(kind, id);
    const where = KINDS.get(kind).shape ? { points } : { lat, lng };
    emit({ object: kind, event: KINDS.get(kind).newEvent, id, ...where });
  }

  addPointElement(e) {
    const v = this.v;
    const ll = v.toLatLng(...v.svgPoint(e));
    if (!ll) return;
    this.create(v.mode, round(ll[0]), round(ll[1]));
  }

  addDraftPoint(e) {
    const v = this.v;
    const pt = v.svgPoint(e);
    const ll = v.toLatLng(...pt);
    if (!ll) return;
    if (!this.draft) this.draft = { kind: v.mode, points: [], screen: [] };
    const last = this.draft.screen[this.draft.screen.length - 1];
    // The clicks of a double click land on one spot: keep one point.
    if (last && Math.hypot(last[0] - pt[0], last[1] - pt[1]) < 4) return;
    this.draft.points.push(ll);
    this.draft.screen.push(pt);
    this.draft.cursor = pt;
    this.layoutDraft();
  }

  finishDraft() {
    const d = this.draft;
    if (!d) return;
    if (d.points.length < KINDS.get(d.kind).points[0]) return;
    this.cancelDraft();
    this.create(d.kind, 0, 0, formatPoints(d.points));
  }

  cancelDraft() {
    this.draft = null;
    if (this.v.gDraft) this.v.gDraft.textContent = '';
  }

  layoutDraft() {
    const v = this.v;
    const d = this.draft;
    if (!v.gDraft) return;
    v.gDraft.textContent = '';
    if (!d) return;
    const row = KINDS.get(d.kind);
    const pts = d.points.map(([lat, lng]) => v.project(lat, lng)).filter(Boolean).map((p) => v.toScreen(p));
    if (!row.clicked) {
      if (pts.length && d.cursor) svg('path', { d: shapePath(row, [pts[0], d.cursor]), class: 'ctv5-draft-shape' }, v.gDraft);
      return;
    }
    const all = d.cursor ? [...pts, d.cursor] : pts;
    if (all.length >= 2) svg('path', { d: shapePath(row, all), class: 'ctv5-draft-shape' }, v.gDraft);
    for (const p of pts) svg('circle', { cx: p[0], cy: p[1], r: 3.5, class: 'ctv5-draft-point' }, v.gDraft);
  }

  // ---- dragging (edit tool, rectangle tool) ----

  isDragTarget(node) {
    if (this.v.mode !== 'edit' || !node || !node.closest) return false;
    return !!node.closest('.ctv5-marker, .ctv5-maplabel, .ctv5-handle');
  }

  onDown(e) {
    const v = this.v;
    if (e.button !== 0) return;
    const inBox = e.target.closest && e.target.closest('.ctv5-overlay');
    const row = this.row();
    if (row && row.shape && !row.clicked && !inBox) {
      const pt = v.svgPoint(e);
      const ll = v.toLatLng(...pt);
      if (!ll) return;
      this.draft = { kind: row.kind, points: [ll], screen: [pt], cursor: pt };
      this.startDrag(e, { type: 'rect', start: pt });
      return;
    }
    if (!this.isDragTarget(e.target)) return;
    const handle = e.target.closest('.ctv5-handle');
    if (handle && this.selected) {
      this.startDrag(e, { type: 'handle', kind: this.selected.kind, id: this.selected.id, index: int(handle.getAttribute('data-index')), start: v.svgPoint(e) });
      return;
    }
    const t = v.input.targetOf(e.target);
    if (!t) return;
    const el = v.overlays.get(t.kind, t.id);
    const p = el && v.project(el.lat, el.lng);
    if (!p) return;
    this.startDrag(e, { type: 'point', kind: t.kind, id: t.id, start: v.svgPoint(e), origin: v.toScreen(p) });
  }

  startDrag(e, drag) {
    const v = this.v;
    e.preventDefault();
    this.dragging = drag;
    drag.moved = false;
    drag.pointerId = e.pointerId;
    v.boxes.hideTooltip();
    const up = (ev) => {
      if (ev.pointerId !== drag.pointerId) return;
      v.svg.removeEventListener('pointerup', up);
      v.svg.removeEventListener('pointercancel', up);
      this.dragEnd(ev, ev.type === 'pointercancel');
    };
    v.svg.addEventListener('pointerup', up);
    v.svg.addEventListener('pointercancel', up);
    v.svg.addEventListener('pointermove', this.moveHandler || (this.moveHandler = (ev) => this.dragging && this.dragMove(ev)));
  }

  dragMove(e) {
    const v = this.v;
    const d = this.dragging;
    if (!d || e.pointerId !== d.pointerId) return;
    const pt = v.svgPoint(e);
    if (!d.moved && Math.hypot(pt[0] - d.start[0], pt[1] - d.start[1]) > 3) {
      d.moved = true;
      // Capture only once it is a drag, so a plain click still reaches the element.
      try { v.svg.setPointerCapture(d.pointerId); } catch { /* pointer already gone */ }
    }
    if (!d.moved) return;
    if (d.type === 'rect') {
      this.draft.cursor = pt;
      this.layoutDraft();
    } else if (d.type === 'point') {
      const el = v.overlays.get(d.kind, d.id);
      if (!el) return;
      d.at = [d.origin[0] + pt[0] - d.start[0], d.origin[1] + pt[1] - d.start[1]];
      v.pin(el.g, v.toMap(d.at));
    } else if (d.type === 'handle') {
      const el = v.overlays.get(d.kind, d.id);
      const ll = v.toLatLng(...pt);
      if (!el || !ll || !el.points[d.index]) return;
      el.points[d.index] = ll;
      v.overlays.place(d.kind, d.id);
      this.drawHandles();
    }
  }

  dragEnd(e, cancelled) {
    const v = this.v;
    const d = this.dragging;
    this.dragging = null;
    if (!d) return;
    if (d.moved) this.suppressClick = true;
    setTimeout(() => { this.suppressClick = false; }, 0);
    if (d.type === 'rect') {
      const draft = this.draft;
      this.cancelDraft();
      if (cancelled || !d.moved) return;
      const end = v.toLatLng(...v.svgPoint(e));
      if (!end || !draft) return;
      this.create(draft.kind, 0, 0, formatPoints([draft.points[0], end]));
      return;
    }
    if (!d.moved) return;
    const item = v.overlays.item(d.kind, d.id);
    if (!item) return;
    const el = v.overlays.get(d.kind, d.id);
    if (d.type === 'point') {
      const ll = d.at && v.toLatLng(...d.at);
      if (cancelled || !ll) { v.overlays.place(d.kind, d.id); return; }
      item.lat = round(ll[0]);
      item.lng = round(ll[1]);
      el.lat = item.lat;
      el.lng = item.lng;
      v.overlays.place(d.kind, d.id);
      emit({ object: d.kind, event: 'poschange', id: d.id, lat: item.lat, lng: item.lng });
    } else if (d.type === 'handle') {
      if (cancelled) { el.points = parsePoints(item.points); v.overlays.place(d.kind, d.id); this.drawHandles(); return; }
      item.points = formatPoints(el.points);
      emit({ object: d.kind, event: 'poschange', id: d.id, points: item.points });
    }
  }

  // ---- selection handles ----

  select(kind, id) {
    const v = this.v;
    this.clearSelection();
    if (!v.overlays.item(kind, id)) return;
    this.selected = { kind, id };
    const e = v.overlays.get(kind, id);
    if (e) e.g.classList.add('ctv5-selected');
    this.drawHandles();
  }

  clearSelection() {
    const v = this.v;
    if (this.selected) {
      const e = v.overlays.get(this.selected.kind, this.selected.id);
      if (e) e.g.classList.remove('ctv5-selected');
    }
    this.selected = null;
    if (v.gHandles) v.gHandles.textContent = '';
  }

  drawHandles() {
    const v = this.v;
    v.gHandles.textContent = '';
    if (!this.selected || v.mode !== 'edit') return;
    const e = v.overlays.get(this.selected.kind, this.selected.id);
    if (!e) return;
    e.g.classList.add('ctv5-selected');
    e.points.forEach(([lat, lng], i) => {
      const p = v.project(lat, lng);
      if (!p) return;
      const s = v.toScreen(p);
      svg('circle', { class: 'ctv5-handle', 'data-index': i, cx: s[0], cy: s[1], r: 5 }, v.gHandles);
    });
  }
}
