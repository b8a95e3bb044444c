// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Publish and Export Map To Image commands.
#include "context/editorcontext.h"
#include "editor/mainwindow.h"
#include "choosers/exportwizard.h"
#include "ftp/ftpcommands.h"
#include "publishing.h"

#include "project/lifecycle.h"
#include "publish/publish.h"
#include "settings/trans.h"

#include <QFileDialog>
#include <QFileInfo>

void TfrmMain::setFolderProvider(std::function<QString()> provider)
{
    mFolderProvider = std::move(provider);
}

void TfrmMain::acFilePublishExecute()
{
    if (!mDocument)
        return;
    const QString proposed = mContext.settings.Preference.PublishPath;
    const QString folder = mFolderProvider
                               ? mFolderProvider()
                               : QFileDialog::getExistingDirectory(
                                     this, QStringLiteral("Please choose a folder to publish"),
                                     QFileInfo(proposed).isDir() ? proposed : QString());
    if (folder.isEmpty())
        return;
    mContext.settings.Preference.PublishPath = folder;

    TcvProject &project = mDocument->project();
    const PublishJob job = publishJob(project, mDocument->pageFolder(), folder);
    bool published = false;
    runWithProgress([&](const Progress &progress) { published = publishFiles(job, progress); });
    // The editing view is written again from now on, which changes what a save writes.
    keepEditingView(project, mDocument->pageFolder());
    mDocument->markModifiedWithoutUndo();
    UpdateCommandStates();
    if (!published) {
        showMessage(Trans::Message(4)); // "Unable to publish map!"
        return;
    }
    if (mFolderProvider)
        return; // scripts and tests stop before the dialog
    TfrmPublishing dialog(job.target, project.UserMapId, project.MapId,
                          mContext.folders.systemFolder() + QStringLiteral("code.txt"), this);
    connectFtpButtons(&dialog, mContext);
    dialog.exec();
}

void TfrmMain::acFileExportMapToImageExecute()
{
    if (!mDocument)
        return;
    const TcvProject &project = mDocument->project();
    mModes->reloadWorkingPage();
    const QString page = mDocument->pageFolder() + QStringLiteral("ctv5_export.html");
    const Result made = project.FillPageTemplate(
        mContext.folders.systemFolder() + QStringLiteral("ctv5_export.html"), page);
    if (!made) {
        showMessage(made.message());
        return;
    }
    const TcvDivStyle &style = project.UserMap->div.style;
    TfrmExportMapWizard wizard(mDocument->pageFolder(), style.width, style.height,
                               style.borderWidth, this);
    wizard.exec();
}
