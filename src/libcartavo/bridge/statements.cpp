// SPDX-License-Identifier: GPL-3.0-or-later
#include "statements.h"

namespace PageStatements {

namespace {

// ctv5.<function>({"usermap":<id><rest>
QString statement(const QString &function, int userMapId, const QString &rest)
{
    // Example: statement("getMaxZoom", 3, "});") gives ctv5.getMaxZoom({"usermap":3});.
    return QStringLiteral("ctv5.") + function + QStringLiteral("({\"usermap\":") +
           QString::number(userMapId) + rest;
}

QString setEntries(const QString &function, QLatin1StringView member, int userMapId,
                   const QString &entries)
{
    // The entries go in as given, and the rest closes both objects. Example for setGeometries with
    // entries X: ctv5.setGeometries({"usermap":1,"geometry":{X}});.
    return statement(function, userMapId,
                     QStringLiteral(",\"") + member + QStringLiteral("\":{") + entries +
                         QStringLiteral("}});"));
}

QString withId(const QString &function, int userMapId, int elementId)
{
    // Example: withId("delMarkers", 1, 7) gives ctv5.delMarkers({"usermap":1,"id":7});.
    return statement(function, userMapId, QStringLiteral(",\"id\":%1});").arg(elementId));
}

QString setMember(const QString &function, int userMapId, const QString &memberText)
{
    // memberText goes in as given after the comma, so it has to be the text of a whole member for
    // the result to be an object.
    return statement(function, userMapId, QLatin1Char(',') + memberText + QStringLiteral("});"));
}

QString setSwitch(const QString &function, const QString &member, int userMapId, bool enable)
{
    // Example: setFadeOut(2, true) gives
    // ctv5.setFadeOut({"usermap":2,"fadeout":{"enable":true}});.
    return statement(function, userMapId,
                     QStringLiteral(",\"%1\":{\"enable\":%2}});")
                         .arg(member, enable ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace

QString setGeometries(int userMapId, const TcvGeometryItem &region)
{
    return setEntries(QStringLiteral("setGeometries"), QLatin1StringView("geometry"), userMapId,
                      region.ToJSONText());
}

QString setAllGeometries(int userMapId, const TcvGeometryList &regions)
{
    QString entries;
    // Every region text, the last one included, is followed by a comma. An empty list gives an
    // empty geometry object.
    for (const auto &region : regions)
        entries += region->ToJSONText() + QLatin1Char(',');
    return setEntries(QStringLiteral("setGeometries"), QLatin1StringView("geometry"), userMapId,
                      entries);
}

QString setElement(ElementKind kind, int userMapId, const QString &entry)
{
    const ElementKindInfo &info = elementKindInfo(kind);
    // The member name is the kind's word, and the entry text is inserted as given.
    return setEntries(QStringLiteral("set") + info.functionSuffix, info.word, userMapId, entry);
}

QString deleteElement(ElementKind kind, int userMapId, int elementId)
{
    return withId(QStringLiteral("del") + elementKindInfo(kind).functionSuffix, userMapId,
                  elementId);
}

QString selectElement(ElementKind kind, int userMapId, int elementId)
{
    const ElementKindInfo &info = elementKindInfo(kind);
    // A kind the page cannot select gives empty text instead of a statement.
    if (!info.pageSelectable)
        return QString();
    return withId(QStringLiteral("select") + info.functionSuffix, userMapId, elementId);
}

QString setZoomSetting(int userMapId, const QString &key, bool value)
{
    // The key goes into the JSON unescaped. statementByName only passes keys from its fixed list.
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

QString setAccessibility(int userMapId, const TcvAccessibility &accessibility)
{
    return setMember(QStringLiteral("setAccessibility"), userMapId, accessibility.ToJSONText());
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
    // The tool name goes in unescaped between quotes. statementByName only passes names from its
    // tools list.
    return statement(QStringLiteral("setMode"), userMapId,
                     QStringLiteral(",\"mode\":\"") + tool + QStringLiteral("\"});"));
}

QString getLatLng(int userMapId)
{
    // The three get functions send only the user map id and ask the page, which answers with the
    // getlatlng, getmaxzoom or getminzoom events.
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
