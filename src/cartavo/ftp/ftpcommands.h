// SPDX-License-Identifier: GPL-3.0-or-later
// Where the FTP windows are opened from: Options > Ftp Settings and the publishing dialog.
#pragma once

#include <QString>

class EditorContext;
class TfrmPublishing;
class QWidget;

// OK writes the settings object; the file is written when the program closes.
bool openFtpSettings(QWidget *parent, EditorContext &context);
// The upload window for a published folder; without a host or a login, the settings first.
void uploadByFtp(QWidget *parent, EditorContext &context, const QString &folder);
void connectFtpButtons(TfrmPublishing *dialog, EditorContext &context);
