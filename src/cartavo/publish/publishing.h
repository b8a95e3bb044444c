// SPDX-License-Identifier: GPL-3.0-or-later
// The publishing dialog shown after a publish: previews of the published pages, the folder,
// what to upload, and the embed code for pages of the user's own.
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmPublishing : public QDialog
{
    Q_OBJECT

public:
    // folder is the published folder; codeFile the embed code template ("code.txt");
    // files the lines of what the publish wrote (publishedFileLines), every kind when empty.
    TfrmPublishing(const QString &folder, int userMapId, int mapId, const QString &codeFile,
                   QWidget *parent = nullptr, const QStringList &files = {});

    QString embedCode() const;
    // Opens a published page or the folder; tests replace it.
    void setOpener(std::function<void(const QUrl &)> opener) { mOpener = std::move(opener); }

signals:
    // The upload is another window's work: these buttons stay disabled until something is
    // connected to their signal.
    void ftpSettingsRequested();
    void uploadRequested(const QString &folder);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateEmbedCode();
    void open(const QUrl &url);

    QString mFolder;
    int mUserMapId;
    QString mCodeFile;
    QCheckBox *mFullPath;
    QLineEdit *mAddress;
    QCheckBox *mResponsive;
    QPlainTextEdit *mCode;
    QPushButton *mFtpSetting;
    QPushButton *mUpload;
    std::function<void(const QUrl &)> mOpener;
};
