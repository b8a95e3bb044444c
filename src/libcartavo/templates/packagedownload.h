// SPDX-License-Identifier: GPL-3.0-or-later
// Downloading a map package from a link: a HEAD request that follows redirects says whether
// the link still gives a package and under which name, then a GET saves it into the
// download folder, reporting the bytes read as it goes.
#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QSaveFile;

class PackageDownload : public QObject
{
    Q_OBJECT

public:
    enum Error {
        None,
        Expired, // the answer is not a package: "The link is expired or incomplete, ..."
        Network, // no answer, an error status or the time-out
        WriteFailed,
    };

    explicit PackageDownload(const QString &downloadFolder, QObject *parent = nullptr);
    ~PackageDownload() override;

    // Time without any data after which a request gives up.
    void setTimeout(int milliseconds) { mTimeout = milliseconds; }

    // Starts the download; finished() follows, also on failure. One at a time.
    void start(const QUrl &link);
    bool isRunning() const { return mReply != nullptr; }

    Error error() const { return mError; }
    // Network: the reason as the network reports it; WriteFailed: the file.
    QString errorDetail() const { return mErrorDetail; }
    // The user's text for the error.
    QString errorText() const;
    // The package saved, empty on failure.
    QString filePath() const { return mFilePath; }

signals:
    // total is the content length the server announced, or -1.
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void onHeadFinished();
    void onGetReadyRead();
    void onGetFinished();
    // The finished reply, or nothing when it failed (finished() has then been sent).
    QNetworkReply *takeReply();
    void finish(Error error, const QString &detail = QString());
    QNetworkReply *send(const QByteArray &verb);

    QString mDownloadFolder;
    QNetworkAccessManager *mNetwork;
    QPointer<QNetworkReply> mReply;
    QSaveFile *mFile = nullptr;
    QUrl mLink;
    QString mFileName;
    QString mFilePath;
    qint64 mTotal = -1;
    int mTimeout = 30000;
    Error mError = None;
    QString mErrorDetail;
};
