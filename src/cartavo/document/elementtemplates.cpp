// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementtemplates.h"

#include "model/elements.h"

namespace {

// The kind's name stem followed by the id, so stem S and id 12 give "S12".
QString defaultName(ElementKind kind, int id)
{
    return elementKindInfo(kind).nameStem + QString::number(id);
}

// Copies every template value, then overwrites only the id and the name. Position or points are
// set by the caller.
template<class Item>
std::unique_ptr<Item> fromTemplate(const Item &templateItem, ElementKind kind, int id)
{
    auto item = std::make_unique<Item>(templateItem);
    item->id = id;
    item->name = defaultName(kind, id);
    return item;
}

template<class Item>
std::unique_ptr<Item> shapeFromTemplate(const Item &templateItem, ElementKind kind, int id,
                                        const QString &points)
{
    auto item = fromTemplate(templateItem, kind, id);
    item->points = points;
    return item;
}

} // namespace

// An empty choice falls back to the default pin.
QString ElementTemplates::effectiveMarkerIcon() const
{
    return newMarkerIcon.isEmpty() ? defaultMarkerIcon() : newMarkerIcon;
}

std::unique_ptr<TcvMarkerItem> ElementTemplates::newMarker(int id, double lat, double lng) const
{
    auto item = fromTemplate(marker, ElementKind::Marker, id);
    item->lat = lat;
    item->lng = lng;
    // The icon path comes from the chosen icon, not from the marker template, so learnFrom never
    // changes which icon new markers get.
    item->icon.path = effectiveMarkerIcon();
    return item;
}

std::unique_ptr<TcvMapLabelItem> ElementTemplates::newMapLabel(int id, double lat, double lng) const
{
    // The label's text is set after the name, which fromTemplate has already replaced.
    auto item = fromTemplate(mapLabel, ElementKind::MapLabel, id);
    item->lat = lat;
    item->lng = lng;
    item->label.text = item->name; // a new label says its own name until the user types
    return item;
}

std::unique_ptr<TcvMapPathItem> ElementTemplates::newMapPath(int id, const QString &points) const
{
    return shapeFromTemplate(mapPath, ElementKind::MapPath, id, points);
}

std::unique_ptr<TcvMapPolyItem> ElementTemplates::newMapPoly(int id, const QString &points) const
{
    return shapeFromTemplate(mapPoly, ElementKind::MapPoly, id, points);
}

std::unique_ptr<TcvMapRectItem> ElementTemplates::newMapRect(int id, const QString &points) const
{
    return shapeFromTemplate(mapRect, ElementKind::MapRect, id, points);
}

std::unique_ptr<TcvMapCurveItem> ElementTemplates::newMapCurve(int id, const QString &points) const
{
    return shapeFromTemplate(mapCurve, ElementKind::MapCurve, id, points);
}

// The kind is ignored because only markers reach this overload. Icon size, anchor and label
// placement and style are copied; the icon path, name and position stay as they were.
void ElementTemplates::learnFrom(ElementKind, const TcvMarkerItem &edited)
{
    marker.icon.width = edited.icon.width;
    marker.icon.height = edited.icon.height;
    marker.icon.anchorx = edited.icon.anchorx;
    marker.icon.anchory = edited.icon.anchory;
    marker.label.position = edited.label.position;
    marker.label.offsetX = edited.label.offsetX;
    marker.label.offsetY = edited.label.offsetY;
    marker.label.style = edited.label.style;
}

// Only the label style carries over; the template's own text and position are not touched.
void ElementTemplates::learnFrom(ElementKind, const TcvMapLabelItem &edited)
{
    mapLabel.label.style = edited.label.style;
}

// Paths and curves share one item class, so the kind picks which template learns. Only the four
// stroke values are copied.
void ElementTemplates::learnFrom(ElementKind kind, const TcvMapPathItem &edited)
{
    // The arrows belong to one line; the next line starts plain.
    TcvMapPathStyle &style = (kind == ElementKind::MapCurve ? mapCurve : mapPath).style;
    style.stroke = edited.style.stroke;
    style.strokeOpacity = edited.style.strokeOpacity;
    style.strokeWidth = edited.style.strokeWidth;
    style.strokeDasharray = edited.style.strokeDasharray;
}

void ElementTemplates::learnFrom(ElementKind kind, const TcvMapPolyItem &edited)
{
    // MapRect updates the rectangle template and any other kind the polygon template. The fills
    // and the whole style are copied, the points are not.
    TcvMapPolyItem &area = kind == ElementKind::MapRect ? mapRect : mapPoly;
    area.fill = edited.fill;
    area.fillOpacity = edited.fillOpacity;
    area.fillHighlight = edited.fillHighlight;
    area.fillHighlightOpacity = edited.fillHighlightOpacity;
    area.style = edited.style;
}
