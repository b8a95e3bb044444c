// SPDX-License-Identifier: GPL-3.0-or-later
#include "helppages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace HelpPages {

QString guideFolder(const QString &programFolder)
{
    // Beside the program (the build folder, a portable copy), else where `cmake --install`
    // puts it: share/cartavo/help beside bin/.
    const QDir program(programFolder);
    for (const QString &candidate : {program.filePath(QStringLiteral("help")),
                                     program.filePath(QStringLiteral("../share/cartavo/help"))}) {
        if (QFileInfo(candidate + QStringLiteral("/index.html")).isFile())
            return QDir::cleanPath(candidate);
    }
    return QString();
}

QUrl pageFor(const QString &programFolder, const QString &windowName)
{
    const QString folder = guideFolder(programFolder);
    if (folder.isEmpty())
        return QUrl();
    const QDir guide(folder);
    // Object names are plain identifiers; anything else never names a file.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (plainName.match(windowName).hasMatch()) {
        const QString page = guide.filePath(windowName + QStringLiteral(".html"));
        if (QFileInfo(page).isFile())
            return QUrl::fromLocalFile(page);
    }
    return QUrl::fromLocalFile(guide.filePath(QStringLiteral("index.html")));
}

bool open(const QString &programFolder, const QString &windowName)
{
    const QUrl page = pageFor(programFolder, windowName);
    return page.isValid() && QDesktopServices::openUrl(page);
}

} // namespace HelpPages
