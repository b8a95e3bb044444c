// SPDX-License-Identifier: GPL-3.0-or-later
// Fields that regions and page elements share.
#pragma once

#include "fields.h"

// Link, link target and infobox: written only when set, in both forms.
template<class Self, class V>
void describeLinkAndInfobox(Self &s, V &v)
{
    v.text("link", s.link, writtenIf(!s.link.isEmpty()));
    v.text("link_target", s.link_target, writtenIf(!s.link.isEmpty() && !s.link_target.isEmpty()));
    v.text("infobox", s.infobox, writtenIf(!s.infobox.isEmpty()));
}

// Appends the text form of link, link target and infobox under the same conditions.
void appendLinkAndInfobox(TextForm &form, const QString &link, const QString &linkTarget,
                          const QString &infobox);
