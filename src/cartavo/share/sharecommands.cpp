// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharecommands.h"

#include "sharewindows.h"

#include "context/editorcontext.h"
#include "context/editorshell.h"
#include "document/mapdocument.h"

#include "base/files.h"
#include "publish/publish.h"
#include "settings/trans.h"
#include "share/sharefolder.h"
#include "share/shareproject.h"

#include <QAction>
#include <QMessageBox>
#include <QNetworkInformation>
#include <QProgressDialog>

// Owned by the shell's window; the sharing action is its only entry point into run.
ShareCommands::ShareCommands(EditorShell &shell, EditorContext &context)
    : QObject(shell.shellWindow())
    , mShell(shell)
    , mContext(context)
{
    connect(shell.action(ActionId::FileSharing), &QAction::triggered, this, &ShareCommands::run);
}

QString ShareCommands::noServerText()
{
    return QStringLiteral("No sharing server is set. Enter the address of your sharing server "
                          "under Options > Preferences... > Sharing.");
}

// With a message sink set, messages go to it instead of a modal box, so a caller can collect them
// without blocking.
void ShareCommands::showMessage(const QString &text)
{
    if (mMessageSink)
        mMessageSink(text);
    else
        QMessageBox::information(mShell.shellWindow(), mShell.shellWindow()->windowTitle(), text);
}

// Only a platform that knows it is disconnected stops a share: where nothing can tell, and on a
// local network with a sharing server of its own, the share is tried.
bool ShareCommands::isOffline() const
{
    // The reachability backend is loaded on first use. If none loads, instance() stays null and
    // the share is treated as online.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *information = QNetworkInformation::instance();
    return information &&
           information->reachability() == QNetworkInformation::Reachability::Disconnected;
}

// The checks run in order: document, network, server address, sample values, then the introduction
// dialog. Each refusal returns before the project is saved or changed.
void ShareCommands::run()
{
    MapDocument *document = mShell.document();
    if (!document)
        return;
    if (isOffline()) {
        showMessage(Trans::Message(95)); // "This feature requires internet connection, ..."
        return;
    }
    // An empty base address means no usable server is set; the user is told where to enter one.
    const QString base = shareBaseAddress(mContext.settings.Sharing.ShareServer);
    if (base.isEmpty()) {
        showMessage(noServerText());
        return;
    }
    if (!mShell.confirmSampleValues(tr("Share anyway")))
        return;
    TfrmUploadShare introduction(mShell.shellWindow());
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
    // The sharing settings reach the project only through applyTo, after this window is accepted;
    // cancelling leaves them unchanged.
    TfrmSharingSetting settings(project.UserMap->sharesetting, pageFolder, style.width,
                                style.height, style.borderWidth, mShell.shellWindow());
    // The hook receives the window before exec, so a caller can fill in or answer it.
    if (mSettingsHook)
        mSettingsHook(&settings);
    if (settings.exec() != QDialog::Accepted)
        return;
    settings.applyTo(project.UserMap->sharesetting);

    ShareOutcome outcome;
    {
        // With a null cancel text the progress dialog has no cancel button. It runs from 0 to 100,
        // and the callback passes each percent from shareProject straight to it.
        QProgressDialog progress(QStringLiteral("Working In Progress"), QString(), 0, 100,
                                 mShell.shellWindow());
        progress.setObjectName(QStringLiteral("frmProgressBar"));
        progress.setWindowTitle(QStringLiteral("Working In Progress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setValue(0);
        // The shell window stays disabled during the share and is enabled again before the block
        // ends, where the progress dialog is destroyed.
        mShell.shellWindow()->setEnabled(false);
        ShareClient client(base);
        outcome = shareProject(project, pageFolder, mContext.folders.sharingFolder(),
                               mContext.folders.systemFolder(), client,
                               [&progress](int percent) { progress.setValue(percent); });
        mShell.shellWindow()->setEnabled(true);
    }
    // Whatever happened, the page folder's user map carries the editing view again.
    keepEditingView(project, pageFolder);
    // The document is marked modified whether or not sharing worked, since keepEditingView changed
    // the page folder's user map either way.
    document->markModifiedWithoutUndo();
    mShell.refreshCommandStates();
    if (!outcome) {
        showMessage(outcome.message());
        return;
    }
    // The result window gets the view address, the embed code template and a text built from the
    // failed uploads out of the total.
    TfrmSharing result(outcome.viewAddress, project.UserMapId,
                       mContext.folders.systemFolder() + QStringLiteral("code.txt"),
                       failedUploadsText(outcome.upload.failed, outcome.upload.total),
                       mShell.shellWindow());
    result.exec();
}
