// SPDX-License-Identifier: GPL-3.0-or-later
// Where a project lives: the program's shipped folders and the working folder in which the
// open project is unpacked (the page folder), staged for saving and shared. Every path ends
// with "/".
#pragma once

#include <QString>
#include <QStringList>

class ProjectFolders
{
public:
    // The editor passes its working folder; the command line a temporary one of its own.
    explicit ProjectFolders(const QString &programFolder,
                            const QString &workingFolder = defaultWorkingFolder());

    // "Cartavo_HTML5/" in the user's application data folder.
    static QString defaultWorkingFolder();

    QString programFolder() const { return mProgram; }
    QString templateFolder() const { return mProgram + QStringLiteral("maps/"); }
    QString iconLibraryFolder() const { return mProgram + QStringLiteral("mapicons/"); }
    QString languagesFolder() const { return mProgram + QStringLiteral("languages/"); }
    QString systemFolder() const { return mProgram + QStringLiteral("files/system/"); }

    QString workingFolder() const { return mWorking; }
    QString pageFolder() const { return mWorking + QStringLiteral("preview/"); }
    QString installFolder() const { return mWorking + QStringLiteral("install/"); }
    QString downloadFolder() const { return mWorking + QStringLiteral("download/"); }
    QString sharingFolder() const { return mWorking + QStringLiteral("sharing/"); }
    QString saveFolder() const { return mWorking + QStringLiteral("saving/"); }
    QString archiveFolder() const { return mWorking + QStringLiteral("project/"); }

    // Makes the working folder and all its subfolders, with their parents. False when one
    // cannot be made.
    bool createWorkingFolders() const;

    // A name for QTemporaryDir: "<stem>-<process id>-XXXXXX" in the system's temporary folder.
    // The folders of this kind that processes no longer running left behind (a process that
    // was killed cannot remove its own) are removed first.
    static QString temporaryWorkingFolderTemplate(const QString &stem);
    // Removes the folders "<stem>-<pid>-*" in tempFolder that belong to this user and whose
    // process is no longer running; gives how many went.
    static int removeStaleWorkingFolders(const QString &stem, const QString &tempFolder);

    // The page variants made from the system folder's templates of the same name.
    static const QStringList kPageVariants;

private:
    QString mProgram;
    QString mWorking;
};
