// SPDX-License-Identifier: GPL-3.0-or-later
#include "marker.h"

// Listed in the order of LabelPosition (lpTop 0 through lpCenter 4), the index that position
// holds; keep the two in step.
const QStringList kLabelPositionNames = {QStringLiteral("top"), QStringLiteral("bottom"),
                                         QStringLiteral("left"), QStringLiteral("right"),
                                         QStringLiteral("center")};

QString TcvMarkerIcon::ToJSONText() const
{
    return TextForm()
        .escaped("type", type)
        .escaped("path", path)
        .realPixels("width", width)
        .realPixels("height", height)
        .realPixels("anchorx", anchorx)
        .realPixels("anchory", anchory)
        .object();
}

QString TcvMarkerLabel::ToJSONText() const
{
    return TextForm()
        .escaped("text", text)
        .name("position", position, kLabelPositionNames)
        .realPixels("offsetX", offsetX)
        .realPixels("offsetY", offsetY)
        .object("style", style.ToJSONText())
        .object();
}

QString TcvMarkerItem::ToJSONText() const
{
    TextForm form;
    // lat and lng are written as quoted numbers, while describe visits them as real values.
    form.integer("categoryid", categoryid)
        .quotedNumber("lat", lat)
        .quotedNumber("lng", lng)
        .escaped("name", name)
        .object("icon", icon.ToJSONText())
        .object("label", label.ToJSONText());
    // Link, target and infobox come last, where describeLinkAndInfobox places them in describe.
    appendLinkAndInfobox(form, link, link_target, infobox);
    return form.member(id);
}
