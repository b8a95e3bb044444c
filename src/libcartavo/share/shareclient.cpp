// SPDX-License-Identifier: GPL-3.0-or-later
#include "shareclient.h"

#include "sharefolder.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>

QString shareBaseAddress(const QString &server)
{
    // Trimmed before parsing, and StrictMode refuses addresses with invalid characters rather than
    // repairing them.
    QString base = server.trimmed();
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

namespace {

QJsonObject jsonObject(const QByteArray &reply)
{
    // Malformed JSON or a reply that is not an object gives an empty object, so every member read
    // from it is missing.
    return QJsonDocument::fromJson(reply).object();
}

} // namespace

void readUploadIdReply(const QByteArray &reply, UploadTicket &ticket)
{
    const QJsonObject object = jsonObject(reply);
    const QJsonValue id = object.value(QStringLiteral("UploadId"));
    const QString hash = object.value(QStringLiteral("UrlHash")).toString();
    static const QRegularExpression safeHash(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    // Whole numbers only: a fraction or text is no id.
    const double number = id.toDouble(0);
    // Refused: a non-number, a value below 1 or above the bound, a fraction (3.5 differs from its
    // qint64 cast 3), or a hash outside the pattern. Both members are then cleared.
    if (!id.isDouble() || number < 1 || number > 9007199254740991.0 || number != qint64(number) ||
        !safeHash.match(hash).hasMatch()) {
        ticket.id = 0;
        ticket.hash.clear();
        return;
    }
    ticket.id = qint64(number);
    ticket.hash = hash;
}

void readUploadUrlReply(const QByteArray &reply, const QString &baseAddress, UploadTicket &ticket)
{
    // Cleared first, so any refusal below leaves the ticket invalid.
    ticket.uploadUrl.clear();
    const QString text = jsonObject(reply).value(QStringLiteral("UploadUrl")).toString().trimmed();
    if (text.isEmpty())
        return;
    const QUrl base(baseAddress);
    const QUrl url = base.resolved(QUrl(text));
    const bool web =
        url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // Files going out in the clear after the server was reached privately would be a downgrade.
    const bool downgrade =
        base.scheme() == QLatin1String("https") && url.scheme() != QLatin1String("https");
    // Kept only when it is valid, has a web scheme and a host, and does not leave https.
    if (url.isValid() && web && !url.host().isEmpty() && !downgrade)
        ticket.uploadUrl = url;
}

QString withoutUserInfo(const QString &address)
{
    QUrl url(address);
    // An invalid address, or one without user info, is returned exactly as given.
    if (!url.isValid() || url.userInfo().isEmpty())
        return address;
    url.setUserInfo(QString());
    return url.toString();
}

QString viewAddress(const QString &baseAddress, const UploadTicket &ticket)
{
    // baseAddress is expected to end with "/", as shareBaseAddress makes it.
    return withoutUserInfo(baseAddress) + QStringLiteral("view/") + QString::number(ticket.id) +
           QLatin1Char('/') + ticket.hash + QLatin1Char('/');
}

ShareClient::ShareClient(const QString &baseAddress, int timeoutMilliseconds)
    : mBase(baseAddress)
    , mTimeout(timeoutMilliseconds)
{
    // Redirects are followed only when they do not go from https to http.
    mNetwork.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

namespace {

// Waits for the reply with a local event loop; the transfer timeout ends replies that hang,
// and a reply that grows beyond kMaxShareReplyBytes is aborted (tooLong set) instead of
// being kept in memory.
void waitFor(QNetworkReply *reply, bool &tooLong)
{
    tooLong = false;
    // Aborts once the buffered body or the stated Content-Length passes the limit; the tooLong
    // test keeps abort from being called twice.
    const auto check = [reply, &tooLong] {
        const qint64 stated = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (!tooLong &&
            (reply->bytesAvailable() > kMaxShareReplyBytes || stated > kMaxShareReplyBytes)) {
            tooLong = true;
            reply->abort();
        }
    };
    // Checked once before waiting, in case the headers have already arrived.
    check();
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, check);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, check);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // loop.exec() runs only while a finished signal can still come, since a finished reply would
    // never quit the loop.
    if (!reply->isFinished())
        loop.exec();
}

QString replyError(QNetworkReply *reply, bool tooLong)
{
    // Tested first because the abort leaves a cancellation error whose text would hide the real
    // reason.
    if (tooLong)
        return QStringLiteral("the reply is longer than %1 bytes").arg(kMaxShareReplyBytes);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP status was set, which passes when Qt reports no error. Any status
    // outside 2xx fails even without a network error.
    if (reply->error() == QNetworkReply::NoError &&
        (status == 0 || (status >= 200 && status < 300)))
        return QString();
    // Example: "HTTP 404 Not Found".
    if (status != 0)
        return QStringLiteral("HTTP %1 %2")
            .arg(status)
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    return reply->errorString();
}

} // namespace

QByteArray ShareClient::get(const QUrl &url, QString *error)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(mTimeout);
    QNetworkReply *reply = mNetwork.get(request);
    bool tooLong = false;
    waitFor(reply, tooLong);
    const QString problem = replyError(reply, tooLong);
    // The body is read only on success, so a failing request returns an empty array.
    const QByteArray body = problem.isEmpty() ? reply->readAll() : QByteArray();
    // deleteLater rather than delete, as the reply may still have queued signals.
    reply->deleteLater();
    if (error)
        *error = problem;
    return body;
}

UploadTicket ShareClient::requestTicket()
{
    UploadTicket ticket;
    if (mBase.isEmpty())
        return ticket;
    // The second request is made only when the first gave a usable id and hash.
    readUploadIdReply(get(QUrl(mBase + QStringLiteral("_api/getUploadId/"))), ticket);
    if (ticket.id == 0)
        return ticket;
    readUploadUrlReply(get(QUrl(mBase + QStringLiteral("_api/getUploadUrl/"))), mBase, ticket);
    return ticket;
}

namespace {

QHttpPart textPart(const char *name, const QByteArray &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"") + name + '"');
    part.setBody(value);
    return part;
}

// A file name as a quoted header value: quotes, backslashes and line breaks would end it early.
QByteArray quotedFileName(const QString &name)
{
    QByteArray bytes = name.toUtf8();
    for (char &c : bytes) {
        // Multi-byte UTF-8 sequences never contain these bytes, so only these four characters
        // become "_".
        if (c == '"' || c == '\\' || c == '\r' || c == '\n')
            c = '_';
    }
    return bytes;
}

} // namespace

bool ShareClient::postFile(const UploadTicket &ticket, const QString &folder,
                           const QString &relative, QString &error)
{
    auto *file = new QFile(folder + relative);
    if (!file->open(QIODevice::ReadOnly)) {
        error = relative + QStringLiteral(": ") + file->errorString();
        // The file has no parent yet, so it is freed directly.
        delete file;
        return false;
    }
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The multipart owns the file and the reply later owns the multipart, so deleteLater on the
    // reply frees all three.
    file->setParent(multi);
    multi->append(textPart("UploadId", QByteArray::number(ticket.id)));
    multi->append(textPart("UrlHash", ticket.hash.toUtf8()));
    multi->append(textPart("UploadPath", relative.toUtf8()));
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"UploadFile\"; filename=\"") +
                           quotedFileName(QFileInfo(relative).fileName()) + '"');
    // The suffix is compared without case, so "A.SVG" also goes as image/svg+xml.
    const bool svg =
        QFileInfo(relative).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    filePart.setHeader(QNetworkRequest::ContentTypeHeader,
                       svg ? QByteArrayLiteral("image/svg+xml")
                           : QByteArrayLiteral("application/octet-stream"));
    filePart.setBodyDevice(file);
    multi->append(filePart);

    QNetworkRequest request(ticket.uploadUrl);
    request.setTransferTimeout(mTimeout);
    QNetworkReply *reply = mNetwork.post(request, multi);
    multi->setParent(reply);
    bool tooLong = false;
    waitFor(reply, tooLong);
    const QString problem = replyError(reply, tooLong);
    reply->deleteLater();
    if (!problem.isEmpty())
        error = relative + QStringLiteral(": ") + problem;
    return problem.isEmpty();
}

UploadResult ShareClient::uploadFolder(const UploadTicket &ticket, const QString &folder,
                                       const std::function<void(int, int)> &afterFile)
{
    UploadResult result;
    // postFile joins folder and relative path by plain concatenation, so the folder needs its
    // final "/".
    const QString top = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QStringList files = sharedFiles(top);
    result.total = int(files.size());
    int done = 0;
    for (const QString &relative : files) {
        QString error;
        // A failed file does not stop the upload, and only the first reason is kept.
        if (!postFile(ticket, top, relative, error)) {
            ++result.failed;
            if (result.firstError.isEmpty())
                result.firstError = error;
        }
        // done counts posts attempted, whether they failed or not.
        if (afterFile)
            afterFile(++done, result.total);
    }
    return result;
}
