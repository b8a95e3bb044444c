// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementtemplates.h"

#include "model/elements.h"

namespace {

QString defaultName(ElementKind kind, int id)
{
    return elementKindInfo(kind).nameStem + QString::number(id);
}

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

QString ElementTemplates::effectiveMarkerIcon() const
{
    return newMarkerIcon.isEmpty() ? defaultMarkerIcon() : newMarkerIcon;
}

std::unique_ptr<TcvMarkerItem> ElementTemplates::newMarker(int id, double lat, double lng) const
{
    auto item = fromTemplate(marker, ElementKind::Marker, id);
    item->lat = lat;
    item->lng = lng;
    item->icon.path = effectiveMarkerIcon();
    return item;
}

std::unique_ptr<TcvMapLabelItem> ElementTemplates::newMapLabel(int id, double lat, double lng) const
{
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
