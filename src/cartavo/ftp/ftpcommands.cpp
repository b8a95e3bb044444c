// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftpcommands.h"

#include "ftpmodule.h"
#include "ftpsetting.h"

#include "context/editorcontext.h"
#include "publish/publishing.h"

bool openFtpSettings(QWidget *parent, EditorContext &context)
{
    TfrmFtpSetting dialog(context.settings.FtpSetting, context.ftpPasswords, parent);
    return dialog.exec() == QDialog::Accepted;
}

void uploadByFtp(QWidget *parent, EditorContext &context, const QString &folder)
{
    TcvFtpSection &settings = context.settings.FtpSetting;
    if (settings.FtpHost.trimmed().isEmpty() || settings.FtpUser.trimmed().isEmpty()) {
        openFtpSettings(parent, context);
        return;
    }
    FtpJob job = FtpJob::fromSettings(settings, folder);
    job.password = context.ftpPasswords.password(settings);
    TfrmFtpModule window(job, parent);
    window.exec();
}

void connectFtpButtons(TfrmPublishing *dialog, EditorContext &context)
{
    QObject::connect(dialog, &TfrmPublishing::ftpSettingsRequested, dialog,
                     [dialog, &context] { openFtpSettings(dialog, context); });
    QObject::connect(
        dialog, &TfrmPublishing::uploadRequested, dialog,
        [dialog, &context](const QString &folder) { uploadByFtp(dialog, context, folder); });
}
