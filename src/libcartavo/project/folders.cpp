// SPDX-License-Identifier: GPL-3.0-or-later
#include "folders.h"

#include "base/files.h"

#include <QDir>

const QStringList ProjectFolders::kPageVariants = {
    QStringLiteral("ctv5.html"), QStringLiteral("ctv5_left.html"),
    QStringLiteral("ctv5_right.html"), QStringLiteral("ctv5_center.html"),
    QStringLiteral("ctv5_responsive.html")};

ProjectFolders::ProjectFolders(const QString &programFolder, const QString &workingFolder)
    : mProgram(IncludeTrailingBackslash(programFolder))
    , mWorking(IncludeTrailingBackslash(workingFolder))
{}

QString ProjectFolders::defaultWorkingFolder()
{
    return AppDataFolder() + QStringLiteral("Cartavo_HTML5/");
}

bool ProjectFolders::createWorkingFolders() const
{
    const QStringList folders = {pageFolder(),
                                 installFolder(),
                                 downloadFolder(),
                                 sharingFolder() + QStringLiteral("mapicons/"),
                                 sharingFolder() + QStringLiteral("mapmedia/"),
                                 saveFolder() + QStringLiteral("mapicons/"),
                                 saveFolder() + QStringLiteral("mapmedia/"),
                                 archiveFolder()};
    bool ok = true;
    for (const QString &folder : folders)
        ok = QDir().mkpath(folder) && ok;
    return ok;
}
