// SPDX-License-Identifier: GPL-3.0-or-later
#include "regionjoin.h"

#include "countrykeys.h"
#include "tablefile.h"

#include "base/color.h"
#include "base/links.h"
#include "model/json.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// The order must follow the JoinKeyType enumerators (Id, Name, Iso2, Iso3), because
// joinKeyTypeFromName turns a position in this list straight into the enum value.
const char *const kKeyTypeNames[] = {"id", "name", "iso2", "iso3"};
// The order must follow the JoinField enumerators: joinFieldName indexes this array by the enum
// value, and joinFieldFromName casts a position back to it.
const char *const kFieldNames[] = {"title", "fill", "fill_mouseover", "heatvalue", "bubblevalue",
                                   "group", "link"};

// Letters that Unicode decomposition leaves whole.
QString foldLetter(QChar c)
{
    // Callers pass characters that are already case-folded, so only lower-case forms appear here.
    // For example, 'Ø' folds to 'ø' (0x00F8), which becomes "o".
    switch (c.unicode()) {
    case 0x00DF:
        return QStringLiteral("ss");
    case 0x00E6:
        return QStringLiteral("ae");
    case 0x00F8:
        return QStringLiteral("o");
    case 0x0153:
        return QStringLiteral("oe");
    case 0x0111:
        return QStringLiteral("d");
    case 0x0142:
        return QStringLiteral("l");
    case 0x0131:
        return QStringLiteral("i");
    case 0x00FE:
        return QStringLiteral("th");
    case 0x00F0:
        return QStringLiteral("d");
    default:
        return QString(c);
    }
}

QStringList countryNames(const CountryKey &country)
{
    // The names are one UTF-8 string with '|' between them; empty pieces are skipped, so "a||b"
    // gives two names.
    return QString::fromUtf8(country.names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The distinct three-letter pieces of a name padded with a space at each end, as numbers.
std::vector<quint64> trigramsOf(const QString &name)
{
    // The padding lets the first and last letters form trigrams of their own. For example, "uk"
    // pads to " uk ", which gives the two trigrams " uk" and "uk ".
    const QString padded = QLatin1Char(' ') + name + QLatin1Char(' ');
    std::vector<quint64> grams;
    grams.reserve(padded.size());
    // Each trigram packs its three UTF-16 units into 48 bits (first << 32, second << 16, third),
    // so equal numbers mean equal trigrams.
    for (qsizetype i = 0; i + 3 <= padded.size(); ++i)
        grams.push_back(quint64(padded[i].unicode()) << 32 |
                        quint64(padded[i + 1].unicode()) << 16 | padded[i + 2].unicode());
    // Sorting and removing duplicates means a trigram that repeats in a name counts once, which
    // the score in suggestions() relies on.
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

std::optional<TColor> parseColour(const QString &text)
{
    // Six hex digits are accepted with or without '#'. Three digits are accepted only after '#'.
    static const QRegularExpression long6(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    static const QRegularExpression short3(
        QStringLiteral("^#([0-9A-Fa-f])([0-9A-Fa-f])([0-9A-Fa-f])$"));
    const QString s = text.trimmed();
    if (const QRegularExpressionMatch m = long6.match(s); m.hasMatch())
        return ColorFromHex(QLatin1Char('#') + m.captured(1));
    if (const QRegularExpressionMatch m = short3.match(s); m.hasMatch()) {
        QString hex = QStringLiteral("#");
        // Each digit of the short form is doubled. For example, "#0af" becomes "#00aaff".
        for (int i = 1; i <= 3; ++i)
            hex += m.captured(i) + m.captured(i);
        return ColorFromHex(hex);
    }
    return std::nullopt;
}

std::optional<int> parseWhole(const QString &text, bool decimalComma)
{
    const std::optional<double> value = parseDataNumber(text, decimalComma);
    // The value must be whole and within ±2147483647, so "4.0" gives 4 while "4.5" and
    // "-2147483648" give nothing.
    if (!value || *value != std::floor(*value) || std::abs(*value) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Writes one cell into the settings; false when the text is not a value of the field.
bool setField(TcvGeometryItem &item, JoinField field, const QString &text, bool decimalComma)
{
    // Title and Link accept any text. The colour and number fields return false and leave the item
    // unchanged when the text does not parse.
    switch (field) {
    case JoinField::Title:
        item.title = normalizeMultiLineText(text);
        return true;
    case JoinField::Link:
        item.link = LinkForStorage(text);
        return true;
    case JoinField::Fill:
    case JoinField::FillMouseover: {
        const std::optional<TColor> colour = parseColour(text);
        if (!colour)
            return false;
        (field == JoinField::Fill ? item.fill : item.fill_mouseover) = *colour;
        return true;
    }
    case JoinField::HeatValue:
    case JoinField::BubbleValue: {
        const std::optional<double> value = parseDataNumber(text, decimalComma);
        if (!value)
            return false;
        if (field == JoinField::HeatValue) {
            item.heatvalue = *value;
            item.disableHeatMap = false; // it has data now, also if an earlier join left it out
        } else {
            item.bubblevalue = *value;
        }
        return true;
    }
    case JoinField::Group: {
        const std::optional<int> value = parseWhole(text, decimalComma);
        if (!value)
            return false;
        item.group = *value;
        return true;
    }
    }
    // This is reached only for a value outside the declared enumerators.
    return false;
}

// A region that has no settings yet starts plain, not with the demo values of a new map.
TcvGeometryItem newSettings(int id, const TcvGeometryList &current)
{
    TcvGeometryItem item;
    item.id = id;
    item.group = 0;
    item.heatvalue = 0;
    item.bubblevalue = 0;
    item.pievalue.clear();
    // Fill colours come from the first existing item, so a region new to the settings matches the
    // others. With no items, it keeps the defaults of TcvGeometryItem.
    if (current.Count() > 0) {
        item.fill = current.Items(0)->fill;
        item.fill_mouseover = current.Items(0)->fill_mouseover;
    }
    return item;
}

} // namespace

std::optional<JoinUnmatched> joinUnmatchedFromName(const QString &name)
{
    // The comparison is exact and case-sensitive; any other word gives nothing.
    if (name == QLatin1String("leave-out"))
        return JoinUnmatched::LeaveOut;
    if (name == QLatin1String("keep"))
        return JoinUnmatched::Keep;
    return std::nullopt;
}

bool leaveOutField(TcvGeometryItem &item, JoinField field)
{
    // joinRegions counts a region as left out only when this returns true, so only the three data
    // fields may return true.
    switch (field) {
    case JoinField::HeatValue:
        item.heatvalue = 0;
        item.disableHeatMap = true;
        return true;
    case JoinField::BubbleValue:
        item.bubblevalue = 0; // the engine draws no bubble for 0
        return true;
    case JoinField::Group:
        item.group = 0; // in no group
        return true;
    case JoinField::Title:
    case JoinField::Fill:
    case JoinField::FillMouseover:
    case JoinField::Link:
        return false;
    }
    return false;
}

QStringList joinKeyTypeNames()
{
    QStringList names;
    for (const char *name : kKeyTypeNames)
        names.append(QLatin1String(name));
    return names;
}

std::optional<JoinKeyType> joinKeyTypeFromName(const QString &name)
{
    // A position in the list equals the enum value; the lookup is exact and case-sensitive.
    const qsizetype i = joinKeyTypeNames().indexOf(name);
    if (i < 0)
        return std::nullopt;
    return static_cast<JoinKeyType>(i);
}

QStringList joinFieldNames()
{
    QStringList names;
    for (const char *name : kFieldNames)
        names.append(QLatin1String(name));
    return names;
}

QString joinFieldName(JoinField field)
{
    // There is no range check: field must be one of the declared enumerators.
    return QLatin1String(kFieldNames[static_cast<int>(field)]);
}

std::optional<JoinField> joinFieldFromName(const QString &name)
{
    const qsizetype i = joinFieldNames().indexOf(name);
    if (i < 0)
        return std::nullopt;
    return static_cast<JoinField>(i);
}

Result loadJoinRegions(const QString &mapDataPath, QList<JoinRegion> &regions)
{
    QFile file(mapDataPath);
    // On any failure the caller's list is left as it was, because it is cleared only after the
    // file has parsed.
    if (!file.open(QIODevice::ReadOnly))
        return Result::fileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(mapDataPath, file.errorString()));
    const std::optional<Json> root = parseJson(file.readAll());
    // The file must be JSON whose "geometry" member is an object of regions keyed by their numeric
    // id.
    if (!root || !root->is_object() || !root->contains("geometry") ||
        !(*root)["geometry"].is_object())
        return Result::formatError(QStringLiteral("%1: not a map data file").arg(mapDataPath));
    regions.clear();
    for (const auto &[key, value] : (*root)["geometry"].items()) {
        bool ok = false;
        // Keys that are not integers, and values that are not objects, are skipped without an
        // error.
        const int id = QString::fromStdString(key).toInt(&ok);
        if (!ok || !value.is_object())
            continue;
        JoinRegion region;
        region.id = id;
        // A missing or non-string name or abbr stays empty.
        if (value.contains("name") && value["name"].is_string())
            region.name = jsonString(value["name"]);
        if (value.contains("abbr") && value["abbr"].is_string())
            region.abbr = jsonString(value["abbr"]);
        regions.append(region);
    }
    return Result::ok();
}

QString comparableName(const QString &name)
{
    // Decomposition (NFKD) splits accented letters into a base letter plus marks, and
    // compatibility forms such as ligatures into plain letters. For example, "Côte d'Ivoire" ends
    // up as "cote divoire".
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString text;
    text.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing)
            continue;
        if (c == u'\'' || c == u'\u2019' || c == u'`')
            continue; // "d'Ivoire" and "dIvoire" alike
        // Spaces around "and" keep "Trinidad&Tobago" as separate words, so it matches "Trinidad
        // and Tobago".
        if (c == u'&')
            text += QStringLiteral(" and ");
        else if (c.isLetterOrNumber())
            text += foldLetter(c.toCaseFolded());
        else
            text += u' ';
    }
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // Every "the" is removed, wherever it stands in the name.
    words.removeAll(QStringLiteral("the"));
    for (QString &word : words) {
        // Trace: "St. Kitts & Nevis" splits into st, kitts, and, nevis, and comes out as "saint
        // kitts and nevis".
        if (word == QLatin1String("st"))
            word = QStringLiteral("saint");
        else if (word == QLatin1String("ste"))
            word = QStringLiteral("sainte");
        else if (word == QLatin1String("mt"))
            word = QStringLiteral("mount");
    }
    // The result is empty when the name has no letters or digits; addName then skips it.
    return words.join(u' ');
}

RegionMatcher::RegionMatcher(QList<JoinRegion> regions) : mRegions(std::move(regions))
{
    // Points into the static kCountryKeys table, keyed by ISO numeric id.
    QHash<int, const CountryKey *> countries;
    for (int i = 0; i < kCountryKeyCount; ++i)
        countries.insert(kCountryKeys[i].id, &kCountryKeys[i]);
    int countryRegions = 0;
    for (const JoinRegion &region : std::as_const(mRegions)) {
        const CountryKey *country = countries.value(region.id);
        // A region counts when its id is a known country and its abbr equals that country's
        // alpha-3 code.
        countryRegions += country && region.abbr == QLatin1String(country->alpha3);
    }
    // World and continent maps: region ids are ISO 3166-1 numeric codes.
    const bool countryMap = !mRegions.isEmpty() && countryRegions * 2 >= mRegions.size();

    // Two-letter state code mapped to the full state name.
    QHash<QString, QString> stateNames;
    for (int i = 0; i < kUsStateKeyCount; ++i)
        stateNames.insert(QLatin1String(kUsStateKeys[i].code),
                          QString::fromUtf8(kUsStateKeys[i].name));
    static const QRegularExpression stateSuffix(QStringLiteral("^(.*), ([A-Z]{2})$"));
    static const QRegularExpression countyWord(
        QStringLiteral("^(.*) (County|Parish|Borough|Census Area|Municipality|city)$"));

    // The template's own names come first; alternative names fill in where they are free.
    QHash<QString, int> alternatives;
    // Template names go straight into mByName, while the other names wait in alternatives. A
    // template name therefore always wins. An alternative that two regions share arrives already
    // marked -1 and stays unusable.
    for (int i = 0; i < mRegions.size(); ++i) {
        const JoinRegion &region = mRegions[i];
        // A repeated id keeps the later region, since insert replaces the value.
        mById.insert(region.id, i);
        addName(region.name, i, mByName);
        if (countryMap) {
            if (region.abbr.size() == 3)
                mByIso3.insert(region.abbr.toUpper(), i);
            if (const CountryKey *country = countries.value(region.id)) {
                // An empty alpha-2 code (first character NUL) is not indexed.
                if (*country->alpha2)
                    mByIso2.insert(QLatin1String(country->alpha2), i);
                mByIso3.insert(QLatin1String(country->alpha3), i);
                for (const QString &name : countryNames(*country))
                    addName(name, i, alternatives);
            }
        } else if (region.abbr.size() == 2 && region.abbr == region.abbr.toUpper()) {
            // On maps that are not country maps, only a two-character abbr that is already upper
            // case is indexed.
            mByIso2.insert(region.abbr, i); // a subdivision code, such as a state's
        }
        // "Adair County, KY" is also "Adair County, Kentucky", "Adair, KY", "Adair, Kentucky".
        if (const QRegularExpressionMatch m = stateSuffix.match(region.name); m.hasMatch()) {
            const QString state = stateNames.value(m.captured(2));
            // An unknown state code gives an empty name, so only the code-based variants are
            // added.
            if (!state.isEmpty())
                addName(m.captured(1) + QLatin1Char(' ') + state, i, alternatives);
            if (const QRegularExpressionMatch c = countyWord.match(m.captured(1)); c.hasMatch()) {
                addName(c.captured(1) + QLatin1Char(' ') + m.captured(2), i, alternatives);
                if (!state.isEmpty())
                    addName(c.captured(1) + QLatin1Char(' ') + state, i, alternatives);
            }
        }
    }
    for (auto it = alternatives.cbegin(); it != alternatives.cend(); ++it) {
        // An alternative is added only when no template name already holds the same key; a shared
        // alternative is inserted as -1.
        if (!mByName.contains(it.key()))
            mByName.insert(it.key(), it.value());
    }
}

void RegionMatcher::addName(const QString &name, int index, QHash<QString, int> &names)
{
    const QString key = comparableName(name);
    // An empty comparable name is skipped.
    if (key.isEmpty())
        return;
    const auto found = names.constFind(key);
    if (found == names.cend())
        names.insert(key, index);
    else if (*found != index)
        names[key] = -1;
    // Every variant is kept for suggestions, including ambiguous and repeated ones, so a shared
    // name can still be offered.
    mVariants.append(key);
    mVariantRegion.append(index);
}

void RegionMatcher::buildTrigrams() const
{
    // The method is const but fills mutable members. Posting lists hold variant indexes in
    // ascending order, and mVariantGrams[v] is the number of distinct trigrams of variant v.
    for (int v = 0; v < mVariants.size(); ++v) {
        const std::vector<quint64> grams = trigramsOf(mVariants[v]);
        mVariantGrams.append(static_cast<int>(grams.size()));
        for (const quint64 gram : grams)
            mTrigrams[gram].push_back(v);
    }
}

bool RegionMatcher::supports(JoinKeyType type) const
{
    switch (type) {
    case JoinKeyType::Id:
    case JoinKeyType::Name:
        // Both Id and Name need only a non-empty template. The ISO kinds depend on the tables, and
        // mByIso3 stays empty unless the map was seen as a country map.
        return !mRegions.isEmpty();
    case JoinKeyType::Iso2:
        return !mByIso2.isEmpty();
    case JoinKeyType::Iso3:
        return !mByIso3.isEmpty();
    }
    return false;
}

std::optional<int> RegionMatcher::find(const QString &key, JoinKeyType type) const
{
    const QString text = key.trimmed();
    const auto lookUp = [](const QHash<QString, int> &table,
                           const QString &k) -> std::optional<int> {
        // A missing key and -1 (a name shared by several regions) both give nothing.
        const int index = table.value(k, -1);
        if (index < 0)
            return std::nullopt;
        return index;
    };
    switch (type) {
    case JoinKeyType::Id: {
        // Spreadsheets write codes with leading zeros ("01001") or as decimals ("4.0").
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || value != std::floor(value) || std::abs(value) > 2147483647.0)
            return std::nullopt;
        const int index = mById.value(static_cast<int>(value), -1);
        return index < 0 ? std::nullopt : std::optional<int>(index);
    }
    case JoinKeyType::Name:
        // The key is compared in its comparable form, so "COTE D'IVOIRE" finds "Côte d'Ivoire".
        return lookUp(mByName, comparableName(text));
    case JoinKeyType::Iso2: {
        const QString code = text.toUpper();
        if (const std::optional<int> found = lookUp(mByIso2, code))
            return found;
        // "US-CA": an ISO 3166-2 code whose second part is the template's code
        if (code.size() > 3 && code[2] == u'-')
            return lookUp(mByIso2, code.mid(3));
        return std::nullopt;
    }
    case JoinKeyType::Iso3:
        return lookUp(mByIso3, text.toUpper());
    }
    return std::nullopt;
}

QList<int> RegionMatcher::suggestions(const QString &text, int count) const
{
    // The score is the Dice coefficient, 2·shared / (query trigrams + variant trigrams). For
    // example, " chad " and " chat " each have 4 trigrams and share " ch" and "cha", so the score
    // is 2·2/8 = 0.5.
    const QString query = comparableName(text);
    if (query.isEmpty())
        return {};
    // The index is built only once: after a build mVariantGrams is no longer empty.
    if (mVariantGrams.isEmpty())
        buildTrigrams(); // on the first row that needs it: a clean join needs none
    const std::vector<quint64> grams = trigramsOf(query);
    // Shared trigrams per name variant, counted only where a trigram occurs.
    QHash<int, int> shared;
    // Only variants that share at least one trigram get an entry. Query trigrams are distinct, so
    // each adds at most 1 per variant.
    for (const quint64 gram : grams) {
        const auto postings = mTrigrams.constFind(gram);
        if (postings == mTrigrams.cend())
            continue;
        for (const int v : *postings)
            ++shared[v];
    }
    QHash<int, double> best; // region -> best score
    for (auto it = shared.cbegin(); it != shared.cend(); ++it) {
        const double score = 2.0 * it.value() / double(int(grams.size()) + mVariantGrams[it.key()]);
        const int region = mVariantRegion[it.key()];
        // Scores are above 0, so a region's first variant always enters. A region with several
        // names keeps its best one.
        if (score > best.value(region, 0.0))
            best[region] = score;
    }
    QList<std::pair<double, int>> ranked;
    for (auto it = best.cbegin(); it != best.cend(); ++it) {
        // Names sharing less than 0.3 are not offered.
        if (it.value() >= 0.3)
            ranked.append({it.value(), it.key()});
    }
    // Ties go to the region name in code-unit order, so the result does not depend on the
    // iteration order of the hash.
    std::sort(ranked.begin(), ranked.end(), [this](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first > b.first;
        return mRegions[a.second].name < mRegions[b.second].name;
    });
    QList<int> indexes;
    // A count of 0 or less gives an empty list.
    for (int i = 0; i < ranked.size() && i < count; ++i)
        indexes.append(ranked[i].second);
    return indexes;
}

JoinResult joinRegions(const Grid &table, const JoinRequest &request, const RegionMatcher &matcher,
                       const TcvGeometryList &current)
{
    JoinResult result;
    JoinReport &report = result.report;
    const QList<JoinRegion> &regions = matcher.regions();
    // -1 means the region has no entry in result.changed yet.
    QList<int> changedOf(regions.size(), -1); // region index -> index in result.changed
    // Holds the fields that at least one row set to a valid value; the LeaveOut pass clears the
    // others.
    QHash<int, QSet<int>> given;             // index in result.changed -> fields set
    QList<int> regionOrder;                   // regions in the order rows first name them
    QHash<int, QList<int>> rowsOf;            // region index -> rows naming it
    for (int row = 1; row < table.size(); ++row) {
        if (request.skippedRows.contains(row))
            continue;
        const QStringList &cells = table[row];
        // A row shorter than the key column gives an empty key, which finds nothing.
        const QString key = cells.value(request.keyColumn).trimmed();
        std::optional<int> index = matcher.find(key, request.keyType);
        if (const int chosen = request.chosenRegions.value(row, -1);
            !index && chosen >= 0 && chosen < regions.size())
            index = chosen;
        if (!index) {
            // The first unmatched row builds the suggestion index.
            report.unmatched.append({row, key, matcher.suggestions(key)});
            continue;
        }
        // This counts rows, not regions: two rows naming one region add 2.
        ++report.matched;
        QList<int> &rows = rowsOf[*index];
        if (rows.isEmpty())
            regionOrder.append(*index);
        rows.append(row);
        int &slot = changedOf[*index];
        if (slot >= 0) {
            report.repeatedRows.append(row);
        } else {
            const int id = regions[*index].id;
            const TcvGeometryItem *existing = current.Find(id);
            // A copy of the current settings, so fields this join does not set keep their values.
            result.changed.append(existing ? *existing : newSettings(id, current));
            slot = static_cast<int>(result.changed.size()) - 1;
        }
        TcvGeometryItem &item = result.changed[slot];
        // Cells are applied in the order of request.values. A later row for the same region, or a
        // later column of the same field, overwrites valid values.
        for (const auto &[field, column] : request.values) {
            const QString text = cells.value(column).trimmed();
            // An empty cell sets nothing and does not count as given.
            if (text.isEmpty())
                continue;
            if (setField(item, field, text, request.decimalComma))
                given[slot].insert(int(field));
            else
                report.invalid.append({row, field, text});
        }
    }
    for (const int index : std::as_const(regionOrder)) {
        // Only regions named by several rows are reported, in the order of their first row.
        if (rowsOf[index].size() > 1)
            report.repeated.append({index, rowsOf[index]});
    }
    const bool leaveOut = request.unmatched == JoinUnmatched::LeaveOut;
    if (leaveOut) {
        // A matched region whose cells of a field were all empty or wrong has no value for
        // it either.
        for (int slot = 0; slot < result.changed.size(); ++slot) {
            bool left = false;
            for (const auto &[field, column] : request.values) {
                if (!given.value(slot).contains(int(field)))
                    left = leaveOutField(result.changed[slot], field) || left;
            }
            // A region adds 1 however many fields it loses.
            report.leftOut += left ? 1 : 0;
        }
    }
    for (int i = 0; i < regions.size(); ++i) {
        if (changedOf[i] >= 0)
            continue;
        report.noData.append(i);
        // With Keep, regions without a row are only reported and their settings stay as they are.
        if (!leaveOut)
            continue;
        const int id = regions[i].id;
        const TcvGeometryItem *existing = current.Find(id);
        TcvGeometryItem item = existing ? *existing : newSettings(id, current);
        bool left = false;
        for (const auto &[field, column] : request.values)
            left = leaveOutField(item, field) || left;
        // When request.values has no data field (for example, titles only), nothing changes, so
        // the region is neither appended nor counted.
        if (left) {
            result.changed.append(item);
            ++report.leftOut;
        }
    }
    // Sorted by the current locale, so the order can differ between systems.
    std::sort(report.noData.begin(), report.noData.end(), [&regions](int a, int b) {
        return QString::localeAwareCompare(regions[a].name, regions[b].name) < 0;
    });
    return result;
}

QStringList joinReportLines(const JoinReport &report, const RegionMatcher &matcher)
{
    // One line each: a tab or line break inside a cell would break the line format.
    const auto flat = [](QString text) {
        // Tab, CR and LF each become a space, so a cell cannot add fields or lines.
        for (const QChar c : {u'\t', u'\r', u'\n'})
            text.replace(c, u' ');
        return text;
    };
    QStringList lines{QStringLiteral("matched\t%1").arg(report.matched)};
    for (const JoinReport::Unmatched &row : report.unmatched) {
        const QString suggestion =
            row.suggestions.isEmpty() ? QString() : matcher.regions()[row.suggestions[0]].name;
        lines.append(QStringLiteral("unmatched\t") + flat(row.key) + u'\t' + flat(suggestion));
    }
    for (const int index : report.noData)
        lines.append(QStringLiteral("nodata\t") + flat(matcher.regions()[index].name));
    // This line uses a space, not a tab, unlike the others.
    lines.append(QStringLiteral("left out: %1").arg(report.leftOut));
    return lines;
}
