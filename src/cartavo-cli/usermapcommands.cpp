// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "bridge/namedstatements.h"
#include "model/elements.h"
#include "model/project.h"
#include "templates/templatedoc.h"
#include "visualisation/colortheme.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <optional>

namespace Cli {

// Writes the bytes to stdout exactly as given, with no newline added; the explicit size means
// embedded NUL bytes are written too.
void out(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void outLine(const QString &text)
{
    // Encodes the text as UTF-8 and ends it with a single '\n'.
    out(text.toUtf8() + '\n');
}

QString printable(const QString &text)
{
    QString shown;
    // Reserves for the common case where nothing is escaped; each escaped character takes six
    // characters instead of one.
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters and the Unicode line and paragraph separators would break or
        // garble the line a script reads.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            shown += QStringLiteral("\\u") +
                     QString::number(uint(u), 16).rightJustified(4, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

void err(const QString &text)
{
    // Same as outLine, but the line goes to stderr.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

int exitCode(const Result &result)
{
    if (result)
        return Ok;
    // A failing Result of kind FileError gives Failure; every other failing kind gives
    // ReadFailure.
    return result.kind() == Result::FileError ? Failure : ReadFailure;
}

namespace {

using namespace PageStatements;

// Reads FILE into a new project; on failure reports it and gives the exit code.
std::optional<int> loadProject(TcvProject &project, const QString &path)
{
    const Result result = project.LoadUserMap(path);
    if (result)
        return std::nullopt;
    // The message goes to stderr; the caller returns the code it gets, and goes on with the
    // project only when it gets nullopt.
    err(result.message());
    return exitCode(result);
}

bool parseId(const QString &text, int &id)
{
    // id is meaningful only when this returns true; a refused word is reported on stderr.
    if (parseWholeNumber(text, id))
        return true;
    err(QStringLiteral("Not an element id: %1").arg(text));
    return false;
}

// The text form of one element of the document, or nothing when it does not exist.
std::optional<QString> elementText(const TcvMap &map, const QString &kind, int id)
{
    // Generic over any list whose Find(id) returns a pointer to an item with ToJSONText(). A null
    // pointer from Find gives nullopt, which the caller reports as a missing id.
    const auto textOf = [id](const auto &list) -> std::optional<QString> {
        if (const auto *item = list.Find(id))
            return item->ToJSONText();
        return std::nullopt;
    };
    // "geometry" is the region list and is not one of the words in the element kinds table, so it
    // is matched by name before the table lookup.
    if (kind == QStringLiteral("geometry"))
        return textOf(map.geometry);
    // A word that the table does not know also gives nullopt, the same result as an id that does
    // not exist.
    if (const auto elementKind = elementKindFromWord(kind))
        return visitElementList(map, *elementKind, textOf);
    return std::nullopt;
}

std::optional<QString> settingText(const TcvMap &map, const QString &kind)
{
    // The five words here must match kSettingKinds. usermapElement trusts that every word in that
    // list gives text.
    if (kind == QStringLiteral("heatmap"))
        return map.heatmap.ToJSONText();
    if (kind == QStringLiteral("bubblemap"))
        return map.bubblemap.ToJSONText();
    if (kind == QStringLiteral("piechart"))
        return map.piechart.ToJSONText();
    if (kind == QStringLiteral("categorylegend"))
        return map.categorylegend.ToJSONText();
    if (kind == QStringLiteral("maptitle"))
        return map.maptitle.ToJSONText();
    return std::nullopt;
}

// Regions first, then the element kinds in table order.
QStringList elementKindWords()
{
    // One list serves both to check the KIND argument and to build the help and error text.
    QStringList words = {QStringLiteral("geometry")};
    for (ElementKind kind : allElementKinds())
        words.append(elementKindInfo(kind).word);
    return words;
}
// The kinds that name one settings object of the map and take no id.
const QStringList kSettingKinds = {QStringLiteral("heatmap"), QStringLiteral("bubblemap"),
                                   QStringLiteral("piechart"), QStringLiteral("categorylegend"),
                                   QStringLiteral("maptitle")};

// Takes "--name value" pairs; anything else is a usage error.
std::optional<QHash<QString, QString>> parseOptions(const QStringList &args,
                                                    const QStringList &names)
{
    QHash<QString, QString> options;
    // Steps by two, so arguments must strictly alternate between name and value. For example,
    // ["--title","A","--size"] fails at i=2 because no value follows. A value is never checked for
    // a "--" prefix, so "--title --size" sets title to "--size". A repeated name also fails.
    for (int i = 0; i < args.size(); i += 2) {
        if (!args[i].startsWith(QStringLiteral("--")) || !names.contains(args[i].mid(2)) ||
            i + 1 >= args.size() || options.contains(args[i].mid(2)))
            return std::nullopt;
        options.insert(args[i].mid(2), args[i + 1]);
    }
    return options;
}

// "960x562": both whole and positive.
bool parseSize(const QString &text, int &width, int &height)
{
    // Splits only on a lower-case 'x'. "960x562" gives 960 and 562; "960X562" yields one part and
    // fails, and "960x0" fails the positivity check.
    const QStringList parts = text.split(QLatin1Char('x'));
    return parts.size() == 2 && parseWholeNumber(parts[0], width) &&
           parseWholeNumber(parts[1], height) && width > 0 && height > 0;
}

// "ZOOM,LAT,LNG": a level of at least 1 and a point on the globe.
bool parseView(const QString &text, TcvZoomSettingInit &view)
{
    // Parses three comma-separated doubles, trimming whitespace around each. "3, 51.5, -0.12"
    // gives zoom 3, lat 51.5 and lng -0.12; NaN and infinities are refused.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    double values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(values[i]))
            return false;
    }
    // view is filled in before the range check, so it holds the parsed values even when this
    // returns false.
    view.zoom = values[0];
    view.lat = values[1];
    view.lng = values[2];
    // Bounds are inclusive: zoom 1, lat ±90 and lng ±180 are all accepted.
    return view.zoom >= 1 && std::abs(view.lat) <= 90 && std::abs(view.lng) <= 180;
}

} // namespace

int usermapNew(const QStringList &args)
{
    static const QString usage = QStringLiteral(
        "Usage: cartavo-cli usermap new --mapdata FILE --title TITLE [--subtitle SUBTITLE] "
        "--size WIDTHxHEIGHT --view ZOOM,LAT,LNG");
    // --subtitle is optional; value() returns an empty string when it is absent.
    const auto options = parseOptions(args, {QStringLiteral("mapdata"), QStringLiteral("title"),
                                             QStringLiteral("subtitle"), QStringLiteral("size"),
                                             QStringLiteral("view")});
    // --title must be non-empty, while mapdata, size and view need only be present; an empty title
    // is treated as missing.
    if (!options || !options->contains(QStringLiteral("mapdata")) ||
        !options->contains(QStringLiteral("size")) || !options->contains(QStringLiteral("view")) ||
        options->value(QStringLiteral("title")).isEmpty()) {
        err(usage);
        return Usage;
    }
    int width = 0;
    int height = 0;
    TcvZoomSettingInit view;
    if (!parseSize(options->value(QStringLiteral("size")), width, height) ||
        !parseView(options->value(QStringLiteral("view")), view)) {
        err(usage);
        return Usage;
    }

    // The template id is the one the file is named after, as in every template folder.
    const QString mapData = options->value(QStringLiteral("mapdata"));
    // Only the file name is matched, not the folder. "/any/dir/ctv5mapdata_123.js" gives mapId
    // 123, and any other name is a usage error.
    static const QRegularExpression dataName(QStringLiteral("^ctv5mapdata_(\\d+)\\.js$"));
    const QRegularExpressionMatch name = dataName.match(QFileInfo(mapData).fileName());
    int mapId = 0;
    if (!name.hasMatch() || !parseWholeNumber(name.captured(1), mapId)) {
        err(QStringLiteral("%1: not named ctv5mapdata_<template id>.js").arg(mapData));
        return Usage;
    }
    // The name is checked before the file is checked to exist, so a misnamed file that does not
    // exist gives Usage rather than Failure.
    if (!QFileInfo(mapData).isFile()) {
        err(QStringLiteral("Cannot open file \"%1\"").arg(mapData));
        return Failure;
    }
    TcvRegionList regions;
    // The file is already known to exist, so any load failure here is reported as ReadFailure,
    // without the FileError distinction that exitCode makes.
    if (const Result read = regions.LoadFromMapData(mapData); !read) {
        err(read.message());
        return ReadFailure;
    }
    // A map data file that loads but holds no regions is also a read failure.
    if (regions.Count() == 0) {
        err(QStringLiteral("%1: no regions").arg(mapData));
        return ReadFailure;
    }

    TemplateDocSettings settings;
    settings.mapId = mapId;
    settings.title = options->value(QStringLiteral("title"));
    settings.subtitle = options->value(QStringLiteral("subtitle"));
    settings.width = width;
    settings.height = height;
    settings.zoom = view.zoom;
    settings.lat = view.lat;
    settings.lng = view.lng;
    // The generated file goes to stdout byte for byte, with no trailing newline added.
    out(templateUserMapFile(settings, regions));
    return Ok;
}

int usermapFormat(const QStringList &args)
{
    QStringList rest = args;
    // --indented may appear anywhere and any number of times; removeAll takes out every copy, and
    // exactly one other argument, the file, must remain.
    const bool indented = rest.removeAll(QStringLiteral("--indented")) > 0;
    if (rest.size() != 1) {
        err(QStringLiteral("Usage: cartavo-cli usermap format [--indented] FILE"));
        return Usage;
    }
    TcvProject project;
    if (const auto code = loadProject(project, rest[0]))
        return *code;
    // Set after loading and before serialising, so it controls only the layout of the output.
    project.CompactJSON = !indented;
    out(project.userMapFileContent());
    return Ok;
}

int usermapElement(const QStringList &args)
{
    // The argument count, kind, id presence and id syntax are all checked before the file is read,
    // so a usage error never opens the file.
    if (args.size() < 2 || args.size() > 3) {
        err(QStringLiteral("Usage: cartavo-cli usermap element FILE KIND [ID]"));
        return Usage;
    }
    const QString &kind = args[1];
    const QStringList elementKinds = elementKindWords();
    // Element kinds, geometry among them, need an id; setting kinds must have none.
    const bool needsId = elementKinds.contains(kind);
    if (!needsId && !kSettingKinds.contains(kind)) {
        err(QStringLiteral("Unknown kind: %1 (one of %2)")
                .arg(kind, (elementKinds + kSettingKinds).join(QStringLiteral(", "))));
        return Usage;
    }
    // For example, "marker" given without an id gives "marker needs an element id", and "heatmap
    // 5" gives "heatmap takes no id".
    if (needsId != (args.size() == 3)) {
        err(needsId ? QStringLiteral("%1 needs an element id").arg(kind)
                    : QStringLiteral("%1 takes no id").arg(kind));
        return Usage;
    }
    int id = 0;
    if (needsId && !parseId(args[2], id))
        return Usage;
    TcvProject project;
    if (const auto code = loadProject(project, args[0]))
        return *code;
    const TcvMap &map = project.UserMap->map;
    const std::optional<QString> text =
        needsId ? elementText(map, kind, id) : settingText(map, kind);
    // settingText gives text for every word in kSettingKinds, so this branch is reached only for
    // an element kind whose id is not in its list.
    if (!text) {
        err(QStringLiteral("No %1 with id %2").arg(kind).arg(id));
        return Failure;
    }
    outLine(*text);
    return Ok;
}

int usermapStatement(const QStringList &args)
{
    // Unlike the element command, the file is loaded before the function name is looked at, so a
    // bad name is reported only after a successful load.
    if (args.size() < 2 || args.size() > 3) {
        err(QStringLiteral("Usage: cartavo-cli usermap statement FILE FUNCTION [ARG]"));
        return Usage;
    }
    TcvProject project;
    if (const auto code = loadProject(project, args[0]))
        return *code;
    // args.value(2) is an empty string when no ARG is given.
    const NamedStatement result =
        statementByName(*project.UserMap, project.UserMap->id, args[1], args.value(2));
    if (result.status != NamedStatement::Built) {
        err(result.text);
        // NoSuchElement gives Failure; any other status that is not Built is treated as a usage
        // error. In both cases the statement's own text is the message.
        return result.status == NamedStatement::NoSuchElement ? Failure : Usage;
    }
    outLine(result.text);
    return Ok;
}

int usermapSummary(const QStringList &args)
{
    if (args.size() != 1) {
        err(QStringLiteral("Usage: cartavo-cli usermap summary FILE"));
        return Usage;
    }
    TcvProject project;
    if (const auto code = loadProject(project, args[0]))
        return *code;
    const TcvUserMap &doc = *project.UserMap;
    const TcvMap &map = doc.map;
    // Prints a header line, then the regions, then seven element lists, each as a count line
    // followed by tab-separated entries.
    outLine(QStringLiteral("Map \"%1\" (user map %2, template %3), %4 x %5 pixels")
                .arg(doc.title)
                .arg(doc.id)
                .arg(map.id)
                .arg(doc.div.style.width)
                .arg(doc.div.style.height));
    outLine(QStringLiteral("Regions with settings: %1").arg(map.geometry.Count()));
    for (const auto &region : map.geometry)
        outLine(QStringLiteral("  region %1\t%2\t%3")
                    .arg(region->id)
                    .arg(region->title, ColorToHex(region->fill)));
    // Generic over any list with Count() whose items have id and name.
    const auto listNames = [](const QString &heading, const auto &list) {
        outLine(QStringLiteral("%1: %2").arg(heading).arg(list.Count()));
        for (const auto &item : list)
            outLine(QStringLiteral("  %1\t%2").arg(item->id).arg(item->name));
    };
    listNames(QStringLiteral("Markers"), map.marker);
    listNames(QStringLiteral("Map labels"), map.maplabel);
    listNames(QStringLiteral("Paths"), map.mappath);
    listNames(QStringLiteral("Polygons"), map.mappoly);
    listNames(QStringLiteral("Rectangles"), map.maprect);
    listNames(QStringLiteral("Curves"), map.mapcurve);
    listNames(QStringLiteral("Map legends"), map.maplegend);
    return Ok;
}

int mapdataRegions(const QStringList &args)
{
    if (args.size() != 1) {
        err(QStringLiteral("Usage: cartavo-cli mapdata regions FILE"));
        return Usage;
    }
    TcvRegionList regions;
    const Result result = regions.LoadFromMapData(args[0]);
    if (!result) {
        err(result.message());
        // Uses exitCode, so a FileError gives Failure here, unlike the region load in usermapNew.
        return exitCode(result);
    }
    for (const auto &region : regions)
        outLine(QStringLiteral("%1\t%2").arg(region->id).arg(region->name));
    return Ok;
}

QStringList usermapStatementFunctions()
{
    return namedStatementSynopses();
}

QStringList usermapElementKinds()
{
    QStringList kinds;
    // Kinds that need an id are listed with " ID" after them, followed by the bare setting kinds,
    // e.g. "geometry ID", then "heatmap".
    for (const QString &kind : elementKindWords())
        kinds.append(kind + QStringLiteral(" ID"));
    return kinds + kSettingKinds;
}

} // namespace Cli
