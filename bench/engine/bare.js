// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the engine benchmark: a page that draws a map file's regions with d3 and
// the same projection, with pan and zoom, and nothing else.
import { geoPath } from 'd3-geo';
import { feature } from 'topojson-client';
import { zoom } from 'd3-zoom';
import { select } from 'd3-selection';
import { makeProjection } from '../../engine/src/projection.js';

window.ctv5 = { registerMap(m) { window.bareMap = m; } };

window.drawBare = function drawBare(width, height) {
  const m = window.bareMap;
  const features = feature(m.topology, m.topology.objects[m.object]).features;
  const pad = m.padding ?? 10;
  const projection = makeProjection(m.projection)
    .fitExtent([[pad, pad], [width - pad, height - pad]], { type: 'FeatureCollection', features });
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
  }
  document.body.appendChild(svg);
  select(svg).call(zoom().on('zoom', (e) => g.setAttribute('transform', e.transform)));
};
