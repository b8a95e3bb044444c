// SPDX-License-Identifier: GPL-3.0-or-later
#include "fields.h"

#include <cmath>
#include <limits>

namespace {

QString typeProblem(const char *expected)
{
    return QStringLiteral("the value is not %1").arg(QLatin1String(expected));
}

// Drops the fraction toward zero and clamps to the int range, because casting a double outside
// that range to int is undefined: 3.9 gives 3, -3.9 gives -3, 1e12 gives the int maximum, and NaN
// gives 0.
int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

} // namespace

// Only the first failure is kept, so it is not overwritten as the read unwinds. The path is copied
// rather than extended because leave() still pops the entered members: with "map" and "geometry"
// entered, fail("5", ...) records "map.geometry.5", and an empty member records the path alone.
void JsonReadState::fail(const QString &member, const QString &problem)
{
    if (mFailed)
        return;
    mFailed = true;
    QStringList path = mPath;
    if (!member.isEmpty())
        path.append(member);
    mMember = path.join(QLatin1Char('.'));
    mProblem = problem;
}

Result JsonReadState::result() const
{
    if (!mFailed)
        return Result::ok();
    return Result::readError(QStringLiteral("Member \"%1\": %2").arg(mMember, mProblem), mMember);
}

// A missing member is not a failure: the caller gets null and leaves its field as it was. Once the
// read has failed every lookup returns null, so no later field changes.
const Json *JsonFieldReader::member(const char *key, Json::value_t expected,
                                    const char *expectedName) const
{
    if (mState.failed())
        return nullptr;
    const auto it = mObject.find(key);
    if (it == mObject.end())
        return nullptr;
    const bool isNumber = it->is_number();
    // Asking for number_float accepts any JSON number, integer and unsigned ones included; every
    // other type must match exactly.
    const bool matches =
        expected == Json::value_t::number_float ? isNumber : it->type() == expected;
    if (!matches) {
        mState.fail(QString::fromLatin1(key), typeProblem(expectedName));
        return nullptr;
    }
    return &*it;
}

const Json *JsonFieldReader::stringMember(const char *key) const
{
    return member(key, Json::value_t::string, "a string");
}

// Any number is taken and truncated, so 2.7 reads as 2 and 1e12 as the int maximum.
void JsonFieldReader::integer(const char *key, int &value, FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = member(key, Json::value_t::number_float, "a number"))
        value = truncateToInt(m->get<double>());
}

void JsonFieldReader::real(const char *key, double &value, FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = member(key, Json::value_t::number_float, "a number"))
        value = m->get<double>();
}

// The fraction is dropped on reading only; the writer stores the full real, so 1.5 written and
// read back becomes 1.
void JsonFieldReader::truncatedReal(const char *key, double &value, FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = member(key, Json::value_t::number_float, "a number"))
        value = truncateToInt(m->get<double>());
}

void JsonFieldReader::boolean(const char *key, bool &value, FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = member(key, Json::value_t::boolean, "true or false"))
        value = m->get<bool>();
}

void JsonFieldReader::text(const char *key, QString &value, FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = stringMember(key))
        value = jsonString(*m);
}

void JsonFieldReader::colour(const char *key, TColor &value, FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = stringMember(key))
        value = ColorFromHex(jsonString(*m));
}

// The member must be a string; when it does not parse as a whole number after StripPx, value takes
// fallback instead of keeping its old value.
void JsonFieldReader::pixels(const char *key, int &value, int fallback, FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = stringMember(key)) {
        int parsed = 0;
        value = parseWholeNumber(StripPx(jsonString(*m)), parsed) ? parsed : fallback;
    }
}

void JsonFieldReader::realPixels(const char *key, double &value, double fallback,
                                 FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = stringMember(key)) {
        bool ok = false;
        const double parsed = StripPx(jsonString(*m)).toDouble(&ok); // "." whatever the locale
        // Text that does not parse and an infinite or NaN result both give fallback.
        value = ok && std::isfinite(parsed) ? parsed : fallback;
    }
}

// Presence is checked here rather than through member(), because a missing key has a meaning: it
// sets automatic and leaves value alone. A present member of the wrong type still fails the read
// through pixels(). After a failure neither output changes.
void JsonFieldReader::autoPixels(const char *key, int &value, bool &automatic, int fallback)
{
    if (mState.failed())
        return;
    if (mObject.find(key) == mObject.end()) {
        automatic = true;
        return;
    }
    automatic = false;
    pixels(key, value, fallback);
}

void JsonFieldReader::name(const char *key, int &index, const QStringList &table,
                           FieldCondition when)
{
    if (!when.read)
        return;
    if (const Json *m = stringMember(key))
        index = IndexOfText(jsonString(*m), table);
}

// Each writer skips the member when when.write is false; a later call with the same key replaces
// the earlier value.
void JsonFieldWriter::integer(const char *key, int value, FieldCondition when)
{
    if (when.write)
        mObject[key] = value;
}

void JsonFieldWriter::real(const char *key, double value, FieldCondition when)
{
    if (when.write)
        mObject[key] = value;
}

void JsonFieldWriter::truncatedReal(const char *key, double value, FieldCondition when)
{
    real(key, value, when);
}

void JsonFieldWriter::boolean(const char *key, bool value, FieldCondition when)
{
    if (when.write)
        mObject[key] = value;
}

void JsonFieldWriter::text(const char *key, const QString &value, FieldCondition when)
{
    if (when.write)
        mObject[key] = value.toStdString();
}

void JsonFieldWriter::colour(const char *key, TColor value, FieldCondition when)
{
    if (when.write)
        mObject[key] = ColorToHex(value).toStdString();
}

// The fallback is only for reading; 12 is written as "12px".
void JsonFieldWriter::pixels(const char *key, int value, int, FieldCondition when)
{
    if (when.write)
        mObject[key] = std::to_string(value) + "px";
}

void JsonFieldWriter::realPixels(const char *key, double value, double, FieldCondition when)
{
    if (when.write)
        mObject[key] = numberTextUtf8(value) + "px";
}

// An automatic value is left out entirely, so reading it back finds no member and sets automatic
// again.
void JsonFieldWriter::autoPixels(const char *key, int value, bool automatic, int fallback)
{
    pixels(key, value, fallback, writtenIf(!automatic));
}

void JsonFieldWriter::name(const char *key, int index, const QStringList &table,
                           FieldCondition when)
{
    if (when.write)
        mObject[key] = nameAt(index, table).toStdString();
}

// A name such as "12" gives 12; any other name fails the read under the list's name and gives
// nothing, which ends the callers' loops.
std::optional<int> listMemberId(const std::string &name, const QString &listName,
                                JsonReadState &state)
{
    const QString text = QString::fromStdString(name);
    int id = 0;
    if (parseWholeNumber(text, id))
        return id;
    state.fail(listName, QStringLiteral("the member name \"%1\" is not a whole number").arg(text));
    return std::nullopt;
}

QString nameAt(int index, const QStringList &table)
{
    // Negative and too-large indexes both give an empty string: with the line join table, 1 gives
    // "round" and 3 gives "".
    return index >= 0 && index < table.size() ? table.at(index) : QString();
}

// Every key but the first is preceded by a comma, and the key is not escaped, so it must be a
// plain literal. integer("a", 1) then boolean("b", true) builds "a":1,"b":true.
void TextForm::key(const char *key)
{
    mText += mText.isEmpty() ? QStringLiteral("\"") : QStringLiteral(",\"");
    mText += QLatin1String(key);
    mText += QStringLiteral("\":");
}

TextForm &TextForm::integer(const char *k, qint64 value)
{
    key(k);
    mText += QString::number(value);
    return *this;
}

TextForm &TextForm::number(const char *k, double value)
{
    key(k);
    mText += numberText(value);
    return *this;
}

TextForm &TextForm::quotedNumber(const char *k, double value)
{
    key(k);
    mText += QLatin1Char('"') + numberText(value) + QLatin1Char('"');
    return *this;
}

TextForm &TextForm::boolean(const char *k, bool value)
{
    key(k);
    mText += value ? QStringLiteral("true") : QStringLiteral("false");
    return *this;
}

TextForm &TextForm::escaped(const char *k, const QString &value)
{
    return raw(k, JsonEscape(value));
}

TextForm &TextForm::raw(const char *k, const QString &value)
{
    key(k);
    mText += QLatin1Char('"') + value + QLatin1Char('"');
    return *this;
}

TextForm &TextForm::colour(const char *k, TColor value)
{
    return raw(k, ColorToHex(value));
}

TextForm &TextForm::pixels(const char *k, int value)
{
    return raw(k, QString::number(value) + QStringLiteral("px"));
}

TextForm &TextForm::realPixels(const char *k, double value)
{
    return raw(k, numberText(value) + QStringLiteral("px"));
}

TextForm &TextForm::name(const char *k, int index, const QStringList &table)
{
    return raw(k, nameAt(index, table));
}

// objectText is inserted as given, so it must already be a braced object, such as another form's
// object().
TextForm &TextForm::object(const char *k, const QString &objectText)
{
    key(k);
    mText += objectText;
    return *this;
}

QString TextForm::object() const
{
    return QLatin1Char('{') + mText + QLatin1Char('}');
}

// For member(5) this gives "5":{...}, ready to join with other items.
QString TextForm::member(const QString &name) const
{
    return QLatin1Char('"') + name + QStringLiteral("\":") + object();
}
