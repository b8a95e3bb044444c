// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures the user adds to a map are copied into the page folder (infobox pictures into its
// "mapmedia/"), under names that never replace a file already there: a file the undo stack
// or another infobox may still need stays as it is.
#pragma once

#include <QString>

namespace MediaFiles {

// The name a chosen file takes in the media folder: every blank replaced by "_".
QString mediaName(const QString &fileName);

// name when no file of that name is in folder, else the first of name001.ext, name002.ext ...
// that is free.
QString freeName(const QString &folder, const QString &name);

// The name of a resized copy: a three-digit counter at the end of the name (before the
// extension) is dropped when the rest is longer than three characters, then the first free
// name is taken.
QString resizedName(const QString &folder, const QString &name);

// Copies a file into folder under a free name made from its own (blanks replaced when asked);
// the new name, or empty when the copy failed.
QString copyInto(const QString &source, const QString &folder, bool blanksToUnderscores);

// Places a file in folder under its own name, or the first of name001.ext ... that is free or
// already holds the same bytes (then nothing is copied). The name, or empty when the copy
// failed.
QString placeInto(const QString &source, const QString &folder);

} // namespace MediaFiles
