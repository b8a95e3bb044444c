// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementfields.h"

void appendLinkAndInfobox(TextForm &form, const QString &link, const QString &linkTarget,
                          const QString &infobox)
{
    // The link target is written only together with a link, matching the conditions in
    // describeLinkAndInfobox.
    if (!link.isEmpty()) {
        form.escaped("link", link);
        if (!linkTarget.isEmpty())
            form.escaped("link_target", linkTarget);
    }
    if (!infobox.isEmpty())
        form.escaped("infobox", infobox);
}
