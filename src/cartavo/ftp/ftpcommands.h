// SPDX-License-Identifier: GPL-3.0-or-later
// Where the FTP windows are opened from: Options > Ftp Settings, and the upload the shell
// passes on from the publishing dialog.
#pragma once

#include <QObject>
#include <QString>

class EditorContext;
class EditorShell;
class QWidget;

// OK writes the settings object; the file is written when the program closes.
bool openFtpSettings(QWidget *parent, EditorContext &context);
// The upload window for a published folder; without a host or a login, the settings first.
void uploadByFtp(QWidget *parent, EditorContext &context, const QString &folder);

class FtpCommands : public QObject
{
    Q_OBJECT

public:
    // Connects acOptionsFtpSettings; owned by the shell's window.
    FtpCommands(EditorShell &shell, EditorContext &context);
};
