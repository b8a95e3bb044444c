// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements.h"

namespace {

using L1 = QLatin1StringView;
// Short alias so that the table's points column stays narrow.
constexpr int kPoints = ElementKindInfo::kPointList;

// In the order of the enumeration, so a kind is its own index.
// clang-format off
constexpr std::array<ElementKindInfo, 7> kKinds = {{
//   kind                    word             functionSuffix    newEvent           nameStem          select points
    {ElementKind::Marker,    L1("marker"),    L1("Markers"),    L1("newmarker"),   L1("Marker "),    false, 1},
    {ElementKind::MapLabel,  L1("maplabel"),  L1("MapLabels"),  L1("newmaplabel"), L1("Label "),     false, 1},
    {ElementKind::MapPath,   L1("mappath"),   L1("MapPaths"),   L1("newmappath"),  L1("Path "),      true,  kPoints},
    {ElementKind::MapPoly,   L1("mappoly"),   L1("MapPolys"),   L1("newmappoly"),  L1("Polygon "),   true,  kPoints},
    {ElementKind::MapRect,   L1("maprect"),   L1("MapRects"),   L1("newmaprect"),  L1("Rectangle "), true,  kPoints},
    {ElementKind::MapCurve,  L1("mapcurve"),  L1("MapCurves"),  L1("newmapcurve"), L1("Curve "),     true,  kPoints},
    {ElementKind::MapLegend, L1("maplegend"), L1("MapLegends"), L1(),              L1("Legend "),    false, 0},
}};
// clang-format on

constexpr bool inEnumerationOrder()
{
    // The check runs at compile time through the static_assert below, so a row out of order stops
    // the build. elementKindInfo depends on this order because it indexes the table directly.
    for (size_t i = 0; i < kKinds.size(); ++i) {
        if (static_cast<size_t>(kKinds[i].kind) != i)
            return false;
    }
    return true;
}
static_assert(inEnumerationOrder());

} // namespace

const ElementKindInfo &elementKindInfo(ElementKind kind)
{
    // The enumerator value is the row index; MapLegend (6) is the last row.
    return kKinds[static_cast<size_t>(kind)];
}

std::optional<ElementKind> elementKindFromWord(QStringView word)
{
    // This is a linear scan over the seven rows. An empty word matches none of them, since every
    // row has a non-empty word.
    for (const ElementKindInfo &info : kKinds) {
        if (word == info.word)
            return info.kind;
    }
    return std::nullopt;
}

const std::array<ElementKind, 7> &allElementKinds()
{
    // The kinds are in enumeration order, so iterating gives the same order as the rows of kKinds.
    static constexpr std::array<ElementKind, 7> kinds = {
        ElementKind::Marker,  ElementKind::MapLabel, ElementKind::MapPath,  ElementKind::MapPoly,
        ElementKind::MapRect, ElementKind::MapCurve, ElementKind::MapLegend};
    return kinds;
}
