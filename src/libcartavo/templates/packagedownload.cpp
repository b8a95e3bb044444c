// SPDX-License-Identifier: GPL-3.0-or-later
#include "packagedownload.h"

#include "package.h"

#include "base/files.h"
#include "settings/trans.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

// The time-out is held in milliseconds, so 30000 is shown as "30 seconds".
QString networkError(QNetworkReply *reply, int timeout)
{
    // The transfer time-out ends a request as if it had been cancelled.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("no answer within %1 seconds").arg(timeout / 1000.0);
    return reply->errorString();
}

} // namespace

// The folder gets its trailing separator here so file names can be appended directly; the network
// manager is a child and goes with this object.
PackageDownload::PackageDownload(const QString &downloadFolder, QObject *parent)
    : QObject(parent)
    , mDownloadFolder(IncludeTrailingBackslash(downloadFolder))
    , mNetwork(new QNetworkAccessManager(this))
{}

PackageDownload::~PackageDownload()
{
    // mReply is a QPointer, so a reply already deleted reads as null and is not aborted.
    if (mReply)
        mReply->abort();
    delete mFile; // an unfinished QSaveFile leaves the old file alone
}

QString PackageDownload::errorText() const
{
    switch (mError) {
    case None:
        return QString();
    case Expired:
        return Trans::String(113);
    case Network:
        return QStringLiteral("The package cannot be downloaded: %1").arg(mErrorDetail);
    case WriteFailed:
        return QStringLiteral("The package cannot be saved as \"%1\"").arg(mErrorDetail);
    }
    return QString();
}

QNetworkReply *PackageDownload::send(const QByteArray &verb)
{
    // HEAD and GET are built the same way, with the same link, redirect rule and time-out.
    QNetworkRequest request(mLink);
    // Redirects are followed, but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(mTimeout);
    return verb == "HEAD" ? mNetwork->head(request) : mNetwork->get(request);
}

void PackageDownload::start(const QUrl &link)
{
    // A start while a download runs is ignored and gets no finished() of its own.
    if (isRunning())
        return;
    // Results of the previous download are cleared before anything can fail.
    mLink = link;
    mFileName.clear();
    mFilePath.clear();
    mTotal = -1;
    mError = None;
    mErrorDetail.clear();
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Only web links: a file or other scheme is no download.
        QMetaObject::invokeMethod(
            this, [this] { finish(Expired); }, Qt::QueuedConnection);
        return;
    }
    mReply = send("HEAD");
    connect(mReply, &QNetworkReply::finished, this, &PackageDownload::onHeadFinished);
}

QNetworkReply *PackageDownload::takeReply()
{
    // The reply is detached before the check so isRunning is false when finished() is sent, and
    // deleteLater still lets this handler read its headers and data.
    QNetworkReply *reply = mReply;
    mReply = nullptr;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError)
        return reply;
    finish(Network, networkError(reply, mTimeout));
    return nullptr;
}

void PackageDownload::onHeadFinished()
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    mFileName = fileNameFromContentDisposition(
        QString::fromUtf8(reply->rawHeader(QByteArrayLiteral("Content-Disposition"))));
    // The HEAD answer decides alone: unless it is announced as application/octet-stream and names
    // a plain file, the link counts as expired and no GET is sent.
    if (type != QLatin1String("application/octet-stream") || mFileName.isEmpty()) {
        finish(Expired);
        return;
    }
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // An absent or unreadable Content-Length leaves the total at -1.
    mTotal = known ? length : -1;
    emit progress(0, mTotal);

    QDir().mkpath(mDownloadFolder);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an older
    // package of the same name survives a failed download.
    mFile = new QSaveFile(mDownloadFolder + mFileName);
    if (!mFile->open(QIODevice::WriteOnly)) {
        finish(WriteFailed, mFile->fileName());
        return;
    }
    // Saved as it arrives rather than held in memory.
    mReply = send("GET");
    connect(mReply, &QNetworkReply::readyRead, this, &PackageDownload::onGetReadyRead);
    connect(mReply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64) { emit progress(received, mTotal); });
    connect(mReply, &QNetworkReply::finished, this, &PackageDownload::onGetFinished);
}

void PackageDownload::onGetReadyRead()
{
    const QByteArray data = mReply->readAll();
    // A short write cancels the save file, so the commit at the end fails and the download ends as
    // WriteFailed.
    if (mFile && mFile->write(data) != data.size())
        mFile->cancelWriting();
}

void PackageDownload::onGetFinished()
{
    QNetworkReply *reply = takeReply();
    if (!reply)
        return;
    // Data that arrived after the last readyRead is written before the commit.
    const QByteArray rest = reply->readAll();
    mFile->write(rest);
    const QString path = mFile->fileName();
    if (!mFile->commit()) {
        finish(WriteFailed, path);
        return;
    }
    mFilePath = path;
    finish(None);
}

void PackageDownload::finish(Error error, const QString &detail)
{
    // finish is the single end of every path: it drops the save file, uncommitted if still open,
    // and clears the path on any error before listeners hear of it.
    mError = error;
    mErrorDetail = detail;
    delete mFile;
    mFile = nullptr;
    if (error != None)
        mFilePath.clear();
    emit finished();
}
