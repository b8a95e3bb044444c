// SPDX-License-Identifier: GPL-3.0-or-later
// "Publish To FTP": connects with the job's values, lets the user pick the remote folder,
// uploads the published folder tree on a worker thread and shows where the page went.
// One upload per window.
#pragma once

#include "ftp/ftpjob.h"

#include <QDialog>
#include <QUrl>

#include <functional>
#include <memory>

class FtpClient;
class FtpUploadWorker;
struct FtpFileProgress;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class TfrmFtpModule : public QDialog
{
    Q_OBJECT

public:
    enum class Stage { Connecting, Initial, Uploading, Complete, Failed };

    explicit TfrmFtpModule(const FtpJob &job, QWidget *parent = nullptr);
    ~TfrmFtpModule() override;

    Stage stage() const;
    QString address() const { return mAddress; }
    QString suggestedAddress() const { return mSuggested; }
    // Opens a link of the Complete page; tests replace it.
    void setOpener(std::function<void(const QUrl &)> opener) { mOpener = std::move(opener); }

    void upload();
    void upOneLevel();
    void refresh();
    void createDirectory();
    // Asks before leaving a running upload; the window closes once the worker has stopped.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPages();
    void start();
    void openRemoteEntry(QListWidgetItem *item);
    // Runs a navigation step, then takes the server's folder and lists it again.
    void navigate(const std::function<bool()> &step);
    bool listRemote();
    void showRemote(const QList<FtpRemoteEntry> &entries);
    void showInformation();
    void updateAddress(const QString &address);
    void setStage(Stage stage);
    void fileStarted(const FtpFileProgress &progress);
    void completed(const QList<FtpRemoteEntry> &listing);
    void failed(const QString &reason);
    void finish();
    void changeAddress();
    void open(const QString &address);

    FtpJob mJob;
    std::unique_ptr<FtpClient> mClient;
    FtpUploadWorker *mWorker = nullptr;
    QString mAddress;
    QString mSuggested;
    bool mStarted = false;
    bool mClosable = true;
    bool mCloseRequested = false;
    std::function<void(const QUrl &)> mOpener;

    QStackedWidget *mPages;
    QLabel *mConnecting;
    QLabel *mUploadFile;
    QLabel *mUploadTo;
    QProgressBar *mGauge;
    QLabel *mCount;
    QLabel *mUrl;
    QLabel *mSuggestedUrl;
    QLabel *mReason;
    QListWidget *mLocal;
    QListWidget *mRemote;
    QPushButton *mUp;
    QPushButton *mRefresh;
    QPushButton *mCreate;
    QPushButton *mUpload;
    QPushButton *mCancel;
    QLabel *mInfoServer;
    QLabel *mInfoPort;
    QLabel *mInfoUser;
    QLabel *mInfoPassword;
    QLabel *mInfoLocal;
    QLabel *mInfoRemote;
    QLabel *mInfoUrl;
};
