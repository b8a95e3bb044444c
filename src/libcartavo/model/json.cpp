// SPDX-License-Identifier: GPL-3.0-or-later
#include "json.h"

#include <charconv>
#include <cmath>
#include <vector>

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
    out.push_back('"');
    char escape[6];
    for (unsigned char c : s) {
        if (const int length = JsonEscapeSequence(c, escape))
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
        out += NumberTextUtf8(v.get<double>());
        return;
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
        out += "null";
        return;
    }
}

// Builds the document tree like nlohmann's own DOM parser, but appends object members
// without the ordered map's linear duplicate check, which made large lists quadratic.
class OrderedTreeBuilder : public nlohmann::json_sax<Json>
{
public:
    explicit OrderedTreeBuilder(Json &root) : mRoot(root) {}

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t &) override { return add(value); }
    bool string(string_t &value) override { return add(std::move(value)); }
    bool binary(binary_t &) override { return false; }

    bool start_object(std::size_t) override
    {
        mStack.push_back(add(Json::object()));
        return true;
    }
    bool key(string_t &value) override
    {
        mKey = std::move(value);
        return true;
    }
    bool end_object() override
    {
        mStack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        mStack.push_back(add(Json::array()));
        return true;
    }
    bool end_array() override
    {
        mStack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    template<class Value>
    Json *add(Value &&value)
    {
        if (mStack.empty()) {
            mRoot = Json(std::forward<Value>(value));
            return &mRoot;
        }
        Json &parent = *mStack.back();
        if (parent.is_array()) {
            parent.get_ref<Json::array_t &>().emplace_back(std::forward<Value>(value));
            return &parent.get_ref<Json::array_t &>().back();
        }
        auto &members = parent.get_ref<Json::object_t &>();
        members.emplace_back(std::move(mKey), Json(std::forward<Value>(value)));
        return &members.back().second;
    }

    Json &mRoot;
    std::vector<Json *> mStack;
    std::string mKey;
};

} // namespace

std::optional<Json> ParseJson(const QByteArray &utf8)
{
    const QByteArray text = acceptEscapedApostrophes(utf8);
    Json root;
    OrderedTreeBuilder builder(root);
    // Not strict: one value is read and whatever follows it is ignored. A BOM is skipped.
    const bool ok = Json::sax_parse(text.constData(), text.constData() + text.size(), &builder,
                                    nlohmann::detail::input_format_t::json, false);
    if (!ok)
        return std::nullopt;
    return root;
}

std::string WriteJson(const Json &value, JsonLayout layout)
{
    std::string out;
    writeValue(out, value, layout, 0);
    return out;
}

int JsonEscapeSequence(unsigned c, char (&buffer)[6])
{
    if (c >= 32 && c != '"' && c != '/' && c != '\\')
        return 0;
    buffer[0] = '\\';
    switch (c) {
    case '\b':
        buffer[1] = 'b';
        return 2;
    case '\t':
        buffer[1] = 't';
        return 2;
    case '\n':
        buffer[1] = 'n';
        return 2;
    case '\f':
        buffer[1] = 'f';
        return 2;
    case '\r':
        buffer[1] = 'r';
        return 2;
    case '"':
    case '/':
    case '\\':
        buffer[1] = static_cast<char>(c);
        return 2;
    default:
        break;
    }
    static const char hex[] = "0123456789ABCDEF";
    buffer[1] = 'u';
    buffer[2] = '0';
    buffer[3] = '0';
    buffer[4] = hex[c >> 4];
    buffer[5] = hex[c & 15];
    return 6;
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

QString NumberText(double value)
{
    return QString::fromLatin1(NumberTextUtf8(value));
}
