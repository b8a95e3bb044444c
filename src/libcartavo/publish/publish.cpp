// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish.h"

#include "reduction.h"

#include "base/files.h"
#include "model/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QStringList kUnpublishedPages = {
    QStringLiteral("ctv5_left.html"), QStringLiteral("ctv5_right.html"),
    QStringLiteral("ctv5_center.html"), QStringLiteral("ctv5_export.html")};

// Gathers everything a publish needs from the document while on the document's thread, so
// publishFiles can run elsewhere without touching the project. Both folders get a trailing
// separator so file names can be appended directly.
PublishJob publishJob(const TcvProject &project, const QString &pageFolder, const QString &target)
{
    PublishJob job;
    job.pageFolder = IncludeTrailingBackslash(pageFolder);
    // The target is made absolute and cleaned here, so later joins and the inside-page-folder
    // checks all see the same form of the path.
    job.target = IncludeTrailingBackslash(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    // Only the file name is kept, because the file is written into the target rather than the page
    // folder.
    job.userMapFile =
        QFileInfo(UserMapFileName(job.pageFolder, project.UserMapId, false)).fileName();
    // The view the editor last showed is the editor's, not the readers': the published map
    // opens in its own start view.
    TcvProject published;
    published.UserMapId = project.UserMapId;
    published.CompactJSON = project.CompactJSON;
    *published.UserMap = *project.UserMap;
    // Only the copy built for readers has captured cleared; userMapFileContent then serializes
    // that copy into the bytes the publish writes.
    published.UserMap->map.zoom_setting.editing.captured = false;
    job.userMapBytes = published.userMapFileContent();
    // Paths come back relative to the page folder, so the same list can be joined under the source
    // and under the target.
    job.filesInUse = filesInUse(*project.UserMap, job.pageFolder);
    job.userMapId = project.UserMapId;
    job.mapId = project.MapId;
    job.pageTitle = project.UserMap->map.maptitle.text.trimmed();
    // A title of only spaces counts as empty after trimming, so the user map's own title is used
    // instead.
    if (job.pageTitle.isEmpty())
        job.pageTitle = project.UserMap->title.trimmed();
    return job;
}

namespace {

// A folder that is the page folder or lies inside it would have the page's own icons and
// media emptied before they are copied.
// Compared as written and, once the target exists, through links.
bool insidePageFolder(const QString &target, const QString &pageFolder)
{
    // Both sides get a trailing separator before the prefix test, so "/out/page2" does not count
    // as inside "/out/page". Empty paths never count, which is what canonicalFilePath returns for
    // a path that does not exist yet.
    const auto inside = [](const QString &folder, const QString &page) {
        return !folder.isEmpty() && !page.isEmpty() &&
               IncludeTrailingBackslash(folder).startsWith(IncludeTrailingBackslash(page));
    };
    // The first test uses the cleaned absolute paths and works before the target exists; the
    // second resolves links, so a target reached through a link into the page folder is also
    // caught.
    return inside(QDir::cleanPath(QFileInfo(target).absoluteFilePath()),
                  QDir::cleanPath(QFileInfo(pageFolder).absoluteFilePath())) ||
           inside(QFileInfo(target).canonicalFilePath(), QFileInfo(pageFolder).canonicalFilePath());
}

// The pages a reader opens carry the map's title, whatever title the page folder's copy has.
bool writePageTitle(const QString &page, const QString &title)
{
    QFile file(page);
    // A missing page needs no new title, so this counts as success.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype open = bytes.indexOf("<title>");
    // The search for the closing tag starts at the opening one, so only the first title element is
    // replaced.
    const qsizetype close = open < 0 ? -1 : bytes.indexOf("</title>", open);
    // A page without a complete title element is left as it is and still counts as written.
    if (close < 0)
        return true;
    // sizeof counts the terminating NUL, hence the minus one: start = open + 7. For
    // "<title>Old</title>" at offset 0, start is 7, close is 10, and the 3 bytes "Old" are
    // replaced.
    const qsizetype start = open + qsizetype(sizeof("<title>") - 1);
    // Line breaks become spaces and the title is HTML-escaped, so a title with "<" or "&" cannot
    // break the page's markup.
    bytes.replace(start, close - start,
                  TcvProject::HtmlEscape(QString(title).replace(u'\n', u' ')).toUtf8());
    return writeFileOver(page, bytes).isOk();
}

} // namespace

bool publishFolderNeedsConfirmation(const QString &folder, int userMapId)
{
    const QDir dir(folder);
    // Hidden and system entries count as content too, so a folder holding only dot files still
    // leads to the check below.
    if (!dir.exists() ||
        dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return false;
    QByteArray page;
    // A folder that has content but no readable ctv5.html is not recognised as an earlier publish,
    // so the user is asked.
    if (!readWholeFile(dir.filePath(QStringLiteral("ctv5.html")), page))
        return true;
    // A plain byte search for the map's script name; for userMapId 7 it looks for
    // "ctv5usermap_7.js" anywhere in the page.
    return !page.contains(QStringLiteral("ctv5usermap_%1.js").arg(userMapId).toUtf8());
}

QStringList publishedFileLines(const PublishJob &job)
{
    const QDir target(job.target);
    const QString id = QString::number(job.userMapId);
    const QString map = QString::number(job.mapId);
    QStringList lines;
    const QList<std::pair<QString, QString>> files = {
        {QStringLiteral("ctv5.html"), QString()},
        {QStringLiteral("ctv5_responsive.html"), QStringLiteral(" (For Responsive Map)")},
        {QStringLiteral("ctv5core.js"), QString()},
        {QStringLiteral("ctv5usermap_") + id + QStringLiteral(".js"), QString()},
        {QStringLiteral("ctv5map_") + map + QStringLiteral(".js"), QString()},
        {QStringLiteral("ctv5mapdata_") + map + QStringLiteral(".js"), QString()}};
    // The fixed names are gathered so the page-folder scan below does not report them a second
    // time as other files.
    QStringList known;
    for (const auto &[name, note] : files) {
        known.append(name);
        if (target.exists(name))
            lines.append(QStringLiteral("- ") + name + note);
    }
    bool icons = false;
    bool media = false;
    bool other = false;
    // Files in use are grouped by their top folder. A share image or background picture at the top
    // of the folder falls under "other".
    for (const QString &file : job.filesInUse) {
        if (!target.exists(file))
            continue;
        if (file.startsWith(QLatin1String("mapicons/")))
            icons = true;
        else if (file.startsWith(QLatin1String("mapmedia/")))
            media = true;
        else
            other = true;
    }
    // Anything else the page folder holds is copied too (the editor's preview pages are not).
    const QFileInfoList entries = QDir(job.pageFolder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // These skips match copyPageFolderWithoutReduced's: links, the two reduced folders and
    // top-level pictures are handled elsewhere or not copied.
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (known.contains(name) || kUnpublishedPages.contains(name) ||
            name == QLatin1String("mapicons") || name == QLatin1String("mapmedia") ||
            isPagePicture(name) || entry.isSymLink())
            continue;
        if (name.startsWith(QLatin1String("ctv5")) && name.endsWith(QLatin1String(".html")))
            continue; // the pages of other outputs (sharing), also copied
        // An entry only counts once it is actually found in the target, so a publish that failed
        // part way lists only what arrived.
        other = other || target.exists(name);
    }
    if (icons)
        lines.append(QStringLiteral("- mapicons (folder)"));
    if (media)
        lines.append(QStringLiteral("- mapmedia (folder)"));
    if (other)
        lines.append(QStringLiteral("- other resource files (e.g. image)"));
    return lines;
}

bool publishFiles(const PublishJob &job, const Progress &progress)
{
    progress.report(0);
    // The first check runs before mkpath, so a refused target is never created. The second runs
    // after it, because canonical paths exist only once the folder does; this catches a new folder
    // that resolves into the page folder through a link.
    if (insidePageFolder(job.target, job.pageFolder) || !QDir().mkpath(job.target) ||
        insidePageFolder(job.target, job.pageFolder))
        return false;
    // A failed copy does not stop the later steps. Each step is written first in its && so it
    // still runs after an earlier failure, and the result stays false.
    bool copied = copyPageFolderWithoutReduced(job.pageFolder, job.target);
    progress.report(60);
    // Like the other copies a plain write: the folder is made again by every publish, and
    // flushing each file to the disk would make publishing several times slower. Every write
    // is still checked: a full disk must not give a page with half its pictures.
    copied = writeFileOver(job.target + job.userMapFile, job.userMapBytes) && copied;
    // Both pages are retitled after the folder copy, which brought over the page folder's versions
    // with their old titles.
    for (const QString &page : {QStringLiteral("ctv5.html"), QStringLiteral("ctv5_responsive.html")})
        copied = writePageTitle(job.target + page, job.pageTitle) && copied;
    for (const QString &page : kUnpublishedPages)
        QFile::remove(job.target + page);
    progress.report(70);
    // Icons and media come last, because copyFilesInUse first empties those target folders and
    // then refills them.
    copied = copyFilesInUse(job.filesInUse, job.pageFolder, job.target) && copied;
    progress.report(100);
    return copied;
}

void keepEditingView(TcvProject &project, const QString &pageFolder)
{
    project.UserMap->map.zoom_setting.editing.captured = true;
    project.SaveUserMap(
        UserMapFileName(IncludeTrailingBackslash(pageFolder), project.UserMapId, false));
    project.setModified(true);
}

bool publishProject(TcvProject &project, const QString &pageFolder, const QString &target,
                    const Progress &progress)
{
    const bool published = publishFiles(publishJob(project, pageFolder, target), progress);
    // The editing view is written back whether or not the publish succeeded, so the page folder
    // never stays without it.
    keepEditingView(project, pageFolder);
    return published;
}

QString embedBaseAddress(bool fullPath, const QString &address)
{
    if (!fullPath)
        return QString();
    // For example " /maps " becomes "/maps/", while an address already ending in "/" is left
    // unchanged.
    QString base = address.trimmed();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString embedCode(const QByteArray &codeTemplate, int userMapId, const QString &baseAddress,
                  bool responsive)
{
    QByteArray bytes = codeTemplate;
    // A UTF-8 byte order mark would otherwise end up as an invisible character at the start of the
    // first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start an empty one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    const QString id = QString::number(userMapId);
    const QString flag = responsive ? QStringLiteral("true") : QStringLiteral("false");
    for (QString &line : lines) {
        // Carriage returns are stripped before the lines are joined, so a template with CRLF
        // endings yields code with "\n" only.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line.replace(QStringLiteral("%_PROJECT_ID_%"), id);
        // The code is HTML and the address stands in attributes.
        line.replace(QStringLiteral("%_BASE_%"), TcvProject::HtmlEscape(baseAddress));
        line.replace(QStringLiteral("%_RESPONSIVEMAP_%"), flag);
    }
    return lines.join(QLatin1Char('\n'));
}

QString embedCodeFromFile(const QString &codeFile, int userMapId, const QString &baseAddress,
                          bool responsive)
{
    QByteArray bytes;
    // A read failure gives the same empty string as an empty template does.
    if (!readWholeFile(codeFile, bytes))
        return QString();
    return embedCode(bytes, userMapId, baseAddress, responsive);
}

QString freeCaptureName(const QString &mediaFolder)
{
    const QString folder = IncludeTrailingBackslash(mediaFolder);
    const QString stem = QStringLiteral("cartavohtml5-social");
    QString name = stem + QStringLiteral(".png");
    // The loop stops at the first name that does not exist. The counter is padded to three digits
    // (1 gives "001"), and from 1000 on it simply grows longer.
    for (int counter = 1; QFileInfo::exists(folder + name); ++counter)
        name = stem + QStringLiteral("%1.png").arg(counter, 3, 10, QLatin1Char('0'));
    return name;
}
