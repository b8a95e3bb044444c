// SPDX-License-Identifier: GPL-3.0-or-later
// Commands on the template catalogue, data files and colour themes.
#include "commands.h"

#include "import/datafile.h"
#include "model/project.h"
#include "settings/trans.h"
#include "templates/catalogue.h"
#include "templates/package.h"
#include "templates/usertemplate.h"
#include "visualisation/colortheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Cli {

int templates(const QStringList &args)
{
    if (args.size() > 1) {
        err(QStringLiteral("Usage: cartavo-cli templates [PROGRAM_FOLDER]"));
        return Usage;
    }
    // With no argument, the folder holding the executable is used.
    const QString folder = args.isEmpty() ? QCoreApplication::applicationDirPath() : args[0];
    if (!QFileInfo(folder).isDir()) {
        err(QStringLiteral("Not a folder: \"%1\"").arg(folder));
        return Failure;
    }
    const QDir program(folder);

    TcvTemplateList templateList;
    templateList.LoadFromFolder(program.filePath(QStringLiteral("maps")));
    for (const auto &item : templateList) {
        // Each template becomes one line of id, title, subtitle and a deprecated flag (1 or 0),
        // separated by tabs. The three-argument arg fills %2 to %4 in one pass, so a % sign in a
        // title is not substituted again.
        outLine(QStringLiteral("%1\t%2\t%3\t%4")
                    .arg(item->id)
                    .arg(item->title, item->subtitle,
                         item->deprecated ? QStringLiteral("1") : QStringLiteral("0")));
    }

    TcvTemplateCategoryList categories;
    categories.LoadFromFile(program.filePath(QStringLiteral("category.js")), templateList.maxId());
    addMyMapsCategory(categories, templateList);
    for (const auto &category : categories) {
        outLine(QStringLiteral("category\t%1\t%2\t%3")
                    .arg(category->id)
                    .arg(category->name, category->templates));
    }

    TcvInstalledList installed;
    installed.LoadFromFile(program.filePath(QStringLiteral("installedmap.js")));
    QStringList ids;
    for (const auto &item : installed)
        ids.append(QString::number(item->id));
    // The last line lists the installed ids joined by commas, for example "installed\t101,201". An
    // empty list gives "installed\t".
    outLine(QStringLiteral("installed\t") + ids.join(QLatin1Char(',')));
    return Ok;
}

int packageInstall(const QStringList &args)
{
    QStringList files = args;
    // removeAll drops every --replace wherever it appears, so "pkg.cvt --replace" leaves just the
    // package and its default program folder.
    const bool replace = files.removeAll(QStringLiteral("--replace")) > 0;
    if (files.isEmpty() || files.size() > 2) {
        err(QStringLiteral(
            "Usage: cartavo-cli package install FILE.cvt [PROGRAM_FOLDER] [--replace]"));
        return Usage;
    }
    const QString program = files.size() > 1 ? files[1] : QCoreApplication::applicationDirPath();
    if (!QFileInfo(program).isDir()) {
        err(QStringLiteral("Not a folder: \"%1\"").arg(program));
        return Failure;
    }
    // The package is unpacked and checked in a working folder of this command's own.
    const QTemporaryDir working(
        ProjectFolders::temporaryWorkingFolderTemplate(QStringLiteral("cartavo-cli")));
    const ProjectFolders folders(program, working.path());
    // The command fails if either the temporary folder or the working folders inside it cannot be
    // created.
    if (!working.isValid() || !folders.createWorkingFolders()) {
        err(QStringLiteral("Cannot make a temporary working folder"));
        return Failure;
    }
    const QString listFile = folders.programFolder() + QStringLiteral("installedmap.js");
    TcvInstalledList installed;
    installed.LoadFromFile(listFile);
    const PackageOutcome outcome = installPackage(
        files[0], folders, installed, {}, [replace](const QList<int> &) { return replace; });
    if (!outcome) {
        err(outcome.text());
        // The detail message is printed only when it differs from the text, so no line is
        // repeated.
        if (outcome.message != outcome.text())
            err(outcome.message);
        if (outcome.error == PackageError::WouldReplace)
            err(QStringLiteral("Install it with --replace to replace them."));
        // A bad package or a refused replacement exits with InvalidProject; any other failure
        // exits with Failure.
        return outcome.error == PackageError::InvalidPackage ||
                       outcome.error == PackageError::WouldReplace
                   ? InvalidProject
                   : Failure;
    }
    // The installed list is saved only after a successful install; if the save fails, the command
    // exits with WriteFailure.
    const Result saved = installed.SaveToFile(listFile);
    if (!saved) {
        err(saved.message());
        return WriteFailure;
    }
    // The success message goes to standard error, so standard output carries only the added ids,
    // one per line.
    err(Trans::Message(90)); // "Template package installed successfully"
    for (int id : outcome.added)
        outLine(QString::number(id));
    return Ok;
}

int datafileShow(const QStringList &args)
{
    if (args.size() != 1) {
        err(QStringLiteral("Usage: cartavo-cli datafile show FILE"));
        return Usage;
    }
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        err(QStringLiteral("Cannot open file \"%1\"").arg(args[0]));
        return Failure;
    }
    // An empty result means the bytes could not be read as a data file; the command then exits
    // with DataFileFailure.
    const std::optional<Grid> grid = readDataFile(file.readAll());
    if (!grid) {
        err(Trans::Message(73));
        err(QStringLiteral("%1: not UTF-16 text; save it as Unicode text (UTF-16 LE)")
                .arg(args[0]));
        return DataFileFailure;
    }
    for (const QStringList &row : *grid) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(printable(cell));
        outLine(cells.join(QLatin1Char('\t')));
    }
    return Ok;
}

int theme(const QStringList &args)
{
    int number = 0;
    // N must be a whole number from 1 to kColorThemeCount; "theme 0 map.js" or a missing FILE
    // gives the usage text.
    if (args.size() != 2 || !parseWholeNumber(args[0], number) || number < 1 ||
        number > kColorThemeCount) {
        err(QStringLiteral("Usage: cartavo-cli theme N FILE (N a colour theme from 1 to %1)")
                .arg(kColorThemeCount));
        return Usage;
    }
    TcvProject project;
    // The existence check runs before loading, so a missing path exits with Failure rather than a
    // load error.
    if (!QFileInfo(args[1]).isFile()) {
        err(QStringLiteral("Cannot open file \"%1\"").arg(args[1]));
        return Failure;
    }
    const Result result = project.LoadUserMap(args[1]);
    if (!result) {
        err(result.message());
        return exitCode(result);
    }
    ApplyColorTheme(*project.UserMap, number);
    project.CompactJSON = true;
    // The themed map is printed in compact form to standard output; the input file itself is never
    // written.
    out(project.userMapFileContent());
    return Ok;
}

} // namespace Cli
