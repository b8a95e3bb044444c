// SPDX-License-Identifier: GPL-3.0-or-later
// Writing one map template folder: projection, publish size, simplified geometry, region list
// and the starting user map.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import * as topojson from 'topojson-client';
import * as d3 from 'd3-geo';
import * as topojsonSimplify from 'topojson-simplify';

const require = createRequire(import.meta.url);

// The package's ES module entry cannot be loaded by node (extensionless imports);
// evaluate its UMD build as CommonJS instead.
function loadComposite() {
  const file = require.resolve('d3-composite-projections/d3-composite-projections.js');
  const module = { exports: {} };
  new Function('exports', 'module', 'require', fs.readFileSync(file, 'utf8'))(module.exports, module, require);
  return module.exports;
}
const composite = loadComposite();

// Grid of the simplified geometry: a hundred thousand steps across the map.
const QUANTIZATION = 100000;

// The same table of factories as the engine's, so a map is fitted here as it is drawn there.
export function makeProjection(settings) {
  const factory = d3[settings.name] || composite[settings.name];
  if (!factory) throw new Error(`unknown projection ${settings.name}`);
  const p = factory();
  if (settings.rotate && p.rotate) p.rotate(settings.rotate);
  if (settings.center && p.center) p.center(settings.center);
  if (settings.parallels && p.parallels) p.parallels(settings.parallels);
  return p;
}

export function round(v, d) {
  const f = 10 ** d;
  return Math.round(v * f) / f;
}

// The middle, width and height in degrees of a collection's geographic box, which may cross
// the date line.
export function centre(fc) {
  const [[w, s], [e, n]] = d3.geoBounds(fc);
  const east = e < w ? e + 360 : e;
  let lng = (w + east) / 2;
  if (lng > 180) lng -= 360;
  return { lng, lat: (s + n) / 2, width: east - w, height: n - s, south: s, north: n };
}

// A projection that suits one country or state: Mercator near the equator, else a conic
// between two parallels at a quarter and three quarters of its height, conformal for the
// small and medium ones, equal-area for those that span a continent. Centred on its own
// meridian, so that the date line never cuts it.
export function fittingProjection(fc) {
  const c = centre(fc);
  const rotate = [round(-c.lng, 2), 0];
  if (Math.max(Math.abs(c.south), Math.abs(c.north)) < 24) return { name: 'geoMercator', rotate };
  const a = c.lat - c.height / 4;
  const b = c.lat + c.height / 4;
  if (a < 3 && b > -3) return { name: 'geoMercator', rotate };
  const name = c.width > 45 || c.height > 30 ? 'geoConicEqualArea' : 'geoConicConformal';
  return { name, rotate, parallels: [round(a, 1), round(b, 1)] };
}

// A continent centred in an azimuthal equal-area view.
export function continentProjection(fc) {
  const c = centre(fc);
  return { name: 'geoAzimuthalEqualArea', rotate: [round(-c.lng, 1), round(-c.lat, 1)] };
}

// Drops objects the engine does not draw and the arcs nothing uses, so the file stays small.
export function keepObject(topology, name, geometries) {
  const kept = { type: 'Topology', objects: {}, arcs: topology.arcs };
  if (topology.transform) kept.transform = topology.transform;
  kept.objects[name] = { type: 'GeometryCollection', geometries: geometries || topology.objects[name].geometries };
  const used = new Set();
  const walk = (a) => { if (Array.isArray(a)) a.forEach(walk); else used.add(a < 0 ? ~a : a); };
  for (const g of kept.objects[name].geometries) walk(g.arcs || []);
  const map = new Map();
  const arcs = [];
  [...used].sort((x, y) => x - y).forEach((i) => { map.set(i, arcs.length); arcs.push(topology.arcs[i]); });
  const remap = (a) => (Array.isArray(a) ? a.map(remap) : a < 0 ? ~map.get(~a) : map.get(a));
  kept.objects[name].geometries = kept.objects[name].geometries.map((g) => (g.arcs ? { ...g, arcs: remap(g.arcs) } : g));
  kept.arcs = arcs;
  return kept;
}

// Keeps what the map shows at its publish size on a high-density screen (two device pixels
// per CSS pixel): a point goes when the triangle it makes with its neighbours covers less than
// a square device pixel. Points are only removed, never moved, and shared borders are arcs
// simplified once for both neighbours, so neighbours never part.
export function simplify(topology, object, projection) {
  const pixel = 1 / (2 * projection.scale()); // a device pixel at the centre, in radians
  const minWeight = pixel * pixel;
  const weighted = topojsonSimplify.presimplify(topology, topojsonSimplify.sphericalTriangleArea);
  keepRings(weighted, object, minWeight);
  return topojson.quantize(topojsonSimplify.simplify(weighted, minWeight), QUANTIZATION);
}

// Every ring keeps at least a triangle, running the same way round as the ring (d3 tells a
// ring's inside by its direction), so that no region is lost or turned inside out.
function keepRings(weighted, object, minWeight) {
  const rings = [];
  for (const g of weighted.objects[object].geometries) {
    if (g.type === 'Polygon') rings.push(...g.arcs);
    else if (g.type === 'MultiPolygon') for (const polygon of g.arcs) rings.push(...polygon);
  }
  const isHole = (coordinates) => d3.geoArea({ type: 'Polygon', coordinates: [coordinates] }) > 2 * Math.PI;
  for (const ring of rings) {
    // Each arc's last point is the next arc's first.
    const points = ring.flatMap((a) => weighted.arcs[a < 0 ? ~a : a].slice(0, -1));
    const kept = points.filter((p) => p[2] >= minWeight).length;
    if (kept < 3) {
      points.filter((p) => p[2] < minWeight).sort((p, q) => q[2] - p[2])
        .slice(0, 3 - kept).forEach((p) => { p[2] = Infinity; });
    }
    if (isHole(ringCoordinates(weighted, ring, minWeight)) !== isHole(ringCoordinates(weighted, ring, -Infinity))) {
      points.forEach((p) => { p[2] = Infinity; });
    }
  }
}

function ringCoordinates(weighted, ring, minWeight) {
  const coordinates = [];
  for (const a of ring) {
    const line = weighted.arcs[a < 0 ? ~a : a].filter((p) => p[2] >= minWeight).map(([x, y]) => [x, y]);
    if (a < 0) line.reverse();
    coordinates.push(...(coordinates.length ? line.slice(1) : line));
  }
  return coordinates;
}

// Publish size. "wide" maps take the full 940 pixels and the height they need (the World and
// the United States); the others fit a 940 x 640 box, so a tall country is not a scroll long,
// and are never narrower than 360 or lower than 300 pixels. A 10 pixel margin on each side.
function publishSize(fc, projection, wide) {
  const p = makeProjection(projection);
  p.fitSize([940, 940 * 4], fc);
  const [[x0, y0], [x1, y1]] = d3.geoPath(p).bounds(fc);
  const aspect = (y1 - y0) / (x1 - x0);
  if (wide) return { width: 960, height: Math.ceil(y1 - y0) + 20 };
  if (aspect <= 640 / 940) return { width: 960, height: Math.max(300, Math.ceil(940 * aspect)) + 20 };
  return { width: Math.max(360, Math.ceil(640 / aspect)) + 20, height: 660 };
}

// The view a template opens with: zoom 1, centred on the geographic point at the box centre.
function initView(projection, fc, width, height) {
  const p = makeProjection(projection);
  p.fitSize([width, height], fc);
  let c = p.invert([width / 2, height / 2]);
  // Composite projections have no point between their parts: take the centre of the geometry.
  if (!c || !Number.isFinite(c[0])) c = d3.geoCentroid(fc);
  return { zoom: 1, lat: round(c[1], 4), lng: round(c[0], 4) };
}

// Regions whose drawn area at the publish size is under this many square pixels are hard to see
// and to click: the engine draws a small circle of their colour around them.
const TINY_AREA = 5;

// Each tiny region's point, [longitude, latitude] of the middle of its largest part, by id.
function tinyRegions(fc, fitted, except) {
  const pathGen = d3.geoPath(fitted);
  const tiny = {};
  for (const f of fc.features) {
    if (except.includes(f.id) || pathGen.area(f) >= TINY_AREA) continue;
    const polygons = f.geometry.type === 'MultiPolygon' ? f.geometry.coordinates : [f.geometry.coordinates];
    let best = null;
    let bestArea = -1;
    for (const coordinates of polygons) {
      const part = { type: 'Polygon', coordinates };
      const a = pathGen.area(part);
      if (a > bestArea) {
        bestArea = a;
        best = part;
      }
    }
    const point = fitted.invert(pathGen.centroid(best));
    if (point && Number.isFinite(point[0])) tiny[f.id] = [round(point[0], 3), round(point[1], 3)];
  }
  return tiny;
}

export class TemplateWriter {
  constructor(outRoot, cli) {
    this.outRoot = outRoot;
    this.cli = cli;
    this.written = [];
  }

  // regions: id -> { name, abbr }; the topology's object geometries carry the ids.
  // markTiny: countries too small to see get a circle (the World, continent and regional maps),
  // but for the region ids in notTiny.
  write({ id, title, subtitle, topology, object, projection, regions, credit, wide = false, simplified = true,
    markTiny = false, notTiny = [] }) {
    const fc = topojson.feature(topology, topology.objects[object]);
    const size = publishSize(fc, projection, wide);
    const fitted = makeProjection(projection);
    fitted.fitExtent([[10, 10], [size.width - 10, size.height - 10]], fc);
    const init = initView(projection, fc, size.width, size.height);
    const shipped = simplified ? simplify(topology, object, fitted) : topology;
    // By name, so that the editor's region list and the demo values follow the names.
    const ordered = Object.entries(regions).map(([rid, r]) => [Number(rid), r])
      .sort((x, y) => x[1].name.localeCompare(y[1].name, 'en') || x[0] - y[0]);
    const dir = path.join(this.outRoot, String(id));
    fs.mkdirSync(dir, { recursive: true });
    const regionTable = {};
    for (const [rid, r] of ordered) regionTable[rid] = { name: r.name, abbr: r.abbr };
    const mapFile = { id, title, projection, object, padding: 10, credit, regions: regionTable, topology: shipped };
    if (markTiny) {
      const tiny = tinyRegions(fc, fitted, notTiny);
      if (Object.keys(tiny).length) mapFile.tiny = tiny;
    }
    const mapPath = path.join(dir, `ctv5map_${id}.js`);
    fs.writeFileSync(mapPath, `ctv5.registerMap(${JSON.stringify(mapFile)});\n`);
    // Written by hand: an object would put the numeric ids in numeric order.
    const members = ordered.map(([rid, r]) => `"${rid}":${JSON.stringify({ name: r.name, abbr: r.abbr })}`);
    const mapDataPath = path.join(dir, `ctv5mapdata_${id}.js`);
    fs.writeFileSync(mapDataPath, `{"id":${id},"title":${JSON.stringify(title)},"geometry":{${members.join(',')}}}`);
    fs.writeFileSync(path.join(dir, `ctv5usermap_${id}.js`), this.userMapFile(mapDataPath, { title, subtitle, size, init }));
    const bytes = fs.statSync(mapPath).size;
    const points = shipped.arcs.reduce((n, arc) => n + arc.length, 0);
    const marked = mapFile.tiny ? `, ${Object.keys(mapFile.tiny).length} marked tiny` : '';
    console.log(`${id} ${title} (${subtitle}): ${ordered.length} regions${marked}, ${size.width}x${size.height}, `
      + `${projection.name}, ${points} points, ${bytes} bytes`);
    this.written.push({ id, title, subtitle, regions: ordered.length, bytes });
  }

  // The starting user map is the program's own: its defaults, demo values and first colour
  // theme, for the template's size and view.
  userMapFile(mapDataPath, { title, subtitle, size, init }) {
    return execFileSync(this.cli, ['usermap', 'new', '--mapdata', mapDataPath, '--title', title,
      '--subtitle', subtitle, '--size', `${size.width}x${size.height}`,
      '--view', `${init.zoom},${init.lat},${init.lng}`]);
  }
}
