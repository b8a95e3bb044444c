// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer, touch and keyboard input of the map: hover, clicks, links and infoboxes, the
// keyboard's way through the regions, and the events the editor hears about.
import { KINDS } from './kinds.js';
import { int, bool, str, obj, emit, followable, ARROWS } from './util.js';

export class Input {
  constructor(view) {
    this.v = view;
    this.hover = null; // {kind, id, el}
  }

  bind() {
    const v = this.v;
    const c = v.container;
    c.addEventListener('pointerover', (e) => this.onOver(e));
    c.addEventListener('pointerout', (e) => this.onOut(e));
    c.addEventListener('pointermove', (e) => this.onMove(e));
    c.addEventListener('pointerdown', (e) => this.onDown(e));
    c.addEventListener('click', (e) => this.onClick(e), true);
    c.addEventListener('dblclick', (e) => v.tools.onDblClick(e));
    c.addEventListener('focusin', (e) => this.onFocus(e));
    c.addEventListener('focusout', (e) => this.onBlur(e));
    c.addEventListener('keydown', (e) => this.onKeyDown(e));
    c.addEventListener('contextmenu', (e) => v.tools.onContextMenu(e));
    v.infobox.addEventListener('pointerenter', () => v.boxes.keepInfobox());
    v.infobox.addEventListener('pointerleave', () => { if (!this.hover) v.boxes.closeInfoboxSoon(); });
    this.keyHandler = (e) => v.tools.onDocumentKey(e);
    document.addEventListener('keydown', this.keyHandler);
    // Before the browser moves the focus, wherever it is in the page.
    this.tabHandler = (e) => { if (e.key === 'Tab') v.access.beforeTab(); };
    document.addEventListener('keydown', this.tabHandler, true);
  }

  unbind() {
    if (this.keyHandler) document.removeEventListener('keydown', this.keyHandler);
    if (this.tabHandler) document.removeEventListener('keydown', this.tabHandler, true);
  }

  targetOf(node) {
    const v = this.v;
    const el = node && node.closest ? node.closest('[data-kind]') : null;
    if (!el || !v.container.contains(el) || v.infobox.contains(el)) return null;
    const kind = el.getAttribute('data-kind');
    const raw = el.getAttribute('data-id');
    return { kind, id: raw === null ? 0 : int(raw), el };
  }

  // An element removed from the map no longer shows what hovering shows.
  forget(kind, id) {
    if (this.hover && this.hover.kind === kind && this.hover.id === id) this.leave();
  }

  // ---- hover ----

  onOver(e) {
    if (e.pointerType === 'touch' || this.v.tools.dragging) return;
    const t = this.targetOf(e.target);
    if (!t || (this.hover && this.hover.el === t.el)) return;
    this.enter(t, e);
  }

  onOut(e) {
    if (e.pointerType === 'touch' || this.v.tools.dragging || !this.hover) return;
    const to = this.targetOf(e.relatedTarget);
    if (to && to.el === this.hover.el) return;
    if (this.hover.el.contains(e.relatedTarget)) return;
    this.leave();
  }

  onMove(e) {
    const v = this.v;
    if (v.tools.onMove(e)) return;
    if (!this.hover) return;
    v.boxes.followPointer(e);
  }

  onDown(e) {
    this.lastPointer = e.pointerType;
    this.hoverAtDown = this.hover ? this.hover.el : null;
    this.v.tools.onDown(e);
  }

  hoverable(t) {
    if (t.kind === 'geometry') {
      const item = this.v.regions.item(t.id);
      return !!item && !bool(item.hidden);
    }
    const row = KINDS.get(t.kind);
    return (!!row && row.overlay) || t.kind === 'bubble' || t.kind === 'pie';
  }

  enter(t, e) {
    const v = this.v;
    if (this.hover) this.leave();
    if (!this.hoverable(t)) return;
    // Drawing tools keep the map quiet so the shapes being drawn stay visible.
    if (v.tools.drawing()) return;
    this.hover = t;
    const boxes = v.boxes;
    if (t.kind === 'geometry') {
      v.regions.paintHot(t.id);
      const item = v.regions.item(t.id);
      const title = str(item.title);
      if (str(item.infobox).trim() && !boxes.infoboxOnClick()) boxes.openInfobox(`geometry:${t.id}`, title, item.infobox, e);
      else if (title && !bool(obj(v.m.geometry_default).disableTooltip)) boxes.showTooltip(title, e);
      return;
    }
    if (t.kind === 'bubble' || t.kind === 'pie') {
      const content = t.kind === 'bubble' ? v.viz.bubbleDetails(t.id) : v.viz.pieDetails(t.id);
      t.el.classList.add('ctv5-hot');
      if (content) boxes.openInfobox(`${t.kind}:${t.id}`, null, content, e);
      return;
    }
    const el = v.overlays.get(t.kind, t.id);
    if (el) v.overlays.highlight(el, true);
    const item = v.overlays.item(t.kind, t.id);
    if (item && str(item.infobox).trim() && !boxes.infoboxOnClick()) boxes.openInfobox(`${t.kind}:${t.id}`, null, item.infobox, e);
  }

  leave() {
    const v = this.v;
    const t = this.hover;
    if (!t) return;
    this.hover = null;
    if (t.kind === 'geometry') v.regions.paintHot(t.id, true);
    else if (t.kind === 'bubble' || t.kind === 'pie') t.el.classList.remove('ctv5-hot');
    else {
      const el = v.overlays.get(t.kind, t.id);
      if (el) v.overlays.highlight(el, false);
    }
    v.boxes.hideTooltip();
    v.boxes.closeInfoboxSoon();
  }

  // ---- keyboard ----

  onFocus(e) {
    // A reader coming to the map hears its description as it stands now.
    if (this.v.svg.contains(e.target) && !this.v.svg.contains(e.relatedTarget)) this.v.access.fresh();
    const t = this.targetOf(e.target);
    if (!t || t.el !== e.target) return;
    if (t.kind === 'geometry' && this.v.regions.focusable(t.id)) this.v.regions.setRover(t.id);
    // A click focuses what the pointer already hovers: keep the box where the pointer put it.
    if (this.hover && this.hover.el === t.el) return;
    this.enter(t, { target: e.target });
  }

  onBlur(e) {
    const t = this.targetOf(e.target);
    if (t && this.hover && this.hover.el === t.el) this.leave();
  }

  onKeyDown(e) {
    const v = this.v;
    const t = this.targetOf(e.target);
    const modified = e.altKey || e.ctrlKey || e.metaKey;
    // Keys on a region, an element or the map itself; the boxes over the map keep theirs.
    if (t && t.el === e.target && t.kind !== 'maplegend' && t.kind !== 'categorylegend') {
      if (t.kind === 'geometry' && !modified) {
        const next = this.regionFromKey(t.id, e.key);
        if (next !== undefined) {
          e.preventDefault();
          if (next !== null && next !== t.id) this.focusRegion(next);
          return;
        }
      }
      if (e.key === 'Escape' && this.closeBoxes()) {
        e.preventDefault();
        return;
      }
      if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        // Enter opens again an infobox that Escape closed, where hovering would show it.
        if (this.v.mode === 'normal' && this.v.infobox.style.display !== 'block' && !this.v.boxes.infoboxOnClick()) {
          this.hover = null;
          this.enter(t, { target: e.target });
        }
        this.activate(t, { target: e.target });
        return;
      }
    } else if (e.target !== v.svg) return;
    // A focused region keeps its place while + and - zoom, so the focus stays in view.
    let at = null;
    if (t && t.kind === 'geometry') {
      const a = v.regions.anchor(t.id);
      const s = a && v.toScreen(a);
      if (s && v.inView(s)) at = s;
    }
    if (!modified && v.nav.onKey(e.key, at)) e.preventDefault();
  }

  // Escape closes the infobox and the tooltip that the focus opened; true when one was open.
  closeBoxes() {
    const boxes = this.v.boxes;
    const open = this.v.infobox.style.display === 'block' || this.v.tooltip.style.display === 'block';
    boxes.closeInfobox();
    boxes.hideTooltip();
    return open;
  }

  // The region an arrow key, Home or End leads to from region `from`; undefined for other keys,
  // null when there is none in that direction.
  regionFromKey(from, key) {
    const regions = this.v.regions;
    const access = this.v.access;
    if (key === 'Home' || key === 'End') {
      return access.first(key === 'Home');
    }
    const dir = ARROWS[key];
    if (!dir) return undefined;
    const ahead = this.regionToward(from, dir);
    // At the map's edge the walk goes on in reading order, so every region can be reached.
    return ahead !== null ? ahead : access.step(from, dir[0] + dir[1] > 0);
  }

  // The nearest region that way from region `from`, or null.
  regionToward(from, dir) {
    const regions = this.v.regions;
    const a = regions.anchor(from);
    const fromBox = regions.box(from);
    if (!a || !fromBox) return null;
    // Among the regions whose middle lies that way, the one whose outline comes nearest,
    // favouring those straight ahead: neighbours win over small islands further off.
    const edge = (box, sign) => (dir[0] ? box[sign > 0 ? 1 : 0][0] * dir[0] : box[sign > 0 ? 1 : 0][1] * dir[1]);
    let best = null;
    let bestScore = Infinity;
    for (const id of regions.ids()) {
      if (id === from || !regions.focusable(id)) continue;
      const b = regions.anchor(id);
      const box = regions.box(id);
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
  }

  focusRegion(id) {
    const v = this.v;
    const r = v.regions.get(id);
    if (!r) return;
    v.regions.setRover(id);
    r.path.focus({ preventScroll: true });
    // Bring a region that lies outside the view into it, at the same zoom level.
    const a = v.regions.anchor(id);
    if (!a) return;
    if (!v.inView(v.toScreen(a))) v.nav.centreOn(a);
  }

  // ---- clicks ----

  onClick(e) {
    const v = this.v;
    const tools = v.tools;
    if (tools.swallowClick(e)) return;
    const anchor = e.target.closest && e.target.closest('a[href]');
    if (anchor && v.hosted) {
      // Links in infoboxes and legends must not take the editor's page away either, and the
      // editor opens only what a browser may safely open.
      e.preventDefault();
      e.stopPropagation();
      const url = followable(anchor.getAttribute('href'));
      if (url) emit({ object: 'map', event: 'popup', url });
      return;
    }
    if (v.infobox.contains(e.target)) return;
    const inBox = e.target.closest && e.target.closest('.ctv5-overlay');
    if (!inBox && tools.onMapClick(e)) return;
    const t = this.targetOf(e.target);
    if (v.mode !== 'normal') {
      if (t && t.kind === 'categorylegend') {
        // In the editor the category legend opens its settings instead of switching categories.
        e.preventDefault();
        e.stopPropagation();
      }
      if (t) this.activate(t, e);
      return;
    }
    // A region without settings does nothing in a published map: a tap there is a tap on the map.
    if (!t || (t.kind === 'geometry' && !v.regions.item(t.id))) {
      if (v.boxes.infoboxPinned) v.boxes.closeInfobox();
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
  }

  activate(t, e) {
    const v = this.v;
    const mode = v.mode;
    const region = t.kind === 'geometry' || t.kind === 'bubble' || t.kind === 'pie';
    const row = KINDS.get(t.kind);
    if (mode !== 'normal') {
      const picking = mode === 'edit' || mode === 'maplegend';
      if (region) {
        if (picking) emit({ object: 'geometry', event: 'click', id: String(t.id) });
      } else if (row && row.overlay) {
        if (mode === 'edit') emit({ object: t.kind, event: 'click', id: t.id });
      } else if (t.kind === 'maplegend') {
        if (picking) emit({ object: 'maplegend', event: 'click', id: t.id });
      } else if (t.kind === 'categorylegend') {
        emit({ object: 'categorylegend', event: 'click' });
      }
      return;
    }
    let item = null;
    let heading = null;
    if (region) {
      item = v.regions.item(t.id);
      heading = item ? str(item.title) : null;
    } else if (row && row.overlay) item = v.overlays.item(t.kind, t.id);
    if (!item || (t.kind === 'geometry' && bool(item.hidden))) return;
    const link = followable(item.link);
    if (link) return this.followLink(link, str(item.link_target).trim());
    const boxes = v.boxes;
    if (str(item.infobox).trim() && boxes.infoboxOnClick()) {
      const key = `${region ? 'geometry' : t.kind}:${t.id}`;
      if (boxes.infoboxPinned && boxes.infoboxKey === key) boxes.closeInfobox();
      else boxes.openInfobox(key, heading, item.infobox, e, { pinned: true });
    }
  }

  // Follows a link made full by followable().
  followLink(url, target) {
    // Inside the editor a link must never take the editor's own page away.
    if (this.v.hosted) {
      emit({ object: 'map', event: 'popup', url });
      return;
    }
    if (target && target !== '_self') window.open(url, target, 'noopener');
    else window.location.href = url;
  }
}
