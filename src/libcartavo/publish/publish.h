// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing: the page folder turned into a folder of plain web files that works on any web
// server or from the disk, with only the icons and media the map uses, and the embed code
// for pages of the user's own.
#pragma once

#include "project/progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TcvProject;

// What a publish writes, taken from the document on its own thread.
class PublishJob
{
public:
    QString pageFolder;
    QString target;          // the chosen folder, with a trailing "/"
    QString userMapFile;     // ctv5usermap_<U>.js
    QByteArray userMapBytes; // the user map without the editing view
    QStringList filesInUse;  // icons, media and share image, relative to the page folder
    int userMapId = 0;
    int mapId = 0;
    QString pageTitle; // the published pages' <title>: the map title, else the map's name
};
PublishJob publishJob(const TcvProject &project, const QString &pageFolder, const QString &target);

// Copies the page folder into the target over what is there, puts the user map without the
// editing view in it, removes the preview layouts and the capture page, and refills
// "mapicons/" and "mapmedia/" with only the files in use (removing them when they stay
// empty). A target inside the page folder is refused. Links in the target are replaced, never
// followed. Touches no project, so it may run on a worker thread. False when any file could not
// be written whole, icons and media included (the target may then hold part of it).
bool publishFiles(const PublishJob &job, const Progress &progress = {});

// Whether to ask before publishing into folder: it exists, holds something, and is not an
// earlier publish of this map (no ctv5.html there that loads ctv5usermap_<userMapId>.js).
// A folder that does not exist is made by the publish and needs no question.
bool publishFolderNeedsConfirmation(const QString &folder, int userMapId);

// The lines of the publishing dialog's list of files to upload ("- ctv5.html", ...,
// "- mapicons (folder)", "- mapmedia (folder)", "- other resource files (e.g. image)"),
// naming only what the publish wrote into the job's target.
QStringList publishedFileLines(const PublishJob &job);

// The whole publish on the calling thread: publishJob and publishFiles, then the editing
// view is kept again (captured) and the page folder's user map file rewritten with it.
// The project counts as modified afterwards.
bool publishProject(TcvProject &project, const QString &pageFolder, const QString &target,
                    const Progress &progress = {});

// After a publish the editing view is written again: captured set, the page folder's user
// map file rewritten and the project marked modified.
void keepEditingView(TcvProject &project, const QString &pageFolder);

// The files a published folder never holds: the preview layouts and the capture page.
extern const QStringList kUnpublishedPages;

// The base address of the embed code: empty, or with fullPath the trimmed address with a "/"
// appended when it does not end with one.
QString embedBaseAddress(bool fullPath, const QString &address);

// The embed code: each line of the template (UTF-8) with "%_PROJECT_ID_%", "%_BASE_%" and
// "%_RESPONSIVEMAP_%" ("true" or "false") replaced, lines joined with "\n".
QString embedCode(const QByteArray &codeTemplate, int userMapId, const QString &baseAddress,
                  bool responsive);
// The same from the system folder's "code.txt"; empty when it cannot be read.
QString embedCodeFromFile(const QString &codeFile, int userMapId, const QString &baseAddress,
                          bool responsive);

// The name for the next captured share image in mediaFolder: "cartavohtml5-social.png", or
// when that file exists the first free "cartavohtml5-social001.png", "...002.png", ...
QString freeCaptureName(const QString &mediaFolder);
