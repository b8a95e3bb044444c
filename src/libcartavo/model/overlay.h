// SPDX-License-Identifier: GPL-3.0-or-later
// Overlay shapes: map labels, paths and curves, polygons and rectangles.
//
// Curves are laid out exactly like paths and rectangles exactly like polygons; only the list
// they belong to differs, so they share one item class.
#pragma once

#include "elementfields.h"
#include "textstyle.h"

// Nested under a map label item as label, the same key a marker's label uses.
class TcvMapLabel : public ModelObject<TcvMapLabel, "label">
{
public:
    QString text;
    TcvMapLabelStyle style;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.text("text", s.text);
        v.object(s.style);
    }

    QString ToJSONText() const;
};

class TcvMapLabelItem : public ListItem<TcvMapLabelItem>
{
public:
    int categoryid = 0;
    double lat = 0;
    double lng = 0;
    QString name;
    // The text and style live in the nested label; position and category stay on the item.
    TcvMapLabel label;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.integer("categoryid", s.categoryid);
        v.real("lat", s.lat);
        v.real("lng", s.lng);
        v.text("name", s.name);
        v.object(s.label);
    }

    QString ToJSONText() const;
};

// The stroke of every shape: colour, width, opacity and SVG dash array.
template<class Self, class V>
void describeStroke(Self &s, V &v)
{
    // Self must have members named stroke, strokeWidth, strokeOpacity and strokeDasharray; both
    // style classes below declare them separately rather than sharing a base.
    v.colour("stroke", s.stroke);
    v.real("strokeWidth", s.strokeWidth);
    v.real("strokeOpacity", s.strokeOpacity);
    v.text("strokeDasharray", s.strokeDasharray);
}

// The stroke's text form: numbers in quotes, the dash array raw.
void appendStroke(TextForm &form, TColor stroke, double width, double opacity,
                  const QString &dashArray);

// Line style of polygons and rectangles; paths and curves add arrow symbols.
class TcvMapPolyStyle : public ModelObject<TcvMapPolyStyle, "style">
{
public:
    // Initial stroke: colour 0, width 2, full opacity, dash array the text none.
    TColor stroke = 0;
    double strokeWidth = 2;
    double strokeOpacity = 1;
    QString strokeDasharray = QStringLiteral("none");

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        // Nothing but the stroke, so rectangles, which share this class, carry no arrow members.
        describeStroke(s, v);
    }

    QString ToJSONText() const;
};
using TcvMapRectStyle = TcvMapPolyStyle;

// Values 0 through 3 in declaration order; the arrow members are plain ints, so a value outside
// this range is still written as a number.
enum ArrowType { atNone, atFilledTriangle, atTwoLines, atDots };

class TcvMapPathStyle : public ModelObject<TcvMapPathStyle, "style">
{
public:
    TColor stroke = 0;
    double strokeWidth = 2;
    double strokeOpacity = 1;
    QString strokeDasharray = QStringLiteral("none");
    int arrowStartType = atNone;
    int arrowEndType = atNone;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        // Stroke first and arrows after, the same order ToJSONText writes.
        describeStroke(s, v);
        v.integer("arrowStartType", s.arrowStartType);
        v.integer("arrowEndType", s.arrowEndType);
    }

    QString ToJSONText() const;
};
using TcvMapCurveStyle = TcvMapPathStyle;

class TcvMapPathItem : public ListItem<TcvMapPathItem>
{
public:
    int categoryid = 0;
    QString name;
    QString points; // the engine's point list, passed on unchanged
    TcvMapPathStyle style;
    QString link;
    QString link_target;
    QString infobox;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.integer("categoryid", s.categoryid);
        v.text("name", s.name);
        v.text("points", s.points);
        v.object(s.style);
        // link, link_target and infobox come last, as for markers and polygons.
        describeLinkAndInfobox(s, v);
    }

    QString ToJSONText() const;
};
using TcvMapCurveItem = TcvMapPathItem;

class TcvMapPolyItem : public ListItem<TcvMapPolyItem>
{
public:
    int categoryid = 0;
    QString name;
    QString points;
    TColor fill = 0;
    double fillOpacity = 0.5;
    // The highlight fill starts white at half opacity, the plain fill colour 0 at half opacity.
    TColor fillHighlight = rgbColor(0xFF, 0xFF, 0xFF);
    double fillHighlightOpacity = 0.5;
    TcvMapPolyStyle style;
    QString link;
    QString link_target;
    QString infobox;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.integer("categoryid", s.categoryid);
        v.text("name", s.name);
        v.text("points", s.points);
        v.colour("fill", s.fill);
        v.real("fillOpacity", s.fillOpacity);
        v.colour("fillHighlight", s.fillHighlight);
        v.real("fillHighlightOpacity", s.fillHighlightOpacity);
        // The nested style comes after the fill members and before the link fields.
        v.object(s.style);
        describeLinkAndInfobox(s, v);
    }

    QString ToJSONText() const;
};
using TcvMapRectItem = TcvMapPolyItem;

// Five lists, five keys: mapcurve holds TcvMapPathItem and maprect holds TcvMapPolyItem through
// the aliases.
class TcvMapLabelList : public DeletableList<TcvMapLabelItem, "maplabel">
{};
class TcvMapPathList : public DeletableList<TcvMapPathItem, "mappath">
{};
class TcvMapCurveList : public DeletableList<TcvMapCurveItem, "mapcurve">
{};
class TcvMapPolyList : public DeletableList<TcvMapPolyItem, "mappoly">
{};
class TcvMapRectList : public DeletableList<TcvMapRectItem, "maprect">
{};
