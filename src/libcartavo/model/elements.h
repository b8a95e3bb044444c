// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of element that the map page draws and the user places: markers, map labels,
// paths, polygons, rectangles, curves and map legends. One table holds every word that the
// document, the page statements, the page events and the editor use for a kind, so a new
// kind is one row here, its model class and its drawing in the engine.
#pragma once

#include "usermap.h"

#include <QLatin1StringView>
#include <QStringView>

#include <array>
#include <optional>

enum class ElementKind { Marker, MapLabel, MapPath, MapPoly, MapRect, MapCurve, MapLegend };

struct ElementKindInfo
{
    // pointCount of a kind with a point list of any length in "points" (paths and shapes).
    static constexpr int kPointList = -1;

    ElementKind kind;
    QLatin1StringView word;           // "marker": member of map, event object, tool name
    QLatin1StringView functionSuffix; // "Markers": set<suffix>, del<suffix>, select<suffix>
    QLatin1StringView newEvent;       // "newmarker"; empty for legends: the page never adds one
    QLatin1StringView nameStem;       // "Marker ": a new element is named stem + id
    bool pageSelectable;              // the page has select<suffix>
    int pointCount;                   // 1: lat/lng; 0: none (legends); kPointList: "points"
};

const ElementKindInfo &elementKindInfo(ElementKind kind);
// The kind whose word is given ("marker", "maplabel", ...); exact, case-sensitive.
std::optional<ElementKind> elementKindFromWord(QStringView word);
const std::array<ElementKind, 7> &allElementKinds();

// Elements placed at one latitude and longitude (markers, map labels).
inline bool hasLatLng(ElementKind kind)
{
    return elementKindInfo(kind).pointCount == 1;
}
// Elements drawn from a point list (paths, polygons, rectangles, curves).
inline bool hasPointList(ElementKind kind)
{
    return elementKindInfo(kind).pointCount == ElementKindInfo::kPointList;
}

namespace ElementsDetail {
template<class Map, class F>
decltype(auto) visit(Map &map, ElementKind kind, F &&f)
{
    switch (kind) {
    case ElementKind::Marker:
        return f(map.marker);
    case ElementKind::MapLabel:
        return f(map.maplabel);
    case ElementKind::MapPath:
        return f(map.mappath);
    case ElementKind::MapPoly:
        return f(map.mappoly);
    case ElementKind::MapRect:
        return f(map.maprect);
    case ElementKind::MapCurve:
        return f(map.mapcurve);
    case ElementKind::MapLegend:
        break;
    }
    return f(map.maplegend);
}
} // namespace ElementsDetail

// Calls f with the document's list of that kind (TcvMarkerList&, TcvMapLabelList&, ...) and
// returns what f returns, which must be the same type for every list.
template<typename F>
decltype(auto) visitElementList(TcvUserMap &map, ElementKind kind, F &&f)
{
    return ElementsDetail::visit(map.map, kind, std::forward<F>(f));
}
template<typename F>
decltype(auto) visitElementList(const TcvUserMap &map, ElementKind kind, F &&f)
{
    return ElementsDetail::visit(map.map, kind, std::forward<F>(f));
}
template<typename F>
decltype(auto) visitElementList(TcvMap &map, ElementKind kind, F &&f)
{
    return ElementsDetail::visit(map, kind, std::forward<F>(f));
}
template<typename F>
decltype(auto) visitElementList(const TcvMap &map, ElementKind kind, F &&f)
{
    return ElementsDetail::visit(map, kind, std::forward<F>(f));
}
