// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction.h"

#include "base/files.h"
#include "model/usermap.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kIconFolder = QStringLiteral("mapicons");
const QString kMediaFolder = QStringLiteral("mapmedia");
const QString kMediaReference = QStringLiteral("%_BASE_%mapmedia/");

class FileSet
{
public:
    explicit FileSet(const QString &pageFolder) : mPage(pageFolder) {}

    void add(const QString &relative)
    {
        if (mSeen.contains(relative) || pathInsideFolder(mPage, relative).isEmpty())
            return;
        mSeen.insert(relative);
        mFiles.append(relative);
    }
    QStringList files() const { return mFiles; }

private:
    QString mPage;
    QSet<QString> mSeen;
    QStringList mFiles;
};

template<class List>
void addMediaOf(const List &list, const QStringList &media, FileSet &files)
{
    for (const auto &item : list) {
        if (!item->infobox.contains(kMediaReference))
            continue;
        for (const QString &name : media) {
            if (item->infobox.contains(kMediaReference + name))
                files.add(kMediaFolder + QLatin1Char('/') + name);
        }
    }
}

} // namespace

QStringList filesInUse(const TcvUserMap &userMap, const QString &pageFolder)
{
    FileSet files(pageFolder);
    const TcvMap &map = userMap.map;
    for (const auto &marker : map.marker)
        files.add(marker->icon.path);
    for (const auto &legend : map.maplegend) {
        for (const auto &entry : legend->items) {
            if (entry->type == lkIcon)
                files.add(entry->image);
        }
    }

    const QStringList media = QDir(IncludeTrailingBackslash(pageFolder) + kMediaFolder)
                                  .entryList(QDir::Files | QDir::Hidden);
    if (!media.isEmpty()) {
        addMediaOf(map.geometry, media, files);
        addMediaOf(map.marker, media, files);
        addMediaOf(map.mappath, media, files);
        addMediaOf(map.mapcurve, media, files);
        addMediaOf(map.mappoly, media, files);
        addMediaOf(map.maprect, media, files);
    }
    if (!userMap.sharesetting.imagepath.isEmpty())
        files.add(userMap.sharesetting.imagepath);
    return files.files();
}

bool copyFilesInUse(const QStringList &files, const QString &pageFolder, const QString &target)
{
    const QString to = IncludeTrailingBackslash(target);
    for (const QString &folder : {kIconFolder, kMediaFolder}) {
        ClearFolder(to + folder);
        QDir(to).rmdir(folder);
    }
    bool ok = true;
    for (const QString &file : files) {
        const QString source = pathInsideFolder(pageFolder, file);
        const QString copy = pathInsideFolder(to, file);
        if (source.isEmpty() || copy.isEmpty() || !QFileInfo(source).isFile())
            continue;
        ok = copyFileOver(source, copy) && ok;
    }
    return ok;
}

bool copyPageFolderWithoutReduced(const QString &pageFolder, const QString &target)
{
    const QString to = IncludeTrailingBackslash(target);
    const QFileInfoList entries =
        QDir(pageFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (name == kIconFolder || name == kMediaFolder)
                continue;
            if (!CopyFolder(entry.filePath(), to + name))
                return false;
        } else if (!copyFileOver(entry.filePath(), to + name)) {
            return false;
        }
    }
    return true;
}
