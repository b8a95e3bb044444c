// SPDX-License-Identifier: GPL-3.0-or-later
// Commands on project files. Each works in a temporary working folder of its own, never in
// the editor's page folder.
#include "commandfolders.h"
#include "commands.h"

#include "project/lifecycle.h"
#include "publish/publish.h"
#include "settings/trans.h"
#include "share/sharefolder.h"
#include "share/shareproject.h"
#include "visualisation/colortheme.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace Cli {

namespace {

// One line of project info: tabs and line breaks in a title would break the line format.
void infoLine(const char *key, const QString &value)
{
    // Tabs and line breaks become spaces, and printable then escapes the remaining control
    // characters. Each entry is therefore one line of key, tab, value; a title "a\tb" prints as "a
    // b".
    QString text = value;
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        text.replace(c, QLatin1Char(' '));
    outLine(QLatin1String(key) + QLatin1Char('\t') + printable(text));
}

// Numbers go through the text version, so the line format is the same.
void infoLine(const char *key, int value)
{
    infoLine(key, QString::number(value));
}

} // namespace

// Takes a template id, a theme and an output path. It builds the project in the command's own
// working folder, saves it, and prints the file name SaveProject reports.
int projectNew(const QStringList &args)
{
    int mapId = 0;
    int theme = 0;
    // Theme 0 keeps the template's colours. 1 to kColorThemeCount picks a theme; anything beyond
    // that or negative gives Usage.
    if (args.size() != 3 || !parseWholeNumber(args[0], mapId) ||
        !parseWholeNumber(args[1], theme) || theme < 0 || theme > kColorThemeCount) {
        err(QStringLiteral("Usage: cartavo-cli project new TEMPLATE_ID THEME OUT.cv5 "
                           "(THEME 1 to 12, 0 keeps the template's colours)"));
        return Usage;
    }
    const CommandFolders command;
    if (!command.isReady())
        return Failure;
    ProjectOutcome made =
        NewProjectFromTemplate(command.folders(), mapId, theme, command.compactJson());
    if (!made)
        return reportFailure(made);
    const ProjectOutcome saved = SaveProject(*made.project, command.folders(), args[2]);
    if (!saved)
        return reportFailure(saved);
    outLine(saved.fileName);
    return Ok;
}

// Opens the project in a working folder of its own and prints its ids and title, then one count
// per kind of map element. Nothing is saved.
int projectInfo(const QStringList &args)
{
    if (args.size() != 1) {
        err(QStringLiteral("Usage: cartavo-cli project info FILE.cv5"));
        return Usage;
    }
    const CommandFolders command;
    if (!command.isReady())
        return Failure;
    const ProjectOutcome opened = OpenProject(command.folders(), args[0], command.compactJson());
    if (!opened)
        return reportFailure(opened);
    const TcvProject &project = *opened.project;
    const TcvMap &map = project.UserMap->map;
    infoLine("usermap", project.UserMapId);
    infoLine("template", project.MapId);
    infoLine("title", project.UserMap->title);
    infoLine("regions", map.geometry.Count());
    infoLine("markers", map.marker.Count());
    infoLine("maplabels", map.maplabel.Count());
    infoLine("mappaths", map.mappath.Count());
    infoLine("mappolys", map.mappoly.Count());
    infoLine("maprects", map.maprect.Count());
    infoLine("mapcurves", map.mapcurve.Count());
    infoLine("maplegends", map.maplegend.Count());
    return Ok;
}

// A hand-written argument loop: --base takes the next argument as the address and switches the
// embed code to a full address. Every other argument, unknown options included, counts as a file.
// A trailing --base with no value also counts as a file, so the file count is then wrong and the
// command gives Usage.
int publish(const QStringList &args)
{
    QStringList files;
    QString base;
    bool fullPath = false;
    bool responsive = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--base") && i + 1 < args.size()) {
            fullPath = true;
            base = args[++i];
        } else if (args[i] == QLatin1String("--responsive")) {
            responsive = true;
        } else {
            files.append(args[i]);
        }
    }
    if (files.size() != 2) {
        err(QStringLiteral("Usage: cartavo-cli publish FILE.cv5 OUTDIR [--base URL] "
                           "[--responsive]"));
        return Usage;
    }
    const CommandFolders command;
    if (!command.isReady())
        return Failure;
    const ProjectOutcome opened = OpenProject(command.folders(), files[0], command.compactJson());
    if (!opened)
        return reportFailure(opened);
    // Publishes from the working page folder into OUTDIR. Failure exits with WriteFailure.
    if (!publishProject(*opened.project, command.folders().pageFolder(), files[1])) {
        err(Trans::Message(4)); // "Unable to publish map!"
        return WriteFailure;
    }
    // code.txt is checked only after publishing. If it is missing, the published files are already
    // written but the command exits with Failure.
    const QString codeFile = command.folders().systemFolder() + QStringLiteral("code.txt");
    if (!QFileInfo(codeFile).isFile()) {
        err(QStringLiteral("Cannot read the embed code template \"%1\"").arg(codeFile));
        return Failure;
    }
    outLine(embedCodeFromFile(codeFile, opened.project->UserMapId, embedBaseAddress(fullPath, base),
                              responsive));
    return Ok;
}

int share(const QStringList &args)
{
    static const QString usage =
        QStringLiteral("Usage: cartavo-cli share FILE.cv5 --server URL [--title TEXT] "
                       "[--desc TEXT] [--responsive]");
    QCommandLineParser parser;
    parser.addOptions({
        {QStringLiteral("server"), QString(), QStringLiteral("url")},
        {QStringLiteral("title"), QString(), QStringLiteral("text")},
        {QStringLiteral("desc"), QString(), QStringLiteral("text")},
        {QStringLiteral("responsive"), QString()},
    });
    // "share" stands in the program-name slot the parser skips. The server is the one required
    // option.
    if (!parser.parse(QStringList{QStringLiteral("share")} + args) ||
        parser.positionalArguments().size() != 1 || !parser.isSet(QStringLiteral("server"))) {
        err(usage);
        return Usage;
    }
    // Checked before any working folder is made or the project is opened. An empty result means
    // the text is not an http or https address.
    const QString base = shareBaseAddress(parser.value(QStringLiteral("server")));
    if (base.isEmpty()) {
        err(QStringLiteral("Not an http or https address: ") +
            parser.value(QStringLiteral("server")));
        return Usage;
    }
    const CommandFolders command;
    if (!command.isReady())
        return Failure;
    const ProjectOutcome opened =
        OpenProject(command.folders(), parser.positionalArguments().first(), command.compactJson());
    if (!opened)
        return reportFailure(opened);
    TcvProject &project = *opened.project;
    // Like the sharing settings window: what is not given stays as the project has it.
    if (parser.isSet(QStringLiteral("title")))
        project.UserMap->sharesetting.title = parser.value(QStringLiteral("title"));
    if (parser.isSet(QStringLiteral("desc")))
        project.UserMap->sharesetting.desc = parser.value(QStringLiteral("desc"));

    // Upload percentages go to the error stream, so standard output holds only the two links and
    // the embed code.
    ShareClient client(base);
    const ShareOutcome shared =
        shareProject(project, command.folders().pageFolder(), command.folders().sharingFolder(),
                     command.folders().systemFolder(), client,
                     [](int percent) { err(QStringLiteral("%1%").arg(percent)); });
    if (!shared) {
        err(shared.message());
        // A failed copy into the sharing folder counts as a write failure; any other failed stage
        // counts as a sharing failure.
        return shared.stage == ShareOutcome::CopyFailed ? WriteFailure : ShareFailure;
    }
    // Some files failed but an upload id came back. The links and code are still printed, but the
    // exit code becomes ShareFailure.
    if (shared.upload.failed > 0) {
        err(failedUploadsText(shared.upload.failed, shared.upload.total));
        err(shared.upload.firstError);
    }
    outLine(shared.fixedSizeLink());
    outLine(shared.responsiveLink());
    outLine(embedCodeFromFile(command.folders().systemFolder() + QStringLiteral("code.txt"),
                              project.UserMapId, shared.viewAddress,
                              parser.isSet(QStringLiteral("responsive"))));
    return shared.upload.failed > 0 ? ShareFailure : Ok;
}

} // namespace Cli
