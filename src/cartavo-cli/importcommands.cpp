// SPDX-License-Identifier: GPL-3.0-or-later
// Joining a data table onto a project's regions from the command line.
#include "commandfolders.h"
#include "commands.h"

#include "base/files.h"
#include "import/regionjoin.h"
#include "import/tablefile.h"

namespace Cli {

namespace {

const QString kImportUsage = QStringLiteral(
    "Usage: cartavo-cli import regions FILE.cv5 DATA --key COLUMN --key-type id|name|iso2|iso3 "
    "--set FIELD=COLUMN... [--unmatched leave-out|keep] [--decimal-comma] [--out OUT.cv5]\n"
    "FIELD: title, fill, fill_mouseover, heatvalue, bubblevalue, group, link\n"
    "--unmatched: regions without a row are left out of the heat map, bubbles and groups "
    "being set (leave-out, the default) or keep their values (keep)");

// The import options after parsing. out stays empty unless --out is given, in which case it is
// filled with the project path, so the project is saved over itself.
struct ImportArgs
{
    QString project;
    QString data;
    QString out;
    QString keyColumn;
    JoinKeyType keyType = JoinKeyType::Name;
    QList<std::pair<JoinField, QString>> values;
    bool decimalComma = false;
    JoinUnmatched unmatched = JoinUnmatched::LeaveOut;
};

std::optional<ImportArgs> parseImportArgs(const QStringList &args)
{
    ImportArgs parsed;
    QStringList files;
    bool keyTypeGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--key") && hasValue) {
            parsed.keyColumn = args[++i];
        } else if (arg == QLatin1String("--key-type") && hasValue) {
            const std::optional<JoinKeyType> type = joinKeyTypeFromName(args[++i]);
            if (!type)
                return std::nullopt;
            parsed.keyType = *type;
            keyTypeGiven = true;
        } else if (arg == QLatin1String("--set") && hasValue) {
            const QString set = args[++i];
            // Only the first "=" splits. "=Col" and "fill=" both fail, while "fill=A=B" gives
            // column "A=B".
            const qsizetype equals = set.indexOf(u'=');
            const std::optional<JoinField> field =
                equals > 0 ? joinFieldFromName(set.left(equals)) : std::nullopt;
            if (!field || equals + 1 >= set.size())
                return std::nullopt;
            parsed.values.append({*field, set.mid(equals + 1)});
        } else if (arg == QLatin1String("--unmatched") && hasValue) {
            const std::optional<JoinUnmatched> unmatched = joinUnmatchedFromName(args[++i]);
            if (!unmatched)
                return std::nullopt;
            parsed.unmatched = *unmatched;
        } else if (arg == QLatin1String("--out") && hasValue) {
            parsed.out = args[++i];
        } else if (arg == QLatin1String("--decimal-comma")) {
            parsed.decimalComma = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            files.append(arg);
        }
    }
    // Both files, --key, --key-type and at least one --set are required. Because --key-type is
    // mandatory, the Name default in ImportArgs is always overwritten.
    if (files.size() != 2 || parsed.keyColumn.isEmpty() || !keyTypeGiven || parsed.values.isEmpty())
        return std::nullopt;
    parsed.project = files[0];
    parsed.data = files[1];
    if (parsed.out.isEmpty())
        parsed.out = parsed.project;
    return parsed;
}

// The column whose header title is the text; failing that, the one that differs only in
// case and surrounding blanks.
int columnOf(const QStringList &header, const QString &title)
{
    // An exact match wins, so with headers "Name" and " name " the title "Name" gives 0. Otherwise
    // the first header equal after trimming and ignoring case is chosen, so "NAME" finds " name ".
    // With neither, -1.
    if (const qsizetype exact = header.indexOf(title); exact >= 0)
        return static_cast<int>(exact);
    for (int i = 0; i < header.size(); ++i) {
        if (header[i].trimmed().compare(title.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

int importRegions(const QStringList &args)
{
    const std::optional<ImportArgs> parsed = parseImportArgs(args);
    if (!parsed) {
        err(kImportUsage);
        return Usage;
    }
    QByteArray bytes;
    if (const Result read = readWholeFile(parsed->data, bytes); !read) {
        err(read.message());
        return Failure; // a file that cannot be opened, as for every command
    }
    const std::optional<TableRead> table = readTableFile(bytes);
    if (!table) {
        err(QStringLiteral("%1 cannot be read as a table").arg(parsed->data));
        return DataFileFailure;
    }
    // What the reader had to make of the file, before anything is matched.
    for (const QString &warning : tableReadWarnings(*table))
        err(warning);
    // The first row serves as the header for every column lookup.
    const QStringList &header = table->rows[0];
    JoinRequest request;
    request.keyType = parsed->keyType;
    request.decimalComma = parsed->decimalComma;
    request.unmatched = parsed->unmatched;
    request.keyColumn = columnOf(header, parsed->keyColumn);
    // The key column and every value column that cannot be found are collected, so one message
    // names them all along with the actual header. This happens before any working folder or
    // project is made.
    QStringList missing;
    if (request.keyColumn < 0)
        missing.append(parsed->keyColumn);
    for (const auto &[field, title] : parsed->values) {
        const int column = columnOf(header, title);
        if (column < 0)
            missing.append(title);
        // A missing column is still appended as -1, but the function returns before the request is
        // used.
        request.values.append({field, column});
    }
    if (!missing.isEmpty()) {
        err(QStringLiteral("%1 has no column %2; its columns: %3")
                .arg(parsed->data, missing.join(QStringLiteral(", ")),
                     header.join(QStringLiteral(", "))));
        return Usage;
    }

    const CommandFolders command;
    if (!command.isReady())
        return Failure;
    ProjectOutcome opened = OpenProject(command.folders(), parsed->project, command.compactJson());
    if (!opened)
        return reportFailure(opened);
    TcvProject &project = *opened.project;
    QList<JoinRegion> regions;
    // The region list comes from the template's map data file in the command's working page
    // folder.
    if (const Result read = loadJoinRegions(
            MapDataFileName(command.folders().pageFolder(), project.MapId, false), regions);
        !read) {
        err(read.message());
        return InvalidProject;
    }
    const RegionMatcher matcher(regions);
    // Only a warning: the join still runs, and if no row matches the command ends with
    // NothingMatched.
    if (!matcher.supports(request.keyType))
        err(QStringLiteral("This map's regions have no %1 codes")
                .arg(joinKeyTypeNames()[int(request.keyType)]));
    TcvGeometryList &geometry = project.UserMap->map.geometry;
    // The changed items are written into the geometry only after the reports are printed and the
    // match count is checked. When nothing matched, the project is neither changed nor saved.
    const JoinResult result = joinRegions(table->rows, request, matcher, geometry);
    for (const QString &line : joinReportLines(result.report, matcher))
        outLine(line);
    for (const JoinReport::Invalid &bad : result.report.invalid)
        err(QStringLiteral("line %1: \"%2\" is no %3 value, left out")
                .arg(bad.row + 1)
                .arg(bad.text, joinFieldName(bad.field)));
    for (const int row : result.report.repeatedRows)
        err(QStringLiteral("line %1 names a region an earlier line named; the later one counts")
                .arg(row + 1));
    if (result.report.matched == 0)
        return NothingMatched;

    // GetOrAdd updates the region's entry, or adds one when the user map has none for that id.
    for (const TcvGeometryItem &item : result.changed)
        *geometry.GetOrAdd(item.id) = item;
    project.setModified(true);
    // Saved to --out or, without it, over the input project.
    const ProjectOutcome saved = SaveProject(project, command.folders(), parsed->out);
    if (!saved)
        return reportFailure(saved);
    return Ok;
}

} // namespace Cli
