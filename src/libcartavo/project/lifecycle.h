// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and Update Map in Project on the page folder, without windows.
//
// New and Open build a new TcvProject and hand it over only on success; they touch no open
// project, so an editor can run them on a worker thread (after loading a blank page) and
// swap the result in on its own thread. Save reads the document only in its first part
// (WriteUserMapFile and saveJob, on the document's thread); staging and packing
// (writeProjectFile) touch no project.
#pragma once

#include "folders.h"
#include "progress.h"

#include "model/project.h"

#include <memory>

enum class ProjectError {
    None,
    ProjectMissing, // "Project does not exist!"
    InvalidProject, // "This is not a valid project file or corrupted!"
    SaveFailed,     // "Unable to save project!"
    UpdateFailed,   // "Update Failed!"
    CopyFailed,     // the template, the engine or the icons cannot be copied into the page
                    // folder, or a page cannot be written there
    Cancelled,
};

// The text the user is shown for an error: the program's fixed message where it has one,
// else the detail.
QString projectErrorText(ProjectError error, const QString &detail = QString());

class ProjectOutcome
{
public:
    ProjectError error = ProjectError::None;
    QString message;                     // what went wrong, naming the file
    std::unique_ptr<TcvProject> project; // New and Open: the project made
    QString fileName;                    // Save: the project file written

    bool isOk() const { return error == ProjectError::None; }
    explicit operator bool() const { return isOk(); }
    QString text() const { return projectErrorText(error, message); }

    static ProjectOutcome failure(ProjectError error, QString message);
};

// The user map id named by the first "ctv5usermap_<id>.js" of folder in name order whose id
// is a whole number; 0 when there is none.
int FindUserMapId(const QString &folder);

// The project file a chosen name saves to: its extension changed to ".cv5".
QString projectFileName(const QString &chosenName);

// Writes ctv5usermap_<U>.js of the project into the page folder.
Result WriteUserMapFile(const TcvProject &project, const ProjectFolders &folders);
// Makes the five page variants in the page folder from the system folder's templates.
Result writePageVariants(const TcvProject &project, const ProjectFolders &folders);

// A new project from template mapId with colour theme (1 to 12; others keep the template's
// colours), unsaved, written to the emptied page folder with the engine, the map files and
// the icon library, its region list loaded. A template that is not installed fails before
// the page folder is touched.
ProjectOutcome NewProjectFromTemplate(const ProjectFolders &folders, int mapId, int theme,
                                      bool compactJson, const Progress &progress = {});

// Opens the project file path into the page folder. A missing file fails before anything is
// touched. Otherwise the page folder is emptied first, as it is on every failure that
// follows: an archive that is refused or damaged, or a user map that does not read, gives
// InvalidProject. Older projects' "icons/" are moved into "mapicons/".
ProjectOutcome OpenProject(const ProjectFolders &folders, const QString &path, bool compactJson,
                           const Progress &progress = {});

// What a save packs, taken from the document.
class SaveJob
{
public:
    QString fileName;       // the project file, ".cv5"
    QStringList filesInUse; // icons, media and share image, relative to the page folder
};
SaveJob saveJob(const TcvProject &project, const ProjectFolders &folders,
                const QString &chosenName);

// Stages the page folder with only the files in use, packs it (deflate level 3) and puts it
// in place of the project file: written beside it under a temporary name, flushed and renamed
// over it, so a failed or killed save never loses the old file. Gives the file written in
// fileName.
ProjectOutcome writeProjectFile(const ProjectFolders &folders, const SaveJob &job,
                                const Progress &progress = {});

// The whole Save on the calling thread: WriteUserMapFile, saveJob, writeProjectFile; on
// success the project takes the file name and is no longer modified. On failure it keeps
// both.
ProjectOutcome SaveProject(TcvProject &project, const ProjectFolders &folders,
                           const QString &chosenName, const Progress &progress = {});

// Save As, before saving: a new user map id (also the user map's id), the old user map file
// replaced by the new one and the page variants made again.
Result renewUserMapId(TcvProject &project, const ProjectFolders &folders);

// Copies the project's map and map data files from its template into the page folder. False
// ("Update Failed!") when either copy fails; the region list is not reloaded.
bool updateMapInProject(const TcvProject &project, const ProjectFolders &folders);
