// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharecommands.h"

#include "sharewindows.h"

#include "context/editorcontext.h"
#include "editor/mainwindow.h"

#include "base/files.h"
#include "publish/publish.h"
#include "settings/trans.h"
#include "share/sharefolder.h"
#include "share/shareproject.h"

#include <QAction>
#include <QMessageBox>
#include <QNetworkInformation>
#include <QProgressDialog>

SharingCommand::SharingCommand(TfrmMain *window, EditorContext &context)
    : QObject(window)
    , mWindow(window)
    , mContext(context)
{}

SharingCommand *SharingCommand::connectSharing(TfrmMain *window, EditorContext &context)
{
    auto *command = new SharingCommand(window, context);
    connect(window->action(QStringLiteral("acFileSharing")), &QAction::triggered, command,
            &SharingCommand::run);
    return command;
}

QString SharingCommand::noServerText()
{
    return QStringLiteral("No sharing server is set. Enter the address of your sharing server "
                          "under Options > Preferences... > Sharing.");
}

void SharingCommand::showMessage(const QString &text)
{
    if (mMessageSink)
        mMessageSink(text);
    else
        QMessageBox::information(mWindow, mWindow->windowTitle(), text);
}

// Only a platform that knows it is disconnected stops a share: where nothing can tell, and on a
// local network with a sharing server of its own, the share is tried.
bool SharingCommand::isOffline() const
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *information = QNetworkInformation::instance();
    return information &&
           information->reachability() == QNetworkInformation::Reachability::Disconnected;
}

void SharingCommand::run()
{
    MapDocument *document = mWindow->document();
    if (!document)
        return;
    if (isOffline()) {
        showMessage(Trans::Message(95)); // "This feature requires internet connection, ..."
        return;
    }
    const QString base = shareBaseAddress(mContext.settings.Sharing.ShareServer);
    if (base.isEmpty()) {
        showMessage(noServerText());
        return;
    }
    TfrmUploadShare introduction(mWindow);
    if (introduction.exec() != QDialog::Accepted)
        return;

    TcvProject &project = document->project();
    const QString pageFolder = document->pageFolder();
    // The capture wizard shows the page folder's map as it is now.
    project.SaveUserMap(UserMapFileName(pageFolder, project.UserMapId, false));
    const Result made = project.FillPageTemplate(mContext.folders.systemFolder() +
                                                     QStringLiteral("ctv5_export.html"),
                                                 pageFolder + QStringLiteral("ctv5_export.html"));
    if (!made) {
        showMessage(made.message());
        return;
    }
    const TcvDivStyle &style = project.UserMap->div.style;
    TfrmSharingSetting settings(project.UserMap->sharesetting, pageFolder, style.width,
                                style.height, style.borderWidth, mWindow);
    if (mSettingsHook)
        mSettingsHook(&settings);
    if (settings.exec() != QDialog::Accepted)
        return;
    settings.applyTo(project.UserMap->sharesetting);

    ShareOutcome outcome;
    {
        QProgressDialog progress(QStringLiteral("Working In Progress"), QString(), 0, 100, mWindow);
        progress.setObjectName(QStringLiteral("frmProgressBar"));
        progress.setWindowTitle(QStringLiteral("Working In Progress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setValue(0);
        mWindow->setEnabled(false);
        ShareClient client(base);
        outcome = shareProject(project, pageFolder, mContext.folders.sharingFolder(),
                               mContext.folders.systemFolder(), client,
                               [&progress](int percent) { progress.setValue(percent); });
        mWindow->setEnabled(true);
    }
    // Whatever happened, the page folder's user map carries the editing view again.
    keepEditingView(project, pageFolder);
    document->markModifiedWithoutUndo();
    mWindow->UpdateCommandStates();
    if (!outcome) {
        showMessage(outcome.message());
        return;
    }
    TfrmSharing result(outcome.viewAddress, project.UserMapId,
                       mContext.folders.systemFolder() + QStringLiteral("code.txt"),
                       failedUploadsText(outcome.upload.failed, outcome.upload.total), mWindow);
    result.exec();
}
