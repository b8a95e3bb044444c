// SPDX-License-Identifier: GPL-3.0-or-later
// JSON reading and writing for the user map's object form.
//
// Reading uses nlohmann's ordered_json, so members keep their file order. Writing is our
// own: the file format fixes the exact bytes of the compact and the indented layout and the
// number text, which no general-purpose writer produces.
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using Json = nlohmann::ordered_json;

enum class JsonLayout { Compact, Indented };

// Parses one JSON value from UTF-8 text. A byte-order mark and white space before the value
// are skipped and whatever follows the value is ignored. Reads what browsers read from the
// same file: invalid UTF-8 and lone surrogate escapes become U+FFFD, numbers beyond the
// range of a double the largest finite value, \' an apostrophe. Returns nothing when the
// text does not start with a value.
std::optional<Json> parseJson(const QByteArray &utf8);

// The compact form has no white space between tokens; the indented form puts every member
// on its own line (CR LF, two spaces per level).
std::string writeJson(const Json &value, JsonLayout layout = JsonLayout::Compact);

// Number text: at most 15 significant digits, "." as decimal separator, no trailing zeros and
// no decimal point for whole values, whatever the locale. Only magnitudes below 0.00001 and
// whole values beyond 15 digits take an exponent.
QString numberText(double value);
std::string numberTextUtf8(double value);

// A number as a 32-bit integer, its fraction dropped; nothing for other values and for
// numbers out of range.
std::optional<int> jsonWholeNumber(const Json &value);

inline QString jsonString(const Json &value)
{
    return QString::fromStdString(value.get_ref<const std::string &>());
}
inline Json toJson(const QString &text)
{
    return Json(text.toStdString());
}
