// SPDX-License-Identifier: GPL-3.0-or-later
#include "folders.h"

#include "base/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

// The five names writePageVariants walks: each is the template's name in the system folder and
// also the page written under that name into the page folder.
const QStringList ProjectFolders::kPageVariants = {
    QStringLiteral("ctv5.html"), QStringLiteral("ctv5_left.html"),
    QStringLiteral("ctv5_right.html"), QStringLiteral("ctv5_center.html"),
    QStringLiteral("ctv5_responsive.html")};

// Both roots get a trailing separator here because every getter appends its subfolder name
// straight onto them.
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
    // mkpath makes missing parents, so the working folder and "sharing/" and "saving/" come into
    // being along with their subfolders.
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

namespace {

bool isRunning(qint64 pid)
{
    // kill with 0 or a negative pid addresses process groups, and a value beyond pid_t would be
    // cut short by the cast, so none of these counts as running.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // EPERM: a process of another user holds the number, so it is running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString ProjectFolders::temporaryWorkingFolderTemplate(const QString &stem)
{
    removeStaleWorkingFolders(stem, QDir::tempPath());
    return IncludeTrailingBackslash(QDir::tempPath()) + stem + QLatin1Char('-') +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
}

int ProjectFolders::removeStaleWorkingFolders(const QString &stem, const QString &tempFolder)
{
    // For stem "cartavo", "cartavo-4312-aB3xY9" matches and captures "4312"; the six characters
    // stand for QTemporaryDir's "XXXXXX".
    const QRegularExpression name(
        QStringLiteral("^%1-([0-9]{1,10})-[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(stem)));
    const QFileInfoList entries =
        QDir(tempFolder).entryInfoList({stem + QStringLiteral("-*")}, QDir::Dirs | QDir::Hidden);
    int removed = 0;
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        // Only real folders of this user: the temporary folder is shared with everyone.
        if (!match.hasMatch() || entry.isSymLink() || entry.ownerId() != ::getuid() ||
            isRunning(match.captured(1).toLongLong()))
            continue;
        // A folder counts as removed only when removeRecursively reports success.
        if (QDir(entry.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}
