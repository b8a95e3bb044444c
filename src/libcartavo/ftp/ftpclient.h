// SPDX-License-Identifier: GPL-3.0-or-later
// The FTP operations the upload uses, on libcurl. One control connection is kept open from
// connect() to disconnect(); libcurl issues its own CWDs for transfers, so the client keeps
// the current folder itself and always names folders absolutely.
//
// Not thread-safe; one thread at a time (the upload window hands it to the worker).
#pragma once

#include "ftpjob.h"

#include <QString>
#include <QStringList>

class FtpClient
{
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Logs in; afterwards pwd() is the server's login folder. False with error() set.
    bool connectToHost(const FtpJob &job);
    void setPassive(bool passive);
    bool isConnected() const;

    // Asks the server for its current folder and keeps it as the client's.
    bool pwd(QString *folder);
    QString currentFolder() const { return mCurrent; }
    // A relative folder is taken from the current one.
    bool cwd(const QString &folder);
    bool cdup();
    bool mkd(const QString &folder);
    bool nameList(QStringList *names);
    bool list(QString *listing);
    // Stores the local file under its own name in the current folder.
    bool stor(const QString &localFile);
    void disconnect();

    // The server's reply text when it refused, else the transfer library's reason.
    QString error() const { return mError; }

private:
    struct Request;
    bool perform(const Request &request);
    bool command(const QStringList &commands);
    QString urlFor(const QString &folder, const QString &fileName = QString()) const;
    QString absolute(const QString &folder) const;
    // The folder of the last PWD reply becomes the current one.
    void takeFolderFromReplies();

    void *mCurl = nullptr;
    FtpJob mJob;
    bool mPassive = true;
    QString mCurrent;
    QString mError;
    QStringList mReplies;
};
