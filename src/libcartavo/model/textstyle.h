// SPDX-License-Identifier: GPL-3.0-or-later
// The text-style family: region abbreviations, marker labels, map labels and the map title
// share one set of keys and one text form and differ only in their defaults.
#pragma once

#include "fields.h"

class TextStyle : public ModelObject<TextStyle, "style">
{
public:
    int fontSize = 12;
    TColor fontColor = rgbColor(0, 0, 0);
    QString fontFamily = QStringLiteral("Arial");
    QString fontStyle = QStringLiteral("normal");
    QString fontWeight = QStringLiteral("normal");
    TColor shadowColor = rgbColor(0xFF, 0xFF, 0xFF);
    double shadowOpacity = 0.7;

    // One key list serves both directions. Self may be const when writing, and V is whichever
    // reader or writer visits, so a key added here is read and written alike.
    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.pixels("fontSize", s.fontSize, 0);
        v.colour("fontColor", s.fontColor);
        v.text("fontFamily", s.fontFamily);
        v.text("fontStyle", s.fontStyle);
        v.text("fontWeight", s.fontWeight);
        v.colour("shadowColor", s.shadowColor);
        v.real("shadowOpacity", s.shadowOpacity);
    }

    QString ToJSONText() const;

protected:
    // Protected, so only the derived styles create one, each choosing size, style and weight.
    // Family, colours and shadow keep the defaults above.
    TextStyle(int size, const QString &style, const QString &weight)
        : fontSize(size)
        , fontStyle(style)
        , fontWeight(weight)
    {}
};

class TcvGeometryAbbreviationStyle : public TextStyle
{
public:
    TcvGeometryAbbreviationStyle()
        : TextStyle(12, QStringLiteral("italic"), QStringLiteral("normal"))
    {}
};

class TcvMarkerLabelStyle : public TextStyle
{
public:
    // Marker labels and map labels share the same defaults; only the class type tells them apart.
    TcvMarkerLabelStyle() : TextStyle(12, QStringLiteral("normal"), QStringLiteral("normal")) {}
};

class TcvMapLabelStyle : public TextStyle
{
public:
    TcvMapLabelStyle() : TextStyle(12, QStringLiteral("normal"), QStringLiteral("normal")) {}
};

class TcvMapTitleStyle : public TextStyle
{
public:
    // The title is the only style in the family with size 16 and bold weight. Abbreviations differ
    // from labels only by being italic.
    TcvMapTitleStyle() : TextStyle(16, QStringLiteral("normal"), QStringLiteral("bold")) {}
};
