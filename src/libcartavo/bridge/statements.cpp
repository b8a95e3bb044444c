// SPDX-License-Identifier: GPL-3.0-or-later
#include "statements.h"

namespace PageStatements {

namespace {

// ctv5.<function>({"usermap":<id><rest>
QString statement(const QString &function, int userMapId, const QString &rest)
{
    return QStringLiteral("ctv5.") + function + QStringLiteral("({\"usermap\":") +
           QString::number(userMapId) + rest;
}

QString setElement(const QString &function, const QString &member, int userMapId,
                   const QString &entry)
{
    return statement(function, userMapId,
                     QStringLiteral(",\"") + member + QStringLiteral("\":{") + entry +
                         QStringLiteral("}});"));
}

QString setMember(const QString &function, int userMapId, const QString &memberText)
{
    return statement(function, userMapId, QLatin1Char(',') + memberText + QStringLiteral("});"));
}

QString setSwitch(const QString &function, const QString &member, int userMapId, bool enable)
{
    return statement(function, userMapId,
                     QStringLiteral(",\"%1\":{\"enable\":%2}});")
                         .arg(member, enable ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace

QString kindWord(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Marker:
        return QStringLiteral("marker");
    case ElementKind::MapLabel:
        return QStringLiteral("maplabel");
    case ElementKind::MapPath:
        return QStringLiteral("mappath");
    case ElementKind::MapPoly:
        return QStringLiteral("mappoly");
    case ElementKind::MapRect:
        return QStringLiteral("maprect");
    case ElementKind::MapCurve:
        return QStringLiteral("mapcurve");
    case ElementKind::MapLegend:
        return QStringLiteral("maplegend");
    }
    return QString();
}

QString kindFunctionSuffix(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Marker:
        return QStringLiteral("Markers");
    case ElementKind::MapLabel:
        return QStringLiteral("MapLabels");
    case ElementKind::MapPath:
        return QStringLiteral("MapPaths");
    case ElementKind::MapPoly:
        return QStringLiteral("MapPolys");
    case ElementKind::MapRect:
        return QStringLiteral("MapRects");
    case ElementKind::MapCurve:
        return QStringLiteral("MapCurves");
    case ElementKind::MapLegend:
        return QStringLiteral("MapLegends");
    }
    return QString();
}

QString setGeometries(int userMapId, const TcvGeometryItem &region)
{
    return setElement(QStringLiteral("setGeometries"), QStringLiteral("geometry"), userMapId,
                      region.ToJSONText());
}

QString setAllGeometries(int userMapId, const TcvGeometryList &regions)
{
    QString entries;
    for (const auto &region : regions)
        entries += region->ToJSONText() + QLatin1Char(',');
    return setElement(QStringLiteral("setGeometries"), QStringLiteral("geometry"), userMapId,
                      entries);
}

QString setMarkers(int userMapId, const TcvMarkerItem &marker)
{
    return setElement(QStringLiteral("setMarkers"), QStringLiteral("marker"), userMapId,
                      marker.ToJSONText());
}

QString setMapLabels(int userMapId, const TcvMapLabelItem &label)
{
    return setElement(QStringLiteral("setMapLabels"), QStringLiteral("maplabel"), userMapId,
                      label.ToJSONText());
}

QString setMapPaths(int userMapId, const TcvMapPathItem &path)
{
    return setElement(QStringLiteral("setMapPaths"), QStringLiteral("mappath"), userMapId,
                      path.ToJSONText());
}

QString setMapPolys(int userMapId, const TcvMapPolyItem &polygon)
{
    return setElement(QStringLiteral("setMapPolys"), QStringLiteral("mappoly"), userMapId,
                      polygon.ToJSONText());
}

QString setMapRects(int userMapId, const TcvMapRectItem &rectangle)
{
    return setElement(QStringLiteral("setMapRects"), QStringLiteral("maprect"), userMapId,
                      rectangle.ToJSONText());
}

QString setMapCurves(int userMapId, const TcvMapCurveItem &curve)
{
    return setElement(QStringLiteral("setMapCurves"), QStringLiteral("mapcurve"), userMapId,
                      curve.ToJSONText());
}

QString setMapLegends(int userMapId, const TcvMapLegendItem &legend)
{
    return setElement(QStringLiteral("setMapLegends"), QStringLiteral("maplegend"), userMapId,
                      legend.ToJSONText());
}

QString deleteElement(ElementKind kind, int userMapId, int elementId)
{
    return statement(QStringLiteral("del") + kindFunctionSuffix(kind), userMapId,
                     QStringLiteral(",\"id\":%1});").arg(elementId));
}

QString selectElement(ElementKind kind, int userMapId, int elementId)
{
    switch (kind) {
    case ElementKind::MapPath:
    case ElementKind::MapPoly:
    case ElementKind::MapRect:
    case ElementKind::MapCurve:
        return statement(QStringLiteral("select") + kindFunctionSuffix(kind), userMapId,
                         QStringLiteral(",\"id\":%1});").arg(elementId));
    default:
        return QString();
    }
}

QString setZoomSetting(int userMapId, const QString &key, bool value)
{
    return statement(QStringLiteral("setZoomSetting"), userMapId,
                     QStringLiteral(",\"zoom_setting\":{\"%1\":%2}});")
                         .arg(key, value ? QStringLiteral("true") : QStringLiteral("false")));
}

QString setHeatMap(int userMapId, const TcvHeatMap &heatMap)
{
    return setMember(QStringLiteral("setHeatMap"), userMapId, heatMap.ToJSONText());
}

QString setBubbleMap(int userMapId, const TcvBubbleMap &bubbleMap)
{
    return setMember(QStringLiteral("setBubbleMap"), userMapId, bubbleMap.ToJSONText());
}

QString setPieChart(int userMapId, const TcvPieChart &pieChart)
{
    return setMember(QStringLiteral("setPieChart"), userMapId, pieChart.ToJSONText());
}

QString setCategoryLegend(int userMapId, const TcvCategoryLegend &legend)
{
    return setMember(QStringLiteral("setCategoryLegend"), userMapId, legend.ToJSONText());
}

QString setMapTitle(int userMapId, const TcvMapTitle &title)
{
    return setMember(QStringLiteral("setMapTitle"), userMapId, title.ToJSONText());
}

QString setGroupHighlight(int userMapId, bool enable)
{
    return setSwitch(QStringLiteral("setGroupHighlight"), QStringLiteral("grouphighlight"),
                     userMapId, enable);
}

QString setFadeOut(int userMapId, bool enable)
{
    return setSwitch(QStringLiteral("setFadeOut"), QStringLiteral("fadeout"), userMapId, enable);
}

QString setMode(int userMapId, const QString &tool)
{
    return statement(QStringLiteral("setMode"), userMapId,
                     QStringLiteral(",\"mode\":\"") + tool + QStringLiteral("\"});"));
}

QString getLatLng(int userMapId)
{
    return statement(QStringLiteral("getLatLng"), userMapId, QStringLiteral("});"));
}

QString getMaxZoom(int userMapId)
{
    return statement(QStringLiteral("getMaxZoom"), userMapId, QStringLiteral("});"));
}

QString getMinZoom(int userMapId)
{
    return statement(QStringLiteral("getMinZoom"), userMapId, QStringLiteral("});"));
}

} // namespace PageStatements
