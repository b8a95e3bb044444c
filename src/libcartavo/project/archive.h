// SPDX-License-Identifier: GPL-3.0-or-later
// Project files are ZIP archives of a folder, with paths relative to it and folder names
// stored.
#pragma once

#include "base/result.h"
#include "progress.h"

#include <QString>

// Unpacks archive into folder, overwriting files there. Archives are untrusted: before
// anything is written every entry is checked, and an entry whose path is absolute, holds a
// ".." part or would land outside folder, or that is a symbolic link, refuses the whole
// archive. A refused, unreadable or damaged archive gives a ReadError; files already
// unpacked when damage shows up stay (the caller empties the folder).
Result ExtractProjectArchive(const QString &archive, const QString &folder,
                             const Progress &progress = {});

// Packs every file and folder under folder into a new archive (deflate at compressionLevel,
// 1 to 9), replacing archive only once it is complete. Symbolic links are left out.
Result CreateProjectArchive(const QString &folder, const QString &archive, int compressionLevel,
                            const Progress &progress = {});
