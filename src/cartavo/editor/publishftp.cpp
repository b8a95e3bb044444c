// SPDX-License-Identifier: GPL-3.0-or-later
#include "publishftp.h"

#include "ftp/ftpcommands.h"
#include "publish/publishing.h"

// Both connections use the dialog as their context object, so they end with the dialog. The
// EditorContext, captured by reference, must outlive it.
void connectFtpButtons(TfrmPublishing *dialog, EditorContext &context)
{
    QObject::connect(dialog, &TfrmPublishing::ftpSettingsRequested, dialog,
                     [dialog, &context] { openFtpSettings(dialog, context); });
    QObject::connect(
        dialog, &TfrmPublishing::uploadRequested, dialog,
        [dialog, &context](const QString &folder) { uploadByFtp(dialog, context, folder); });
}
