// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of cartavo-cli. Each takes its arguments (after the command words) and returns
// the process exit code.
#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Cli {

enum ExitCode {
    Ok = 0,
    Failure = 1,
    ReadFailure = 2,
    DataFileFailure = 3,
    InvalidProject = 4,
    WriteFailure = 5,
    ShareFailure = 6,
    FtpFailure = 7,
    NothingMatched = 8,
    Usage = 64
};

void out(const QByteArray &bytes);
void outLine(const QString &text);
void err(const QString &text);
// text with control characters, U+2028 and U+2029 written as a backslash, "u" and four hex
// digits, so that it stays on one line of output.
QString printable(const QString &text);
// Failure when a file cannot be opened, ReadFailure when its content is wrong.
int exitCode(const Result &result);

int usermapNew(const QStringList &args);
int usermapFormat(const QStringList &args);
int usermapElement(const QStringList &args);
int usermapStatement(const QStringList &args);
int usermapSummary(const QStringList &args);
// For the usage text: the FUNCTION and KIND arguments, with what each takes.
QStringList usermapStatementFunctions();
QStringList usermapElementKinds();
int mapdataRegions(const QStringList &args);

int templates(const QStringList &args);
int packageInstall(const QStringList &args);
int templateNew(const QStringList &args);
int templateLayers(const QStringList &args);
int templatePackage(const QStringList &args);
int datafileShow(const QStringList &args);
int theme(const QStringList &args);

int projectNew(const QStringList &args);
int projectInfo(const QStringList &args);
int publish(const QStringList &args);
int share(const QStringList &args);

int ftpUpload(const QStringList &args);

int importRegions(const QStringList &args);

} // namespace Cli
