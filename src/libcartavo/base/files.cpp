// SPDX-License-Identifier: GPL-3.0-or-later
#include "files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTime>

QString IncludeTrailingBackslash(const QString &path)
{
    // An empty path stays empty rather than becoming the root "/".
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString AppDataFolder()
{
    // Empty when Qt cannot determine the location, and then it stays empty.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return IncludeTrailingBackslash(folder);
}

bool IsFolderEmpty(const QString &folder)
{
    QDir dir(folder);
    // Hidden and system entries count; a folder that does not exist reads as empty.
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .isEmpty();
}

void ClearFolder(const QString &folder)
{
    // A link in the folder's place is removed, never followed: emptying it would empty a
    // folder elsewhere. A real, empty folder takes its place.
    const QFileInfo self(QDir::cleanPath(folder));
    if (self.isSymLink()) {
        QFile::remove(self.filePath());
        QDir().mkpath(self.filePath());
        return;
    }
    const QString base = IncludeTrailingBackslash(folder);
    QDir dir(base);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // Real subfolders are emptied depth first and removed once empty; files and links of any
        // kind are deleted. Failures are not reported, and whatever could not be deleted stays.
        if (entry.isDir() && !entry.isSymLink()) {
            const QString sub = base + entry.fileName() + QLatin1Char('/');
            ClearFolder(sub);
            if (IsFolderEmpty(sub))
                dir.rmdir(entry.fileName());
        } else {
            QFile::remove(entry.filePath());
        }
    }
}

void ListFolder(const QString &folder, QStringList &list, bool recursive)
{
    const QString base = IncludeTrailingBackslash(folder);
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        // Folders go in with a trailing "/" and before their contents; links to folders are listed
        // like files and not entered. CopyFolder relies on both, and entries are appended to what
        // list already holds.
        if (entry.isDir() && !entry.isSymLink()) {
            const QString sub = base + entry.fileName() + QLatin1Char('/');
            list.append(sub);
            if (recursive)
                ListFolder(sub, list, true);
        } else {
            list.append(base + entry.fileName());
        }
    }
}

bool CopyFolder(const QString &source, const QString &target)
{
    const QString from = IncludeTrailingBackslash(source);
    const QString to = IncludeTrailingBackslash(target);
    QStringList entries;
    ListFolder(from, entries, true);
    for (const QString &entry : entries) {
        QString path = entry;
        // Each entry starts with from, which is found without regard to case and replaced by to:
        // "/src/a/b.png" becomes "/dst/a/b.png".
        const qsizetype at = path.indexOf(from, 0, Qt::CaseInsensitive);
        if (at >= 0)
            path.replace(at, from.size(), to);
        if (path.endsWith(QLatin1Char('/'))) {
            // A link where the folder goes would take the copies elsewhere.
            if (QFileInfo(path.chopped(1)).isSymLink() && !QFile::remove(path.chopped(1)))
                return false;
            // A folder is listed before its contents, so it exists before its files are copied;
            // the first failure stops the copy and leaves what was already copied.
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        if (!copyFileOver(entry, path))
            return false;
    }
    // An empty source copies nothing and does not create the target.
    return true;
}

bool copyFileOver(const QString &source, const QString &target)
{
    // A plain copy: QFile::copy flushes every file to the disk, which makes copying the icon
    // library into a scratch folder take seconds on a busy disk.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // A new file, never written through a link left at the target's name.
    QFile::remove(target);
    QFile out(target);
    // NewOnly makes the open fail if something still exists at the name, for instance when the
    // remove failed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(kChunk);
        // An empty read before the end means a read error; any failure leaves a partial target.
        if (bytes.isEmpty() || out.write(bytes) != bytes.size())
            return false;
    }
    return out.flush() && out.error() == QFileDevice::NoError;
}

Result writeFileOver(const QString &path, const QByteArray &bytes)
{
    // A new file, never written through a link left at the name.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Result::fileError(
            QStringLiteral("Cannot create file \"%1\": %2").arg(path, file.errorString()));
    // A short write or a failed flush is reported, and the partial file stays.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return Result::fileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
    return Result::ok();
}

QString pathInsideFolder(const QString &folder, const QString &relative)
{
    // A drive letter is absolute on Windows, whatever the platform that reads it.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) ||
        (relative.size() > 1 && relative.at(1) == QLatin1Char(':')))
        return QString();
    // Any ".." part is refused, even one that would stay inside, such as "a/../b".
    if (relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    const QString base = IncludeTrailingBackslash(QDir::cleanPath(folder));
    const QString path = QDir::cleanPath(base + relative);
    // "img/a.png" in "/doc" gives "/doc/img/a.png"; the prefix check is a last guard on the
    // cleaned result.
    return path.startsWith(base) ? path : QString();
}

qint64 GetFileSize64(const QString &path)
{
    const QFileInfo info(path);
    // -1 for a missing path and for a folder.
    return info.exists() && info.isFile() ? info.size() : -1;
}

static QString engineFileName(const QString &prefix, const QString &folder, int id,
                              bool inSubFolder)
{
    const QString number = QString::number(id);
    // folder must already end with "/": "/maps/", 7, in a subfolder, gives "/maps/7/ctv5map_7.js".
    const QString dir = inSubFolder ? folder + number + QLatin1Char('/') : folder;
    return dir + prefix + number + QStringLiteral(".js");
}

QString MapFileName(const QString &folder, int mapId, bool inSubFolder)
{
    return engineFileName(QStringLiteral("ctv5map_"), folder, mapId, inSubFolder);
}

QString MapDataFileName(const QString &folder, int mapId, bool inSubFolder)
{
    return engineFileName(QStringLiteral("ctv5mapdata_"), folder, mapId, inSubFolder);
}

QString UserMapFileName(const QString &folder, int userMapId, bool inSubFolder)
{
    return engineFileName(QStringLiteral("ctv5usermap_"), folder, userMapId, inSubFolder);
}

int NewUserMapId()
{
    // Between 0 and 86,399,999; the same values come back each day, and calls within the same
    // millisecond get the same id.
    return QTime::currentTime().msecsSinceStartOfDay();
}

Result readWholeFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::fileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    // bytes is only replaced once the file has opened.
    bytes = file.readAll();
    return Result::ok();
}

Result writeFileSafely(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::fileError(
            QStringLiteral("Cannot create file \"%1\": %2").arg(path, file.errorString()));
    // QSaveFile remembers a failed write, and commit() then discards the temporary file and fails.
    file.write(bytes);
    if (!file.commit())
        return Result::fileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
    return Result::ok();
}

Result copyFileSafely(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Result::fileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(source, in.errorString()));
    // A temporary file beside the target, flushed to the disk and renamed over it: whenever the
    // process stops, the target's name holds either the old file or the whole new one.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return Result::fileError(
            QStringLiteral("Cannot create file \"%1\": %2").arg(target, out.errorString()));
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(kChunk);
        if (bytes.isEmpty() || out.write(bytes) != bytes.size()) {
            // The uncommitted temporary file is discarded, which leaves target as it was.
            out.cancelWriting();
            return Result::fileError(
                QStringLiteral("Cannot write file \"%1\": %2").arg(target, out.errorString()));
        }
    }
    if (!out.commit())
        return Result::fileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(target, out.errorString()));
    return Result::ok();
}
