// SPDX-License-Identifier: GPL-3.0-or-later
// A real local FTP server for tests (ftpserver.py on pyftpdlib), and the small published
// folder the FTP tests upload.
#pragma once

#include "ftp/ftpjob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// pyftpdlib on 127.0.0.1 with a free port, serving a scratch folder to mapper/secret.
class FtpServer
{
public:
    // Starts the script with the served root (the "root" subfolder of the scratch folder) and then
    // any options. It then reads the script's stdout until a "PORT n" line gives the listening
    // port, for example "PORT 2121" gives 2121. If no such line arrives within 30 s of a read,
    // mPort stays 0, which every test checks through port() before going on.
    explicit FtpServer(const QStringList &options = {})
    {
        QStringList args{QStringLiteral(FTP_TESTS "ftpserver.py"), root()};
        // With "--tls" the scratch folder path is added after the options; caFile() expects ca.pem
        // in that same folder.
        if (options.contains(QStringLiteral("--tls")))
            args << options << mDir.path();
        else
            args << options;
        // Only stdout is read below, so stderr goes straight to the test's own stderr and can't
        // break the PORT search.
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QStringLiteral("/usr/bin/python3"), args);
        while (mProcess.waitForReadyRead(30000)) {
            const QByteArray line = mProcess.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                mPort = line.mid(5).toInt();
                break;
            }
        }
    }
    ~FtpServer() { stop(); }
    // Kills and reaps the script; once it has ended, further calls (including the one from the
    // destructor) do nothing.
    void stop()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished();
        }
    }
    int port() const { return mPort; }
    // Lives inside the QTemporaryDir, so everything uploaded there is removed with the server
    // object.
    QString root() const { return mDir.path() + QStringLiteral("/root"); }
    QString caFile() const { return mDir.path() + QStringLiteral("/ca.pem"); }

    // Fills in the credentials the script serves (mapper/secret) and this server's port; passive
    // mode, TLS and the CA file stay at FtpJob's defaults for the test to set.
    FtpJob job(const QString &localRoot = QString()) const
    {
        FtpJob job;
        job.host = QStringLiteral("127.0.0.1");
        job.port = mPort;
        job.login = QStringLiteral("mapper");
        job.password = QStringLiteral("secret");
        job.localRoot = localRoot;
        return job;
    }

private:
    QTemporaryDir mDir;
    QProcess mProcess;
    int mPort = 0;
};

// Creates missing parent folders first; on an open failure QVERIFY records the failure and returns
// without writing.
inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing file reads as "<missing>", so a comparison fails with a readable value, and tests
    // can assert a file is absent by comparing against it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A published folder of 7 files with both media folders and a name with a blank.
inline const QStringList kPublished = {
    QStringLiteral("ctv5.html"),
    QStringLiteral("ctv5.js"),
    QStringLiteral("mapicons/pin.png"),
    QStringLiteral("mapicons/star.png"),
    QStringLiteral("mapmedia/photo 1.jpg"),
    QStringLiteral("mapmedia/logo.gif"),
    QStringLiteral("usermap.js"),
};

// Each file's content is its relative name plus " content", e.g. "ctv5.js content", which the
// upload tests compare byte for byte.
inline void makePublished(const QString &root)
{
    for (const QString &file : kPublished)
        writeFile(root + QLatin1Char('/') + file, file.toUtf8() + " content");
}
