// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation.h"

TcvPieChart::TcvPieChart()
{
    contentformat = QStringLiteral("<strong>__TITLE__</strong>: <br/><br/>");
    // Adds one line per item for eight items, each as "\r\nItemN: __PERCENTN__% (__DATAN__)". All
    // lines but the eighth end with "<br/>". Eight matches the default series count.
    for (int i = 1; i <= 8; ++i) {
        contentformat += QStringLiteral("\r\nItem%1: __PERCENT%1__% (__DATA%1__)").arg(i);
        if (i < 8)
            contentformat += QStringLiteral("<br/>");
    }
}

QString TcvHeatMap::ToJSONText() const
{
    Json root = Json::object();
    SaveToJSON(&root);
    const std::string text = writeJson(root);
    // Drops the first and last characters of the written root object, its braces, leaving only the
    // members inside. writeJson is called without a layout, so its default form is what the text
    // holds.
    return QString::fromStdString(text.substr(1, text.size() - 2));
}

QString TcvBubbleMap::ToJSONText() const
{
    // Lists by hand the same keys, in the same order, as describe. A key added to describe only
    // appears here if it is also added to this chain.
    return TextForm()
        .boolean("enable", enable)
        .integer("radius", radius)
        .colour("poscolor", poscolor)
        .colour("negcolor", negcolor)
        .number("opacity", opacity)
        .boolean("showdetails", showdetails)
        .escaped("contentformat", contentformat)
        .member(QStringLiteral("bubblemap"));
}

QString TcvPieChart::ToJSONText() const
{
    return TextForm()
        .boolean("enable", enable)
        .integer("series", series)
        .integer("radius", radius)
        .escaped("colorset", colorset)
        .number("opacity", opacity)
        .colour("stroke", stroke)
        .colour("strokeHover", strokeHover)
        .number("strokeWidth", strokeWidth)
        .number("strokeOpacity", strokeOpacity)
        .boolean("showdetails", showdetails)
        .escaped("contentformat", contentformat)
        .member(QStringLiteral("piechart"));
}
