// SPDX-License-Identifier: GPL-3.0-or-later
// The publishing dialog's FTP buttons: publish/ and ftp/ never include each other, so the
// shell joins them here.
#pragma once

class EditorContext;
class TfrmPublishing;

void connectFtpButtons(TfrmPublishing *dialog, EditorContext &context);
