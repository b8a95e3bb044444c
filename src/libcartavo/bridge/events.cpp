// SPDX-License-Identifier: GPL-3.0-or-later
#include "events.h"

#include "model/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace PageEvents {

namespace {

// Reads the members of one message; the first member that cannot be read leaves its error
// here and every later read gives 0 or empty text.
class MessageReader
{
public:
    // Only a reference is kept, so the JSON message must outlive the reader.
    explicit MessageReader(const Json &message) : mMessage(message) {}

    std::optional<DecodeError> error() const { return mError; }

    QString text(const char *key)
    {
        // A missing member gives a null pointer and no error, so it reads as empty text.
        const Json *value = member(key, Json::value_t::string, "a string");
        return value ? jsonString(*value) : QString();
    }

    double real(const char *key)
    {
        // number_float is only a marker here: member() accepts any JSON number, integers included.
        const Json *value = member(key, Json::value_t::number_float, "a number");
        if (!value)
            return 0;
        const double number = value->get<double>();
        // A value that is not finite is reported as OutOfRange and reads as 0.
        if (!std::isfinite(number)) {
            fail(DecodeError::OutOfRange, QStringLiteral("is not a finite number"), key);
            return 0;
        }
        return number;
    }

    // The nearest integer, halves to the even one (the default rounding mode).
    int integer(const char *key)
    {
        // Example: 2.5 gives 2 and 3.5 gives 4. A missing member, or a read after an error, gives
        // 0. The range is checked after rounding, so 2147483647.4 still fits.
        const double rounded = std::nearbyint(real(key));
        if (rounded < double(std::numeric_limits<int>::min()) ||
            rounded > double(std::numeric_limits<int>::max())) {
            fail(DecodeError::OutOfRange, QStringLiteral("is out of range"), key);
            return 0;
        }
        return static_cast<int>(rounded);
    }

    // Region ids come as strings of decimal digits.
    int regionId(const char *key)
    {
        const QString digits = text(key);
        // A wrong type has already been recorded by text(). A missing id reads as empty text and
        // then fails the digit test as BadRegionId, unlike members read by the other methods.
        if (mError)
            return 0;
        const bool allDigits =
            !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            });
        if (!allDigits) {
            fail(DecodeError::BadRegionId,
                 QStringLiteral("\"%1\" is not a decimal region id").arg(digits), key);
            return 0;
        }
        bool ok = false;
        // Example: "0042" gives 42. A digit string too long for int fails here and is reported as
        // OutOfRange.
        const int id = digits.toInt(&ok, 10);
        if (!ok) {
            fail(DecodeError::OutOfRange, QStringLiteral("is out of range"), key);
            return 0;
        }
        return id;
    }

private:
    const Json *member(const char *key, Json::value_t type, const char *typeName)
    {
        // Once an error is stored, every later read returns null and so gives 0 or empty text.
        if (mError)
            return nullptr;
        const auto it = mMessage.find(key);
        if (it == mMessage.end())
            return nullptr;
        const bool matches =
            type == Json::value_t::number_float ? it->is_number() : it->type() == type;
        if (!matches) {
            fail(DecodeError::WrongType, QStringLiteral("is not %1").arg(QLatin1String(typeName)),
                 key);
            return nullptr;
        }
        return &*it;
    }

    void fail(DecodeError::Reason reason, const QString &problem, const char *key)
    {
        // Only the first failure is kept, so the message names the first bad member in reading
        // order.
        if (!mError)
            mError = DecodeError{
                reason, QStringLiteral("Member \"%1\" %2").arg(QLatin1String(key), problem)};
    }

    const Json &mMessage;
    std::optional<DecodeError> mError;
};

Decoded mapEvent(MessageReader &reader, const QString &event)
{
    // Braced initializers are evaluated left to right, so members are read in the order written
    // (zoom, x, y), and that order decides which error is reported.
    if (event == QStringLiteral("poschange"))
        return ViewChanged{reader.real("zoom"), reader.real("x"), reader.real("y")};
    if (event == QStringLiteral("getlatlng"))
        return DefaultViewAnswered{reader.real("zoom"), reader.real("lat"), reader.real("lng")};
    if (event == QStringLiteral("getmaxzoom"))
        return MaxZoomAnswered{reader.integer("zoom"), reader.integer("prezoom")};
    if (event == QStringLiteral("getminzoom"))
        return MinZoomAnswered{reader.integer("zoom"), reader.integer("prezoom")};
    if (event == QStringLiteral("popup"))
        return PopupRequested{reader.text("url")};
    // The message is left empty here; decode() fills it in with the event and object names.
    return DecodeError{DecodeError::UnknownEvent, {}};
}

std::optional<ElementAction> elementAction(const ElementKindInfo &info, const QString &event)
{
    // Click is tested before the legend check, so a legend's only event is click.
    if (event == QStringLiteral("click"))
        return ElementAction::Clicked;
    if (info.kind == ElementKind::MapLegend)
        return std::nullopt; // the page only reports clicks on legends
    // Each kind's own creation event word comes from its ElementKindInfo.
    if (event == info.newEvent)
        return ElementAction::Created;
    if (event == QStringLiteral("poschange"))
        return ElementAction::Moved;
    return std::nullopt;
}

Decoded elementEvent(MessageReader &reader, ElementKind kind, const QString &event)
{
    const ElementKindInfo &info = elementKindInfo(kind);
    const std::optional<ElementAction> action = elementAction(info, event);
    if (!action)
        return DecodeError{DecodeError::UnknownEvent, {}};
    // The id is read for every action. For a click it is the only member read.
    const int id = reader.integer("id");
    if (kind == ElementKind::MapLegend)
        return LegendClicked{id};
    // Created and Moved carry a position. Clicked leaves lat and lng at 0, or points empty.
    const bool placed = *action != ElementAction::Clicked;
    if (hasLatLng(kind)) {
        const double lat = placed ? reader.real("lat") : 0;
        const double lng = placed ? reader.real("lng") : 0;
        return PointElementEvent{kind, *action, id, lat, lng};
    }
    return ShapeElementEvent{kind, *action, id, placed ? reader.text("points") : QString()};
}

Decoded dispatch(MessageReader &reader, const QString &object, const QString &event)
{
    if (object == QStringLiteral("map"))
        return mapEvent(reader, event);
    // Regions report only clicks. Any other geometry event falls through to the element words and
    // then to UnknownEvent.
    if (object == QStringLiteral("geometry") && event == QStringLiteral("click"))
        return RegionClicked{reader.regionId("id")};
    if (object == QStringLiteral("categorylegend") && event == QStringLiteral("click"))
        return CategoryLegendClicked{};
    // The object word is tried as an element kind last, after the fixed objects above.
    if (const std::optional<ElementKind> kind = elementKindFromWord(object))
        return elementEvent(reader, *kind, event);
    return DecodeError{DecodeError::UnknownEvent, {}};
}

} // namespace

Decoded decode(const QString &consoleMessage)
{
    const std::optional<Json> message = parseJson(consoleMessage.toUtf8());
    if (!message)
        return DecodeError{DecodeError::NotJson, QStringLiteral("The message is not JSON")};
    if (!message->is_object())
        return DecodeError{DecodeError::NotAnObject,
                           QStringLiteral("The message is not a JSON object")};
    MessageReader reader(*message);
    const QString object = reader.text("object");
    const QString event = reader.text("event");
    // If object or event has the wrong type, decoding stops here. If they are missing, they read
    // as empty text and end up as UnknownEvent.
    if (const auto error = reader.error())
        return *error;
    Decoded decoded = dispatch(reader, object, event);
    // A member error raised while dispatching takes the place of the value dispatch built.
    if (const auto error = reader.error())
        return *error;
    // Reader errors have already been returned at this point, so any DecodeError left came from an
    // unknown object or event and still has an empty message.
    if (auto *unknown = std::get_if<DecodeError>(&decoded))
        unknown->message =
            QStringLiteral("Unknown event \"%1\" of object \"%2\"").arg(event, object);
    return decoded;
}

} // namespace PageEvents
