// SPDX-License-Identifier: GPL-3.0-or-later
// The map package installer: a package from a download link or a local file goes into
// maps/ and its templates into the installed list.
#pragma once

#include <QDialog>

#include <functional>

class EditorContext;
class PackageDownload;
class ProjectFolders;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TcvInstalledList;

class TfrmInstallTemplate : public QDialog
{
    Q_OBJECT

public:
    TfrmInstallTemplate(const ProjectFolders &folders, TcvInstalledList &installed,
                        QWidget *parent = nullptr);

    // Tests answer the messages and the file dialog themselves.
    void setMessageSink(std::function<void(const QString &)> sink)
    {
        mMessageSink = std::move(sink);
    }
    // Tests answer the question before installed templates are replaced (true replaces).
    void setReplaceQuestion(std::function<bool(const QString &)> question)
    {
        mReplaceQuestion = std::move(question);
    }
    void setTimeout(int milliseconds);

    QString statusText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseServer(bool fromServer);
    void browse();
    void install();
    void downloadFinished();
    void installFile(const QString &file);
    void showMessage(const QString &text);
    bool confirmReplace(const QList<int> &ids);

    const ProjectFolders &mFolders;
    TcvInstalledList &mInstalled;
    QRadioButton *mFromServer;
    QRadioButton *mFromFile;
    QLineEdit *mLink;
    QLineEdit *mFile;
    QPushButton *mBrowse;
    QLabel *mStatus;
    QProgressBar *mProgress;
    PackageDownload *mDownload;
    std::function<void(const QString &)> mMessageSink;
    std::function<bool(const QString &)> mReplaceQuestion;
};

// The installer as the editor opens it: afterwards the installed list is written to
// installedmap.js and the template and installed lists are read again.
void runInstallTemplate(EditorContext &context, QWidget *parent);
