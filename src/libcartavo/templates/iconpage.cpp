// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconpage.h"

#include "base/files.h"
#include "base/pagefiles.h"
#include "model/project.h"
#include "reflists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace IconChooser {

// Entries are numbered with the fixed ones first, so with 4 categories the valid indexes are 0 to
// 6; a remembered 7 or -1 falls back to entry 3, and with no categories at all to entry 0.
int startEntry(int categoryIndex, int categoryCount)
{
    const int entryCount = FirstCategory + categoryCount;
    if (categoryIndex >= 0 && categoryIndex < entryCount)
        return categoryIndex;
    return categoryCount > 0 ? int(FirstCategory) : int(AllIcons);
}

QStringList iconNames(int entry, const QString &iconFolder, const QStringList &recentIcons,
                      const TcvIconCategoryList &categories)
{
    const QDir folder(iconFolder);
    // Fixed entries are answered from the folder or the recent list; any other entry is turned
    // into a category index by subtracting FirstCategory, so entry 5 reads category 2.
    switch (entry) {
    case AllIcons:
        // All Icons takes every entry of the folder, subfolders included, sorted by name ignoring
        // case.
        return folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                QDir::Name | QDir::IgnoreCase);
    case Recent:
        return recentIcons;
    case CustomIcons: {
        QStringList names;
        // Custom icons are the plain files whose suffix, in any case, is jpg or png, so "Flag.PNG"
        // is kept and "flag.gif" is not.
        const QStringList files = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : files) {
            const QString suffix = QFileInfo(name).suffix().toLower();
            if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("png"))
                names.append(name);
        }
        return names;
    }
    default:
        break;
    }
    const int index = entry - FirstCategory;
    // An entry past the last category, or a negative one, shows no icons rather than failing.
    if (index < 0 || index >= categories.Count())
        return {};
    return categories.Items(index)->iconNames();
}

QString iconListLines(const QStringList &names, const QString &iconFolder)
{
    const QString folder = IncludeTrailingBackslash(iconFolder);
    QString lines;
    for (const QString &name : names) {
        // Names come from file names and iconcategory.js: escaped, they stay text.
        const QString source = QUrl::fromLocalFile(folder + name).toString(QUrl::FullyEncoded);
        lines += QStringLiteral("<li id=\"") + TcvProject::HtmlEscape(name) +
                 QStringLiteral("\" onclick=\"testAction(this.id);\"><div><img src=\"") +
                 TcvProject::HtmlEscape(source) + QStringLiteral("\"/></div></li>\r\n");
    }
    return lines;
}

QByteArray iconPage(const QByteArray &templateUtf8, int browserWidth, const QString &iconLines)
{
    // The page width is 10 less than the browser width, so a browser 800 wide gives 790; the icon
    // size is fixed at 32 by 32.
    return fillPageTemplate(templateUtf8,
                            {{QStringLiteral("%_PAGE_WIDTH_%"), QString::number(browserWidth - 10)},
                             {QStringLiteral("%_ICON_WIDTH_%"), QStringLiteral("32")},
                             {QStringLiteral("%_ICON_HEIGHT_%"), QStringLiteral("32")},
                             {QStringLiteral("%_ICON_LIST_%"), iconLines}});
}

int importIcons(const QStringList &files, const QStringList &targetFolders)
{
    for (const QString &folder : targetFolders)
        QDir().mkpath(folder);
    int copied = 0;
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        // Anything that is not a regular file starts with ok false, so it is skipped and not
        // counted.
        bool ok = QFileInfo(file).isFile();
        for (const QString &folder : targetFolders) {
            // A failed copy stops the loop over folders for that file, leaving the folders before
            // it already updated, and the file is not counted.
            if (!ok)
                break;
            const QString target = IncludeTrailingBackslash(folder) + name;
            // A target that is the source itself is skipped, since removing it before copying
            // would destroy the only copy.
            if (QFileInfo(target).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
                continue;
            // QFile::copy does not overwrite an existing file, so the old one is removed first.
            QFile::remove(target);
            ok = QFile::copy(file, target);
        }
        if (ok)
            ++copied;
    }
    return copied;
}

} // namespace IconChooser
