// SPDX-License-Identifier: GPL-3.0-or-later
#include "textstyle.h"

QString TextStyle::ToJSONText() const
{
    // Writes the same seven keys as describe, in the same order, as hand-built text. The three
    // name fields are escaped and fontSize is written as a pixel value.
    return TextForm()
        .pixels("fontSize", fontSize)
        .colour("fontColor", fontColor)
        .escaped("fontFamily", fontFamily)
        .escaped("fontStyle", fontStyle)
        .escaped("fontWeight", fontWeight)
        .colour("shadowColor", shadowColor)
        .number("shadowOpacity", shadowOpacity)
        .object();
}
