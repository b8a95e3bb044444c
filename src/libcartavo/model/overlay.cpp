// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay.h"

QString TcvMapLabel::ToJSONText() const
{
    return TextForm().escaped("text", text).object("style", style.ToJSONText()).object();
}

QString TcvMapLabelItem::ToJSONText() const
{
    return TextForm()
        .integer("categoryid", categoryid)
        .quotedNumber("lat", lat)
        .quotedNumber("lng", lng)
        .escaped("name", name)
        .object("label", label.ToJSONText())
        .member(id);
}

QString TcvMapPolyStyle::ToJSONText() const
{
    return TextForm()
        .colour("stroke", stroke)
        .quotedNumber("strokeWidth", strokeWidth)
        .quotedNumber("strokeOpacity", strokeOpacity)
        .raw("strokeDasharray", strokeDasharray)
        .object();
}

QString TcvMapPathStyle::ToJSONText() const
{
    return TextForm()
        .colour("stroke", stroke)
        .quotedNumber("strokeWidth", strokeWidth)
        .quotedNumber("strokeOpacity", strokeOpacity)
        .raw("strokeDasharray", strokeDasharray)
        .integer("arrowStartType", arrowStartType)
        .integer("arrowEndType", arrowEndType)
        .object();
}

QString TcvMapPathItem::ToJSONText() const
{
    TextForm form;
    form.integer("categoryid", categoryid)
        .escaped("name", name)
        .raw("points", points)
        .object("style", style.ToJSONText());
    AppendLinkAndInfobox(form, link, link_target, infobox);
    return form.member(id);
}

QString TcvMapPolyItem::ToJSONText() const
{
    TextForm form;
    form.integer("categoryid", categoryid)
        .escaped("name", name)
        .raw("points", points)
        .colour("fill", fill)
        .quotedNumber("fillOpacity", fillOpacity)
        .colour("fillHighlight", fillHighlight)
        .quotedNumber("fillHighlightOpacity", fillHighlightOpacity)
        .object("style", style.ToJSONText());
    AppendLinkAndInfobox(form, link, link_target, infobox);
    return form.member(id);
}
