// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftpcommands.h"

#include "ftpmodule.h"
#include "ftpsetting.h"

#include "context/editorcontext.h"
#include "context/editorshell.h"

#include <QAction>

bool openFtpSettings(QWidget *parent, EditorContext &context)
{
    // The dialog edits the live settings section and the password keeper directly; the caller
    // learns only whether OK was pressed.
    TfrmFtpSetting dialog(context.settings.FtpSetting, context.ftpPasswords, parent);
    return dialog.exec() == QDialog::Accepted;
}

void uploadByFtp(QWidget *parent, EditorContext &context, const QString &folder)
{
    TcvFtpSection &settings = context.settings.FtpSetting;
    // A host or login made only of whitespace counts as empty. The settings dialog is shown
    // instead, and the upload does not follow even if that dialog is accepted.
    if (settings.FtpHost.trimmed().isEmpty() || settings.FtpUser.trimmed().isEmpty()) {
        openFtpSettings(parent, context);
        return;
    }
    FtpJob job = FtpJob::fromSettings(settings, folder);
    job.password = context.ftpPasswords.password(settings);
    // Modal; the window copies the job, including the password taken from the keeper.
    TfrmFtpModule window(job, parent);
    window.exec();
}

FtpCommands::FtpCommands(EditorShell &shell, EditorContext &context) : QObject(shell.shellWindow())
{
    // The lambda holds shell and context by reference, so both must outlive the shell window that
    // owns this object.
    connect(shell.action(ActionId::OptionsFtpSettings), &QAction::triggered, this,
            [&shell, &context] { openFtpSettings(shell.shellWindow(), context); });
}
