// SPDX-License-Identifier: GPL-3.0-or-later
// The edits of the infobox wizard's formatting buttons on the description's HTML text. Each
// gives one range to replace and where the caret goes, so that the editor applies it as one
// step of its own undo.
#pragma once

#include <QString>

#include <optional>

struct DescriptionEdit
{
    int from = 0;
    int to = 0;
    QString replacement;
    int caret = 0;
};

namespace DescriptionEdits {

// before + selection + after; the caret right after before.
DescriptionEdit wrap(const QString &text, int start, int end, const QString &before,
                     const QString &after);

// The selected lines as an unordered list (an empty list item without a selection). A line
// break that ends the selection stays after the list, so it makes no empty item.
DescriptionEdit unorderedList(const QString &text, int start, int end);

// Removes the tag nearest before the caret: a line break alone, any other tag together with
// its closing tag after the caret; nothing when that closing tag is missing.
std::optional<DescriptionEdit> clearTag(const QString &text, int caret);

// A value put into an HTML attribute: quotes and angle brackets cannot end it.
QString attributeValue(const QString &value);

} // namespace DescriptionEdits
