// SPDX-License-Identifier: GPL-3.0-or-later
// The United States from the Census boundaries of us-atlas: states, counties, and each state
// by its counties. Ids are FIPS codes: two digits for a state, five for a county.
import { createRequire } from 'node:module';
import { keepObject } from './template.mjs';

const require = createRequire(import.meta.url);

export const USPS = {
  '01': 'AL', '02': 'AK', '04': 'AZ', '05': 'AR', '06': 'CA', '08': 'CO', '09': 'CT', '10': 'DE',
  '11': 'DC', '12': 'FL', '13': 'GA', '15': 'HI', '16': 'ID', '17': 'IL', '18': 'IN', '19': 'IA',
  '20': 'KS', '21': 'KY', '22': 'LA', '23': 'ME', '24': 'MD', '25': 'MA', '26': 'MI', '27': 'MN',
  '28': 'MS', '29': 'MO', '30': 'MT', '31': 'NE', '32': 'NV', '33': 'NH', '34': 'NJ', '35': 'NM',
  '36': 'NY', '37': 'NC', '38': 'ND', '39': 'OH', '40': 'OK', '41': 'OR', '42': 'PA', '44': 'RI',
  '45': 'SC', '46': 'SD', '47': 'TN', '48': 'TX', '49': 'UT', '50': 'VT', '51': 'VA', '53': 'WA',
  '54': 'WV', '55': 'WI', '56': 'WY', '60': 'AS', '66': 'GU', '69': 'MP', '72': 'PR', '78': 'VI',
};

// The 50 states and the District of Columbia: the states with county maps.
export const STATES = Object.keys(USPS).filter((fips) => Number(fips) <= 56);

// us-atlas gives the bare name ("Autauga"); the map shows the full one ("Autauga County").
// Louisiana has parishes, Alaska boroughs and census areas whose names stand alone, Puerto Rico
// municipios; Virginia's independent cities (codes 510 and up), Baltimore and St. Louis are
// cities beside counties of the same name.
export function countyName(fips, bare) {
  const state = fips.slice(0, 2);
  const county = Number(fips.slice(2));
  if (state === '11' || state === '02' || Number(state) > 56) return bare;
  if (state === '22') return `${bare} Parish`;
  if (fips === '32510') return bare;
  if ((state === '51' && county >= 510) || fips === '24510' || fips === '29510') return `${bare} City`;
  return `${bare} County`;
}

export function usaStates() {
  const topology = require('us-atlas/states-10m.json');
  const regions = {};
  for (const g of topology.objects.states.geometries) {
    g.id = parseInt(g.id, 10);
    regions[g.id] = { name: g.properties.name, abbr: USPS[String(g.id).padStart(2, '0')] || '' };
  }
  return { topology: keepObject(topology, 'states'), object: 'states', regions };
}

function countyTopology() {
  const topology = require('us-atlas/counties-10m.json');
  const counties = topology.objects.counties.geometries.filter((g) => g.arcs && g.arcs.length);
  return { topology, counties };
}

// Every county of the country; the name carries the state, since many names repeat.
export function usaCounties() {
  const { topology, counties } = countyTopology();
  const regions = {};
  const geometries = counties.map((g) => {
    const state = USPS[g.id.slice(0, 2)];
    regions[parseInt(g.id, 10)] = { name: `${countyName(g.id, g.properties.name)}, ${state}`, abbr: g.properties.name };
    return { type: g.type, arcs: g.arcs, id: parseInt(g.id, 10) };
  });
  return { topology: keepObject(topology, 'counties', geometries), object: 'counties', regions };
}

// One state by its counties.
export function stateCounties(fips) {
  const { topology, counties } = countyTopology();
  const regions = {};
  const geometries = counties.filter((g) => g.id.startsWith(fips)).map((g) => {
    regions[parseInt(g.id, 10)] = { name: countyName(g.id, g.properties.name), abbr: g.properties.name };
    return { type: g.type, arcs: g.arcs, id: parseInt(g.id, 10) };
  });
  const states = require('us-atlas/states-10m.json').objects.states.geometries;
  const name = states.find((s) => s.id === fips || s.id === Number(fips)).properties.name;
  return { topology: keepObject(topology, 'counties', geometries), object: 'counties', regions, name };
}
