// SPDX-License-Identifier: GPL-3.0-or-later
#include "publishcommands.h"

#include "publishing.h"

#include "choosers/exportwizard.h"
#include "context/editorcontext.h"
#include "context/editorshell.h"
#include "document/mapdocument.h"
#include "project/lifecycle.h"
#include "publish/publish.h"
#include "settings/trans.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

PublishCommands::PublishCommands(EditorShell &shell, EditorContext &context)
    : QObject(shell.shellWindow())
    , mShell(shell)
    , mContext(context)
{
    connect(shell.action(ActionId::FilePublish), &QAction::triggered, this,
            &PublishCommands::publish);
    connect(shell.action(ActionId::FileExportMapToImage), &QAction::triggered, this,
            &PublishCommands::exportMapToImage);
}

// With no open document there is nothing to publish. If the user declines the sample-values
// question, the command stops before a folder is chosen or any setting changes.
void PublishCommands::publish()
{
    MapDocument *document = mShell.document();
    if (!document || !mShell.confirmSampleValues(tr("Publish anyway")))
        return;
    const QString proposed = mContext.settings.Preference.PublishPath;
    // When a folder provider is set, no dialog opens. Otherwise the chooser starts in the
    // remembered publish path only if that path is still an existing folder; if not, it gets an
    // empty start.
    const QString folder =
        mFolderProvider
            ? mFolderProvider()
            : QFileDialog::getExistingDirectory(mShell.shellWindow(),
                                                QStringLiteral("Please choose a folder to publish"),
                                                QFileInfo(proposed).isDir() ? proposed : QString());
    // An empty answer means the chooser was cancelled or the provider returned nothing. Nothing is
    // published, and the remembered path stays as it was.
    if (folder.isEmpty())
        return;
    TcvProject &project = document->project();
    // Publishing overwrites files of the same names: a folder of other things is the user's
    // to give up, not ours.
    if (publishFolderNeedsConfirmation(folder, project.UserMapId) &&
        mShell.ask(
            QStringLiteral("The folder \"%1\" already holds other files, and is not where this "
                           "map was published before. Files of the same names will be "
                           "replaced.\n\nPublish into this folder?")
                .arg(QDir::toNativeSeparators(folder)),
            false) != QMessageBox::Yes)
        return;
    // The folder is remembered only after the overwrite question has passed, so a refused folder
    // never becomes the next default.
    mContext.settings.Preference.PublishPath = folder;

    const PublishJob job = publishJob(project, document->pageFolder(), folder);
    bool published = false;
    // published is captured by reference and read after this call, so it stays false unless
    // publishFiles reports success.
    mShell.runWithProgress(
        [&](const Progress &progress) { published = publishFiles(job, progress); });
    // The editing view is written again from now on, which changes what a save writes.
    keepEditingView(project, document->pageFolder());
    // The document is marked modified and the command states are refreshed whether or not
    // publishing worked, because keepEditingView changed the project either way.
    document->markModifiedWithoutUndo();
    mShell.refreshCommandStates();
    if (!published) {
        mShell.showMessage(Trans::Message(4)); // "Unable to publish map!"
        return;
    }
    if (mFolderProvider)
        return; // scripts and tests stop before the dialog
    // The dialog gets the job's target folder, both ids, the embed code template from the system
    // folder and the lines of what was written. publishingShown fires before exec so listeners can
    // connect the upload signals, which is what enables those buttons.
    TfrmPublishing dialog(job.target, project.UserMapId, project.MapId,
                          mContext.folders.systemFolder() + QStringLiteral("code.txt"),
                          mShell.shellWindow(), publishedFileLines(job));
    emit publishingShown(&dialog);
    dialog.exec();
}

void PublishCommands::exportMapToImage()
{
    MapDocument *document = mShell.document();
    if (!document || !mShell.confirmSampleValues(tr("Export anyway")))
        return;
    const TcvProject &project = document->project();
    mShell.reloadWorkingPage();
    const QString page = document->pageFolder() + QStringLiteral("ctv5_export.html");
    const Result made = project.FillPageTemplate(
        mContext.folders.systemFolder() + QStringLiteral("ctv5_export.html"), page);
    if (!made) {
        mShell.showMessage(made.message());
        return;
    }
    const TcvDivStyle &style = project.UserMap->div.style;
    TfrmExportMapWizard wizard(document->pageFolder(), style.width, style.height, style.borderWidth,
                               mShell.shellWindow());
    wizard.exec();
}
