// SPDX-License-Identifier: GPL-3.0-or-later
// Markers: points of the map drawn as an icon with an optional label.
#pragma once

#include "elementfields.h"
#include "fields.h"
#include "textstyle.h"

// Defined in marker.cpp; its entries line up with LabelPosition by index.
extern const QStringList kLabelPositionNames; // top, bottom, left, right, center
enum LabelPosition { lpTop, lpBottom, lpLeft, lpRight, lpCenter };

class TcvMarkerIcon : public ModelObject<TcvMarkerIcon, "icon">
{
public:
    QString type = QStringLiteral("local");
    QString path;
    double width = 16;
    double height = 16;
    // anchorx and anchory start at -8, minus half of the initial 16-pixel width and height; they
    // do not follow later size changes.
    double anchorx = -8;
    double anchory = -8;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.text("type", s.type);
        v.text("path", s.path);
        // The 0 passed for each size and anchor differs from the initial values above.
        v.realPixels("width", s.width, 0);
        v.realPixels("height", s.height, 0);
        v.realPixels("anchorx", s.anchorx, 0);
        v.realPixels("anchory", s.anchory, 0);
    }

    QString ToJSONText() const;
};

class TcvMarkerLabel : public ModelObject<TcvMarkerLabel, "label">
{
public:
    QString text;
    // position is a LabelPosition index and is visited by name through kLabelPositionNames rather
    // than as a number.
    int position = lpRight;
    double offsetX = 0;
    double offsetY = 0;
    TcvMarkerLabelStyle style;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.text("text", s.text);
        v.name("position", s.position, kLabelPositionNames);
        v.realPixels("offsetX", s.offsetX, 0);
        v.realPixels("offsetY", s.offsetY, 0);
        v.object(s.style);
    }

    QString ToJSONText() const;
};

class TcvMarkerItem : public ListItem<TcvMarkerItem>
{
public:
    int categoryid = 0;
    double lat = 0;
    double lng = 0;
    QString name;
    TcvMarkerIcon icon;
    TcvMarkerLabel label;
    QString link;
    QString link_target;
    QString infobox;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.integer("categoryid", s.categoryid);
        v.real("lat", s.lat);
        v.real("lng", s.lng);
        v.text("name", s.name);
        v.object(s.icon);
        v.object(s.label);
        // The shared link and infobox fields are visited last, in the same place ToJSONText
        // appends them.
        describeLinkAndInfobox(s, v);
    }

    QString ToJSONText() const;
};

class TcvMarkerList : public DeletableList<TcvMarkerItem, "marker">
{};
