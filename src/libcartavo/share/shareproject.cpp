// SPDX-License-Identifier: GPL-3.0-or-later
#include "shareproject.h"

#include "sharefolder.h"

#include "base/files.h"
#include "settings/trans.h"

// Shared gives an empty text. PagesFailed passes on the reason the page writer returned, as it
// stands.
QString ShareOutcome::message() const
{
    switch (stage) {
    case Shared:
        return QString();
    case CopyFailed:
        return Trans::Message(4); // "Unable to publish map!"
    case ServerRefused:
        // "We encountered some issues in connecting to our server, %s this may due to ..."
        return Trans::Format(Trans::Message(96), {Trans::lineBreak()});
    case PagesFailed:
        return reason;
    }
    // Reached only for a stage value outside the enumeration.
    return QString();
}

ShareOutcome shareProject(const TcvProject &project, const QString &pageFolder,
                          const QString &sharingFolder, const QString &systemFolder,
                          ShareClient &client, const std::function<void(int)> &onProgress)
{
    ShareOutcome outcome;
    // Every return goes through finish, so the sharing folder is emptied after success and after
    // each failure alike. The outcome is captured by reference and returned by value.
    const auto finish = [&](ShareOutcome::Stage stage) {
        // Nothing of a share stays on the disk.
        ClearFolder(sharingFolder);
        outcome.stage = stage;
        return outcome;
    };
    if (!buildSharingFolder(project, pageFolder, sharingFolder))
        return finish(ShareOutcome::CopyFailed);
    const UploadTicket ticket = client.requestTicket();
    if (!ticket.isValid())
        return finish(ShareOutcome::ServerRefused);
    // The pages are written with the view address, so the ticket must be granted before they are
    // written.
    outcome.viewAddress = viewAddress(client.baseAddress(), ticket);
    outcome.reason = writeSharePages(project, systemFolder, sharingFolder, outcome.viewAddress);
    if (!outcome.reason.isEmpty())
        return finish(ShareOutcome::PagesFailed);
    // The stage becomes Shared whatever the upload returns. Its result is left in outcome.upload
    // for the caller to inspect.
    outcome.upload = client.uploadFolder(ticket, sharingFolder, [&](int done, int) {
        // The client's second count is ignored; only the number of files done is turned into a bar
        // position.
        if (onProgress)
            onProgress(shareProgressAfter(done));
    });
    return finish(ShareOutcome::Shared);
}
