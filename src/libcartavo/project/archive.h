// SPDX-License-Identifier: GPL-3.0-or-later
// Project files are ZIP archives of a folder, with paths relative to it and folder names
// stored.
#pragma once

#include "base/result.h"
#include "progress.h"

#include <QString>
#include <QtGlobal>

// What one archive may unpack to. A project or package is a map with its icons and media: far
// below these, while a small archive that unpacks to gigabytes (a "zip bomb") is far above.
struct UnpackLimits
{
    static constexpr int kMaxEntries = 10000;
    static constexpr qint64 kMaxTotalBytes = qint64(512) << 20; // 512 MiB
    // An entry larger than kRatioFreeBytes may unpack to at most kMaxRatio times its packed
    // size: map data and pictures pack to a third or a tenth, never a hundredth.
    static constexpr qint64 kRatioFreeBytes = qint64(1) << 20; // 1 MiB
    static constexpr int kMaxRatio = 100;
};

// Unpacks archive into folder, overwriting files there. Archives are untrusted: before
// anything is written every entry is checked, and an entry whose path is absolute, holds a
// ".." part or would land outside folder, or that is a symbolic link, refuses the whole
// archive, as does an archive beyond UnpackLimits (counted from the archive's directory
// and again from the bytes as they are unpacked, which may lie). A refused, unreadable or
// damaged archive gives a ReadError naming the reason; files already unpacked when damage
// shows up stay (the caller empties the folder).
Result ExtractProjectArchive(const QString &archive, const QString &folder,
                             const Progress &progress = {});

// Packs every file and folder under folder into a new archive (deflate at compressionLevel,
// 1 to 9), replacing archive only once it is complete. Symbolic links are left out.
Result CreateProjectArchive(const QString &folder, const QString &archive, int compressionLevel,
                            const Progress &progress = {});
