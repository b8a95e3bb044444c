// SPDX-License-Identifier: GPL-3.0-or-later
// The reduction shared by Save, Publish and Share: of the page folder's "mapicons/",
// "mapmedia/" and the pictures at its top only what the map uses goes along.
#pragma once

#include <QString>
#include <QStringList>

class TcvUserMap;

// The files of the page folder the map uses, as paths relative to it with "/": the icons of
// markers and of icon legend entries, every file of "mapmedia/" that an infobox of a region,
// marker, path, curve, polygon or rectangle refers to as "%_BASE_%mapmedia/" + its name, and
// the share image, the map's background picture, and the pictures at the top of the page
// folder that an infobox refers to as "%_BASE_%" + their name. Paths that would leave the page
// folder are never listed. Reads the document, so it runs where the document lives; only
// "mapmedia/" is listed from disk.
QStringList filesInUse(const TcvUserMap &userMap, const QString &pageFolder);

// A picture at the top of the page folder (a background, say) goes along only when in use: a
// picture that was replaced stays in the page folder until then, for undo.
bool isPagePicture(const QString &fileName);

// Empties target's "mapicons/" and "mapmedia/", copies each listed file that exists from
// the page folder to the same path under target, and removes those two folders when they
// stay empty. False when a file that exists could not be copied.
bool copyFilesInUse(const QStringList &files, const QString &pageFolder, const QString &target);

// Copies the page folder tree into target, over files already there, leaving out
// "mapicons/" and "mapmedia/" (copyFilesInUse fills them) and symbolic links. False when a
// copy fails.
bool copyPageFolderWithoutReduced(const QString &pageFolder, const QString &target);
