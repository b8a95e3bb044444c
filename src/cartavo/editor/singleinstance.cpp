// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>

SingleInstance::SingleInstance(QObject *parent) : QObject(parent)
{}

// If USER is unset, USERNAME is used; if both are unset, the name has an empty suffix.
QString SingleInstance::serverName()
{
    // Named after the program's mutex, per user, so users of one machine do not meet.
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return QStringLiteral("ctv5{6B1D40C2-93AE-4F57-B2D8-5E0C7A914F36}-") + user;
}

bool SingleInstance::becomePrimary(const QString &projectFile)
{
    QLocalSocket probe;
    probe.connectToServer(serverName());
    // If another instance answers within 500 ms, the project path is sent as one UTF-8 line and
    // this process is not the primary.
    if (probe.waitForConnected(500)) {
        probe.write(projectFile.toUtf8() + '\n');
        probe.waitForBytesWritten(1000);
        probe.disconnectFromServer();
        return false;
    }
    mServer = new QLocalServer(this);
    // UserAccessOption limits the socket to the current user.
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    // If listening fails, the leftover socket is removed and listening is tried once more.
    if (!mServer->listen(serverName())) {
        // A crashed editor leaves its socket file behind.
        QLocalServer::removeServer(serverName());
        mServer->listen(serverName());
    }
    connect(mServer, &QLocalServer::newConnection, this, &SingleInstance::readHandover);
    return true;
}

void SingleInstance::readHandover()
{
    // All pending connections are taken. Each socket deletes itself when the other instance
    // disconnects.
    while (QLocalSocket *socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Each complete line emits one fileHandedOver with the path trimmed; an incomplete
            // line waits for more data.
            while (socket->canReadLine()) {
                const QString file = QString::fromUtf8(socket->readLine()).trimmed();
                emit fileHandedOver(file);
            }
        });
    }
}

bool SingleInstance::browserRuntimeAvailable(QString *message)
{
    // QTWEBENGINEPROCESS_PATH, if set, names the helper process; otherwise Qt's library
    // executables path is used.
    QString process = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (process.isEmpty())
        process = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                  QStringLiteral("/QtWebEngineProcess");
    if (QFileInfo(process).isExecutable())
        return true;
    *message = QStringLiteral("the browser runtime cannot start: %1 is missing. Install Qt "
                              "WebEngine (package libqt6webenginecore6-bin).")
                   .arg(QDir::toNativeSeparators(process));
    return false;
}
