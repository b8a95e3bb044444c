// SPDX-License-Identifier: GPL-3.0-or-later
#include "package.h"

#include "catalogue.h"

#include "base/files.h"
#include "base/pagefiles.h"
#include "model/geometry.h"
#include "model/json.h"
#include "model/project.h"
#include "project/archive.h"
#include "settings/trans.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Suffixes, compared lowercased, of the files a template may carry without their contents being
// checked; ".js" files are handled apart and read in full.
const QStringList kDataSuffixes = {QStringLiteral("jpg"), QStringLiteral("png"),
                                   QStringLiteral("svg"), QStringLiteral("json"),
                                   QStringLiteral("txt")};

// Every refusal is a ReadError whose message starts with the quoted entry, which is also passed
// along so the entry at fault can be named.
Result refused(const QString &entry, const QString &why)
{
    return Result::readError(QStringLiteral("\"%1\" %2").arg(entry, why), entry);
}

// The template id a top-level folder name stands for: a whole positive number written
// plainly, as maps/ and the installed list name it.
int templateIdOf(const QString &name)
{
    bool ok = false;
    const int id = name.toInt(&ok, 10);
    // The round trip rejects forms toInt accepts but that are not written plainly: "007", "+7" and
    // " 7" all parse to 7 yet print as "7", so they give 0, as do "0" and negative numbers.
    return ok && id > 0 && QString::number(id) == name ? id : 0;
}

// The JSON object between prefix and suffix, the whole text parsed: a statement with
// anything else in it (a second statement, a comment, a call) is not one of ours.
bool isStatement(const QByteArray &file, const QByteArray &prefix, const QByteArray &suffix)
{
    // Editors and the program's own templates end the file with a line break.
    QByteArray bytes = file;
    // Trailing whitespace is dropped so that a final line break does not keep the suffix from
    // matching.
    while (!bytes.isEmpty() && QChar::isSpace(uchar(bytes.back())))
        bytes.chop(1);
    if (!bytes.startsWith(prefix) || !bytes.endsWith(suffix) ||
        bytes.size() < prefix.size() + suffix.size())
        return false;
    const QByteArray json = bytes.mid(prefix.size(), bytes.size() - prefix.size() - suffix.size());
    // Parsing without exceptions marks bad JSON as discarded instead of throwing, and the whole
    // middle must be one JSON value, so any text after the object makes the parse fail.
    const Json value = Json::parse(json.constBegin(), json.constEnd(), nullptr, false);
    return !value.is_discarded() && value.is_object();
}

Result checkDataFile(const QString &path, const QString &entry, int templateId)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The ".js" test is case-sensitive while the other suffixes are compared lowercased, so "a.JS"
    // is not read as a data file and is refused because "js" is not in the list.
    if (info.suffix() != QLatin1String("js")) {
        if (kDataSuffixes.contains(info.suffix().toLower()))
            return Result::ok();
        return refused(entry, QStringLiteral("is not a data file of a template"));
    }
    const QString id = QString::number(templateId);
    // Relative entries begin with the template folder, so "7/ctv5map_7.js" has one slash and sits
    // at the top of folder 7; the same name one folder deeper is refused.
    const bool atTop = entry.count(QLatin1Char('/')) == 1;
    QByteArray bytes;
    if (!readWholeFile(path, bytes))
        return refused(entry, QStringLiteral("cannot be read"));
    bool valid = false;
    // Only the three names built from this folder's id are accepted: for template 7 that is
    // ctv5map_7.js, ctv5mapdata_7.js and ctv5usermap_7.js; a file named for another id is refused.
    if (atTop && name == QStringLiteral("ctv5map_%1.js").arg(id)) {
        valid = isStatement(bytes, QByteArrayLiteral("ctv5.registerMap("), QByteArrayLiteral(");"));
    } else if (atTop && name == QStringLiteral("ctv5mapdata_%1.js").arg(id)) {
        const Json value = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        TcvRegionList regions;
        // The map data must parse as a JSON object and also load as region data from the file
        // itself.
        valid = !value.is_discarded() && value.is_object() && regions.LoadFromMapData(path);
    } else if (atTop && name == QStringLiteral("ctv5usermap_%1.js").arg(id)) {
        TcvProject project;
        // The user map must be exactly the user-map statement and also load into a throwaway
        // project.
        valid = isStatement(bytes, kUserMapPrefix, kUserMapSuffix) && project.LoadUserMap(path);
    } else {
        return refused(entry,
                       QStringLiteral("is not one of the data files of template %1").arg(id));
    }
    return valid ? Result::ok()
                 : refused(entry, QStringLiteral("is not a valid template data file"));
}

void emptyFolder(const QString &folder)
{
    // The folder is created when missing and then cleared, so what is unpacked into it afterwards
    // is all that it holds.
    QDir().mkpath(folder);
    ClearFolder(folder);
}

} // namespace

QString PackageOutcome::text() const
{
    // Missing files and invalid packages show a fixed text and hide the detail; copy failures and
    // a refused replacement fall through to the detailed message; None gives an empty text.
    switch (error) {
    case PackageError::None:
        return QString();
    case PackageError::MissingFile:
        return Trans::String(111); // "Please select the map template package file (.cvt)"
    case PackageError::InvalidPackage:
        return QStringLiteral("This is not a valid project file or corrupted!");
    case PackageError::CopyFailed:
    case PackageError::WouldReplace:
        break;
    }
    return message;
}

QString fileNameFromContentDisposition(const QString &value)
{
    const qsizetype semicolon = value.indexOf(QLatin1Char(';'));
    // Only the part after the first ";" is read, so a value with no ";" gives no name.
    if (semicolon < 0)
        return QString();
    QString name = value.mid(semicolon + 1);
    const QString key = QStringLiteral("filename=");
    const qsizetype at = name.indexOf(key, 0, Qt::CaseInsensitive);
    // For 'attachment; filename="maps.cvt"' the key is removed from ' filename="maps.cvt"', the
    // quotes go and trimming leaves "maps.cvt".
    if (at >= 0)
        name.remove(at, key.size());
    name.remove(QLatin1Char('"'));
    name = name.trimmed();
    // A NUL character is refused too, besides separators and "." or "..".
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return QString();
    return name;
}

Result checkUnpackedPackage(const QString &folder)
{
    const QString base = IncludeTrailingBackslash(folder);
    // Hidden and system entries are listed as well, so none of them escapes the check.
    const QFileInfoList top = QDir(base).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    bool anyTemplate = false;
    for (const QFileInfo &entry : top) {
        const int id = templateIdOf(entry.fileName());
        // A stray file, a symlink or a folder whose name is not a plain id stops the whole check
        // at the first such entry, in name order.
        if (!entry.isDir() || entry.isSymLink() || id == 0)
            return refused(entry.fileName(), QStringLiteral("is not a template folder"));
        // Every entry at any depth of the template folder is visited; folders themselves need no
        // check, but symlinks and special files are refused so nothing points outside the package.
        QDirIterator it(entry.filePath(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            // relative keeps the template folder, as in "7/ctv5map_7.js", which checkDataFile
            // counts slashes in to tell top-level files apart.
            const QString relative = info.filePath().mid(base.size());
            if (info.isSymLink() || (!info.isDir() && !info.isFile()))
                return refused(relative, QStringLiteral("is not a plain file"));
            if (info.isDir())
                continue;
            const Result checked = checkDataFile(info.filePath(), relative, id);
            if (!checked)
                return checked;
        }
        // Only a folder holding its own user map counts as a template, yet every folder is still
        // checked in full.
        anyTemplate = anyTemplate || QFileInfo(UserMapFileName(base, id, true)).isFile();
    }
    if (!anyTemplate)
        return Result::readError(QStringLiteral("The package holds no map template"));
    return Result::ok();
}

PackageOutcome installPackage(const QString &packageFile, const ProjectFolders &folders,
                              TcvInstalledList &installed, const Progress &progress,
                              const ConfirmReplace &confirmReplace)
{
    PackageOutcome outcome;
    // Every failure empties the install folder and records the error; the returned copy keeps what
    // was set in outcome before, such as replaced.
    const auto fail = [&](PackageError error, const QString &message) {
        ClearFolder(folders.installFolder());
        outcome.error = error;
        outcome.message = message;
        return outcome;
    };
    const QFileInfo source(packageFile);
    if (!source.isFile())
        return fail(PackageError::MissingFile,
                    QStringLiteral("\"%1\" does not exist").arg(packageFile));

    // The package is kept in the download folder under its own name.
    const QString download = folders.downloadFolder() + source.fileName();
    QDir().mkpath(folders.downloadFolder());
    // A missing download has an empty canonical path, so a new download is always copied; the copy
    // is skipped only when the given file already is the download.
    if (QFileInfo(download).canonicalFilePath() != source.canonicalFilePath() &&
        !copyFileOver(source.absoluteFilePath(), download))
        return fail(PackageError::CopyFailed,
                    QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(packageFile, download));

    const QString install = folders.installFolder();
    // The install folder is emptied before unpacking so files left from an earlier package cannot
    // pass as part of this one.
    emptyFolder(install);
    progress.report(0);
    // Unpacking reports the first 70 of the 100 progress steps; 80 is reported only after the
    // check.
    const Result unpacked = ExtractProjectArchive(download, install, progress.part(0, 70));
    if (!unpacked)
        return fail(PackageError::InvalidPackage, unpacked.message());
    const Result checked = checkUnpackedPackage(install);
    if (!checked)
        return fail(PackageError::InvalidPackage,
                    QStringLiteral("Package \"%1\": %2").arg(packageFile, checked.message()));
    progress.report(80);

    const QString maps = folders.templateFolder();
    // A package may bring a new version of a template, never silently take the place of one.
    QList<int> present;
    // checkUnpackedPackage has already made sure every top-level name is a valid id, so
    // templateIdOf gives each folder its id here.
    for (const QString &name :
         QDir(install).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFileInfo::exists(maps + name))
            present.append(templateIdOf(name));
    }
    // With no confirmReplace, or one answering false, an overlap installs nothing: for ids 3 and
    // 12 the message ends in "3, 12" and replaced holds both.
    if (!present.isEmpty() && !(confirmReplace && confirmReplace(present))) {
        QStringList ids;
        for (int id : present)
            ids.append(QString::number(id));
        outcome.replaced = present;
        return fail(PackageError::WouldReplace,
                    QStringLiteral("Nothing was installed: the package would replace the installed "
                                   "map template(s) %1.")
                        .arg(ids.join(QStringLiteral(", "))));
    }
    // Files reach maps/ only here, after every check and the replacement question have passed.
    if (!QDir().mkpath(maps) || !CopyFolder(install, maps))
        return fail(PackageError::CopyFailed,
                    QStringLiteral("Cannot copy the package's templates into \"%1\"").arg(maps));
    const QStringList names =
        QDir(install).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // QDir::Name sorts names as text, so folder 12 is added before folder 3; folders without their
    // user map are copied but not recorded as installed.
    for (const QString &name : names) {
        const int id = templateIdOf(name);
        if (QFileInfo(UserMapFileName(install, id, true)).isFile()) {
            installed.Add(id);
            outcome.added.append(id);
        }
    }
    // Success clears the install folder too, as every failure path does.
    ClearFolder(install);
    progress.report(100);
    return outcome;
}
