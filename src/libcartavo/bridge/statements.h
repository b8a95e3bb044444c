// SPDX-License-Identifier: GPL-3.0-or-later
// The JavaScript statements the editor runs in the working page to change the live map.
//
// Every statement calls one function of the engine object ctv5 with an object literal that
// starts with the user map id: ctv5.<function>({"usermap":<id>,...});
#pragma once

#include "model/elements.h"
#include "model/usermap.h"

#include <QString>

namespace PageStatements {

QString setGeometries(int userMapId, const TcvGeometryItem &region);
// Every region entry in list order, each followed by a comma (the last one too).
QString setAllGeometries(int userMapId, const TcvGeometryList &regions);

// The kind's set statement (setMarkers, setMapLabels, ...) with one element entry: the text
// form of an element of that kind.
QString setElement(ElementKind kind, int userMapId, const QString &entry);
template<class Item>
QString setElement(ElementKind kind, int userMapId, const Item &element)
{
    return setElement(kind, userMapId, element.ToJSONText());
}

QString deleteElement(ElementKind kind, int userMapId, int elementId);
// Only paths, polygons, rectangles and curves can be selected; other kinds give "".
QString selectElement(ElementKind kind, int userMapId, int elementId);

// key: homeControl, zoomControl, draggable or mouseWheel.
QString setZoomSetting(int userMapId, const QString &key, bool value);
QString setHeatMap(int userMapId, const TcvHeatMap &heatMap);
QString setBubbleMap(int userMapId, const TcvBubbleMap &bubbleMap);
QString setPieChart(int userMapId, const TcvPieChart &pieChart);
QString setCategoryLegend(int userMapId, const TcvCategoryLegend &legend);
QString setMapTitle(int userMapId, const TcvMapTitle &title);
QString setAccessibility(int userMapId, const TcvAccessibility &accessibility);
QString setGroupHighlight(int userMapId, bool enable);
QString setFadeOut(int userMapId, bool enable);
// tool: edit, marker, maplabel, mappath, mappoly, maprect, mapcurve, maplegend or normal.
QString setMode(int userMapId, const QString &tool);

QString getLatLng(int userMapId);
QString getMaxZoom(int userMapId);
QString getMinZoom(int userMapId);

} // namespace PageStatements
