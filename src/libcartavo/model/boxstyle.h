// SPDX-License-Identifier: GPL-3.0-or-later
// Infobox, map box, box shadow and pan and zoom settings.
#pragma once

#include "fields.h"

extern const QStringList kBorderStyleNames; // none, solid, dashed, dotted
extern const QStringList kInfoboxShowNames; // onmouseover, onmouseclick
extern const QStringList kWordWrapNames;    // normal, break-word
extern const QStringList kOverflowNames;    // visible, hidden, scroll, auto, inherit
enum BorderStyle { bsNone, bsSolid, bsDashed, bsDotted };
enum InfoboxShow { isOnMouseOver, isOnMouseClick };
enum WordWrap { wwNormal, wwBreakWord };
enum Overflow { ofVisible, ofHidden, ofScroll, ofAuto, ofInherit };

// A CSS box shadow, stored as one CSS text under "boxShadow" of the style that owns it.
class TcvBoxShadow
{
public:
    TcvBoxShadow() = default;
    TcvBoxShadow(int x, int y, int blurRadius, int spreadRadius)
        : offsetX(x)
        , offsetY(y)
        , blur(blurRadius)
        , spread(spreadRadius)
    {}

    int offsetX = 10;
    int offsetY = 10;
    TColor color = 0;
    int blur = 0;
    int spread = 0;
    bool inset = false;

    // "10px 10px 0px 0px #000000" with " inset" when set.
    QString cssText() const;
    // Reads a CSS text; "none" and texts without both offsets leave the shadow unchanged.
    void readCssText(const QString &css);

    Result LoadFromJSON(const Json *style) { return loadFromParent(*this, style); }
    void readFrom(const Json &style, JsonReadState &state);
    void SaveToJSON(Json *style) const;
    void Assign(const TcvBoxShadow *source)
    {
        if (source)
            *this = *source;
    }
};

class TcvInfoboxStyle : public ModelObject<TcvInfoboxStyle, "style">
{
public:
    TColor backgroundColor = rgbColor(0xFF, 0xFF, 0xFF);
    int width = 0;
    bool autoWidth = false; // no "width" key: the box follows its content
    int height = 0;
    bool autoHeight = false;
    int padding = 0;
    TColor borderColor = 0;
    int borderWidth = 1;
    int borderStyle = bsSolid;
    int borderRadius = 5;
    double opacity = 0.9;
    int fontSize = 12;
    QString fontFamily = QStringLiteral("Arial, Helvetica, sans-serif");
    TColor color = 0;
    int wordWrap = wwBreakWord;
    int overflow = ofAuto;
    TcvBoxShadow boxShadow;
    int sensitivity = 15;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.colour("backgroundColor", s.backgroundColor);
        v.autoPixels("width", s.width, s.autoWidth, 0);
        v.autoPixels("height", s.height, s.autoHeight, 0);
        v.pixels("padding", s.padding, 0);
        v.colour("borderColor", s.borderColor);
        v.pixels("borderWidth", s.borderWidth, 1);
        v.name("borderStyle", s.borderStyle, kBorderStyleNames);
        v.pixels("borderRadius", s.borderRadius, 5);
        v.real("opacity", s.opacity);
        v.pixels("fontSize", s.fontSize, 12);
        v.text("fontFamily", s.fontFamily);
        v.colour("color", s.color);
        v.name("wordWrap", s.wordWrap, kWordWrapNames);
        v.name("overflow", s.overflow, kOverflowNames);
        v.object(s.boxShadow);
        v.integer("sensitivity", s.sensitivity);
    }
};

class TcvInfoBox : public ModelObject<TcvInfoBox, "infobox">
{
public:
    int show = isOnMouseOver;
    TcvInfoboxStyle style;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.name("show", s.show, kInfoboxShowNames);
        v.object(s.style);
    }
};

class TcvDivStyle : public ModelObject<TcvDivStyle, "style">
{
public:
    TColor backgroundColor = 0;
    QString backgroundImage;
    QString backgroundPosition = QStringLiteral("left top");
    QString backgroundRepeat = QStringLiteral("repeat");
    QString backgroundSize = QStringLiteral("cover");
    int width = 0;
    int height = 0;
    TColor borderColor = 0;
    int borderWidth = 1;
    int borderStyle = bsSolid;
    double opacity = 0.5;
    TcvBoxShadow boxShadow;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.colour("backgroundColor", s.backgroundColor);
        v.text("backgroundImage", s.backgroundImage);
        v.text("backgroundPosition", s.backgroundPosition);
        v.text("backgroundRepeat", s.backgroundRepeat);
        v.text("backgroundSize", s.backgroundSize);
        v.pixels("width", s.width, 0);
        v.pixels("height", s.height, 0);
        v.colour("borderColor", s.borderColor);
        v.pixels("borderWidth", s.borderWidth, 0);
        v.name("borderStyle", s.borderStyle, kBorderStyleNames);
        v.real("opacity", s.opacity);
        v.object(s.boxShadow);
    }
};

// The map box: size, background and border of the page element that holds the map.
class TcvDiv : public ModelObject<TcvDiv, "div">
{
public:
    TcvDivStyle style;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.object(s.style);
    }
};

// The template's own default view; the editor never changes it.
class TcvZoomSettingInit : public ModelObject<TcvZoomSettingInit, "init">
{
public:
    double zoom = 1;
    double lat = 0;
    double lng = 0;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.real("zoom", s.zoom);
        v.real("lat", s.lat);
        v.real("lng", s.lng);
    }
};

// The view in which the editor last showed the map. Written only after the page reported
// one in this session (captured); a view read from a file is not written again.
class TcvZoomSettingEditing : public ModelObject<TcvZoomSettingEditing, "editing">
{
public:
    double zoom = 1;
    double x = 0;
    double y = 0;
    bool captured = false;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.real("zoom", s.zoom);
        v.real("x", s.x);
        v.real("y", s.y);
    }
};

class TcvZoomSettingStyle : public ModelObject<TcvZoomSettingStyle, "style">
{
public:
    TColor backgroundColor = rgbColor(0, 0, 0xFF);
    TColor borderColor = rgbColor(0, 0, 0xFF);
    TColor symbolColor = rgbColor(0, 0, 0xFF);

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.colour("backgroundColor", s.backgroundColor);
        v.colour("borderColor", s.borderColor);
        v.colour("symbolColor", s.symbolColor);
    }
};

class TcvZoomSetting : public ModelObject<TcvZoomSetting, "zoom_setting">
{
public:
    bool homeControl = true;
    bool zoomControl = true;
    bool draggable = true;
    bool mouseWheel = true;
    TcvZoomSettingInit init;
    TcvZoomSettingEditing editing;
    TcvZoomSettingStyle style;
    int maxzoomlevel = 20;
    int minzoomlevel = 1;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.boolean("homeControl", s.homeControl);
        v.boolean("zoomControl", s.zoomControl);
        v.boolean("draggable", s.draggable);
        v.boolean("mouseWheel", s.mouseWheel);
        v.object(s.init);
        v.object(s.editing, writtenIf(s.editing.captured));
        v.object(s.style);
        v.integer("maxzoomlevel", s.maxzoomlevel);
        v.integer("minzoomlevel", s.minzoomlevel);
    }
};
