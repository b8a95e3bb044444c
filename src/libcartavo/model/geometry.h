// SPDX-License-Identifier: GPL-3.0-or-later
// Regions: the template's region list and the document's per-region settings.
#pragma once

#include "elementfields.h"
#include "base/result.h"
#include "textstyle.h"

extern const QStringList kLineJoinNames; // miter, round, bevel
enum LineJoin { ljMiter, ljRound, ljBevel };

class TcvGeometryAbbreviation
    : public ModelObject<TcvGeometryAbbreviation, "geometryAbbreviation">
{
public:
    bool enable = false;
    TcvGeometryAbbreviationStyle style;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.boolean("enable", s.enable);
        v.object(s.style);
    }
};

// Settings that apply to every region.
class TcvGeometryDefault : public ModelObject<TcvGeometryDefault, "geometry_default">
{
public:
    TColor stroke = rgbColor(0x40, 0x80, 0xFF);
    double stroke_width = 1.5; // read back as a whole number
    int stroke_linejoin = ljRound;
    bool disableTooltip = false;
    TcvGeometryAbbreviation geometryAbbreviation;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.colour("stroke", s.stroke);
        v.truncatedReal("stroke_width", s.stroke_width);
        v.name("stroke_linejoin", s.stroke_linejoin, kLineJoinNames);
        v.boolean("disableTooltip", s.disableTooltip);
        v.object(s.geometryAbbreviation);
    }
};

// The settings of one region, keyed by region id.
class TcvGeometryItem : public ListItem<TcvGeometryItem>
{
public:
    TcvGeometryItem(); // fills the demo values

    QString title;
    TColor fill = 0;
    TColor fill_mouseover = 0;
    QString link;
    QString link_target;
    QString infobox;
    int group = 0;
    double heatvalue = 0;
    double bubblevalue = 0;
    QString pievalue;
    bool hideAbbreviation = false;
    bool disableHeatMap = false;
    bool hidden = false;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.text("title", s.title, writtenIf(!s.title.isEmpty()));
        v.colour("fill", s.fill);
        v.colour("fill_mouseover", s.fill_mouseover);
        describeLinkAndInfobox(s, v);
        v.integer("group", s.group);
        v.real("heatvalue", s.heatvalue);
        v.real("bubblevalue", s.bubblevalue);
        v.text("pievalue", s.pievalue);
        v.boolean("hideAbbreviation", s.hideAbbreviation);
        v.boolean("disableHeatMap", s.disableHeatMap);
        v.boolean("hidden", s.hidden);
    }

    QString ToJSONText() const;
};

class TcvGeometryList : public JsonList<TcvGeometryItem, "geometry">
{};

// Demo values: one program-wide generator, state 0 at start, never seeded from the clock.
namespace DemoRandom {
int draw(int range);                // 0 .. range-1
void setState(std::uint32_t state); // for tests
std::uint32_t state();
} // namespace DemoRandom

// A region of the map template: id and display name.
class TcvRegionItem
{
public:
    int id = 0;
    QString name;
};

class TcvRegionList : public ItemList<TcvRegionItem>
{
public:
    // Merges the regions of a map data file. A file that cannot be read (a FileError) or
    // does not hold a JSON object (a FormatError) leaves the list unchanged; a malformed
    // region entry gives a ReadError after the regions before it.
    Result LoadFromMapData(const QString &path);
};
