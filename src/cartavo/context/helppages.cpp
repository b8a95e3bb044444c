// SPDX-License-Identifier: GPL-3.0-or-later
#include "helppages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace HelpPages {

QUrl pageFor(const QString &programFolder, const QString &windowName)
{
    const QDir guide(QDir(programFolder).filePath(QStringLiteral("help")));
    // Object names are plain identifiers; anything else never names a file.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (plainName.match(windowName).hasMatch()) {
        const QString page = guide.filePath(windowName + QStringLiteral(".html"));
        if (QFileInfo(page).isFile())
            return QUrl::fromLocalFile(page);
    }
    const QString start = guide.filePath(QStringLiteral("index.html"));
    return QFileInfo(start).isFile() ? QUrl::fromLocalFile(start) : QUrl();
}

bool open(const QString &programFolder, const QString &windowName)
{
    const QUrl page = pageFor(programFolder, windowName);
    return page.isValid() && QDesktopServices::openUrl(page);
}

} // namespace HelpPages
