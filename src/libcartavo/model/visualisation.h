// SPDX-License-Identifier: GPL-3.0-or-later
// Data visualisations laid over the regions: fade-out, group highlight, heat map, bubbles
// and pie charts. The values themselves sit in each region's settings.
#pragma once

#include "fields.h"

class TcvFadeOut : public ModelObject<TcvFadeOut, "fadeout">
{
public:
    // Fade-out is the only visualisation in this file that starts enabled.
    bool enable = true;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.boolean("enable", s.enable);
    }
};

class TcvGroupHighlight : public ModelObject<TcvGroupHighlight, "grouphighlight">
{
public:
    bool enable = false;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.boolean("enable", s.enable);
    }
};

class TcvHeatContinuous : public ModelObject<TcvHeatContinuous, "continuous">
{
public:
    TColor startcolor = rgbColor(0xC0, 0xC0, 0xC0);
    TColor endcolor = rgbColor(0x80, 0, 0);
    TColor highlightcolor = rgbColor(0xFF, 0, 0);

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.colour("startcolor", s.startcolor);
        v.colour("endcolor", s.endcolor);
        v.colour("highlightcolor", s.highlightcolor);
    }
};

class TcvHeatDiscrete : public ModelObject<TcvHeatDiscrete, "discrete">
{
public:
    QString rangeset; // range limits, comma-separated
    QString colorset; // one colour text per range, comma-separated
    TColor highlightcolor = rgbColor(0xFF, 0, 0);

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        // Both lists are kept as raw text; nothing here checks that they hold the same number of
        // items.
        v.text("rangeset", s.rangeset);
        v.text("colorset", s.colorset);
        v.colour("highlightcolor", s.highlightcolor);
    }
};

class TcvHeatMap : public ModelObject<TcvHeatMap, "heatmap">
{
public:
    bool enable = false;
    // heattype is free text, and nothing here limits it to the two names. Both the continuous and
    // discrete settings are always kept and read or written, whichever is chosen.
    QString heattype = QStringLiteral("continuous"); // or "discrete"
    TcvHeatContinuous continuous;
    TcvHeatDiscrete discrete;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        // ToJSONText goes through SaveToJSON, so a key added to this list reaches the heat map's
        // text with no other change.
        v.boolean("enable", s.enable);
        v.text("heattype", s.heattype);
        v.object(s.continuous);
        v.object(s.discrete);
    }

    // "heatmap":{...} exactly as the compact writer gives the object form.
    QString ToJSONText() const;
};

class TcvBubbleMap : public ModelObject<TcvBubbleMap, "bubblemap">
{
public:
    bool enable = false;
    int radius = 25;
    TColor poscolor = rgbColor(0xFF, 0, 0);
    TColor negcolor = rgbColor(0, 0, 0xFF);
    double opacity = 0.5;
    bool showdetails = true;
    // The default holds markup and the __TITLE__ and __DATA__ placeholders, stored as plain text.
    QString contentformat = QStringLiteral("<strong>__TITLE__</strong>: __DATA__");

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        // Keep this list in step with ToJSONText in visualisation.cpp, which writes the same keys
        // by hand.
        v.boolean("enable", s.enable);
        v.integer("radius", s.radius);
        v.colour("poscolor", s.poscolor);
        v.colour("negcolor", s.negcolor);
        v.real("opacity", s.opacity);
        v.boolean("showdetails", s.showdetails);
        v.text("contentformat", s.contentformat);
    }

    QString ToJSONText() const;
};

class TcvPieChart : public ModelObject<TcvPieChart, "piechart">
{
public:
    TcvPieChart();

    bool enable = false;
    // Eight matches the eight colours in colorset and the eight items the constructor puts into
    // contentformat.
    int series = 8;
    int radius = 12;
    // Colours here are comma-separated "#RRGGBB" texts kept as one string, unlike the TColor
    // fields below.
    QString colorset =
        QStringLiteral("#B75348,#F18741,#EEB711,#EED811,#9BB33C,#609E50,#4079BF,#6258B8");
    double opacity = 0.9;
    TColor stroke = rgbColor(0x33, 0x33, 0x33);
    TColor strokeHover = rgbColor(0xFF, 0xFF, 0xFF);
    double strokeWidth = 0.5;
    double strokeOpacity = 1;
    bool showdetails = true;
    // Left empty here; the constructor builds its default.
    QString contentformat;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        // As with the bubble map, ToJSONText repeats these keys by hand, so any change must be
        // made in both places.
        v.boolean("enable", s.enable);
        v.integer("series", s.series);
        v.integer("radius", s.radius);
        v.text("colorset", s.colorset);
        v.real("opacity", s.opacity);
        v.colour("stroke", s.stroke);
        v.colour("strokeHover", s.strokeHover);
        v.real("strokeWidth", s.strokeWidth);
        v.real("strokeOpacity", s.strokeOpacity);
        v.boolean("showdetails", s.showdetails);
        v.text("contentformat", s.contentformat);
    }

    QString ToJSONText() const;
};
