// SPDX-License-Identifier: GPL-3.0-or-later
// The events the map page reports: one JSON object per console message, decoded into one
// typed value per kind of event, or an error value that says why the message is not one.
#pragma once

#include "model/elements.h"

#include <QString>

#include <variant>

namespace PageEvents {

struct RegionClicked
{
    int regionId;
};
// The page's current view, the editing view of the pan and zoom settings.
struct ViewChanged
{
    double zoom;
    double x;
    double y;
};
// The answer to getLatLng: the view to take as the map's default view.
struct DefaultViewAnswered
{
    double zoom;
    double lat;
    double lng;
};
// The answers to getMaxZoom and getMinZoom; prezoom is the zoom of the default view.
struct MaxZoomAnswered
{
    int zoom;
    int prezoom;
};
struct MinZoomAnswered
{
    int zoom;
    int prezoom;
};
// A link inside the page to open in the user's browser.
struct PopupRequested
{
    QString url;
};

enum class ElementAction { Created, Moved, Clicked };

// Markers and map labels. A click carries only the id: lat and lng are 0 then.
struct PointElementEvent
{
    ElementKind kind;
    ElementAction action;
    int id;
    double lat;
    double lng;
};
// Paths, polygons, rectangles and curves; points is the engine's point list, kept as sent.
// A click carries only the id: points is empty then.
struct ShapeElementEvent
{
    ElementKind kind;
    ElementAction action;
    int id;
    QString points;
};
struct LegendClicked
{
    int id;
};
struct CategoryLegendClicked
{};

// A console message that is not an event: the page's own log lines and script errors
// (NotJson, NotAnObject) are to be logged only; the others name the member at fault.
struct DecodeError
{
    enum Reason { NotJson, NotAnObject, UnknownEvent, WrongType, BadRegionId, OutOfRange } reason;
    QString message;
};

using Decoded = std::variant<DecodeError, RegionClicked, ViewChanged, DefaultViewAnswered,
                             MaxZoomAnswered, MinZoomAnswered, PopupRequested, PointElementEvent,
                             ShapeElementEvent, LegendClicked, CategoryLegendClicked>;

// Reads one console message. A member missing from the message reads as 0 or as empty text;
// a member of another JSON type than its event reads is an error. Ids and zoom limits are
// taken as the nearest integer, halves to the even one.
Decoded decode(const QString &consoleMessage);

} // namespace PageEvents
