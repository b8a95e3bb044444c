// SPDX-License-Identifier: GPL-3.0-or-later
#include "legend.h"

namespace {
// Wraps a list's text form in braces so it can be passed to TextForm::object as one whole object
// value; the items and categoryitems lists go through it.
QString braced(const QString &text)
{
    return QLatin1Char('{') + text + QLatin1Char('}');
}
} // namespace

QString LegendBoxStyle::ToJSONText() const
{
    // Members are written in the order describe lists them; opacity goes through quotedNumber here
    // although describe visits it with real, and the box shadow is inserted as its CSS text
    // through raw.
    return TextForm()
        .colour("backgroundColor", backgroundColor)
        .pixels("padding", padding)
        .colour("borderColor", borderColor)
        .pixels("borderWidth", borderWidth)
        .name("borderStyle", borderStyle, kBorderStyleNames)
        .pixels("borderRadius", borderRadius)
        .quotedNumber("opacity", opacity)
        .pixels("fontSize", fontSize)
        .escaped("fontFamily", fontFamily)
        .colour("color", color)
        .raw("boxShadow", boxShadow.cssText())
        .object();
}

QString TcvMapLegendIcon::ToJSONText() const
{
    return TextForm().realPixels("width", width).realPixels("height", height).object();
}

QString TcvMapLegendKeyItem::ToJSONText() const
{
    TextForm form;
    form.integer("type", type).escaped("text", text);
    // Only the symbol's own values follow type and text: an icon adds image, a rectangle fill and
    // opacity, a line stroke and opacity; lkText and any other type value reach the default case
    // and write nothing more.
    switch (type) {
    case lkIcon:
        form.escaped("image", image);
        break;
    case lkRectangle:
        form.colour("fill", fill).number("opacity", opacity);
        break;
    case lkLine:
        form.colour("stroke", stroke).number("opacity", opacity);
        break;
    default:
        break;
    }
    return form.member(id);
}

QString TcvMapLegendItem::ToJSONText() const
{
    // Ends with member(id) rather than object(), as every list item here does; the nested style
    // and icon are built by their own ToJSONText and passed in as object text.
    return TextForm()
        .integer("categoryid", categoryid)
        .escaped("name", name)
        .object("style", style.ToJSONText())
        .object("icon", icon.ToJSONText())
        .integer("columnsPerRow", columnsPerRow)
        .pixels("columnWidth", columnWidth)
        .integer("anchor", anchor)
        .object("items", braced(items.ToJSONText()))
        .member(id);
}

QString TcvCategoryItem::ToJSONText() const
{
    return TextForm().escaped("name", name).member(id);
}

QString TcvCategoryLegendKeyItem::ToJSONText() const
{
    TextForm form;
    form.integer("type", type).escaped("text", text);
    // categoryid and checked are written only for category entries, matching the onlyIf conditions
    // in describe; title entries keep just type and text.
    if (type == ckCategory)
        form.integer("categoryid", categoryid).boolean("checked", checked);
    return form.member(id);
}

QString TcvCategoryLegend::ToJSONText() const
{
    // Unlike the list items, the member name is the fixed key categorylegend, the same key given
    // to ModelObject.
    return TextForm()
        .integer("mode", mode)
        .boolean("enable", enable)
        .object("style", style.ToJSONText())
        .integer("columnsPerRow", columnsPerRow)
        .pixels("columnWidth", columnWidth)
        .integer("anchor", anchor)
        .object("categoryitems", braced(categoryitems.ToJSONText()))
        .object("items", braced(items.ToJSONText()))
        .member(QStringLiteral("categorylegend"));
}

QString TcvMapTitle::ToJSONText() const
{
    return TextForm()
        .escaped("text", text)
        .object("style", style.ToJSONText())
        .integer("anchor", anchor)
        .member(QStringLiteral("maptitle"));
}
