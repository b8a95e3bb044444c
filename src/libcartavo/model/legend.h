// SPDX-License-Identifier: GPL-3.0-or-later
// Map legends, the category legend and the map title.
#pragma once

#include "boxstyle.h"
#include "fields.h"
#include "textstyle.h"

// The box of a map legend or the category legend.
class LegendBoxStyle : public ModelObject<LegendBoxStyle, "style">
{
public:
    // One style class serves both the map legends and the category legend through the two aliases
    // below, so a change here changes both.
    TColor backgroundColor = rgbColor(0xFF, 0xFF, 0xFF);
    int padding = 5;
    TColor borderColor = 0;
    int borderWidth = 0;
    int borderStyle = bsSolid;
    int borderRadius = 0;
    double opacity = 0.9;
    int fontSize = 12;
    QString fontFamily = QStringLiteral("Arial, Helvetica, sans-serif");
    TColor color = 0;
    TcvBoxShadow boxShadow{2, 2, 5, 0};

    // Self is a template parameter, so the same field list is walked for a const object and for
    // one being filled; V decides what happens with each field. The third argument of pixels
    // differs from the member's initial value (padding starts at 5 but passes 0, borderRadius
    // starts at 0 but passes 5).
    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.colour("backgroundColor", s.backgroundColor);
        v.pixels("padding", s.padding, 0);
        v.colour("borderColor", s.borderColor);
        v.pixels("borderWidth", s.borderWidth, 1);
        v.name("borderStyle", s.borderStyle, kBorderStyleNames);
        v.pixels("borderRadius", s.borderRadius, 5);
        v.real("opacity", s.opacity);
        v.pixels("fontSize", s.fontSize, 12);
        v.text("fontFamily", s.fontFamily);
        v.colour("color", s.color);
        // The shadow is visited here as a nested object, while ToJSONText writes it as a raw CSS
        // text member.
        v.object(s.boxShadow);
    }

    QString ToJSONText() const;
};
using TcvMapLegendStyle = LegendBoxStyle;
using TcvCategoryLegendStyle = LegendBoxStyle;

class TcvMapLegendIcon : public ModelObject<TcvMapLegendIcon, "icon">
{
public:
    double width = 16;
    double height = 16;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.realPixels("width", s.width, 16);
        v.realPixels("height", s.height, 16);
    }

    QString ToJSONText() const;
};

// Values start at 1; type is a plain int, so a value outside 1..4 reaches the default case of
// ToJSONText and writes only type and text.
enum LegendKeyType { lkText = 1, lkIcon = 2, lkRectangle = 3, lkLine = 4 };

// One entry of a map legend. Only the values of its own symbol type are read and written;
// the others stay in memory for when the type is switched back.
class TcvMapLegendKeyItem : public ListItem<TcvMapLegendKeyItem>
{
public:
    int type = lkText;
    QString text;
    QString image = QStringLiteral("mapicons/icon001.svg");
    TColor fill = 0;
    TColor stroke = 0;
    double opacity = 1;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        // type must stay first: the onlyIf arguments below are evaluated after this call returns,
        // so when the visitor fills s.type from a file the conditions already see the type just
        // read.
        v.integer("type", s.type);
        v.text("text", s.text);
        v.text("image", s.image, onlyIf(s.type == lkIcon));
        v.colour("fill", s.fill, onlyIf(s.type == lkRectangle));
        v.colour("stroke", s.stroke, onlyIf(s.type == lkLine));
        // opacity is shared by rectangles and lines, so it counts for either of those two types.
        v.real("opacity", s.opacity, onlyIf(s.type == lkRectangle || s.type == lkLine));
    }

    QString ToJSONText() const;
};

class TcvMapLegendKeyList : public DeletableList<TcvMapLegendKeyItem, "items">
{};

class TcvMapLegendItem : public ListItem<TcvMapLegendItem>
{
public:
    int categoryid = 0;
    QString name;
    TcvMapLegendStyle style;
    TcvMapLegendIcon icon;
    int columnsPerRow = 1;
    int columnWidth = 100;
    int anchor = 3; // 1..9: top left .. bottom right
    TcvMapLegendKeyList items;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        // The nested style and icon are visited after name, the same order ToJSONText writes them
        // in; items comes last as a whole nested list.
        v.integer("categoryid", s.categoryid);
        v.text("name", s.name);
        v.object(s.style);
        v.object(s.icon);
        v.integer("columnsPerRow", s.columnsPerRow);
        v.pixels("columnWidth", s.columnWidth, 100);
        v.integer("anchor", s.anchor);
        v.object(s.items);
    }

    QString ToJSONText() const;
};

class TcvMapLegendList : public DeletableList<TcvMapLegendItem, "maplegend">
{};

// A category that markers, labels and shapes can belong to (their categoryid).
class TcvCategoryItem : public ListItem<TcvCategoryItem>
{
public:
    QString name;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.text("name", s.name);
    }

    QString ToJSONText() const;
};

// Unlike the map legend lists, the categories and the category legend's entries are JsonList
// rather than DeletableList.
class TcvCategoryItemList : public JsonList<TcvCategoryItem, "categoryitems">
{};

// Title entries carry only text; category entries also carry categoryid and checked.
enum CategoryKeyType { ckTitle = 1, ckCategory = 2 };

class TcvCategoryLegendKeyItem : public ListItem<TcvCategoryLegendKeyItem>
{
public:
    int type = ckTitle;
    QString text;
    int categoryid = 0;
    bool checked = true;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.integer("type", s.type);
        v.text("text", s.text);
        // As in TcvMapLegendKeyItem, type is visited before the fields whose onlyIf depends on it.
        v.integer("categoryid", s.categoryid, onlyIf(s.type == ckCategory));
        v.boolean("checked", s.checked, onlyIf(s.type == ckCategory));
    }

    QString ToJSONText() const;
};

class TcvCategoryLegendKeyList : public JsonList<TcvCategoryLegendKeyItem, "items">
{};

class TcvCategoryLegend : public ModelObject<TcvCategoryLegend, "categorylegend">
{
public:
    int mode = 0; // 0 several categories selected at a time, 1 a single one
    bool enable = false;
    TcvCategoryLegendStyle style;
    int columnsPerRow = 1;
    int columnWidth = 100;
    // anchor starts at 3 like a map legend's; the title below starts at 2.
    int anchor = 3;
    TcvCategoryItemList categoryitems;
    TcvCategoryLegendKeyList items;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.integer("mode", s.mode);
        v.boolean("enable", s.enable);
        v.object(s.style);
        v.integer("columnsPerRow", s.columnsPerRow);
        v.pixels("columnWidth", s.columnWidth, 100);
        v.integer("anchor", s.anchor);
        // categoryitems precedes items, matching the order ToJSONText writes.
        v.object(s.categoryitems);
        v.object(s.items);
    }

    QString ToJSONText() const;
};

class TcvMapTitle : public ModelObject<TcvMapTitle, "maptitle">
{
public:
    QString text;
    TcvMapTitleStyle style;
    int anchor = 2;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.text("text", s.text);
        v.object(s.style);
        v.integer("anchor", s.anchor);
    }

    QString ToJSONText() const;
};
