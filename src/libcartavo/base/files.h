// SPDX-License-Identifier: GPL-3.0-or-later
// Folders and files: the folder chores, the names of the engine's files, and reading and
// writing whole files safely.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Appends the native separator "/" unless the path is empty or already ends with it.
QString IncludeTrailingBackslash(const QString &path);

QString AppDataFolder();
bool IsFolderEmpty(const QString &folder);
// Deletes what the folder holds and keeps the folder. Links are removed, never followed: a
// link in the folder's own place is replaced by an empty folder.
void ClearFolder(const QString &folder);
void ListFolder(const QString &folder, QStringList &list, bool recursive);
// Copies a folder tree over the target's files; a link inside the target where a folder or
// file goes is replaced, never written through.
bool CopyFolder(const QString &source, const QString &target);
// Copies one file, making the target's folder and replacing a file already there. Not
// flushed to the disk: for working copies, not for the user's files.
bool copyFileOver(const QString &source, const QString &target);
// Writes bytes as a new file at path in the same way: a link there is replaced, and every byte
// is checked to have been written.
Result writeFileOver(const QString &path, const QByteArray &bytes);
// folder + relative, cleaned, when relative is a relative path without a ".." part that stays
// inside folder; otherwise empty. Used for paths that come from documents and archives.
QString pathInsideFolder(const QString &folder, const QString &relative);
qint64 GetFileSize64(const QString &path);

QString MapFileName(const QString &folder, int mapId, bool inSubFolder);
QString MapDataFileName(const QString &folder, int mapId, bool inSubFolder);
QString UserMapFileName(const QString &folder, int userMapId, bool inSubFolder);

// Milliseconds since local midnight.
int NewUserMapId();

// The whole content of a file; a FileError naming it when it cannot be opened.
Result readWholeFile(const QString &path, QByteArray &bytes);
// Creates or replaces the file; the old file is replaced only once every byte is written,
// so a failure never leaves a half-written file.
Result writeFileSafely(const QString &path, const QByteArray &bytes);
// Copies source over target in the same way, a piece at a time.
Result copyFileSafely(const QString &source, const QString &target);
