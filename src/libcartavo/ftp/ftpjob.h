// SPDX-License-Identifier: GPL-3.0-or-later
// What an FTP upload needs to know, built from the FTP settings, and the remote folder
// listing as the upload window shows it.
#pragma once

#include <QList>
#include <QString>

class TcvFtpSection;

struct FtpJob
{
    QString host;
    int port = 21;
    QString login;
    QString password;
    bool passive = true;
    // Explicit TLS (AUTH TLS) before login; caFile adds a trusted authority (empty: system's).
    bool tls = false;
    QString caFile;
    // The published folder, with a trailing separator.
    QString localRoot;
    // Absolute, with leading and trailing "/".
    QString remoteFolder = QStringLiteral("/");
    // The server's current folder right after login.
    QString startFolder;
    QString pageFileName = QStringLiteral("ctv5.html");

    static FtpJob fromSettings(const TcvFtpSection &settings, const QString &publishFolder);
};

// The port text's integer value, 21 when it is not an integer.
int ftpPortFromText(const QString &text);
// "\" to "/", leading and trailing "/" ensured; an empty folder is "/".
QString normaliseRemoteFolder(const QString &folder);
// "http://" + host + remote folder + page file name.
QString ftpPageAddress(const FtpJob &job);
// The address with the start folder's text removed, for servers whose login folder is the
// web root. A start folder of "/" says nothing about the web root, so the address stays.
QString ftpSuggestedAddress(const QString &address, const QString &startFolder);

struct FtpRemoteEntry
{
    QString name;
    bool isFolder = false;
    bool operator==(const FtpRemoteEntry &other) const = default;
};

// A detailed (LIST) listing in Unix or DOS style: folders first, "." and ".." dropped.
QList<FtpRemoteEntry> parseFtpListing(const QString &listing);
