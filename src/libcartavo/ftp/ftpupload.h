// SPDX-License-Identifier: GPL-3.0-or-later
// Copying a published folder tree to the FTP server's current folder, and the worker that
// does it on its own thread.
#pragma once

#include "ftpclient.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// The files of a folder tree, relative to it, with "/" separators, in upload order.
QStringList ftpLocalFiles(const QString &root);

struct FtpFileProgress
{
    int number = 0;
    int total = 0;
    QString localPath;
    QString remotePath;
};
// Uploads root's tree into the client's current folder: a subfolder is made only when the
// folder's name list lacks it (a refusal is ignored, the folder may exist anyway), entered,
// filled and left with CDUP. Stops before the next entry once cancel is set. False with the
// client's error on any other failure.
bool ftpUploadTree(FtpClient &client, const QString &root,
                   const std::function<void(const FtpFileProgress &)> &announce,
                   const std::atomic_bool &cancel, QString *error);

// Takes over a connected client and uploads on its own thread. Signals are emitted from that
// thread, so receivers in other threads get them queued. The client is freed when it ends.
class FtpUploadWorker : public QObject
{
    Q_OBJECT
public:
    FtpUploadWorker(std::unique_ptr<FtpClient> client, const QString &localRoot,
                    QObject *parent = nullptr);
    ~FtpUploadWorker() override;

    void start();
    // Read between files; the file in transfer is finished first.
    void requestCancel() { mCancel = true; }
    bool isRunning() const;
    void wait();

signals:
    void fileStarted(const FtpFileProgress &progress);
    // The remote folder's listing after the upload (a cancelled upload completes too).
    void completed(const QList<FtpRemoteEntry> &listing, bool cancelled);
    void failed(const QString &error);

private:
    void run();

    std::unique_ptr<FtpClient> mClient;
    QString mLocalRoot;
    std::atomic_bool mCancel = false;
    QThread *mThread = nullptr;
};

Q_DECLARE_METATYPE(FtpFileProgress)
