// SPDX-License-Identifier: GPL-3.0-or-later
// "cartavo --export OUT FILE.cv5": a picture of a project's map without a window on the
// screen, beside a running editor (it works in a working folder of its own).
#pragma once

#include <QString>

// Exit codes: 0 written, 1 a missing project, 4 a project that is not valid, 5 no picture,
// 64 an output name whose extension is no picture format.
int runMapExport(const QString &outFile, const QString &projectFile);
