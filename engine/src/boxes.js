// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes laid over the map: title, map legends, category legend, navigation buttons,
// tooltip and infobox.
import { OVERLAY_KINDS } from './kinds.js';
import { readableOn } from './access.js';
import { say } from './texts.js';
import { num, int, bool, str, color, obj, html, rgba, clamp01, ids } from './util.js';

const BORDER_STYLES = ['none', 'solid', 'dashed', 'dotted'];

export function applyBoxStyle(el, style, { background = true } = {}) {
  const st = obj(style);
  const bs = str(st.borderStyle).toLowerCase();
  Object.assign(el.style, {
    padding: `${Math.max(0, int(st.padding, 0))}px`,
    borderWidth: `${Math.max(0, int(st.borderWidth, 1))}px`,
    borderStyle: BORDER_STYLES.includes(bs) ? bs : 'none',
    borderColor: color(st.borderColor),
    borderRadius: `${Math.max(0, int(st.borderRadius, 0))}px`,
    fontSize: `${Math.max(1, int(st.fontSize, 12))}px`,
    fontFamily: str(st.fontFamily) || 'Arial, Helvetica, sans-serif',
    color: color(st.color),
    boxShadow: boxShadowCss(st.boxShadow),
  });
  if (background) el.style.backgroundColor = rgba(color(st.backgroundColor, '#FFFFFF'), num(st.opacity, 0.9));
}

export function boxShadowCss(v) {
  const s = str(v).trim();
  if (!s || s.toLowerCase() === 'none') return 'none';
  // Only pass on what CSS box-shadow accepts here: lengths, a colour and "inset".
  if (!/^[-0-9a-z#.\s,()%]*$/i.test(s)) return 'none';
  return s;
}

function anchorOf(v, def) {
  const a = int(v, def);
  return a >= 1 && a <= 9 ? a : def;
}

export class Boxes {
  constructor(view) {
    this.v = view;
    this.legends = new Map(); // id -> {g, kind, id}
    this.categoryState = new Map();
  }

  drawAll() {
    this.buildControls();
    this.drawTitle();
    this.initCategories();
    this.drawCategoryLegend();
    for (const id of ids(this.v.m.maplegend)) this.drawLegend(id);
    this.applyCategories();
  }

  placeBox(el, anchor, order) {
    el.dataset.order = String(order);
    const a = this.v.anchors[anchor];
    let before = null;
    for (const child of a.children) if (Number(child.dataset.order) > order) { before = child; break; }
    a.insertBefore(el, before);
  }

  // ---- navigation buttons ----

  buildControls() {
    const box = html('div', 'ctv5-controls');
    this.controls = box;
    const st = obj(this.v.zs.style);
    const mk = (cls, label, svgPath, action) => {
      const b = html('button', `ctv5-btn ${cls}`, box);
      b.type = 'button';
      b.title = label;
      b.setAttribute('aria-label', label);
      b.innerHTML = `<svg viewBox="0 0 16 16" width="14" height="14" aria-hidden="true"><path d="${svgPath}" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/></svg>`;
      // The symbol stays the author's colour while it stands out from the button.
      const face = color(st.backgroundColor, '#0000FF');
      Object.assign(b.style, {
        background: face,
        borderColor: color(st.borderColor, '#0000FF'),
        color: readableOn(face, color(st.symbolColor, '#0000FF')),
      });
      b.addEventListener('click', (ev) => { ev.stopPropagation(); action(); });
      return b;
    };
    this.btnHome = mk('ctv5-home', say('resetView'), 'M2 8L8 2.5L14 8M4 6.5V14h8V6.5', () => this.v.nav.zoomTo(this.v.nav.defaultTransform()));
    this.btnIn = mk('ctv5-zoomin', say('zoomIn'), 'M8 3v10M3 8h10', () => this.v.nav.zoomBy(2));
    this.btnOut = mk('ctv5-zoomout', say('zoomOut'), 'M3 8h10', () => this.v.nav.zoomBy(0.5));
    this.placeBox(box, 1, -1);
  }

  updateControls() {
    if (!this.controls) return;
    const zs = this.v.zs;
    const home = bool(zs.homeControl, true);
    const zoom = bool(zs.zoomControl, true);
    this.btnHome.style.display = home ? '' : 'none';
    this.btnIn.style.display = zoom ? '' : 'none';
    this.btnOut.style.display = zoom ? '' : 'none';
    this.controls.style.display = home || zoom ? '' : 'none';
    if (this.v.t) {
      const [min, max] = this.v.nav.zoomLimits();
      this.btnIn.disabled = this.v.t.k >= max - 1e-9;
      this.btnOut.disabled = this.v.t.k <= min + 1e-9;
    }
  }

  // ---- map title ----

  drawTitle() {
    if (this.titleEl) this.titleEl.remove();
    this.titleEl = null;
    const t = obj(this.v.m.maptitle);
    const text = str(t.text);
    if (!text.trim()) return;
    const el = html('div', 'ctv5-title');
    el.setAttribute('role', 'heading');
    el.setAttribute('aria-level', '1');
    el.textContent = text;
    const st = obj(t.style);
    const fs = num(st.fontSize, 16);
    Object.assign(el.style, {
      fontSize: `${fs > 0 ? fs : 16}px`,
      color: color(st.fontColor),
      fontFamily: str(st.fontFamily) || 'Arial',
      fontStyle: str(st.fontStyle) || 'normal',
      fontWeight: str(st.fontWeight) || 'bold',
      textShadow: `0 0 3px ${rgba(color(st.shadowColor, '#FFFFFF'), num(st.shadowOpacity, 0.7))}, 1px 1px 1px ${rgba(color(st.shadowColor, '#FFFFFF'), num(st.shadowOpacity, 0.7))}`,
    });
    this.titleEl = el;
    this.placeBox(el, anchorOf(t.anchor, 2), 0);
  }

  // ---- map legends ----

  legendItem(id) {
    const v = this.v.m.maplegend[id];
    return v && typeof v === 'object' ? v : null;
  }

  drawLegend(id) {
    if (!this.v.drawn) return;
    this.removeLegend(id);
    const item = this.legendItem(id);
    if (!item) return;
    const el = html('div', 'ctv5-box ctv5-legend');
    el.dataset.kind = 'maplegend';
    el.dataset.id = String(id);
    applyBoxStyle(el, item.style);
    const name = str(item.name);
    if (name.trim()) {
      const h = html('div', 'ctv5-legend-title', el);
      h.textContent = name;
      el.setAttribute('aria-label', name);
    }
    el.setAttribute('role', 'group');
    const icon = obj(item.icon);
    const iw = Math.max(1, num(icon.width, 16));
    const ih = Math.max(1, num(icon.height, 16));
    const cols = Math.max(1, int(item.columnsPerRow, 1));
    const cw = Math.max(1, int(item.columnWidth, 100));
    const grid = html('div', 'ctv5-legend-items', el);
    grid.style.gridTemplateColumns = `repeat(${cols}, ${cw}px)`;
    const entries = obj(item.items);
    for (const kid of ids(entries)) {
      const k = obj(entries[kid]);
      const row = html('div', 'ctv5-legend-item', grid);
      const type = int(k.type, 1);
      if (type === 2) {
        const img = html('img', 'ctv5-legend-symbol', row);
        img.alt = '';
        img.src = this.v.resolveUrl(str(k.image, 'mapicons/icon001.svg'));
        img.width = iw;
        img.height = ih;
      } else if (type === 3) {
        const sw = html('span', 'ctv5-legend-symbol', row);
        Object.assign(sw.style, { width: `${iw}px`, height: `${ih}px`, background: color(k.fill), opacity: String(clamp01(num(k.opacity, 1))) });
      } else if (type === 4) {
        const ln = html('span', 'ctv5-legend-symbol ctv5-legend-line', row);
        Object.assign(ln.style, { width: `${iw}px`, height: `${ih}px`, opacity: String(clamp01(num(k.opacity, 1))) });
        const bar = html('span', '', ln);
        bar.style.background = color(k.stroke);
      }
      const t = html('span', 'ctv5-legend-text', row);
      t.textContent = str(k.text);
    }
    if (this.v.mode === 'edit' || this.v.mode === 'maplegend') el.classList.add('ctv5-pickable');
    const e = { g: el, kind: 'maplegend', id };
    this.legends.set(id, e);
    this.placeBox(el, anchorOf(item.anchor, 3), 100 + id);
    this.applyCategoryTo('maplegend', id);
  }

  removeLegend(id) {
    const old = this.legends.get(id);
    if (old) old.g.remove();
    this.legends.delete(id);
  }

  // ---- category legend ----

  initCategories() {
    this.categoryState = new Map();
    const cl = obj(this.v.m.categorylegend);
    const entries = obj(cl.items);
    const cats = [];
    for (const kid of ids(entries)) {
      const k = obj(entries[kid]);
      if (int(k.type, 1) !== 2) continue;
      const cid = int(k.categoryid);
      if (cid === 0 || this.categoryState.has(cid)) continue;
      this.categoryState.set(cid, bool(k.checked, true));
      cats.push(cid);
    }
    if (int(cl.mode) === 1 && cats.length) {
      const first = cats.find((c) => this.categoryState.get(c)) ?? cats[0];
      for (const c of cats) this.categoryState.set(c, c === first);
    }
  }

  categoryVisible(cid) {
    const cl = obj(this.v.m.categorylegend);
    if (!bool(cl.enable) || cid === 0 || !this.categoryState.has(cid)) return true;
    return this.categoryState.get(cid);
  }

  applyCategoryTo(kind, id) {
    const legend = kind === 'maplegend';
    const e = legend ? this.legends.get(id) : this.v.overlays.get(kind, id);
    if (!e) return;
    const item = legend ? this.legendItem(id) : this.v.overlays.item(kind, id);
    const visible = this.categoryVisible(int(item && item.categoryid));
    e.hiddenByCategory = !visible;
    if (legend) e.g.style.display = visible ? '' : 'none';
    else if (!visible || e.offmap) e.g.setAttribute('display', 'none');
    else e.g.removeAttribute('display');
  }

  applyCategories() {
    for (const kind of OVERLAY_KINDS) for (const id of this.v.overlays.elements[kind].keys()) this.applyCategoryTo(kind, id);
    if (this.v.overlays.canvas) this.v.overlays.canvas.schedule();
    for (const id of this.legends.keys()) this.applyCategoryTo('maplegend', id);
  }

  drawCategoryLegend() {
    if (this.catEl) this.catEl.remove();
    this.catEl = null;
    const cl = obj(this.v.m.categorylegend);
    if (!bool(cl.enable)) return;
    const el = html('div', 'ctv5-box ctv5-catlegend');
    el.dataset.kind = 'categorylegend';
    el.setAttribute('role', 'group');
    el.setAttribute('aria-label', say('categories'));
    applyBoxStyle(el, cl.style);
    const cols = Math.max(1, int(cl.columnsPerRow, 1));
    const cw = Math.max(1, int(cl.columnWidth, 100));
    const grid = html('div', 'ctv5-legend-items', el);
    grid.style.gridTemplateColumns = `repeat(${cols}, ${cw}px)`;
    const single = int(cl.mode) === 1;
    const entries = obj(cl.items);
    for (const kid of ids(entries)) {
      const k = obj(entries[kid]);
      if (int(k.type, 1) !== 2) {
        const t = html('div', 'ctv5-cat-title', grid);
        t.style.gridColumn = '1 / -1';
        t.textContent = str(k.text);
        continue;
      }
      const cid = int(k.categoryid);
      const lab = html('label', 'ctv5-cat-item', grid);
      const input = html('input', '', lab);
      input.type = single ? 'radio' : 'checkbox';
      input.name = `ctv5cat-${this.v.id}`;
      input.dataset.category = String(cid);
      input.checked = cid !== 0 && this.categoryState.get(cid) === true;
      input.disabled = cid === 0;
      const t = html('span', '', lab);
      t.textContent = str(k.text);
      input.addEventListener('change', () => this.toggleCategory(cid, input.checked));
    }
    if (this.v.mode !== 'normal') el.classList.add('ctv5-pickable');
    this.catEl = el;
    this.placeBox(el, anchorOf(cl.anchor, 3), 50);
  }

  toggleCategory(cid, on) {
    const cl = obj(this.v.m.categorylegend);
    if (int(cl.mode) === 1) {
      if (!on) return;
      for (const c of this.categoryState.keys()) this.categoryState.set(c, c === cid);
    } else {
      this.categoryState.set(cid, on);
    }
    if (this.catEl) {
      for (const input of this.catEl.querySelectorAll('input')) input.checked = this.categoryState.get(int(input.dataset.category)) === true;
    }
    this.applyCategories();
  }

  // ---- tooltip and infobox ----

  // Screen readers hear what the tooltip and the infobox show.
  announce(text) {
    if (this.v.live.textContent !== text) this.v.live.textContent = text;
  }

  showTooltip(text, event) {
    const tip = this.v.tooltip;
    tip.textContent = text;
    this.announce(text);
    tip.style.display = 'block';
    this.positionFloating(tip, event, 12);
  }

  hideTooltip() {
    this.v.tooltip.style.display = 'none';
  }

  infoboxStyle() {
    return obj(obj(this.v.doc.infobox).style);
  }

  infoboxOnClick() {
    return str(obj(this.v.doc.infobox).show).toLowerCase() === 'onmouseclick';
  }

  // Heading (plain text) and content (HTML by design) of an element's infobox.
  openInfobox(key, heading, content, event, { pinned = false } = {}) {
    const box = this.v.infobox;
    const st = this.infoboxStyle();
    clearTimeout(this.infoboxTimer);
    box.textContent = '';
    applyBoxStyle(box, st);
    const bs = str(st.borderStyle).toLowerCase();
    box.style.borderStyle = BORDER_STYLES.includes(bs) ? bs : 'solid';
    box.style.borderRadius = `${Math.max(0, int(st.borderRadius, 5))}px`;
    const hasWidth = Object.prototype.hasOwnProperty.call(st, 'width') && int(st.width, 0) > 0;
    const hasHeight = Object.prototype.hasOwnProperty.call(st, 'height') && int(st.height, 0) > 0;
    Object.assign(box.style, {
      width: hasWidth ? `${int(st.width)}px` : 'auto',
      height: hasHeight ? `${int(st.height)}px` : 'auto',
      maxWidth: hasWidth ? 'none' : `${Math.max(120, Math.min(320, this.v.container.clientWidth - 20))}px`,
      maxHeight: hasHeight ? 'none' : `${Math.max(60, this.v.container.clientHeight - 20)}px`,
      overflowWrap: str(st.wordWrap, 'break-word') === 'normal' ? 'normal' : 'break-word',
      overflow: ['visible', 'hidden', 'scroll', 'auto', 'inherit'].includes(str(st.overflow)) ? st.overflow : 'auto',
      display: 'block',
      boxSizing: 'border-box',
    });
    if (heading) {
      const h = html('div', 'ctv5-infobox-title', box);
      h.textContent = heading;
    }
    const body = html('div', 'ctv5-infobox-body', box);
    body.innerHTML = this.v.resolveHtml(content);
    this.announce([heading, body.textContent.trim()].filter(Boolean).join('\n'));
    if (pinned) {
      const close = html('button', 'ctv5-infobox-close', box);
      close.type = 'button';
      close.setAttribute('aria-label', say('close'));
      close.textContent = '×';
      close.addEventListener('click', (ev) => { ev.stopPropagation(); this.closeInfobox(); });
    }
    this.infoboxKey = key;
    this.infoboxPinned = pinned;
    this.infoboxAt = null;
    this.positionFloating(box, event, 14);
    this.hideTooltip();
  }

  // The pointer moved over what it hovers: the tooltip goes with it, the infobox when it must.
  followPointer(event) {
    if (this.v.tooltip.style.display === 'block') this.positionFloating(this.v.tooltip, event, 12);
    this.moveInfobox(event);
  }

  // The pointer reached the infobox: it stays open.
  keepInfobox() {
    clearTimeout(this.infoboxTimer);
  }

  moveInfobox(event) {
    if (this.v.infobox.style.display !== 'block' || this.infoboxPinned || !this.infoboxAt) return;
    // Sensitivity 0..30: how far the pointer may wander before the box follows it.
    const s = Math.max(0, Math.min(30, int(this.infoboxStyle().sensitivity, 15)));
    const reach = (30 - s) * 3;
    const dx = event.clientX - this.infoboxAt[0];
    const dy = event.clientY - this.infoboxAt[1];
    if (Math.hypot(dx, dy) > reach) this.positionFloating(this.v.infobox, event, 14);
  }

  closeInfobox() {
    clearTimeout(this.infoboxTimer);
    this.v.infobox.style.display = 'none';
    this.v.infobox.textContent = '';
    this.infoboxKey = null;
    this.infoboxPinned = false;
  }

  closeInfoboxSoon() {
    if (this.infoboxPinned) return;
    clearTimeout(this.infoboxTimer);
    this.infoboxTimer = setTimeout(() => this.closeInfobox(), 250);
  }

  // Places a floating box beside the pointer, inside the map box.
  positionFloating(el, event, gap) {
    const c = this.v.container.getBoundingClientRect();
    const bl = this.v.container.clientLeft;
    const bt = this.v.container.clientTop;
    const cw = this.v.container.clientWidth;
    const ch = this.v.container.clientHeight;
    let px;
    let py;
    if (event && Number.isFinite(event.clientX) && (event.clientX || event.clientY)) {
      px = event.clientX - c.left - bl;
      py = event.clientY - c.top - bt;
      if (el === this.v.infobox) this.infoboxAt = [event.clientX, event.clientY];
    } else if (event && event.target && event.target.getBoundingClientRect) {
      const r = event.target.getBoundingClientRect();
      px = r.left + r.width / 2 - c.left - bl;
      py = r.top + r.height / 2 - c.top - bt;
      if (el === this.v.infobox) this.infoboxAt = [r.left + r.width / 2, r.top + r.height / 2];
    } else {
      px = cw / 2;
      py = ch / 2;
    }
    el.style.left = '0px';
    el.style.top = '0px';
    const w = el.offsetWidth;
    const h = el.offsetHeight;
    let x = px + gap;
    let y = py + gap;
    if (x + w > cw - 4) x = px - gap - w;
    if (y + h > ch - 4) y = py - gap - h;
    x = Math.max(4, Math.min(x, cw - w - 4));
    y = Math.max(4, Math.min(y, ch - h - 4));
    el.style.left = `${Math.round(x)}px`;
    el.style.top = `${Math.round(y)}px`;
  }
}
