// SPDX-License-Identifier: GPL-3.0-or-later
// What a change to the document touched, so that the page bridge can send exactly the
// statement that shows it (or reload the page when the engine has no statement for it).
#pragma once

#include "model/elements.h"

#include <QList>

enum class SettingChange {
    MapTitle,
    Accessibility,
    HeatMap,
    BubbleMap,
    PieChart,
    CategoryLegend,
    GroupHighlight,
    FadeOut,
    ZoomHomeControl,
    ZoomZoomControl,
    ZoomDraggable,
    ZoomMouseWheel,
    // Anything the engine only reads at page load: view, limits, styles, sizes.
    PageOnly,
};

// The current selection: one region, one or more elements of one kind, or nothing.
struct Selection
{
    enum class Target { None, Region, Element };

    Target target = Target::None;
    ElementKind kind = ElementKind::Marker; // for elements
    QList<int> ids;

    static Selection none() { return {}; }
    static Selection region(int id) { return {Target::Region, ElementKind::Marker, {id}}; }
    static Selection element(ElementKind kind, int id) { return {Target::Element, kind, {id}}; }

    bool isRegion() const { return target == Target::Region; }
    bool isElement(ElementKind k) const { return target == Target::Element && kind == k; }

    bool operator==(const Selection &other) const = default;
};
