// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharefolder.h"

#include "base/files.h"
#include "model/project.h"
#include "publish/publish.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

bool buildSharingFolder(const TcvProject &project, const QString &pageFolder,
                        const QString &sharingFolder)
{
    const QString target = IncludeTrailingBackslash(sharingFolder);
    // Emptied first, so nothing left from an earlier share is uploaded again.
    ClearFolder(target);
    // The publish removes the preview layouts and the capture page, which a share never needs.
    return publishFiles(publishJob(project, pageFolder, target));
}

QString writeSharePages(const TcvProject &project, const QString &systemFolder,
                        const QString &sharingFolder, const QString &viewAddress)
{
    const QString system = IncludeTrailingBackslash(systemFolder);
    const QString target = IncludeTrailingBackslash(sharingFolder);
    const std::pair<const char *, const char *> pages[] = {
        {"ctv5_share.html", "ctv5.html"}, {"ctv5_share_responsive.html", "ctv5_responsive.html"}};
    // Stops at the first page that cannot be written and returns its message; the later page is
    // then left as the publish made it.
    for (const auto &[from, to] : pages) {
        const Result written = project.FillSharePageTemplate(
            system + QLatin1String(from), target + QLatin1String(to), viewAddress);
        if (!written)
            return written.message();
    }
    return QString();
}

QStringList sharedFiles(const QString &folder)
{
    const QDir top(folder);
    QStringList files;
    // NoSymLinks keeps links out of the listing, and the test inside the loop also skips any that
    // get through.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // A linked folder could take the walk outside the sharing folder.
        if (it.fileInfo().isSymLink())
            continue;
        const QString relative = top.relativeFilePath(it.filePath());
        // A path leading out of the folder, starting with "../", is not listed.
        if (!relative.startsWith(QLatin1String("../")))
            files.append(relative);
    }
    // Sorted so that the files are uploaded in a fixed order.
    files.sort();
    return files;
}

int shareProgressAfter(int filesDone)
{
    int position = 0;
    // Example: five files reach 50, and each later file adds 5, so thirteen files reach 95 and any
    // more keep it there.
    for (int i = 0; i < filesDone && position < 95; ++i)
        position += position <= 49 ? 10 : 5;
    return qMin(position, 95);
}

bool isSharedFileType(const QString &path)
{
    static const QStringList suffixes = {
        QStringLiteral("html"), QStringLiteral("htm"),  QStringLiteral("js"),
        QStringLiteral("css"),  QStringLiteral("json"), QStringLiteral("txt"),
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("svg"),
        QStringLiteral("webp"), QStringLiteral("ico"),  QStringLiteral("mp3"),
        QStringLiteral("mp4"),  QStringLiteral("webm"), QStringLiteral("ogg"),
        QStringLiteral("wav"),  QStringLiteral("woff"), QStringLiteral("woff2")};
    // Only the last path part is tested, so a dot in a folder name does not count.
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // ".js" alone is a hidden file with no name, not a script.
    return dot > 0 && suffixes.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

bool isSafeUploadPath(const QString &path)
{
    // The 240 limit counts the UTF-16 units of the whole path, and a leading "/" would make it
    // absolute.
    if (path.isEmpty() || path.size() > 240 || path.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : path) {
        // Control characters, DEL, backslash and colon are refused anywhere in the path.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('\\') ||
            c == QLatin1Char(':'))
            return false;
    }
    // Splitting on "/" turns "a//b" or a trailing "/" into an empty part, which the loop below
    // refuses.
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() > 8)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    // The structure is checked first, then the file type of the last part.
    return isSharedFileType(path);
}

QString failedUploadsText(int failed, int total)
{
    // Zero or negative counts give no text.
    if (failed <= 0)
        return QString();
    return QStringLiteral("%1 of %2 files could not be uploaded").arg(failed).arg(total);
}
