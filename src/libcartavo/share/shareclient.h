// SPDX-License-Identifier: GPL-3.0-or-later
// Instant sharing, the conversation with the sharing server: an upload id with its secret
// hash, the address to post files to, one multipart post per file, and the addresses the
// shared map is then reached at.
#pragma once

#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>

class TcvProject;

// The server address as the settings keep it, trimmed and ending with "/"; empty when it is not
// an http or https address.
QString shareBaseAddress(const QString &server);

// What the server hands out for one share. Anything missing or malformed leaves the values
// unset (id 0, empty texts), which the caller takes as "the server did not answer".
struct UploadTicket
{
    qint64 id = 0;
    QString hash;   // part of every address of the share; letters, digits, "-" and "_" only
    QUrl uploadUrl; // http or https
    bool isValid() const { return id > 0 && !hash.isEmpty() && uploadUrl.isValid(); }
};

// The JSON replies of the two requests. The hash goes into pages and embed code, so a hash
// with other characters is refused; the upload address may be relative to the base address,
// and never leaves https for http.
void readUploadIdReply(const QByteArray &reply, UploadTicket &ticket);
void readUploadUrlReply(const QByteArray &reply, const QString &baseAddress, UploadTicket &ticket);

// V: base + "view/" + id + "/" + hash + "/", without the base's user name and password: the
// address is shown, copied into embed code and written into the shared pages.
QString viewAddress(const QString &baseAddress, const UploadTicket &ticket);

// The address without "user:password@".
QString withoutUserInfo(const QString &address);

// The most a reply of the sharing server is read to: its replies are short JSON objects.
constexpr qint64 kMaxShareReplyBytes = 16 * 1024;

struct UploadResult
{
    int total = 0;
    int failed = 0;
    QString firstError; // the reason of the first failed post
};

// Blocking calls that run a local event loop while they wait, so that windows keep painting.
class ShareClient
{
public:
    explicit ShareClient(const QString &baseAddress, int timeoutMilliseconds = 30000);

    QString baseAddress() const { return mBase; }

    // Both requests; an invalid ticket when either fails or lacks its members.
    UploadTicket requestTicket();

    // Posts every file of folder (sharedFiles order) as "UploadId", "UrlHash" (which proves
    // to the server that the upload is the sharer's), "UploadPath" and "UploadFile"; ".svg"
    // files as "image/svg+xml". afterFile(done, total) runs after each post, failed or not.
    UploadResult uploadFolder(const UploadTicket &ticket, const QString &folder,
                              const std::function<void(int, int)> &afterFile = {});

private:
    // The reply's body, or an empty array with error set. A reply longer than
    // kMaxShareReplyBytes is broken off and counts as an error.
    QByteArray get(const QUrl &url, QString *error = nullptr);
    bool postFile(const UploadTicket &ticket, const QString &folder, const QString &relative,
                  QString &error);

    QString mBase;
    int mTimeout;
    QNetworkAccessManager mNetwork;
};
