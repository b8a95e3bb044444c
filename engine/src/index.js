// SPDX-License-Identifier: GPL-3.0-or-later
// ctv5core.js: the global object `ctv5` that pages and the editor talk to.
import { MapView, showError } from './view.js';
import { KINDS } from './kinds.js';
import { MODES } from './tools.js';
import { installStyle } from './style.js';
import { int, bool, obj, str, emit, round } from './util.js';

const views = new Map();
const maps = new Map();
const loading = new Map();
const readyWaiters = new Map();
const failures = new Map(); // user map id -> why it could not be drawn
const requested = new Set(); // user maps whose file has run
const unloadable = new Set(); // scripts the browser could not load

function folderOf(url) {
  return str(url).replace(/[?#].*$/, '').replace(/[^/]*$/, '');
}

function scriptBase(script) {
  if (script && script.src) return folderOf(script.src);
  return folderOf(window.location.href);
}

function findContainer(id, script) {
  let c = document.getElementById(`ctv5map_${id}`) || document.querySelector(`[data-ctv5-usermap="${id}"]`);
  if (!c) {
    c = document.createElement('div');
    c.id = `ctv5map_${id}`;
    if (script && script.parentNode && script.parentNode !== document.head) script.parentNode.insertBefore(c, script);
    else document.body.appendChild(c);
  }
  return c;
}

// Map files are scripts beside the user map, so they load from file:// as well as over HTTP.
function loadMap(mapId, base) {
  if (maps.has(mapId)) return Promise.resolve(maps.get(mapId));
  let entry = loading.get(mapId);
  if (!entry) {
    entry = {};
    entry.promise = new Promise((resolve, reject) => { entry.resolve = resolve; entry.reject = reject; });
    loading.set(mapId, entry);
    const s = document.createElement('script');
    s.src = `${base}ctv5map_${mapId}.js`;
    s.onerror = () => entry.reject(new Error(`The map file ctv5map_${mapId}.js could not be loaded.`));
    s.onload = () => { if (!maps.has(mapId)) entry.reject(new Error(`The file ctv5map_${mapId}.js does not hold map ${mapId}.`)); };
    (document.head || document.documentElement).appendChild(s);
  }
  return entry.promise;
}

function settle(id, view, error) {
  if (error) failures.set(id, error);
  else failures.delete(id);
  const waiters = readyWaiters.get(id) || [];
  readyWaiters.delete(id);
  for (const w of waiters) (error ? w.reject(error) : w.resolve(view.container));
}

// A user map file that does not run (not valid JSON, cut short, missing) never calls
// initUserMap. Once the page's scripts have run, say so in its map box instead of leaving it empty.
function reportBrokenUserMaps() {
  for (const s of document.querySelectorAll('script[src]')) {
    const m = /(?:^|\/)ctv5usermap_(\d+)\.js(?:[?#]|$)/.exec(s.src);
    if (!m) continue;
    const id = int(m[1]);
    if (requested.has(id)) continue;
    requested.add(id);
    const error = new Error(`ctv5usermap_${id}.js ${unloadable.has(s) ? 'could not be loaded' : 'is not a valid user map file'}.`);
    showError(findContainer(id, s), `This map cannot be shown: ${error.message}`);
    settle(id, null, error);
  }
}

function start(doc, script) {
  const id = int(doc.id);
  const container = findContainer(id, script);
  const view = new MapView(doc, scriptBase(script), container);
  const old = views.get(id);
  if (old) old.input.unbind();
  views.set(id, view);
  failures.delete(id);
  const mapId = int(obj(doc.map).id);
  loadMap(mapId, view.base)
    .then((m) => {
      view.draw(m);
      settle(id, view, null);
    })
    .catch((err) => {
      view.showError(`This map cannot be shown: ${err && err.message ? err.message : err}`);
      console.error(err);
      settle(id, view, err);
    });
}

// Runs a statement on its view; one that changes the map also renews its description.
function withView(arg, fn, changes = true) {
  const a = obj(arg);
  const view = views.get(int(a.usermap, NaN));
  if (!view) return;
  fn(view, a);
  if (changes) view.access.refresh();
}

// The set, delete and select statements of one element kind.
function kindStatements(row) {
  const kind = row.kind;
  const legend = !row.overlay;
  const out = {};
  out[row.set] = (arg) => withView(arg, (v, a) => {
    const list = obj(a[kind]);
    for (const key of Object.keys(list)) {
      const id = int(key, NaN);
      if (!Number.isFinite(id)) continue;
      v.m[kind][id] = obj(list[key]);
      if (!v.drawn) continue;
      if (legend) v.boxes.drawLegend(id);
      else v.overlays.draw(kind, id);
    }
  });
  out[row.del] = (arg) => withView(arg, (v, a) => {
    const id = int(a.id, NaN);
    if (!Number.isFinite(id)) return;
    delete v.m[kind][id];
    if (!v.drawn) return;
    if (legend) v.boxes.removeLegend(id);
    else v.overlays.remove(kind, id);
  });
  if (row.select) {
    out[row.select] = (arg) => withView(arg, (v, a) => {
      const id = int(a.id, NaN);
      if (Number.isFinite(id) && v.drawn) v.tools.select(kind, id);
    });
  }
  return out;
}

function currentView(v) {
  if (v.drawn && v.t) {
    const c = v.viewCentre();
    return { zoom: round(v.t.k, 6), lat: c ? round(c[0]) : round(Number(v.m.lat) || 0), lng: c ? round(c[1]) : round(Number(v.m.lng) || 0) };
  }
  return { zoom: Number(v.m.zoom) || 1, lat: Number(v.m.lat) || 0, lng: Number(v.m.lng) || 0 };
}

const ctv5 = {
  version: '1.0.0',

  initUserMap(doc) {
    if (!doc || typeof doc !== 'object' || Array.isArray(doc)) return;
    installStyle();
    const script = document.currentScript;
    const id = int(doc.id);
    requested.add(id);
    if (!document.body || (!document.getElementById(`ctv5map_${id}`) && document.readyState === 'loading' && script && script.parentNode === document.head)) {
      document.addEventListener('DOMContentLoaded', () => start(doc, script), { once: true });
    } else start(doc, script);
  },

  registerMap(data) {
    const m = obj(data);
    const id = int(m.id, NaN);
    if (!Number.isFinite(id)) return;
    maps.set(id, m);
    const entry = loading.get(id);
    if (entry) entry.resolve(m);
  },

  // Resolves with the map's container once it is drawn (for pages that add their own code).
  ready(usermap) {
    const id = int(usermap);
    const v = views.get(id);
    if (v && v.drawn) return Promise.resolve(v.container);
    if (failures.has(id)) return Promise.reject(failures.get(id));
    return new Promise((resolve, reject) => {
      if (!readyWaiters.has(id)) readyWaiters.set(id, []);
      readyWaiters.get(id).push({ resolve, reject });
    });
  },

  setGeometries: (arg) => withView(arg, (v, a) => {
    const list = obj(a.geometry);
    const keys = Object.keys(list).filter((k) => Number.isFinite(int(k, NaN)));
    for (const k of keys) v.m.geometry[int(k)] = obj(list[k]);
    if (!v.drawn) return;
    if (keys.length === 1) v.viz.refreshRegion(int(keys[0]));
    else if (keys.length > 1) v.viz.refreshAll();
  }),

  setZoomSetting: (arg) => withView(arg, (v, a) => {
    const zs = v.zs;
    const given = obj(a.zoom_setting);
    for (const key of ['homeControl', 'zoomControl', 'draggable', 'mouseWheel']) {
      if (key in given) zs[key] = bool(given[key], true);
    }
    if (v.drawn) v.boxes.updateControls();
  }),

  setHeatMap: (arg) => withView(arg, (v, a) => {
    v.m.heatmap = obj(a.heatmap);
    if (v.drawn) v.viz.refreshHeat();
  }),

  setBubbleMap: (arg) => withView(arg, (v, a) => {
    v.m.bubblemap = obj(a.bubblemap);
    if (v.drawn) v.viz.drawBubbles();
  }),

  setPieChart: (arg) => withView(arg, (v, a) => {
    v.m.piechart = obj(a.piechart);
    if (v.drawn) v.viz.drawPies();
  }),

  setCategoryLegend: (arg) => withView(arg, (v, a) => {
    v.m.categorylegend = obj(a.categorylegend);
    if (!v.drawn) return;
    v.boxes.initCategories();
    v.boxes.drawCategoryLegend();
    v.boxes.applyCategories();
  }),

  setMapTitle: (arg) => withView(arg, (v, a) => {
    v.m.maptitle = obj(a.maptitle);
    if (v.drawn) v.boxes.drawTitle();
  }),

  setAccessibility: (arg) => withView(arg, (v, a) => {
    v.doc.accessibility = obj(a.accessibility);
  }),

  setGroupHighlight: (arg) => withView(arg, (v, a) => {
    v.m.grouphighlight = { enable: bool(obj(a.grouphighlight).enable) };
    if (v.drawn) v.input.leave();
  }),

  setFadeOut: (arg) => withView(arg, (v, a) => {
    v.m.fadeout = { enable: bool(obj(a.fadeout).enable) };
    if (v.drawn) v.input.leave();
  }),

  setMode: (arg) => withView(arg, (v, a) => {
    const mode = str(a.mode);
    v.setMode(MODES.includes(mode) ? mode : 'normal');
  }, false),

  getLatLng: (arg) => withView(arg, (v) => {
    const c = currentView(v);
    emit({ object: 'map', event: 'getlatlng', zoom: c.zoom, lat: c.lat, lng: c.lng });
  }, false),

  getMaxZoom: (arg) => withView(arg, (v) => {
    emit({ object: 'map', event: 'getmaxzoom', zoom: currentView(v).zoom, prezoom: Number(v.m.zoom) || 1 });
  }, false),

  getMinZoom: (arg) => withView(arg, (v) => {
    emit({ object: 'map', event: 'getminzoom', zoom: currentView(v).zoom, prezoom: Number(v.m.zoom) || 1 });
  }, false),
};

for (const row of KINDS.values()) Object.assign(ctv5, kindStatements(row));

if (typeof window !== 'undefined') {
  // One engine per page even when several embedded maps each include it.
  if (!window.ctv5 || !window.ctv5.registerMap) {
    window.ctv5 = ctv5;
    window.addEventListener('error', (e) => { if (e.target instanceof HTMLScriptElement) unloadable.add(e.target); }, true);
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', reportBrokenUserMaps);
    window.addEventListener('load', reportBrokenUserMaps);
  }
}
