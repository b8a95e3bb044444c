// SPDX-License-Identifier: GPL-3.0-or-later
// The new-element templates: one element per kind whose style the next new element of that
// kind takes, so the next marker looks like the marker edited last. They live for the whole
// run, across projects, and are never saved.
#pragma once

#include "model/elements.h"
#include "model/usermap.h"

#include <QString>

#include <memory>

class ElementTemplates
{
public:
    TcvMarkerItem marker;
    TcvMapLabelItem mapLabel;
    TcvMapPathItem mapPath;
    TcvMapPolyItem mapPoly;
    TcvMapRectItem mapRect;
    TcvMapCurveItem mapCurve;

    // The icon of new markers, as stored in a marker ("mapicons/..."); empty means the red pin.
    QString newMarkerIcon;
    QString effectiveMarkerIcon() const;

    // A new element as the page reported it: the template's values, the id, the position and
    // the default name of its kind.
    std::unique_ptr<TcvMarkerItem> newMarker(int id, double lat, double lng) const;
    std::unique_ptr<TcvMapLabelItem> newMapLabel(int id, double lat, double lng) const;
    // Paths, polygons, rectangles and curves.
    std::unique_ptr<TcvMapPathItem> newMapPath(int id, const QString &points) const;
    std::unique_ptr<TcvMapPolyItem> newMapPoly(int id, const QString &points) const;
    std::unique_ptr<TcvMapRectItem> newMapRect(int id, const QString &points) const;
    std::unique_ptr<TcvMapCurveItem> newMapCurve(int id, const QString &points) const;

    static QString defaultMarkerIcon() { return QStringLiteral("mapicons/icon017.svg"); }

    // An element was edited: its kind's template takes over the values that the next new
    // element shares with it (sizes, colours and styles; never names, places or texts).
    void learnFrom(ElementKind kind, const TcvMarkerItem &marker);
    void learnFrom(ElementKind kind, const TcvMapLabelItem &label);
    void learnFrom(ElementKind kind, const TcvMapPathItem &line); // paths and curves
    void learnFrom(ElementKind kind, const TcvMapPolyItem &area); // polygons and rectangles
    void learnFrom(ElementKind, const TcvMapLegendItem &) {}      // legends have no template
};
