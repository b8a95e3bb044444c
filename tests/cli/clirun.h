// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-cli run as a separate process, as scripts use it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>

// Runs the tool at CLI_PATH as a child process and returns its exit code and both output streams;
// readAll loads a file's bytes, or none when it cannot open.
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

inline Run cli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(CLI_PATH), args);
    process.waitForFinished(60000);
    // A crash reports -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
