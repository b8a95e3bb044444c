// SPDX-License-Identifier: GPL-3.0-or-later
// The element kinds of a user map, one row each. The statements, the drawing, the tools and
// the events read this table instead of asking "which kind is it?" in every place.
//
// kind       the JSON member of the user map's `map` object, and the `object` of its events
// suffix     the statement names: "set" + suffix, "del" + suffix, and for shapes, which the
//            page can select (handles on their points), "select" + suffix
// stem       the default name of a new element: stem + " " + id
// points     how many points it has: [least, most]; [1, 1] is one lat/lng pair, [0, 0] none
// outline    how a shape joins its points: straight lines, a smooth curve, or a box between
//            two corners
// closed     drawn as a closed, filled outline
// layer      the drawing layer that holds it; "boxes" are laid over the map, not drawn in it
// Rows are in drawing order: within a layer, later kinds are drawn on top.
const ROWS = [
  { kind: 'marker', suffix: 'Markers', stem: 'Marker', points: [1, 1], layer: 'markers' },
  { kind: 'maplabel', suffix: 'MapLabels', stem: 'Label', points: [1, 1], layer: 'labels' },
  { kind: 'mappath', suffix: 'MapPaths', stem: 'Path', points: [2, Infinity], outline: 'line', layer: 'shapes' },
  { kind: 'mapcurve', suffix: 'MapCurves', stem: 'Curve', points: [2, Infinity], outline: 'curve', layer: 'shapes' },
  { kind: 'mappoly', suffix: 'MapPolys', stem: 'Polygon', points: [3, Infinity], outline: 'line', closed: true, layer: 'shapes' },
  { kind: 'maprect', suffix: 'MapRects', stem: 'Rectangle', points: [2, 2], outline: 'box', closed: true, layer: 'shapes' },
  { kind: 'maplegend', suffix: 'MapLegends', stem: 'Legend', points: [0, 0], layer: 'boxes' },
];

export const KINDS = new Map(ROWS.map((r) => {
  const shape = r.points[1] > 1;
  const overlay = r.layer !== 'boxes';
  const row = {
    closed: false,
    outline: null,
    ...r,
    set: `set${r.suffix}`,
    del: `del${r.suffix}`,
    select: shape ? `select${r.suffix}` : null,
    // The page reports new elements of the kinds it draws; legends come from the editor.
    newEvent: overlay ? `new${r.kind}` : null,
    overlay,
    shape,
    // Drawn point by point with clicks; rectangles are drawn with one drag.
    clicked: r.points[1] === Infinity,
  };
  return [r.kind, Object.freeze(row)];
}));

export const OVERLAY_KINDS = [...KINDS.values()].filter((k) => k.overlay).map((k) => k.kind);

export function defaultName(kind, id) {
  return `${KINDS.get(kind).stem} ${id}`;
}
