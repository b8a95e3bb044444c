// SPDX-License-Identifier: GPL-3.0-or-later
// The World without Antarctica, the Pacific-centred World and the regional maps (the European
// Union, the Middle East, West Africa, ...), from the World map's countries with its ids.
import * as topojson from 'topojson-client';
import { topology as makeTopology } from 'topojson-server';
import { geoBounds } from 'd3-geo';
import countries from 'i18n-iso-countries';
import { keepObject } from './template.mjs';
import { clipToBox, regionTable, worldCountries } from './world.mjs';

const ANTARCTICA = 10;

// Members are ISO 3166-1 alpha-2 codes or the World map's own ids (901-906). box: polygons
// whose centre lies outside [west, south, east, north] are left out (far territories such as
// French Guiana on a map of Europe). cut: id -> box the country is clipped to (Russia at the
// Urals).
export const REGIONAL_MAPS = [
  { id: 112, title: 'European Union', subtitle: 'Member States',
    members: 'AT BE BG HR CY CZ DK EE FI FR DE GR HU IE IT LV LT LU MT NL PL PT RO SK SI ES SE',
    box: [-25, 34, 45, 72], projection: { name: 'geoAzimuthalEqualArea', rotate: [-10, -52] } },
  { id: 113, title: 'Europe', subtitle: 'Countries (without Asian Russia)',
    members: 'AD AL AT AX BA BE BG BY CH CY CZ DE DK EE ES FI FO FR GB GG GR HR HU IE IM IS IT JE LI LT LU LV MC '
      + 'MD ME MK MT NL NO PL PT RO RS RU SE SI SK SM UA VA 902 903',
    box: [-25, 34, 60, 82], cut: { 643: [-180, 27, 60, 82] },
    projection: { name: 'geoAzimuthalEqualArea', rotate: [-10, -52] } },
  { id: 114, title: 'Nordic Countries', subtitle: 'Countries', members: 'DK FI IS NO SE FO AX',
    box: [-25, 53, 35, 82] },
  { id: 115, title: 'Balkans', subtitle: 'Countries', members: 'AL BA BG HR ME MK RS SI GR RO 902' },
  { id: 116, title: 'Middle East', subtitle: 'Countries',
    members: 'AE BH CY EG IL IQ IR JO KW LB OM PS QA SA SY TR YE 903' },
  { id: 117, title: 'North Africa', subtitle: 'Countries', members: 'DZ EG EH LY MA SD TN' },
  { id: 118, title: 'West Africa', subtitle: 'Countries',
    members: 'BJ BF CV CI GM GH GN GW LR ML MR NE NG SN SL TG' },
  { id: 119, title: 'East Africa', subtitle: 'Countries',
    members: 'BI DJ ER ET KE KM MG MU MW MZ RW SC SO SS TZ UG ZM ZW 901' },
  { id: 120, title: 'Southern Africa', subtitle: 'Countries',
    members: 'AO BW LS MG MW MZ NA SZ ZA ZM ZW', box: [0, -36, 60, 0] },
  { id: 121, title: 'Central America and the Caribbean', subtitle: 'Countries and Territories',
    members: 'BZ CR GT HN NI PA SV AG AI AW BB BL BS CU CW DM DO GD HT JM KN KY LC MF MS PR SX TC TT VC VG VI' },
  { id: 122, title: 'South-East Asia', subtitle: 'Countries', members: 'BN ID KH LA MM MY PH SG TH TL VN' },
  { id: 123, title: 'South Asia', subtitle: 'Countries', members: 'AF BD BT IN LK MV NP PK 905' },
  { id: 124, title: 'Central Asia', subtitle: 'Countries', members: 'KZ KG TJ TM UZ' },
  { id: 125, title: 'Pacific Islands', subtitle: 'Countries and Territories',
    members: 'AS CK FJ FM GU KI MH MP NC NF NR NU PF PG PN PW SB TO VU WF WS',
    // Fiji and Kiribati reach across the date line: the middle of their box is no help.
    projection: { name: 'geoAzimuthalEqualArea', rotate: [178, 5] } },
];

const memberIds = (members) => new Set(members.split(' ').map((m) => (/^\d+$/.test(m) ? Number(m)
  : Number(countries.alpha2ToNumeric(m)))));

// The World map's countries without Antarctica, in the World map's topology.
export function worldWithoutAntarctica() {
  const { topology, info } = worldCountries();
  const geometries = topology.objects.countries.geometries.filter((g) => g.id !== ANTARCTICA);
  return { topology: keepObject(topology, 'countries', geometries), object: 'countries', regions: regionTable(geometries, info) };
}

function polygonCentreIn(polygon, [w, s, e, n]) {
  const [[x0, y0], [x1, y1]] = geoBounds({ type: 'Polygon', coordinates: polygon });
  const x = (x0 + (x1 < x0 ? x1 + 360 : x1)) / 2;
  const y = (y0 + y1) / 2;
  return x >= w && x <= e && y >= s && y <= n;
}

// A regional map's countries; a new topology where polygons are left out or cut, so that the
// neighbours still share their borders.
export function regionalMap({ members, box, cut = {} }) {
  const { topology, info } = worldCountries();
  const wanted = memberIds(members);
  const geometries = topology.objects.countries.geometries.filter((g) => wanted.has(g.id));
  const missing = [...wanted].filter((id) => !geometries.some((g) => g.id === id));
  if (missing.length) throw new Error(`no country ${missing.join(', ')} on the World map`);
  if (!box && !Object.keys(cut).length) {
    return { topology: keepObject(topology, 'countries', geometries), object: 'countries', regions: regionTable(geometries, info) };
  }
  const features = [];
  for (const g of geometries) {
    let f = topojson.feature(topology, g);
    const polygons = f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates;
    const kept = box ? polygons.filter((polygon) => polygonCentreIn(polygon, box)) : polygons;
    if (!kept.length) continue;
    f = { type: 'Feature', id: g.id, properties: {}, geometry: { type: 'MultiPolygon', coordinates: kept } };
    if (cut[g.id]) f = clipToBox(f, cut[g.id]);
    if (f) features.push(f);
  }
  const made = makeTopology({ countries: { type: 'FeatureCollection', features } }, 1e6);
  for (const g of made.objects.countries.geometries) delete g.properties;
  const kept = made.objects.countries.geometries;
  return { topology: made, object: 'countries', regions: regionTable(kept, info) };
}
