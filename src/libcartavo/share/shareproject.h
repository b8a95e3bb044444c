// SPDX-License-Identifier: GPL-3.0-or-later
// One share of the open project, after the user has set its title, description and picture:
// the sharing folder, the server's id and upload address, the share pages, every file posted,
// and the sharing folder emptied again. The command line and the editor both run it.
#pragma once

#include "shareclient.h"

#include <QString>

#include <functional>

class TcvProject;

struct ShareOutcome
{
    enum Stage { Shared, CopyFailed, ServerRefused, PagesFailed };
    Stage stage = Shared;
    QString viewAddress; // V, when shared
    UploadResult upload;
    QString reason; // why the pages could not be written

    explicit operator bool() const { return stage == Shared; }
    // The message for the user when the share did not happen.
    QString message() const;
    QString fixedSizeLink() const { return viewAddress + QStringLiteral("ctv5.html"); }
    QString responsiveLink() const { return viewAddress + QStringLiteral("ctv5_responsive.html"); }
};

// onProgress gets the bar's position after each posted file. Nothing is posted when the
// server gives no id or no upload address. The project and the page folder stay as they
// were; the caller writes the editing view back afterwards (keepEditingView).
ShareOutcome shareProject(const TcvProject &project, const QString &pageFolder,
                          const QString &sharingFolder, const QString &systemFolder,
                          ShareClient &client, const std::function<void(int)> &onProgress = {});
