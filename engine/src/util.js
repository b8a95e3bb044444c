// SPDX-License-Identifier: GPL-3.0-or-later
// Readers that accept both forms the host writes: the user map file (JSON numbers,
// "12px" strings) and the statement text forms (numbers in quotes, lengths with "px").

export function num(v, def = 0) {
  if (typeof v === 'number') return Number.isFinite(v) ? v : def;
  if (typeof v === 'string') {
    const s = v.trim().replace(/px$/i, '').trim();
    if (s === '') return def;
    const n = Number(s);
    return Number.isFinite(n) ? n : def;
  }
  if (typeof v === 'boolean') return v ? 1 : 0;
  return def;
}

export function int(v, def = 0) {
  const n = num(v, NaN);
  return Number.isFinite(n) ? Math.trunc(n) : def;
}

export function bool(v, def = false) {
  if (typeof v === 'boolean') return v;
  if (typeof v === 'string') {
    const s = v.trim().toLowerCase();
    if (s === 'true' || s === '1') return true;
    if (s === 'false' || s === '0' || s === '') return false;
    return def;
  }
  if (typeof v === 'number') return v !== 0;
  return def;
}

export function str(v, def = '') {
  if (typeof v === 'string') return v;
  if (typeof v === 'number' || typeof v === 'boolean') return String(v);
  return def;
}

// "#RRGGBB" colours; anything else falls back so a bad value never breaks drawing.
export function color(v, def = '#000000') {
  const s = str(v).trim();
  if (/^#[0-9a-f]{6}$/i.test(s) || /^#[0-9a-f]{3}$/i.test(s)) return s;
  return def;
}

export function finite2(p) {
  return !!p && Number.isFinite(p[0]) && Number.isFinite(p[1]);
}

export function obj(v) {
  return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
}

export function clamp01(v) {
  return Math.max(0, Math.min(1, v));
}

export function rgb(hex) {
  let s = color(hex).slice(1);
  if (s.length === 3) s = s.split('').map((c) => c + c).join('');
  return [0, 2, 4].map((i) => parseInt(s.slice(i, i + 2), 16));
}

export function rgba(hex, alpha) {
  const [r, g, b] = rgb(hex);
  return `rgba(${r},${g},${b},${clamp01(alpha)})`;
}

export function mix(a, b, t) {
  const x = rgb(a);
  const y = rgb(b);
  const c = x.map((v, i) => Math.round(v + (y[i] - v) * clamp01(t)));
  return '#' + c.map((v) => v.toString(16).padStart(2, '0')).join('').toUpperCase();
}

// Element ids in lists are object member names; keep them as integers.
export function ids(list) {
  return Object.keys(obj(list)).map((k) => parseInt(k, 10)).filter((n) => Number.isFinite(n));
}

export function round(v, digits = 6) {
  const f = 10 ** digits;
  return Math.round(v * f) / f;
}

// Text for a place in HTML markup, as an element's content or a quoted attribute.
export function escapeHtml(s) {
  return str(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
}

const SVGNS = 'http://www.w3.org/2000/svg';
export function svg(tag, attrs, parent) {
  const el = document.createElementNS(SVGNS, tag);
  if (attrs) for (const k in attrs) el.setAttribute(k, attrs[k]);
  if (parent) parent.appendChild(el);
  return el;
}

export function html(tag, className, parent) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (parent) parent.appendChild(el);
  return el;
}

export function setAttrs(el, attrs) {
  for (const k in attrs) {
    const v = attrs[k];
    if (v === null || v === undefined) el.removeAttribute(k);
    else if (el.getAttribute(k) !== String(v)) el.setAttribute(k, v);
  }
}

// The arrow keys as directions on the screen.
export const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

export function emit(message) {
  console.log(JSON.stringify(message));
}

// Point lists: "lat,lng;lat,lng;..." (6 decimals). Lenient when reading.
export function parsePoints(text) {
  const out = [];
  for (const part of str(text).split(/[;|]/)) {
    const m = part.split(',').map((s) => Number(s.trim()));
    if (m.length >= 2 && Number.isFinite(m[0]) && Number.isFinite(m[1])) out.push([m[0], m[1]]);
  }
  return out;
}

export function formatPoints(points) {
  return points.map(([lat, lng]) => `${round(lat)},${round(lng)}`).join(';');
}

const SAFE_SCHEMES = ['http:', 'https:', 'mailto:', 'tel:'];

// The full address of a link the map may follow, or null. Web and mail addresses, telephone
// numbers and paths relative to the page are followed; anything else (javascript:, data:,
// file: and the like, which links from other people's data files may carry) never is.
export function followable(link, base = document.baseURI) {
  const s = str(link).trim();
  if (!s) return null;
  let abs;
  try {
    abs = new URL(s, base);
  } catch {
    return null;
  }
  if (SAFE_SCHEMES.includes(abs.protocol)) return abs.href;
  // A path relative to the page keeps the page's own scheme (file: for a page on disk), but a
  // scheme or a host of its own does not come with it.
  if (hasScheme(s) || new URL(s, 'https://page.invalid/').host !== 'page.invalid') return null;
  return abs.protocol === new URL(base).protocol ? abs.href : null;
}

function hasScheme(s) {
  try {
    new URL(s);
    return true;
  } catch {
    return false;
  }
}
