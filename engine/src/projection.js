// SPDX-License-Identifier: GPL-3.0-or-later
// The projections a map file may name. Each map uses one, and the bundle keeps only what is
// listed here: d3-geo's own projections, which come with the drawing code for about a
// kilobyte, and from the other packages only those our map templates use (the build checks
// that every template's projection is listed).
import {
  geoAlbers, geoAlbersUsa, geoAzimuthalEqualArea, geoAzimuthalEquidistant, geoConicConformal,
  geoConicEqualArea, geoConicEquidistant, geoEqualEarth, geoEquirectangular, geoMercator,
  geoNaturalEarth1, geoOrthographic, geoTransverseMercator,
} from 'd3-geo';
import {
  geoAlbersUsaTerritories, geoConicConformalFrance, geoConicConformalNetherlands, geoConicConformalPortugal,
  geoConicConformalSpain, geoConicEquidistantJapan, geoMercatorEcuador,
  geoMercatorMalaysia, geoTransverseMercatorChile, geoTransverseMercatorDenmark,
} from 'd3-composite-projections';
import { num } from './util.js';

const TABLE = {
  geoAlbers, geoAlbersUsa, geoAzimuthalEqualArea, geoAzimuthalEquidistant, geoConicConformal,
  geoConicEqualArea, geoConicEquidistant, geoEqualEarth, geoEquirectangular, geoMercator,
  geoNaturalEarth1, geoOrthographic, geoTransverseMercator, geoAlbersUsaTerritories,
  // Countries with far territories, drawn as insets.
  geoConicConformalFrance, geoConicConformalNetherlands, geoConicConformalPortugal, geoConicConformalSpain,
  geoConicEquidistantJapan, geoMercatorEcuador, geoMercatorMalaysia,
  geoTransverseMercatorChile, geoTransverseMercatorDenmark,
};

export function makeProjection(settings) {
  const s = settings || {};
  const factory = TABLE[s.name];
  if (!factory) throw new Error(`unknown projection "${s.name}"`);
  const p = factory();
  if (Array.isArray(s.rotate) && p.rotate) p.rotate(s.rotate);
  if (Array.isArray(s.center) && p.center) p.center(s.center);
  if (Array.isArray(s.parallels) && p.parallels) p.parallels(s.parallels);
  return p;
}

// The map file's projection fitted to a box of width × height pixels, less the map's padding.
// The engine and the fits stored in the map files (fitmaps.mjs) both come from here.
export function fitProjection(map, features, width, height) {
  const pad = num(map.padding, 10);
  return makeProjection(map.projection)
    .fitExtent([[pad, pad], [width - pad, height - pad]], { type: 'FeatureCollection', features });
}

// Composite projections clip every point to one of their parts, so points beyond the parts (the
// sea around the insets, the space outside the map) have no position. Their main part, taken
// without the clip, gives those points one: the part that takes the composite's scale and
// translation as they are, with its own rotation and parallels.
const MAIN_PARTS = {
  geoAlbersUsaTerritories: () => geoAlbers(),
  geoAlbersUsa: () => geoAlbers(),
  geoConicConformalFrance: () => geoConicConformal().rotate([-3, -46.2]).parallels([0, 60]),
  geoConicConformalSpain: () => geoConicConformal().rotate([5, -38.6]).parallels([0, 60]),
  geoConicConformalPortugal: () => geoConicConformal().rotate([10, -39.3]).parallels([0, 60]),
  geoConicConformalNetherlands: () => geoConicConformal().rotate([-5.5, -52.2]).parallels([0, 60]),
  geoConicEquidistantJapan: () => geoConicEquidistant().rotate([-136, -22]).parallels([40, 34]),
  geoMercatorEcuador: () => geoMercator().rotate([80, 1.5]),
  geoMercatorMalaysia: () => geoMercator().center([105.25, 4.0]),
  geoTransverseMercatorChile: () => geoTransverseMercator().rotate([72, 37]),
  geoTransverseMercatorDenmark: () => geoTransverseMercator().rotate([-10.5, -56]),
};

// Returns null when the projection has no such part.
export function mainPart(settings, fitted) {
  const part = MAIN_PARTS[(settings || {}).name];
  return part ? part().scale(fitted.scale()).translate(fitted.translate()) : null;
}

export const projectionNames = Object.keys(TABLE);
