// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue.h"

#include "base/color.h"
#include "base/files.h"
#include "base/pagefiles.h"
#include "base/text.h"
#include "model/json.h"

#include <QDir>

#include <algorithm>

namespace {

// Empty when the file cannot be read. Otherwise it is whatever parseJson makes of the bytes, which
// may itself be empty.
std::optional<Json> readJsonFile(const QString &fileName)
{
    QByteArray bytes;
    if (!readWholeFile(fileName, bytes))
        return std::nullopt;
    return parseJson(bytes);
}

// The integer at the start of a text, as the catalogue files write them: blanks around it
// are allowed, anything else is not a number.
bool toInteger(const QString &text, int &value)
{
    return parseWholeNumber(text.trimmed(), value);
}

// Elements of a comma list: commas and blanks separate, double quotes group.
QStringList splitElements(const QString &text)
{
    // pending marks that current holds an element not yet appended, even an empty quoted one. A
    // comma always ends an element, but a blank ends only a pending one. Quote marks are dropped.
    // Example: 1, "a b",,3 gives 1, a b, an empty element and 3.
    QStringList elements;
    QString current;
    bool quoted = false;
    bool pending = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            pending = true;
        } else if (!quoted && (c == QLatin1Char(',') || c.isSpace())) {
            if (pending || c == QLatin1Char(','))
                elements.append(current);
            current.clear();
            pending = false;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending)
        elements.append(current);
    return elements;
}

} // namespace

void TcvTemplateList::LoadFromFolder(const QString &folder)
{
    // Loading replaces the list rather than merging into it.
    Clear();
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        int id = 0;
        // Only a folder named by a decimal number can be a template.
        if (!parseWholeNumber(name, id))
            continue;
        QByteArray bytes;
        // The folder's own name, leading zeros and all.
        const QString file =
            dir.filePath(name) + QStringLiteral("/ctv5usermap_") + name + QStringLiteral(".js");
        if (!readWholeFile(file, bytes))
            continue;
        // The file's bytes go through userMapJsonText before parsing. A folder whose file does not
        // yield a JSON object with a string title is left out.
        const auto json = parseJson(userMapJsonText(bytes));
        if (!json || !json->is_object())
            continue;
        const auto title = json->find("title");
        if (title == json->end() || !title->is_string())
            continue;
        // When subtitle or deprecated is absent or of another JSON type, the item keeps the value
        // it already has.
        TcvTemplateItem *item = GetOrAdd(id);
        item->title = jsonString(*title);
        const auto subtitle = json->find("subtitle");
        if (subtitle != json->end() && subtitle->is_string())
            item->subtitle = jsonString(*subtitle);
        const auto deprecated = json->find("deprecated");
        if (deprecated != json->end() && deprecated->is_boolean())
            item->deprecated = deprecated->get<bool>();
    }
}

bool updateMapFiles(const QString &mapsFolder, int mapId, const QString &pageFolder)
{
    const QString maps = IncludeTrailingBackslash(mapsFolder);
    const QString page = IncludeTrailingBackslash(pageFolder);
    // Both copies are made before the results are combined, so a failed map copy does not stop the
    // data copy.
    const bool map =
        copyFileSafely(MapFileName(maps, mapId, true), MapFileName(page, mapId, false)).isOk();
    const bool data =
        copyFileSafely(MapDataFileName(maps, mapId, true), MapDataFileName(page, mapId, false))
            .isOk();
    return map && data;
}

QString expandTemplateRanges(const QString &text, int largestId)
{
    QStringList expanded;
    for (const QString &element : splitElements(text)) {
        const int hyphen = element.indexOf(QLatin1Char('-'));
        // An element without a hyphen, whether a number or not, passes through unchanged.
        if (hyphen < 0) {
            expanded.append(element);
            continue;
        }
        int first = 0;
        int last = 0;
        QStringList range;
        // A range whose ends are not numbers expands to nothing, like a backwards range.
        // Ids beyond the largest template cannot match one, so a range stops there.
        if (toInteger(element.left(hyphen), first) && toInteger(element.mid(hyphen + 1), last) &&
            last >= first) {
            // n is 64-bit so that ++n cannot overflow when the range ends at the largest int.
            // Example: "3-9" with largestId 5 gives 3,4,5, and "8-9" gives nothing.
            for (qint64 n = first; n <= std::min(last, largestId); ++n)
                range.append(QString::number(n));
        }
        // An empty range still adds an element, so "1,9-4,2" gives "1,,2".
        expanded.append(range.join(QLatin1Char(',')));
    }
    return expanded.join(QLatin1Char(','));
}

void TcvTemplateCategoryList::LoadFromFile(const QString &fileName, int largestTemplateId)
{
    const auto json = readJsonFile(fileName);
    if (!json || !json->is_object())
        return;
    const auto categories = json->find("category");
    if (categories == json->end() || !categories->is_array())
        return;
    // Each object with a whole-number id updates or adds that category. A name or templates entry
    // that is missing or not a string leaves the category's current value.
    for (const Json &element : *categories) {
        if (!element.is_object())
            continue;
        const auto id = element.find("id");
        // A missing id and one that jsonWholeNumber rejects both skip the element.
        const std::optional<int> number = id == element.end() ? std::nullopt : jsonWholeNumber(*id);
        if (!number)
            continue;
        TcvTemplateCategory *category = GetOrAdd(*number);
        const auto name = element.find("name");
        if (name != element.end() && name->is_string())
            category->name = jsonString(*name);
        const auto templates = element.find("templates");
        if (templates != element.end() && templates->is_string())
            category->templates = expandTemplateRanges(jsonString(*templates), largestTemplateId);
    }
}

void TcvInstalledList::LoadFromFile(const QString &fileName)
{
    const auto json = readJsonFile(fileName);
    if (!json || !json->is_object())
        return;
    const auto ids = json->find("installedmap");
    if (ids == json->end() || !ids->is_string())
        return;
    // Only commas separate here. toInteger trims, so " 3" counts as 3, and an empty string splits
    // into one empty element that is not a number.
    for (const QString &element : jsonString(*ids).split(QLatin1Char(','))) {
        int id = 0;
        // Elements that are not numbers (an empty list among them) add nothing.
        if (toInteger(element, id))
            GetOrAdd(id);
    }
}

QByteArray TcvInstalledList::fileContent() const
{
    QStringList ids;
    // Ids are written in the list's own order.
    for (const auto &item : *this)
        ids.append(QString::number(item->id));
    // The ids are digits and perhaps a minus sign, so they need no escaping inside the JSON
    // string. The content ends with a semicolon after the closing brace.
    return QByteArrayLiteral("{\"installedmap\":\"") + ids.join(QLatin1Char(',')).toUtf8() +
           QByteArrayLiteral("\"};");
}

Result TcvInstalledList::SaveToFile(const QString &fileName) const
{
    // The Result of writeFileSafely is passed on unchanged.
    return writeFileSafely(fileName, fileContent());
}
