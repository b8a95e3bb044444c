// SPDX-License-Identifier: GPL-3.0-or-later
#include "lifecycle.h"

#include "archive.h"

#include "base/files.h"
#include "publish/reduction.h"
#include "settings/trans.h"
#include "templates/catalogue.h"
#include "visualisation/colortheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kIconFolder = QStringLiteral("mapicons/");
const QString kMediaFolder = QStringLiteral("mapmedia/");
const QString kOldIconFolder = QStringLiteral("icons/");
const QString kEngineFile = QStringLiteral("ctv5core.js");
const QString kStagedArchive = QStringLiteral("cartavohtmlproject.cv5");
// Passed to CreateProjectArchive, which takes levels 1 to 9.
constexpr int kCompressionLevel = 3;

// Reads the region list of the page folder's map data file.
Result loadRegions(TcvProject &project, const QString &pageFolder)
{
    // A project without its map data file still opens, with an empty region list.
    const Result result =
        project.Regions->LoadFromMapData(MapDataFileName(pageFolder, project.MapId, false));
    // Only FileError is turned into success; any other failure, such as a file that does not
    // parse, is passed on to the caller.
    return result.kind() == Result::FileError ? Result::ok() : result;
}

void emptyPageFolder(const QString &pageFolder)
{
    // Made first so that a first run, with no page folder yet, ends with an empty folder too.
    QDir().mkpath(pageFolder);
    ClearFolder(pageFolder);
}

// Older projects kept their icons in "icons/"; they move into "mapicons/" and the markers
// and icon legend entries follow them.
bool migrateOldIcons(TcvUserMap &userMap, const QString &pageFolder)
{
    const QString old = pageFolder + kOldIconFolder;
    // No old folder means there is nothing to move, which counts as success.
    if (!QFileInfo(old).isDir())
        return true;
    // Copied before the old folder is cleared, so a failed copy loses no icons.
    if (!CopyFolder(old, pageFolder + kIconFolder))
        return false;
    ClearFolder(old);
    // QDir::rmdir removes only an empty folder, which is why the folder is cleared first.
    QDir(pageFolder).rmdir(kOldIconFolder);
    // Only a leading "icons/": "mapicons/x.svg" holds the same text and stays as it is.
    const auto move = [](QString &path) {
        // "icons/pin.svg" becomes "mapicons/pin.svg": kOldIconFolder is 6 characters long, so
        // mid(6) keeps "pin.svg".
        if (path.startsWith(kOldIconFolder))
            path = kIconFolder + path.mid(kOldIconFolder.size());
    };
    for (const auto &marker : userMap.map.marker)
        move(marker->icon.path);
    for (const auto &legend : userMap.map.maplegend) {
        for (const auto &entry : legend->items) {
            // Only icon entries hold a path in image; other legend entries are left untouched.
            if (entry->type == lkIcon)
                move(entry->image);
        }
    }
    return true;
}

// The failure after the page folder was emptied leaves it empty again.
ProjectOutcome pageFailure(const QString &pageFolder, ProjectError error, const QString &message)
{
    ClearFolder(pageFolder);
    return ProjectOutcome::failure(error, message);
}

QString cannotCopy(const QString &source)
{
    return QStringLiteral("Cannot copy \"%1\" into the page folder").arg(source);
}

// Copies the program's engine and icon library into the page folder, as New and Open do.
QString copyProgramFiles(const ProjectFolders &folders, const Progress &progress)
{
    const QString page = folders.pageFolder();
    const QString engine = folders.systemFolder() + kEngineFile;
    if (!copyFileOver(engine, page + kEngineFile))
        return cannotCopy(engine);
    progress.report(10);
    if (!CopyFolder(folders.iconLibraryFolder(), page + kIconFolder))
        return cannotCopy(folders.iconLibraryFolder());
    progress.report(100);
    // An empty string is success; callers test it with isEmpty.
    return QString();
}

// The last steps of New and Open: the user map file, the page variants, "mapmedia/" and
// the region list, which an opened project brings along (regionError) and a new one copies.
ProjectOutcome finishProject(std::unique_ptr<TcvProject> project, const ProjectFolders &folders,
                             ProjectError regionError, const Progress &progress)
{
    const QString page = folders.pageFolder();
    // A template or an older archive may have no "mapmedia/", and the folder must exist
    // afterwards.
    QDir().mkpath(page + kMediaFolder);
    Result result = WriteUserMapFile(*project, folders);
    // The page variants are written only once the user map file has been written; either failure
    // gives CopyFailed.
    if (result)
        result = writePageVariants(*project, folders);
    if (!result)
        return pageFailure(page, ProjectError::CopyFailed, result.message());
    result = loadRegions(*project, page);
    // A new project reports CopyFailed here and an opened one InvalidProject, so that the message
    // matches where the region list came from.
    if (!result)
        return pageFailure(page, regionError, result.message());
    progress.report(100);

    // The default error is None, so this outcome tests true and carries the project.
    ProjectOutcome outcome;
    outcome.project = std::move(project);
    return outcome;
}

} // namespace

QString projectErrorText(ProjectError error, const QString &detail)
{
    // Every enumerator is listed, so the compiler can warn about a new one; CopyFailed and
    // Cancelled have no fixed text and give the detail.
    switch (error) {
    case ProjectError::None:
        return QString();
    case ProjectError::ProjectMissing:
        return Trans::Message(3);
    case ProjectError::InvalidProject:
        return QStringLiteral("This is not a valid project file or corrupted!");
    case ProjectError::SaveFailed:
        return Trans::Message(5);
    case ProjectError::UpdateFailed:
        return Trans::Message(11);
    case ProjectError::CopyFailed:
    case ProjectError::Cancelled:
        break;
    }
    return detail;
}

ProjectOutcome ProjectOutcome::failure(ProjectError error, QString message)
{
    ProjectOutcome outcome;
    outcome.error = error;
    outcome.message = std::move(message);
    return outcome;
}

int FindUserMapId(const QString &folder)
{
    const QString prefix = QStringLiteral("ctv5usermap_");
    const QString suffix = QStringLiteral(".js");
    // Name order makes the choice repeatable when a folder holds several user map files, and
    // CaseSensitive skips names such as "CTV5USERMAP_1.JS".
    const QStringList names = QDir(folder).entryList({prefix + QLatin1Char('*') + suffix},
                                                     QDir::Files | QDir::CaseSensitive, QDir::Name);
    for (const QString &name : names) {
        // For "ctv5usermap_1234.js" the prefix is 12 characters, the suffix 3 and the name 19, so
        // mid(12, 4) gives "1234".
        const QString number = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
        bool ok = false;
        const int id = number.toInt(&ok, 10);
        // Only the plain decimal form names the file that UserMapFileName gives back.
        if (ok && QString::number(id) == number)
            return id;
    }
    return 0;
}

QString projectFileName(const QString &chosenName)
{
    const QFileInfo info(chosenName);
    // The folder part is kept exactly as it was typed, and completeBaseName drops only the last
    // extension, so "maps/trip.zip" becomes "maps/trip.cv5" and "trip" becomes "trip.cv5".
    const QString folder = chosenName.left(chosenName.size() - info.fileName().size());
    return folder + info.completeBaseName() + QStringLiteral(".cv5");
}

Result WriteUserMapFile(const TcvProject &project, const ProjectFolders &folders)
{
    return project.SaveUserMap(UserMapFileName(folders.pageFolder(), project.UserMapId, false));
}

Result writePageVariants(const TcvProject &project, const ProjectFolders &folders)
{
    for (const QString &page : ProjectFolders::kPageVariants) {
        // Stops at the first failing page; the pages already written stay in the page folder.
        const Result result =
            project.FillPageTemplate(folders.systemFolder() + page, folders.pageFolder() + page);
        if (!result)
            return result;
    }
    return Result::ok();
}

ProjectOutcome NewProjectFromTemplate(const ProjectFolders &folders, int mapId, int theme,
                                      bool compactJson, const Progress &progress)
{
    const QString templates = folders.templateFolder();
    const QString startingMap = UserMapFileName(templates, mapId, true);
    // All three template files are checked before the page folder is emptied, so a missing
    // template leaves the open page as it was.
    for (const QString &file : {MapFileName(templates, mapId, true),
                                MapDataFileName(templates, mapId, true), startingMap}) {
        if (!QFileInfo(file).isFile())
            return ProjectOutcome::failure(
                ProjectError::CopyFailed,
                QStringLiteral("Map template %1 is not installed: \"%2\" is missing")
                    .arg(QString::number(mapId), file));
    }

    const QString page = folders.pageFolder();
    emptyPageFolder(page);
    progress.report(0);
    if (!updateMapFiles(templates, mapId, page))
        return pageFailure(page, ProjectError::CopyFailed, cannotCopy(templates));
    // Program files fill progress from 5 to 90; finishProject reports 100 at the end.
    const QString copyError = copyProgramFiles(folders, progress.part(5, 90));
    if (!copyError.isEmpty())
        return pageFailure(page, ProjectError::CopyFailed, copyError);

    auto project = std::make_unique<TcvProject>();
    project->CompactJSON = compactJson;
    // A user map file that does not parse is refused (a FormatError), never opened as a
    // blank map that the next save would write over the user's work.
    const Result result = project->LoadUserMap(startingMap);
    if (!result)
        return pageFailure(page, ProjectError::CopyFailed, result.message());
    // A fresh id keeps the new project from sharing the template's user map file name; the
    // document's own id is set to match.
    project->UserMapId = NewUserMapId();
    project->UserMap->id = project->UserMapId;
    project->MapId = mapId;
    ApplyColorTheme(*project->UserMap, theme);
    return finishProject(std::move(project), folders, ProjectError::CopyFailed, progress);
}

ProjectOutcome OpenProject(const ProjectFolders &folders, const QString &path, bool compactJson,
                           const Progress &progress)
{
    // Checked before anything is emptied, so the open project stays as it was.
    if (!QFileInfo(path).isFile())
        return ProjectOutcome::failure(ProjectError::ProjectMissing,
                                       QStringLiteral("\"%1\" does not exist").arg(path));

    const QString page = folders.pageFolder();
    emptyPageFolder(page);
    // Unpacking takes progress up to 80; a failure counts as Cancelled when the progress was
    // cancelled, and otherwise as an invalid project.
    Result result = ExtractProjectArchive(path, page, progress.part(0, 80));
    if (!result)
        return pageFailure(
            page, progress.cancelled() ? ProjectError::Cancelled : ProjectError::InvalidProject,
            result.message());

    // The id comes from the unpacked user map file name, not from the archive's name.
    const int userMapId = FindUserMapId(page);
    const QString copyError = copyProgramFiles(folders, progress.part(80, 95));
    if (!copyError.isEmpty())
        return pageFailure(page, ProjectError::CopyFailed, copyError);

    auto project = std::make_unique<TcvProject>();
    project->CompactJSON = compactJson;
    result = project->LoadUserMap(UserMapFileName(page, userMapId, false));
    if (!result)
        return pageFailure(page, ProjectError::InvalidProject, result.message());
    project->UserMapId = userMapId;
    project->FileName = QFileInfo(path).absoluteFilePath();
    // The map id is taken from the loaded document, since an opened project has no template
    // argument.
    project->MapId = project->UserMap->map.id;

    // Migration runs after loading, so the document's paths can be rewritten, and before
    // finishProject writes the user map file, so the rewritten paths reach disk.
    if (!migrateOldIcons(*project->UserMap, page))
        return pageFailure(page, ProjectError::CopyFailed, cannotCopy(page + kOldIconFolder));
    return finishProject(std::move(project), folders, ProjectError::InvalidProject, progress);
}

SaveJob saveJob(const TcvProject &project, const ProjectFolders &folders, const QString &chosenName)
{
    // The files in use are read from the document here, so writeProjectFile needs no project.
    return {projectFileName(chosenName), filesInUse(*project.UserMap, folders.pageFolder())};
}

ProjectOutcome writeProjectFile(const ProjectFolders &folders, const SaveJob &job,
                                const Progress &progress)
{
    const QString save = folders.saveFolder();
    const QString staging = folders.archiveFolder();
    // Every failure clears both staging folders; a cancelled progress turns SaveFailed into
    // Cancelled.
    const auto failure = [&](const QString &message) {
        ClearFolder(save);
        ClearFolder(staging);
        return ProjectOutcome::failure(
            progress.cancelled() ? ProjectError::Cancelled : ProjectError::SaveFailed, message);
    };
    const QString target = job.fileName;
    // Checked before anything is staged, so a folder name costs no copying.
    if (QFileInfo(target).isDir())
        return failure(QStringLiteral("\"%1\" is a folder").arg(target));

    QDir().mkpath(save);
    QDir().mkpath(staging);
    // Leftovers of an earlier save that was stopped are cleared before staging starts.
    ClearFolder(save);
    ClearFolder(staging);
    progress.report(0);
    if (!copyPageFolderWithoutReduced(folders.pageFolder(), save) ||
        !copyFilesInUse(job.filesInUse, folders.pageFolder(), save))
        return failure(QStringLiteral("Cannot copy the page folder to \"%1\"").arg(save));
    progress.report(10);

    // The archive is built in the staging folder and not at the target, so a failed pack never
    // touches the project file.
    const QString archive = staging + kStagedArchive;
    const Result packed =
        CreateProjectArchive(save, archive, kCompressionLevel, progress.part(10, 95));
    if (!packed)
        return failure(packed.message());

    // Renamed over the project file once complete, so a save that is stopped at any point
    // leaves the old project or the new one at its name, never neither.
    const Result replaced = copyFileSafely(archive, target);
    if (!replaced)
        return failure(replaced.message());
    // Cleared only after the project file has been replaced; on failure the lambda above clears
    // them instead.
    ClearFolder(staging);
    ClearFolder(save);
    progress.report(100);

    ProjectOutcome outcome;
    outcome.fileName = target;
    return outcome;
}

ProjectOutcome SaveProject(TcvProject &project, const ProjectFolders &folders,
                           const QString &chosenName, const Progress &progress)
{
    const Result written = WriteUserMapFile(project, folders);
    if (!written)
        return ProjectOutcome::failure(ProjectError::SaveFailed, written.message());
    ProjectOutcome outcome =
        writeProjectFile(folders, saveJob(project, folders, chosenName), progress);
    if (outcome) {
        project.FileName = QFileInfo(outcome.fileName).absoluteFilePath();
        // Only a successful save changes the file name and the modified flag, so a failed Save As
        // keeps the old name.
        project.setModified(false);
    }
    return outcome;
}

Result renewUserMapId(TcvProject &project, const ProjectFolders &folders)
{
    const int oldId = project.UserMapId;
    // Kept apart from UserMapId, since an opened project's document id may differ from its file id
    // and both must be restored on failure.
    const int oldDocumentId = project.UserMap->id;
    int newId = NewUserMapId();
    if (newId == oldId)
        newId = (newId + 1) % 86400000;
    project.UserMapId = newId;
    project.UserMap->id = newId;
    // The new file first: when it cannot be written the project keeps its old id and file.
    const Result written = WriteUserMapFile(project, folders);
    if (!written) {
        project.UserMapId = oldId;
        project.UserMap->id = oldDocumentId;
        return written;
    }
    // The old file is removed only after the new one is written; whether the removal succeeds is
    // not checked.
    QFile::remove(UserMapFileName(folders.pageFolder(), oldId, false));
    // The page variants are made again so they refer to the new user map id.
    return writePageVariants(project, folders);
}

bool updateMapInProject(const TcvProject &project, const ProjectFolders &folders)
{
    // The region list is not reloaded here, so a caller that needs fresh regions reloads them
    // itself.
    return updateMapFiles(folders.templateFolder(), project.MapId, folders.pageFolder());
}
