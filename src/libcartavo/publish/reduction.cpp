// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction.h"

#include "base/files.h"
#include "model/usermap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kIconFolder = QStringLiteral("mapicons");
const QString kMediaFolder = QStringLiteral("mapmedia");
const QString kMediaReference = QStringLiteral("%_BASE_%mapmedia/");

// An ordered set of relative paths: it keeps the first-seen order, drops duplicates, and never
// accepts a path for which pathInsideFolder returns an empty string.
class FileSet
{
public:
    explicit FileSet(const QString &pageFolder) : mPage(pageFolder) {}

    void add(const QString &relative)
    {
        // Paths are compared exactly as written, so "a.png" and "./a.png" would be two entries.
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

const QString kBaseReference = QStringLiteral("%_BASE_%");

// Files of a folder (relative paths with prefix) that an infobox refers to as the base
// address + path.
template<class List>
void addMediaOf(const List &list, const QStringList &names, const QString &prefix, FileSet &files)
{
    // Items whose infobox lacks the prefix reference are skipped before the loop over every name,
    // which is the costly part with many media files.
    for (const auto &item : list) {
        if (!item->infobox.contains(kBaseReference + prefix))
            continue;
        for (const QString &name : names) {
            // A name counts as used when base, prefix and name appear together as a substring of
            // the infobox text.
            if (item->infobox.contains(kBaseReference + prefix + name))
                files.add(prefix + name);
        }
    }
}

void addMediaOfInfoboxes(const TcvMap &map, const QStringList &names, const QString &prefix,
                         FileSet &files)
{
    // With no candidate names the six lists of map items need not be scanned.
    if (names.isEmpty())
        return;
    addMediaOf(map.geometry, names, prefix, files);
    addMediaOf(map.marker, names, prefix, files);
    addMediaOf(map.mappath, names, prefix, files);
    addMediaOf(map.mapcurve, names, prefix, files);
    addMediaOf(map.mappoly, names, prefix, files);
    addMediaOf(map.maprect, names, prefix, files);
}

// Web addresses and inline data such as "data:image/png;base64,..." are not files of the page
// folder, so they are not listed.
bool isAddress(const QString &path)
{
    return path.contains(QLatin1String("://")) || path.startsWith(QLatin1String("data:"));
}

} // namespace

bool isPagePicture(const QString &fileName)
{
    static const QStringList suffixes = {QStringLiteral("gif"), QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"), QStringLiteral("png")};
    // Only the part after the last dot is compared, ignoring case: "Back.JPG" counts, "x.png.txt"
    // does not.
    return suffixes.contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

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

    const QString page = IncludeTrailingBackslash(pageFolder);
    // Only plain files directly inside "mapmedia/" are candidates; subfolders are neither listed
    // nor searched.
    const QStringList media = QDir(page + kMediaFolder).entryList(QDir::Files | QDir::Hidden);
    addMediaOfInfoboxes(map, media, kMediaFolder + QLatin1Char('/'), files);
    if (!userMap.sharesetting.imagepath.isEmpty())
        files.add(userMap.sharesetting.imagepath);

    // Pictures at the top of the page folder: the map's background and what infoboxes show.
    const QString background = userMap.div.style.backgroundImage.trimmed();
    if (!background.isEmpty() && !isAddress(background))
        files.add(background);
    // The top of the page folder is scanned for pictures only; other top-level files are copied
    // whole by copyPageFolderWithoutReduced.
    QStringList pictures = QDir(page).entryList(QDir::Files | QDir::Hidden);
    pictures.removeIf([](const QString &name) { return !isPagePicture(name); });
    addMediaOfInfoboxes(map, pictures, QString(), files);
    return files.files();
}

bool copyFilesInUse(const QStringList &files, const QString &pageFolder, const QString &target)
{
    const QString to = IncludeTrailingBackslash(target);
    // Both folders are emptied first, so files that an earlier publish or save left there do not
    // stay once the map stops using them. rmdir only takes a folder that is already empty.
    for (const QString &folder : {kIconFolder, kMediaFolder}) {
        // A link named like the folder goes itself (ClearFolder never follows it).
        ClearFolder(to + folder);
        QDir(to).rmdir(folder);
    }
    bool ok = true;
    for (const QString &file : files) {
        const QString source = pathInsideFolder(pageFolder, file);
        const QString copy = pathInsideFolder(to, file);
        // A listed file that is missing, or that would leave either folder, is skipped without
        // counting as a failure.
        if (source.isEmpty() || copy.isEmpty() || !QFileInfo(source).isFile())
            continue;
        // The copy is written first in the && so every file is still tried after an earlier one
        // fails.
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
        // Links in the page folder are not copied at all, so nothing outside it is pulled into the
        // target through them.
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            // The two reduced folders are left to copyFilesInUse.
            if (name == kIconFolder || name == kMediaFolder)
                continue;
            // A link in the target where this folder goes is replaced, never written through.
            if (QFileInfo(to + name).isSymLink() && !QFile::remove(to + name))
                return false;
            // Unlike copyFilesInUse, this stops at the first failure and leaves the target partly
            // written.
            if (!CopyFolder(entry.filePath(), to + name))
                return false;
        } else if (!isPagePicture(name) && !copyFileOver(entry.filePath(), to + name)) {
            return false; // pictures at the top come with the files in use
        }
    }
    return true;
}
