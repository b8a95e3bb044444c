// SPDX-License-Identifier: GPL-3.0-or-later
#include "installtemplate.h"

#include "context/editorcontext.h"

#include "settings/trans.h"
#include "templates/catalogue.h"
#include "templates/package.h"
#include "templates/packagedownload.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// The download object is a child of the dialog and writes into the project's download folder.
TfrmInstallTemplate::TfrmInstallTemplate(const ProjectFolders &folders, TcvInstalledList &installed,
                                         QWidget *parent)
    : QDialog(parent)
    , mFolders(folders)
    , mInstalled(installed)
    , mDownload(new PackageDownload(folders.downloadFolder(), this))
{
    setObjectName(QStringLiteral("frmInstallTemplate"));
    setWindowTitle(QStringLiteral("Install Map Template"));

    auto *heading = new QLabel(
        QStringLiteral("1. Select the following method to install map template(s)"), this);
    heading->setObjectName(QStringLiteral("lbHeading"));
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    mFromServer = new QRadioButton(QStringLiteral("Install map template(s) from server"), this);
    mFromServer->setObjectName(QStringLiteral("rbFromServer"));
    auto *linkLabel = new QLabel(QStringLiteral("Paste the download link here:"), this);
    linkLabel->setObjectName(QStringLiteral("lbLink"));
    mLink = new QLineEdit(this);
    mLink->setObjectName(QStringLiteral("edLink"));
    mFromFile = new QRadioButton(QStringLiteral("Install map template(s) from file"), this);
    mFromFile->setObjectName(QStringLiteral("rbFromFile"));
    auto *fileLabel =
        new QLabel(QStringLiteral("Select the map template package file (.cvt) "), this);
    fileLabel->setObjectName(QStringLiteral("lbFile"));
    mFile = new QLineEdit(this);
    mFile->setObjectName(QStringLiteral("edFile"));
    mBrowse = new QPushButton(QStringLiteral("..."), this);
    mBrowse->setObjectName(QStringLiteral("btnBrowse"));
    mBrowse->setAutoDefault(false);
    mStatus = new QLabel(this);
    mStatus->setObjectName(QStringLiteral("lbStatus"));
    mStatus->setWordWrap(true);
    // Only messages from install and failed downloads go here; the final outcome goes through
    // showMessage.
    mStatus->setStyleSheet(QStringLiteral("color: #B3261E;"));
    mProgress = new QProgressBar(this);
    mProgress->setObjectName(QStringLiteral("pbDownload"));
    mProgress->hide();
    auto *installButton = new QPushButton(QStringLiteral("Install"), this);
    installButton->setObjectName(QStringLiteral("btnInstall"));
    installButton->setDefault(true);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    closeButton->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(mFromServer, 1, 0, 1, 3);
    grid->addWidget(linkLabel, 2, 0, 1, 3);
    grid->addWidget(mLink, 3, 0, 1, 3);
    grid->addWidget(mFromFile, 4, 0, 1, 3);
    grid->addWidget(fileLabel, 5, 0, 1, 3);
    grid->addWidget(mFile, 6, 0, 1, 2);
    grid->addWidget(mBrowse, 6, 2);
    grid->addWidget(mStatus, 7, 0, 1, 3);
    grid->addWidget(mProgress, 8, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(installButton);
    buttons->addWidget(closeButton);
    grid->addLayout(buttons, 9, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(10, 1);
    resize(520, 290);

    // A disabled field gets no clicks of its own; its window sees them and picks its option.
    installEventFilter(this);
    connect(mFromServer, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseServer(true);
    });
    connect(mFromFile, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseServer(false);
    });
    connect(mBrowse, &QPushButton::clicked, this, &TfrmInstallTemplate::browse);
    connect(installButton, &QPushButton::clicked, this, &TfrmInstallTemplate::install);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mDownload, &PackageDownload::finished, this, &TfrmInstallTemplate::downloadFinished);
    // Example: a total of 3500000 bytes gives a maximum of 3417 and 1000000 received bytes a value
    // of 976; an unknown total of zero or less sets range 0..0, which the bar shows as busy.
    connect(mDownload, &PackageDownload::progress, this, [this](qint64 received, qint64 total) {
        // Sizes in kilobytes keep the bar within its range for large packages.
        mProgress->setMaximum(total > 0 ? int(std::max<qint64>(total / 1024, 1)) : 0);
        // Received bytes are capped at the total, so the value never passes the maximum.
        mProgress->setValue(total > 0 ? int(std::min(received, total) / 1024) : 0);
    });
    // Done after the connections so toggled runs chooseServer(true) and disables the file field
    // and Browse.
    mFromServer->setChecked(true);
}

void TfrmInstallTemplate::setTimeout(int milliseconds)
{
    mDownload->setTimeout(milliseconds);
}

QString TfrmInstallTemplate::statusText() const
{
    return mStatus->text();
}

bool TfrmInstallTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        // A press on the disabled link or file field reaches the dialog; the child under the
        // cursor tells which option to pick.
        const QWidget *hit = childAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (hit == mLink)
            mFromServer->setChecked(true);
        else if (hit == mFile)
            mFromFile->setChecked(true);
    }
    // The press is not consumed, so the dialog goes on handling it.
    return QDialog::eventFilter(watched, event);
}

void TfrmInstallTemplate::chooseServer(bool fromServer)
{
    mLink->setEnabled(fromServer);
    mFile->setEnabled(!fromServer);
    mBrowse->setEnabled(!fromServer);
}

void TfrmInstallTemplate::browse()
{
    // Browsing means the file option, so its field is enabled for the chosen path.
    mFromFile->setChecked(true);
    // Starts in the folder of the path already in the field.
    const QString file = QFileDialog::getOpenFileName(
        this, windowTitle(), QFileInfo(mFile->text()).absolutePath(),
        QStringLiteral("Cartavo HTML5 Template Package Files (*.cvt *.cvt.zip)"));
    if (!file.isEmpty())
        mFile->setText(file);
}

void TfrmInstallTemplate::install()
{
    mStatus->clear();
    mProgress->hide();
    if (mFromServer->isChecked()) {
        const QString link = mLink->text().trimmed();
        if (link.isEmpty()) {
            mStatus->setText(Trans::String(110)); // "Please enter the download link"
            return;
        }
        // The whole dialog stays disabled until downloadFinished, so a second install cannot start
        // during the download.
        setEnabled(false);
        mProgress->setValue(0);
        mProgress->show();
        // fromUserInput also takes a link typed without a scheme.
        mDownload->start(QUrl::fromUserInput(link));
        return;
    }
    const QString file = mFile->text().trimmed();
    // Only an existing regular file is installed; an empty or missing path shows the message
    // instead.
    if (!QFileInfo(file).isFile()) {
        mStatus->setText(Trans::String(111)); // "Please select the map template package ..."
        return;
    }
    installFile(file);
}

void TfrmInstallTemplate::downloadFinished()
{
    // Re-enabled on success and on error alike.
    setEnabled(true);
    if (mDownload->error() != PackageDownload::None) {
        mProgress->hide();
        mStatus->setText(mDownload->errorText());
        return;
    }
    // The downloaded package takes the same path as a local file.
    installFile(mDownload->filePath());
}

void TfrmInstallTemplate::installFile(const QString &file)
{
    // An empty cancel text gives a window without a Cancel button; it shows only after 300 ms, so
    // a quick install shows no window.
    QProgressDialog progressWindow(QStringLiteral("Working In Progress"), QString(), 0, 100, this);
    progressWindow.setObjectName(QStringLiteral("frmProgressBar"));
    progressWindow.setWindowTitle(QStringLiteral("Working In Progress"));
    progressWindow.setMinimumDuration(300);
    Progress progress;
    progress.onProgress = [&progressWindow](int percent) {
        progressWindow.setValue(percent);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A package that would replace templates already there asks first. The progress window
    // gets out of the way of the question: reset() also stops its pending show, which hide()
    // would not; the next step's progress shows it again.
    const auto ask = [this, &progressWindow](const QList<int> &ids) {
        // The window is closed and the wait cursor lifted while the question is open, and both
        // come back for the rest of the work.
        progressWindow.reset();
        QApplication::restoreOverrideCursor();
        const bool yes = confirmReplace(ids);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    };
    // The progress window, the callback and the question are locals that live until this call
    // returns.
    const PackageOutcome outcome = installPackage(file, mFolders, mInstalled, progress, ask);
    QApplication::restoreOverrideCursor();
    progressWindow.close();
    // The outcome tests true on success and then shows message 90; otherwise its own text.
    showMessage(outcome ? Trans::Message(90) : outcome.text());
}

bool TfrmInstallTemplate::confirmReplace(const QList<int> &ids)
{
    QStringList names;
    for (int id : ids)
        names.append(QString::number(id));
    const QString question =
        QStringLiteral("The package holds map template(s) %1, which are already installed.%2"
                       "Do you want to replace them?")
            .arg(names.join(QStringLiteral(", ")), Trans::lineBreak());
    // A question callback, when set, answers instead of the message box; true replaces.
    if (mReplaceQuestion)
        return mReplaceQuestion(question);
    return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
}

void TfrmInstallTemplate::showMessage(const QString &text)
{
    // A sink, when set, takes the text and no message box is shown.
    if (mMessageSink)
        mMessageSink(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

void runInstallTemplate(EditorContext &context, QWidget *parent)
{
    TfrmInstallTemplate window(context.folders, context.installed, parent);
    // Runs modally; the lists below are refreshed however the dialog closes.
    window.exec();
    // Written first so that the reload below reads the list just changed by the installs.
    context.installed.SaveToFile(context.folders.programFolder() +
                                 QStringLiteral("installedmap.js"));
    context.templates.LoadFromFolder(context.folders.templateFolder());
    context.installed.LoadFromFile(context.folders.programFolder() +
                                   QStringLiteral("installedmap.js"));
}
