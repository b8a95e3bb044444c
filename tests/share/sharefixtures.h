// SPDX-License-Identifier: GPL-3.0-or-later
// The sharing server started for a test on 127.0.0.1 with a free port, and stopped after it.
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// Runs the share server executable as a child process for one test. base() stays empty, and
// isRunning() false, when no address line arrives within about ten seconds.
class ShareServer
{
public:
    // Port 0 lets the system choose a free port, so parallel tests do not collide. The loop waits
    // at most 100 times 100 ms for the first complete line.
    ShareServer(const QString &root, const QStringList &options = {})
    {
        mProcess.setProcessChannelMode(QProcess::SeparateChannels);
        mProcess.start(QStringLiteral(SHARE_SERVER_PATH),
                       QStringList{"--root", root, "--listen", "127.0.0.1:0"} + options);
        // The first line names the port the server took.
        QByteArray first;
        for (int i = 0; i < 100 && !first.contains('\n'); ++i) {
            mProcess.waitForReadyRead(100);
            first += mProcess.readAllStandardOutput();
        }
        const auto match = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)/"))
                               .match(QString::fromUtf8(first));
        if (match.hasMatch())
            mBase = QStringLiteral("http://127.0.0.1:%1/").arg(match.captured(1));
    }
    ~ShareServer() { stop(); }

    void stop()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        // Connections kept alive by a client hold a graceful stop for seconds.
        mProcess.terminate();
        // If the process ignores terminate for 300 ms it is killed. The last wait reaps it before
        // QProcess is destroyed.
        if (!mProcess.waitForFinished(300))
            mProcess.kill();
        mProcess.waitForFinished(5000);
    }

    bool isRunning() const { return !mBase.isEmpty() && mProcess.state() == QProcess::Running; }
    QString base() const { return mBase; }
    // The log lines written so far.
    QByteArray log()
    {
        // readAllStandardOutput drains the channel, so the output is appended to mLog. Each call
        // then returns everything read so far.
        mLog += mProcess.readAllStandardOutput();
        return mLog;
    }

private:
    QProcess mProcess;
    QString mBase;
    QByteArray mLog;
};

struct HttpAnswer
{
    // Stays 0 when no HTTP answer came back, for example when the connection was refused.
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QList<QNetworkReply::RawHeaderPair> headers;
    // Returns the first header whose name matches in any letter case. A missing header and an
    // empty value both give an empty array.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return QByteArray();
    }
};

inline HttpAnswer waitForAnswer(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that already finished will not emit finished again, so waiting on it would block
    // forever.
    if (!reply->isFinished())
        loop.exec();
    HttpAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->readAll(), reply->error(), reply->rawHeaderPairs()};
    // The reply is freed once the event loop runs again, so the caller must not use it after this
    // call.
    reply->deleteLater();
    return answer;
}

inline HttpAnswer httpGet(QNetworkAccessManager &network, const QString &url)
{
    return waitForAnswer(network.get(QNetworkRequest(QUrl(url))));
}

// A post with the given fields in this order; the field "UploadFile" is sent as a file.
inline HttpAnswer httpPost(QNetworkAccessManager &network, const QString &url,
                           const QList<std::pair<QByteArray, QByteArray>> &fields)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=\"" + name + "\"";
        // Only this field gets a filename, which makes the server read it as a file upload.
        if (name == "UploadFile")
            disposition += "; filename=\"file\"";
        part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        part.setBody(value);
        multi->append(part);
    }
    QNetworkReply *reply = network.post(QNetworkRequest(QUrl(url)), multi);
    // Parenting to the reply frees the multipart body together with the reply.
    multi->setParent(reply);
    return waitForAnswer(reply);
}
