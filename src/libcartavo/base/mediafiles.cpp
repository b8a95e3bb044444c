// SPDX-License-Identifier: GPL-3.0-or-later
#include "mediafiles.h"

#include "base/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace MediaFiles {

namespace {

// "name" and ".ext" of a file name (the extension after the last dot; none without a dot).
std::pair<QString, QString> splitName(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the start, as in ".hidden", is no extension; "a.b.png" splits into "a.b" and
    // ".png".
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

// name, then name001.ext, name002.ext ...
QString countedName(const QString &name, int counter)
{
    if (counter == 0)
        return name;
    const auto [stem, extension] = splitName(name);
    // Counter 3 gives "photo003.png"; from 1000 on the number has four digits.
    return stem + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0')) + extension;
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the whole file; an empty file still gets a 32-byte digest, so only a file that cannot
    // be opened gives an empty result.
    hash.addData(&file);
    return hash.result();
}

} // namespace

QString mediaName(const QString &fileName)
{
    // Keeps only the file name: "/tmp/my pic.png" becomes "my_pic.png".
    return QFileInfo(fileName).fileName().replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString freeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // Counts up without limit until a name is free in folder.
    for (int counter = 0;; ++counter) {
        const QString candidate = countedName(name, counter);
        if (!dir.exists(candidate))
            return candidate;
    }
}

QString resizedName(const QString &folder, const QString &name)
{
    auto [stem, extension] = splitName(name);
    // A stem ending in three digits loses them as a counter, so "photo002.png" restarts from
    // "photo.png"; "123.png" keeps its stem, which would otherwise be empty.
    const bool countered = stem.size() > 3 && stem.right(3).toStdString().find_first_not_of(
                                                  "0123456789") == std::string::npos;
    if (countered)
        stem.chop(3);
    return freeName(folder, stem + extension);
}

QString copyInto(const QString &source, const QString &folder, bool blanksToUnderscores)
{
    const QString own = QFileInfo(source).fileName();
    const QString name = freeName(folder, blanksToUnderscores ? mediaName(own) : own);
    // The folder must exist before the copy's temporary file can be made beside the target.
    QDir().mkpath(folder);
    return copyFileSafely(source, IncludeTrailingBackslash(folder) + name) ? name : QString();
}

QString placeInto(const QString &source, const QString &folder)
{
    const QString own = QFileInfo(source).fileName();
    const QByteArray bytes = digest(source);
    if (bytes.isEmpty())
        return QString();
    // The first name of the counter's row that is free or already holds this picture.
    const QString path = IncludeTrailingBackslash(folder);
    // With "photo.png" holding other content and "photo001.png" holding this content, the result
    // is "photo001.png" without copying; a target that cannot be read never matches.
    for (int counter = 0;; ++counter) {
        const QString name = countedName(own, counter);
        if (!QFileInfo::exists(path + name)) {
            QDir().mkpath(folder);
            return copyFileSafely(source, path + name) ? name : QString();
        }
        if (digest(path + name) == bytes)
            return name;
    }
}

} // namespace MediaFiles
