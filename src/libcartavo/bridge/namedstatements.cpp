// SPDX-License-Identifier: GPL-3.0-or-later
#include "namedstatements.h"

#include "model/elements.h"
#include "statements.h"

#include <optional>

namespace PageStatements {

namespace {

NamedStatement built(const QString &statement)
{
    return {NamedStatement::Built, statement};
}

NamedStatement failed(NamedStatement::Status status, const QString &problem)
{
    return {status, problem};
}

// Any text that parseWholeNumber rejects gives no id, and the callers report it as BadArgument.
std::optional<int> elementId(const QString &arg)
{
    int id = 0;
    if (!parseWholeNumber(arg, id))
        return std::nullopt;
    return id;
}

NamedStatement badId(const QString &arg)
{
    return failed(NamedStatement::BadArgument, QStringLiteral("Not an element id: %1").arg(arg));
}

template<class List, class Build>
NamedStatement elementStatement(const List &list, const QString &arg, Build build)
{
    const std::optional<int> id = elementId(arg);
    if (!id)
        return badId(arg);
    // Find's null result means the document has no element with that id, reported as
    // NoSuchElement.
    const auto *item = list.Find(*id);
    if (!item)
        return failed(NamedStatement::NoSuchElement,
                      QStringLiteral("No element with id %1").arg(*id));
    return built(build(*item));
}

// The kind whose function is prefix + its suffix (setMarkers, delMapPaths, ...).
std::optional<ElementKind> kindOfFunction(const QString &function, const QString &prefix)
{
    // Each kind's full function name is compared exactly; the first kind whose name matches wins.
    for (ElementKind kind : allElementKinds()) {
        if (function == prefix + elementKindInfo(kind).functionSuffix)
            return kind;
    }
    return std::nullopt;
}

const QStringList &zoomKeys()
{
    // The keys are listed in this order in both the error text and the synopsis.
    static const QStringList keys = {QStringLiteral("homeControl"), QStringLiteral("zoomControl"),
                                     QStringLiteral("draggable"), QStringLiteral("mouseWheel")};
    return keys;
}

// The pointer, one tool per element kind, and the preview's "normal".
const QStringList &tools()
{
    // The list is built on the first call and shared afterwards: "edit", then each kind's word in
    // allElementKinds order, then "normal".
    static const QStringList names = [] {
        QStringList list = {QStringLiteral("edit")};
        for (ElementKind kind : allElementKinds())
            list.append(elementKindInfo(kind).word);
        list.append(QStringLiteral("normal"));
        return list;
    }();
    return names;
}

NamedStatement zoomSetting(int u, const QString &arg)
{
    // Example: "zoomControl=true" splits into two parts and is accepted. "a=b=c", "True" or an
    // unknown key is BadArgument.
    const QStringList parts = arg.split(QLatin1Char('='));
    if (parts.size() != 2 || !zoomKeys().contains(parts[0]) ||
        (parts[1] != QStringLiteral("true") && parts[1] != QStringLiteral("false")))
        return failed(NamedStatement::BadArgument,
                      QStringLiteral("Expected KEY=true|false with KEY one of %1")
                          .arg(zoomKeys().join(QStringLiteral(", "))));
    return built(setZoomSetting(u, parts[0], parts[1] == QStringLiteral("true")));
}

NamedStatement mode(int u, const QString &arg)
{
    // Only an exact, case-sensitive match with one of the tools() names is accepted.
    if (!tools().contains(arg))
        return failed(
            NamedStatement::BadArgument,
            QStringLiteral("Expected a tool name: %1").arg(tools().join(QStringLiteral(", "))));
    return built(setMode(u, arg));
}

// The functions that send a setting of the document as it is, or ask the page.
struct SettingFunction
{
    const char *name;
    QString (*build)(const TcvUserMap &doc, int u);
};
// statementByName scans this table in order, and namedStatementSynopses lists it in the same
// order. The get functions ignore the document.
const SettingFunction kSettingFunctions[] = {
    {"setHeatMap",
     [](const TcvUserMap &doc, int u) {
         return setHeatMap(u, doc.map.heatmap);
     }},
    {"setBubbleMap",
     [](const TcvUserMap &doc, int u) {
         return setBubbleMap(u, doc.map.bubblemap);
     }},
    {"setPieChart",
     [](const TcvUserMap &doc, int u) {
         return setPieChart(u, doc.map.piechart);
     }},
    {"setCategoryLegend",
     [](const TcvUserMap &doc, int u) {
         return setCategoryLegend(u, doc.map.categorylegend);
     }},
    {"setMapTitle",
     [](const TcvUserMap &doc, int u) {
         return setMapTitle(u, doc.map.maptitle);
     }},
    {"setAccessibility",
     [](const TcvUserMap &doc, int u) {
         return setAccessibility(u, doc.accessibility);
     }},
    {"setGroupHighlight",
     [](const TcvUserMap &doc, int u) {
         return setGroupHighlight(u, doc.map.grouphighlight.enable);
     }},
    {"setFadeOut",
     [](const TcvUserMap &doc, int u) {
         return setFadeOut(u, doc.map.fadeout.enable);
     }},
    {"getLatLng",
     [](const TcvUserMap &, int u) {
         return getLatLng(u);
     }},
    {"getMaxZoom",
     [](const TcvUserMap &, int u) {
         return getMaxZoom(u);
     }},
    {"getMinZoom",
     [](const TcvUserMap &, int u) {
         return getMinZoom(u);
     }},
};

} // namespace

NamedStatement statementByName(const TcvUserMap &doc, int u, const QString &function,
                               const QString &arg)
{
    const TcvMap &map = doc.map;
    // setGeometries is checked before the element kinds. An empty argument sends every region;
    // otherwise only the region with that id is sent.
    if (function == QStringLiteral("setGeometries")) {
        if (arg.isEmpty())
            return built(setAllGeometries(u, map.geometry));
        return elementStatement(map.geometry, arg,
                                [u](const auto &region) { return setGeometries(u, region); });
    }
    // visitElementList hands over the document's list for that kind, and the element must exist in
    // it.
    if (const auto kind = kindOfFunction(function, QStringLiteral("set"))) {
        return visitElementList(map, *kind, [&](const auto &list) {
            return elementStatement(
                list, arg, [&](const auto &element) { return setElement(*kind, u, element); });
        });
    }
    const auto deleted = kindOfFunction(function, QStringLiteral("del"));
    const auto selected = kindOfFunction(function, QStringLiteral("select"));
    // A select function for a kind that is not pageSelectable does not match here. It falls
    // through and ends as UnknownFunction.
    if (deleted || (selected && elementKindInfo(*selected).pageSelectable)) {
        const std::optional<int> id = elementId(arg);
        if (!id)
            return badId(arg);
        // Unlike set, delete and select check only that the id parses, not that such an element
        // exists.
        return built(deleted ? deleteElement(*deleted, u, *id) : selectElement(*selected, u, *id));
    }
    if (function == QStringLiteral("setZoomSetting"))
        return zoomSetting(u, arg);
    if (function == QStringLiteral("setMode"))
        return mode(u, arg);
    // The first table entry with exactly this name builds the statement from the document's
    // current setting.
    for (const SettingFunction &setting : kSettingFunctions) {
        if (function == QLatin1String(setting.name))
            return built(setting.build(doc, u));
    }
    return failed(NamedStatement::UnknownFunction,
                  QStringLiteral("Unknown function: %1").arg(function));
}

QStringList namedStatementSynopses()
{
    // Synopses follow this order: setGeometries, then set, del and select for each kind, then
    // setZoomSetting, setMode and the setting functions.
    QStringList functions = {QStringLiteral("setGeometries [ID]")};
    // When selectableOnly is true, kinds that are not pageSelectable are left out, the same test
    // statementByName applies to select.
    const auto eachKind = [&functions](const QString &prefix, bool selectableOnly) {
        for (ElementKind kind : allElementKinds()) {
            const ElementKindInfo &info = elementKindInfo(kind);
            if (!selectableOnly || info.pageSelectable)
                functions.append(prefix + info.functionSuffix + QStringLiteral(" ID"));
        }
    };
    eachKind(QStringLiteral("set"), false);
    eachKind(QStringLiteral("del"), false);
    eachKind(QStringLiteral("select"), true);
    // The keys and tools are joined with "|" here, unlike the ", " used in the error texts.
    functions.append(
        QStringLiteral("setZoomSetting %1=true|false").arg(zoomKeys().join(QLatin1Char('|'))));
    functions.append(QStringLiteral("setMode %1").arg(tools().join(QLatin1Char('|'))));
    for (const SettingFunction &setting : kSettingFunctions)
        functions.append(QLatin1String(setting.name));
    return functions;
}

} // namespace PageStatements
