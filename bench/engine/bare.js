// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the engine benchmark: a page that draws a map file's regions with d3 and
// the same projection, with pan and zoom, and nothing else. `bare-projection` is the one
// projection factory the map uses, so the page carries no other (bench.mjs supplies it).
import { geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import { zoom } from 'd3-zoom';
import { select } from 'd3-selection';
import { factory } from 'bare-projection';

window.ctv5 = { registerMap(m) { window.bareMap = m; } };

const byId = new Map();

window.drawBare = function drawBare(width, height) {
  const m = window.bareMap;
  const features = feature(m.topology, m.topology.objects[m.object]).features;
  const pad = m.padding ?? 10;
  const s = m.projection;
  const projection = factory();
  if (s.rotate) projection.rotate(s.rotate);
  if (s.center) projection.center(s.center);
  if (s.parallels) projection.parallels(s.parallels);
  projection.fitExtent([[pad, pad], [width - pad, height - pad]], { type: 'FeatureCollection', features });
  const path = geoPath(projection);
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('width', width);
  svg.setAttribute('height', height);
  const g = document.createElementNS(ns, 'g');
  svg.appendChild(g);
  for (const f of features) {
    const el = document.createElementNS(ns, 'path');
    el.setAttribute('d', path(f));
    el.setAttribute('fill', '#6C98CE');
    el.setAttribute('stroke', '#FFFFFF');
    g.appendChild(el);
    byId.set(String(f.id), el);
  }
  document.body.appendChild(svg);
  select(svg).call(zoom().on('zoom', (e) => g.setAttribute('transform', e.transform)));
};

// The bare page's own one-region update: one path takes a new colour.
window.recolourBare = function recolourBare(id, k) {
  byId.get(String(id)).setAttribute('fill', ['#FEE5D9', '#FB6A4A', '#A50F15'][k % 3]);
};
