// SPDX-License-Identifier: GPL-3.0-or-later
#include "json.h"

#include "base/text.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The code unit of a \uXXXX escape starting at text[at], or -1.
int escapedCodeUnit(QByteArrayView text, qsizetype at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        if (!isHexDigit(text[i]))
            return -1;
        unit = unit * 16 + QByteArrayView("0123456789abcdef").indexOf(char(text[i] | 0x20));
    }
    return unit;
}

bool isHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether a number token is too large for a double (rather than too small).
bool overflows(QByteArrayView token)
{
    const qsizetype e = std::max(token.indexOf('e'), token.indexOf('E'));
    QByteArrayView mantissa = e < 0 ? token : token.first(e);
    long long exponent = 0;
    if (e >= 0) {
        QByteArrayView digits = token.sliced(e + 1);
        const bool negative = digits.startsWith('-');
        if (negative || digits.startsWith('+'))
            digits = digits.sliced(1);
        for (const char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    // The place of the first significant digit relative to the decimal point.
    const qsizetype point = mantissa.indexOf('.');
    const qsizetype integerDigits = point < 0 ? mantissa.size() : point;
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        const char c = mantissa[i];
        if (c >= '1' && c <= '9')
            return exponent + (i < integerDigits ? integerDigits - i : point - i + 1) > 0;
    }
    return false;
}

// Rewrites into strict JSON what a browser reads from the same file but a strict reader
// refuses: invalid UTF-8 (U+FFFD), an escaped apostrophe (older files write \'), a lone
// surrogate escape (U+FFFD) and a number beyond the range of a double (the largest finite
// value). Everything else is copied as it is.
QByteArray browserReadable(QByteArrayView input)
{
    const QByteArray text = QString::fromUtf8(input).toUtf8();
    QByteArray out;
    out.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size();) {
        const char c = text[i];
        if (inString && c == '\\' && i + 1 < text.size()) {
            const int unit = escapedCodeUnit(text, i);
            if (text[i + 1] == '\'') {
                out += '\'';
                i += 2;
            } else if (isHighSurrogate(unit) && isLowSurrogate(escapedCodeUnit(text, i + 6))) {
                out.append(QByteArrayView(text).sliced(i, 12));
                i += 12;
            } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
                out += "\\uFFFD";
                i += 6;
            } else {
                out.append(QByteArrayView(text).sliced(i, 2));
                i += 2;
            }
        } else if (!inString && (c == '-' || (c >= '0' && c <= '9'))) {
            qsizetype end = i + 1;
            while (end < text.size() &&
                   (std::isdigit(uchar(text[end])) || text[end] == '.' || text[end] == 'e' ||
                    text[end] == 'E' || text[end] == '+' || text[end] == '-'))
                ++end;
            const QByteArrayView token = QByteArrayView(text).sliced(i, end - i);
            double value = 0;
            const auto [ptr, error] = std::from_chars(token.begin(), token.end(), value);
            if (error == std::errc::result_out_of_range && ptr == token.end() && overflows(token))
                out += c == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308";
            else
                out.append(token);
            i = end;
        } else {
            if (c == '"')
                inString = !inString;
            out += c;
            ++i;
        }
    }
    return out;
}

void writeEscaped(std::string &out, const std::string &s)
{
    out.push_back('"');
    char escape[6];
    for (unsigned char c : s) {
        if (const int length = jsonEscapeSequence(c, escape))
            out.append(escape, static_cast<size_t>(length));
        else
            out.push_back(static_cast<char>(c));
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
        out += numberTextUtf8(v.get<double>());
        return;
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
        out += "null";
        return;
    }
}

// Builds the document tree like nlohmann's own DOM parser, but faster on large lists: the
// ordered map checks every key it appends against the ones before (quadratic), and it copies
// its members whole when it grows (their keys are const, so they cannot move). Members are
// gathered in a frame of their own per open container, with movable keys, and moved into
// their object once it is complete.
class OrderedTreeBuilder : public nlohmann::json_sax<Json>
{
public:
    bool null() override { return add(nullptr, mKey); }
    bool boolean(bool value) override { return add(value, mKey); }
    bool number_integer(number_integer_t value) override { return add(value, mKey); }
    bool number_unsigned(number_unsigned_t value) override { return add(value, mKey); }
    bool number_float(number_float_t value, const string_t &) override { return add(value, mKey); }
    bool string(string_t &value) override { return add(std::move(value), mKey); }
    bool binary(binary_t &) override { return false; }

    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t &value) override
    {
        mKey = std::move(value);
        return true;
    }
    bool end_object() override
    {
        Frame &frame = mFrames[--mDepth];
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(frame.members.size());
        for (auto &[key, value] : frame.members)
            members.emplace_back(std::move(key), std::move(value));
        frame.members.clear(); // keeps its capacity for the next object at this depth
        return add(std::move(object), frame.key);
    }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override
    {
        Frame &frame = mFrames[--mDepth];
        Json array(std::move(frame.items));
        frame.items.clear();
        return add(std::move(array), frame.key);
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

    Json takeRoot() { return std::move(mRoot); }

private:
    struct Frame
    {
        bool object = false;
        std::string key; // of the container in its parent object
        std::vector<std::pair<std::string, Json>> members;
        Json::array_t items;
    };

    bool open(bool object)
    {
        if (mFrames.size() <= mDepth)
            mFrames.emplace_back();
        Frame &frame = mFrames[mDepth++];
        frame.object = object;
        frame.key = std::move(mKey);
        return true;
    }

    template<class Value>
    bool add(Value &&value, std::string &memberKey)
    {
        if (mDepth == 0) {
            mRoot = Json(std::forward<Value>(value));
            return true;
        }
        Frame &frame = mFrames[mDepth - 1];
        if (frame.object)
            frame.members.emplace_back(std::move(memberKey), Json(std::forward<Value>(value)));
        else
            frame.items.emplace_back(std::forward<Value>(value));
        return true;
    }

    Json mRoot;
    std::vector<Frame> mFrames; // the open containers, outermost first
    size_t mDepth = 0;
    std::string mKey;
};

// One value is read and whatever follows it is ignored.
std::optional<Json> parseStrict(QByteArrayView text)
{
    OrderedTreeBuilder builder;
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder,
                                    nlohmann::detail::input_format_t::json, false);
    if (!ok)
        return std::nullopt;
    return builder.takeRoot();
}

} // namespace

std::optional<Json> parseJson(const QByteArray &utf8)
{
    QByteArrayView text(utf8);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    if (std::optional<Json> value = parseStrict(text))
        return value;
    // Files written by other programs (or by hand) can hold what browsers accept; read it
    // the same way rather than losing the whole document.
    const QByteArray readable = browserReadable(text);
    if (readable == text.toByteArray())
        return std::nullopt;
    return parseStrict(readable);
}

std::optional<int> jsonWholeNumber(const Json &value)
{
    if (!value.is_number())
        return std::nullopt;
    const double whole = std::trunc(value.get<double>());
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(whole);
}

std::string writeJson(const Json &value, JsonLayout layout)
{
    std::string out;
    writeValue(out, value, layout, 0);
    return out;
}

std::string numberTextUtf8(double value)
{
    if (!std::isfinite(value))
        return "0";
    if (value == 0)
        return "0"; // also for -0
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    // The general format keeps no trailing zeros. It takes an exponent from 1e-5 down, where
    // the file format wants the plain decimal for everything from 0.00001 up.
    const size_t exponent = s.find("e-05");
    if (exponent == std::string::npos)
        return s;
    const bool negative = s.front() == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < exponent; ++i) {
        if (s[i] != '.')
            digits.push_back(s[i]);
    }
    return (negative ? "-0.0000" : "0.0000") + digits;
}

QString numberText(double value)
{
    return QString::fromLatin1(numberTextUtf8(value));
}
