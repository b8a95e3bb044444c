// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftpupload.h"

#include <QDir>
#include <QThread>

namespace {

// Hidden entries are included and symlinks skipped. The name sort is shared by the count and by
// the upload, so progress numbers follow the same order as the total.
QFileInfoList entriesOf(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                          QDir::Hidden | QDir::NoSymLinks,
                                      QDir::Name);
}

// Folders and files are mixed in name order with no folders-first rule. Example: a tree with
// "a/x.txt" and "b.txt" lists "a/x.txt" first.
void collectFiles(const QString &folder, const QString &relative, QStringList *files)
{
    for (const QFileInfo &info : entriesOf(folder)) {
        if (info.isDir())
            collectFiles(info.filePath(), relative + info.fileName() + QLatin1Char('/'), files);
        else
            files->append(relative + info.fileName());
    }
}

// Holds references to the caller's client, callback and cancel flag, so it must not outlive
// ftpUploadTree(). number is the 1-based index of the next file announced.
struct TreeUpload
{
    FtpClient &client;
    QString root;
    QString remoteRoot;
    int total = 0;
    int number = 1;
    const std::function<void(const FtpFileProgress &)> &announce;
    const std::atomic_bool &cancel;

    // relative is "" or ends with "/". The remote name list is fetched at most once per folder,
    // and only at its first subfolder. MKD's result is ignored, but the following CWD must
    // succeed. When cancel is set, true is returned, so each enclosing level still sends CDUP and
    // then stops at its next entry, leaving the client back in the top folder.
    bool folder(const QString &relative)
    {
        QStringList remoteNames;
        bool listed = false;
        for (const QFileInfo &info : entriesOf(root + relative)) {
            if (cancel)
                return true;
            if (info.isDir()) {
                if (!listed) {
                    if (!client.nameList(&remoteNames))
                        return false;
                    listed = true;
                }
                if (!remoteNames.contains(info.fileName()))
                    client.mkd(info.fileName());
                if (!client.cwd(info.fileName()))
                    return false;
                if (!folder(relative + info.fileName() + QLatin1Char('/')))
                    return false;
                if (!client.cdup())
                    return false;
            } else {
                const QString path = relative + info.fileName();
                // The announcement comes before the transfer. remotePath is built from the
                // starting remote folder, not from the server's reply to CWD.
                announce({number, total, root + path, remoteRoot + path});
                if (!client.stor(info.filePath()))
                    return false;
                ++number;
            }
        }
        return true;
    }
};

} // namespace

QStringList ftpLocalFiles(const QString &root)
{
    QStringList files;
    collectFiles(root, QString(), &files);
    return files;
}

// The tree is walked twice, once to count files for the total and once to upload, so files added
// in between are uploaded beyond that total. error is written only on failure.
bool ftpUploadTree(FtpClient &client, const QString &root,
                   const std::function<void(const FtpFileProgress &)> &announce,
                   const std::atomic_bool &cancel, QString *error)
{
    QString localRoot = QDir::fromNativeSeparators(root);
    if (!localRoot.endsWith(QLatin1Char('/')))
        localRoot += QLatin1Char('/');
    QString remoteRoot = client.currentFolder();
    if (!remoteRoot.endsWith(QLatin1Char('/')))
        remoteRoot += QLatin1Char('/');
    TreeUpload upload{client, localRoot, remoteRoot, int(ftpLocalFiles(localRoot).size()),
                      1,      announce,  cancel};
    if (upload.folder(QString()))
        return true;
    *error = client.error();
    return false;
}

// Registering the types lets queued signal connections copy the progress and listing values
// between threads.
FtpUploadWorker::FtpUploadWorker(std::unique_ptr<FtpClient> client, const QString &localRoot,
                                 QObject *parent)
    : QObject(parent)
    , mClient(std::move(client))
    , mLocalRoot(localRoot)
{
    qRegisterMetaType<FtpFileProgress>();
    qRegisterMetaType<QList<FtpRemoteEntry>>();
}

// Destruction cancels and then blocks until the thread ends, which can take until the file in
// transfer is finished.
FtpUploadWorker::~FtpUploadWorker()
{
    if (mThread) {
        mCancel = true;
        mThread->wait();
        delete mThread;
    }
}

// QThread::create runs run() on the new thread. A second start() does nothing.
void FtpUploadWorker::start()
{
    if (mThread)
        return; // one upload per worker
    mThread = QThread::create([this] { run(); });
    mThread->start();
}

bool FtpUploadWorker::isRunning() const
{
    return mThread && mThread->isRunning();
}

void FtpUploadWorker::wait()
{
    if (mThread)
        mThread->wait();
}

// The listing is requested only after the tree upload succeeds. When it is the listing that fails,
// error is still empty and is taken from the client. The client is destroyed, which disconnects,
// before either signal is sent.
void FtpUploadWorker::run()
{
    QString error;
    QString listing;
    const bool ok =
        ftpUploadTree(
            *mClient, mLocalRoot, [this](const FtpFileProgress &p) { emit fileStarted(p); },
            mCancel, &error) &&
        mClient->list(&listing);
    if (!ok && error.isEmpty())
        error = mClient->error();
    mClient.reset();
    if (ok)
        emit completed(parseFtpListing(listing), mCancel);
    else
        emit failed(error);
}
