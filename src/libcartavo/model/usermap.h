// SPDX-License-Identifier: GPL-3.0-or-later
// The document: one interactive map with every setting, element and visualisation.
#pragma once

#include "boxstyle.h"
#include "fields.h"
#include "geometry.h"
#include "legend.h"
#include "marker.h"
#include "overlay.h"
#include "visualisation.h"

class TcvMap : public ModelObject<TcvMap, "map">
{
public:
    int id = 0;      // the map template the project was made from
    double zoom = 1; // default view
    double lat = 0;
    double lng = 0;
    TcvMapTitle maptitle;
    TcvFadeOut fadeout;
    TcvGroupHighlight grouphighlight;
    TcvHeatMap heatmap;
    TcvBubbleMap bubblemap;
    TcvPieChart piechart;
    TcvCategoryLegend categorylegend;
    TcvZoomSetting zoom_setting;
    TcvGeometryDefault geometry_default;
    TcvGeometryList geometry;
    TcvMarkerList marker;
    TcvMapLabelList maplabel;
    TcvMapPathList mappath;
    TcvMapPolyList mappoly;
    TcvMapRectList maprect;
    TcvMapCurveList mapcurve;
    TcvMapLegendList maplegend;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.integer("id", s.id);
        v.real("zoom", s.zoom);
        v.real("lat", s.lat);
        v.real("lng", s.lng);
        v.object(s.maptitle);
        v.object(s.fadeout);
        v.object(s.grouphighlight);
        v.object(s.heatmap);
        v.object(s.bubblemap);
        v.object(s.piechart);
        v.object(s.categorylegend);
        v.object(s.zoom_setting);
        v.object(s.geometry_default);
        v.object(s.geometry);
        v.object(s.marker);
        v.object(s.maplabel);
        v.object(s.mappath);
        v.object(s.mappoly);
        v.object(s.maprect);
        v.object(s.mapcurve);
        v.object(s.maplegend);
    }
};

// The texts and picture a shared map page announces to social sites.
class TcvShareSetting : public ModelObject<TcvShareSetting, "sharesetting">
{
public:
    QString title = QStringLiteral("Interactive HTML5 Map Created by Cartavo");
    QString desc;
    QString imagepath; // relative to the page folder, "/" separators; empty: no picture
    int width = 0;
    int height = 0;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.text("title", s.title);
        v.text("desc", s.desc);
        v.text("imagepath", s.imagepath);
        v.integer("width", s.width);
        v.integer("height", s.height);
    }
};

// What the published page tells readers who cannot see the map: the author's own description,
// read before the one the page makes, and whether a data table can be shown under the map.
class TcvAccessibility : public ModelObject<TcvAccessibility, "accessibility">
{
public:
    QString description;
    bool datatable = true;

    bool isDefault() const { return description.isEmpty() && datatable; }

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.text("description", s.description);
        v.boolean("datatable", s.datatable);
    }

    QString ToJSONText() const;
};

// The root of the document. Its keys live directly in the root object of the user map file.
class TcvUserMap
{
public:
    int id = 0;
    QString title;
    QString subtitle;
    bool deprecated = false;
    TcvInfoBox infobox;
    TcvMap map;
    TcvDiv div;
    TcvShareSetting sharesetting;
    TcvAccessibility accessibility;

    template<class Self, class V>
    static void describe(Self &s, V &v)
    {
        v.integer("id", s.id);
        v.text("title", s.title);
        v.text("subtitle", s.subtitle);
        v.boolean("deprecated", s.deprecated);
        v.object(s.infobox);
        v.object(s.map);
        v.object(s.div);
        v.object(s.sharesetting);
        // Written only once the author changes it, so files without it stay as they were.
        v.object(s.accessibility, writtenIf(!s.accessibility.isDefault()));
    }

    // Merges the root object into the document; a member of the wrong type ends the read
    // with a ReadError, and what was read before stays.
    Result LoadFromJSON(const Json *root);
    // Writes every member into root, which should be an empty object.
    void SaveToJSON(Json *root) const;
};
