// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay.h"

QString TcvMapLabel::ToJSONText() const
{
    // A map label's text form holds just its text and nested style object; the item below adds the
    // position.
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

// Writes the four stroke members in describeStroke's order: colour, then width and opacity as
// quoted numbers, then the dash array through escaped.
void appendStroke(TextForm &form, TColor stroke, double width, double opacity,
                  const QString &dashArray)
{
    form.colour("stroke", stroke)
        .quotedNumber("strokeWidth", width)
        .quotedNumber("strokeOpacity", opacity)
        .escaped("strokeDasharray", dashArray);
}

QString TcvMapPolyStyle::ToJSONText() const
{
    TextForm form;
    appendStroke(form, stroke, strokeWidth, strokeOpacity, strokeDasharray);
    return form.object();
}

QString TcvMapPathStyle::ToJSONText() const
{
    TextForm form;
    appendStroke(form, stroke, strokeWidth, strokeOpacity, strokeDasharray);
    // Arrow types follow the stroke, as in describe, and are written as plain integers.
    form.integer("arrowStartType", arrowStartType).integer("arrowEndType", arrowEndType);
    return form.object();
}

QString TcvMapPathItem::ToJSONText() const
{
    TextForm form;
    form.integer("categoryid", categoryid)
        .escaped("name", name)
        .escaped("points", points)
        .object("style", style.ToJSONText());
    // Same tail as markers: link, target and infobox after the style.
    appendLinkAndInfobox(form, link, link_target, infobox);
    return form.member(id);
}

QString TcvMapPolyItem::ToJSONText() const
{
    TextForm form;
    // The fill members come between points and style, as in describe; both opacities are quoted
    // numbers.
    form.integer("categoryid", categoryid)
        .escaped("name", name)
        .escaped("points", points)
        .colour("fill", fill)
        .quotedNumber("fillOpacity", fillOpacity)
        .colour("fillHighlight", fillHighlight)
        .quotedNumber("fillHighlightOpacity", fillHighlightOpacity)
        .object("style", style.ToJSONText());
    appendLinkAndInfobox(form, link, link_target, infobox);
    return form.member(id);
}
