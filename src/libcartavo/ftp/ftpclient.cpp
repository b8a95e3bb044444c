// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftpclient.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

namespace {

// libcurl wants its global set-up once per process, before any thread uses it.
void ensureCurlGlobal()
{
    // C++ runs a function-local static's initialiser exactly once, even when threads race, so
    // curl_global_init runs only for the first FtpClient made in the process.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(done);
}

// libcurl's header callback: for FTP it receives the server's reply lines, and each one is stored
// trimmed as one entry. It must return the full byte count, because any other value makes libcurl
// abort the transfer.
size_t appendReply(char *data, size_t size, size_t count, void *user)
{
    auto *replies = static_cast<QStringList *>(user);
    replies->append(QString::fromUtf8(data, qsizetype(size * count)).trimmed());
    return size * count;
}

// Download data (NLST or LIST text) is appended to the QByteArray the request points at.
size_t appendBody(char *data, size_t size, size_t count, void *user)
{
    static_cast<QByteArray *>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// Returns the bytes read from the open file; 0 at the end of the file ends the upload, and a read
// error aborts the transfer.
size_t readFile(char *buffer, size_t size, size_t count, void *user)
{
    const qint64 read = static_cast<QFile *>(user)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// Control-channel text must not smuggle in a second command.
bool safeForControl(const QString &text)
{
    // FTP commands end at a line break, so CR, LF or NUL in the text would let one value carry a
    // second command.
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) &&
           !text.contains(QChar(0));
}

// The folder in a PWD reply: 257 "<folder>" ..., with "" standing for one quote.
QString folderFromPwdReply(const QString &reply)
{
    // With no quote at all the result is empty. Worked example: 257 "/a ""b"" c" is current gives
    // /a "b" c. A reply with no closing quote yields everything after the opening one.
    const int open = reply.indexOf(QLatin1Char('"'));
    if (open < 0)
        return QString();
    QString folder;
    for (int i = open + 1; i < reply.size(); ++i) {
        if (reply[i] == QLatin1Char('"')) {
            if (i + 1 < reply.size() && reply[i + 1] == QLatin1Char('"')) {
                folder += QLatin1Char('"');
                ++i;
                continue;
            }
            break;
        }
        folder += reply[i];
    }
    return folder;
}

} // namespace

struct FtpClient::Request
{
    QString url;
    QStringList quote;
    bool nobody = false;
    bool namesOnly = false;
    QByteArray *body = nullptr;
    QFile *upload = nullptr;
};

FtpClient::FtpClient()
{
    ensureCurlGlobal();
}

FtpClient::~FtpClient()
{
    disconnect();
}

// Any previous handle is freed first, and the job, mode and error are replaced. An empty login
// path with nobody set means only the login happens. mCurrent starts as "/" and is replaced by
// libcurl's entry path, the server's folder after login, when one is known.
bool FtpClient::connectToHost(const FtpJob &job)
{
    disconnect();
    mJob = job;
    mPassive = job.passive;
    mError.clear();
    if (!safeForControl(job.host) || !safeForControl(job.login) || !safeForControl(job.password)) {
        mError = QStringLiteral("The host, login or password holds a line break");
        return false;
    }
    mCurl = curl_easy_init();
    if (!mCurl) {
        mError = QStringLiteral("Could not start the FTP client");
        return false;
    }
    mCurrent = QStringLiteral("/");
    // Logging in and nothing else: an empty path makes libcurl send no CWD.
    Request login;
    login.url = QStringLiteral("ftp://%1:%2/").arg(job.host).arg(job.port);
    login.nobody = true;
    if (!perform(login)) {
        disconnect();
        return false;
    }
    char *entry = nullptr;
    if (curl_easy_getinfo(mCurl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
        mCurrent = QString::fromUtf8(entry);
    return true;
}

// Takes effect from the next request, because perform() sets the mode on each call.
void FtpClient::setPassive(bool passive)
{
    mPassive = passive;
}

bool FtpClient::isConnected() const
{
    return mCurl != nullptr;
}

// Can be called repeatedly. mCurrent and mJob stay as they were, so perform() answers "Not
// connected" until connectToHost() runs again.
void FtpClient::disconnect()
{
    if (mCurl) {
        curl_easy_cleanup(mCurl);
        mCurl = nullptr;
    }
}

// Example: with mCurrent "/www", "maps" becomes "/www/maps" and "/x" stays "/x". No ".." or "." is
// resolved.
QString FtpClient::absolute(const QString &folder) const
{
    if (folder.startsWith(QLatin1Char('/')))
        return folder;
    QString base = mCurrent;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + folder;
}

QString FtpClient::urlFor(const QString &folder, const QString &fileName) const
{
    // The whole folder as one encoded segment: with a single CWD libcurl sends it unchanged.
    QString url = QStringLiteral("ftp://%1:%2/").arg(mJob.host).arg(mJob.port);
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url += QString::fromLatin1(QUrl::toPercentEncoding(path)) + QLatin1Char('/');
    url += QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    return url;
}

// curl_easy_reset drops every option from the last request but keeps the live connection, so the
// login survives. That is why all options, the callbacks included, are set again on each call.
bool FtpClient::perform(const Request &request)
{
    if (!mCurl) {
        mError = QStringLiteral("Not connected");
        return false;
    }
    CURL *curl = mCurl;
    curl_easy_reset(curl);
    mReplies.clear();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toUtf8();
    const QByteArray user = mJob.login.toUtf8();
    const QByteArray password = mJob.password.toUtf8();
    const QByteArray caFile = mJob.caFile.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // libcurl then uses no signals for timeouts, which it needs when it runs off the main thread,
    // as it does in the upload worker.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled server ends the upload instead of hanging it.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    // SINGLECWD sends the whole decoded folder in a single CWD, so the absolute path from urlFor()
    // arrives as one command.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &mReplies);
    // Active mode. "-" lets libcurl take the local address of the control connection for PORT.
    if (!mPassive)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // CURLUSESSL_ALL fails the request unless both control and data channels use TLS.
    // CURLFTPAUTH_TLS sends AUTH TLS first.
    if (mJob.tls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        if (!caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    }
    // libcurl fails the request at the first quote command the server refuses, and the refusal is
    // then the last reply.
    curl_slist *quote = nullptr;
    for (const QString &line : request.quote)
        quote = curl_slist_append(quote, line.toUtf8().constData());
    if (quote)
        curl_easy_setopt(curl, CURLOPT_QUOTE, quote);
    if (request.nobody)
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // DIRLISTONLY makes libcurl use NLST, which returns names only.
    if (request.namesOnly)
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    // A write callback is always set, so data for a request without a body target is caught here
    // and dropped.
    QByteArray discard;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, request.body ? request.body : &discard);
    // The size is given so libcurl can announce it and end the upload when the file's bytes are
    // sent.
    if (request.upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, request.upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.upload->size()));
    }

    // The quote list is freed after the call whatever the outcome, and libcurl does not keep it
    // past this request.
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(quote);
    if (code == CURLE_OK)
        return true;

    // The server's own words when its last reply refused something, else libcurl's.
    mError.clear();
    // Example: a last reply of "550 Permission denied" becomes the error as is. When the last
    // reply is not a 4xx or 5xx refusal, libcurl's detailed buffer is used, or its generic text
    // for the code when the buffer is empty.
    if (!mReplies.isEmpty() && (mReplies.last().startsWith(QLatin1Char('4')) ||
                                mReplies.last().startsWith(QLatin1Char('5'))))
        mError = mReplies.last();
    if (mError.isEmpty()) {
        mError = errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                : QString::fromUtf8(curl_easy_strerror(code));
    }
    // A dropped or failed login leaves no usable connection.
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_LOGIN_DENIED || code == CURLE_SEND_ERROR ||
        code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING || code == CURLE_OPERATION_TIMEDOUT ||
        code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CONNECT_ERROR ||
        code == CURLE_USE_SSL_FAILED)
        disconnect();
    return false;
}

// Each line is checked before anything is sent. The commands then run against the root URL with no
// transfer, which sends no CWD of its own.
bool FtpClient::command(const QStringList &commands)
{
    for (const QString &line : commands) {
        if (!safeForControl(line)) {
            mError = QStringLiteral("A folder name holds a line break");
            return false;
        }
    }
    Request request;
    request.url = QStringLiteral("ftp://%1:%2/").arg(mJob.host).arg(mJob.port);
    request.quote = commands;
    request.nobody = true;
    return perform(request);
}

// Searches from the newest reply for the first 257. When its folder cannot be parsed, mCurrent
// keeps its value, and a reply list with no 257 changes nothing.
void FtpClient::takeFolderFromReplies()
{
    for (auto it = mReplies.crbegin(); it != mReplies.crend(); ++it) {
        if (it->startsWith(QStringLiteral("257"))) {
            const QString found = folderFromPwdReply(*it);
            if (!found.isEmpty())
                mCurrent = found;
            return;
        }
    }
}

// libcurl's CWDs for earlier transfers may have moved the server's folder, so the client's folder
// is entered again before PWD asks for it.
bool FtpClient::pwd(QString *folder)
{
    if (!command({QStringLiteral("CWD ") + mCurrent, QStringLiteral("PWD")}))
        return false;
    takeFolderFromReplies();
    if (folder)
        *folder = mCurrent;
    return true;
}

// Example: from "/www", cwd("maps") sends CWD /www/maps. mCurrent becomes that path, then the PWD
// reply may replace it with the server's own spelling.
bool FtpClient::cwd(const QString &folder)
{
    const QString target = absolute(folder);
    if (!command({QStringLiteral("CWD ") + target, QStringLiteral("PWD")}))
        return false;
    mCurrent = target;
    takeFolderFromReplies();
    return true;
}

// The child folder is re-entered first so CDUP starts where the client believes it is. Only the
// PWD reply moves mCurrent, so if it cannot be parsed mCurrent stays on the child.
bool FtpClient::cdup()
{
    if (!command(
            {QStringLiteral("CWD ") + mCurrent, QStringLiteral("CDUP"), QStringLiteral("PWD")}))
        return false;
    takeFolderFromReplies();
    return true;
}

bool FtpClient::mkd(const QString &folder)
{
    return command({QStringLiteral("MKD ") + absolute(folder)});
}

// Example: a line "/www/maps/" becomes "maps". trimmed() also drops a trailing CR from CRLF
// listings, and blank lines are skipped. names is cleared only on success.
bool FtpClient::nameList(QStringList *names)
{
    QByteArray body;
    Request request;
    request.url = urlFor(mCurrent);
    request.namesOnly = true;
    request.body = &body;
    if (!perform(request))
        return false;
    names->clear();
    for (const QString &line : QString::fromUtf8(body).split(QLatin1Char('\n'))) {
        // Some servers answer with paths; only the last part is the name.
        QString name = line.trimmed();
        while (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (!name.isEmpty())
            names->append(name);
    }
    return true;
}

// The raw LIST text of the current folder, which parseFtpListing() reads.
bool FtpClient::list(QString *listing)
{
    QByteArray body;
    Request request;
    request.url = urlFor(mCurrent);
    request.body = &body;
    if (!perform(request))
        return false;
    *listing = QString::fromUtf8(body);
    return true;
}

// The file is opened first so that an unreadable file is reported before anything goes to the
// server. The remote name is percent-encoded in the URL. QFile closes the file when it goes out of
// scope.
bool FtpClient::stor(const QString &localFile)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        mError = QStringLiteral("Cannot read %1: %2").arg(localFile, file.errorString());
        return false;
    }
    const QString name = QFileInfo(localFile).fileName();
    if (!safeForControl(name)) {
        mError = QStringLiteral("A file name holds a line break: %1").arg(localFile);
        return false;
    }
    Request request;
    request.url = urlFor(mCurrent, name);
    request.upload = &file;
    return perform(request);
}
