// SPDX-License-Identifier: GPL-3.0-or-later
#include "json.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// The reader also accepts \' inside strings (older files escape apostrophes), which strict
// JSON does not; rewrite it to a plain apostrophe before parsing.
QByteArray acceptEscapedApostrophes(const QByteArray &text)
{
    if (!text.contains("\\'"))
        return text;
    QByteArray out;
    out.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString && c == '\\' && i + 1 < text.size()) {
            const char next = text.at(i + 1);
            if (next != '\'')
                out.append(c);
            out.append(next);
            ++i;
            continue;
        }
        if (c == '"')
            inString = !inString;
        out.append(c);
    }
    return out;
}

void writeEscaped(std::string &out, const std::string &s)
{
    static const char hex[] = "0123456789ABCDEF";
    out.push_back('"');
    for (unsigned char c : s) {
        switch (c) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '/': out += "\\/"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 32) {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
}

void newLine(std::string &out, int level)
{
    out += "\r\n";
    out.append(static_cast<size_t>(level) * 2, ' ');
}

void writeValue(std::string &out, const Json &v, JsonLayout layout, int level)
{
    const bool indented = layout == JsonLayout::Indented;
    switch (v.type()) {
    case Json::value_t::object: {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out.push_back('{');
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out.push_back(',');
            first = false;
            if (indented)
                newLine(out, level + 1);
            writeEscaped(out, it.key());
            out.push_back(':');
            writeValue(out, it.value(), layout, level + 1);
        }
        if (indented)
            newLine(out, level);
        out.push_back('}');
        return;
    }
    case Json::value_t::array: {
        if (v.empty()) {
            out += "[]";
            return;
        }
        out.push_back('[');
        bool first = true;
        for (const auto &item : v) {
            if (!first)
                out.push_back(',');
            first = false;
            if (indented)
                newLine(out, level + 1);
            writeValue(out, item, layout, level + 1);
        }
        if (indented)
            newLine(out, level);
        out.push_back(']');
        return;
    }
    case Json::value_t::string:
        writeEscaped(out, v.get_ref<const std::string &>());
        return;
    case Json::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
        out += std::to_string(v.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        out += std::to_string(v.get<std::uint64_t>());
        return;
    case Json::value_t::number_float:
        out += NumberTextUtf8(v.get<double>());
        return;
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
        out += "null";
        return;
    }
}

} // namespace

std::optional<Json> ParseJson(const QByteArray &utf8)
{
    const QByteArray text = acceptEscapedApostrophes(utf8);
    // Stream extraction parses one value and leaves the rest unread; it also skips a BOM.
    std::istringstream in(std::string(text.constData(), static_cast<size_t>(text.size())));
    try {
        Json value;
        in >> value;
        return value;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

std::string WriteJson(const Json &value, JsonLayout layout)
{
    std::string out;
    writeValue(out, value, layout, 0);
    return out;
}

std::string NumberTextUtf8(double value)
{
    if (!std::isfinite(value))
        return "0";
    if (value == 0)
        return "0"; // also for -0
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    // general format with a precision keeps no trailing zeros except in the exponent form.
    return s;
}

QString NumberText(double value)
{
    return QString::fromLatin1(NumberTextUtf8(value));
}
