// SPDX-License-Identifier: GPL-3.0-or-later
#include "discreteranges.h"

#include "base/text.h"
#include "model/usermap.h"
#include "model/visualisation.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

// The C locale makes "." the decimal separator whatever the user's language is.
std::optional<double> rangeLimitValue(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Infinity and NaN are words the page cannot compare against.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An empty part, as in "10,,20" or an empty input, is not a number, so the whole input is
// rejected.
std::optional<QStringList> parseRangeLimits(const QString &input)
{
    QStringList parts;
    for (const QString &part : input.split(QLatin1Char(','))) {
        if (!rangeLimitValue(part))
            return std::nullopt;
        parts.append(part.trimmed());
    }
    return parts;
}

void sortRangeLimits(QStringList &limits)
{
    std::stable_sort(limits.begin(), limits.end(), [](const QString &a, const QString &b) {
        // A text that is not a number sorts as if it were 0.
        return rangeLimitValue(a).value_or(0) < rangeLimitValue(b).value_or(0);
    });
}

// Each new limit adds one band, so one colour, and the first limit splits one band into two, so it
// adds two. Adding "10" then "20" to empty lists gives two, then three colours. New colours always
// go at the end, wherever the limit sorts in.
void addRangeLimits(QStringList &limits, QStringList &colors, const QStringList &added)
{
    const QString black = QStringLiteral("#000000");
    for (const QString &part : added) {
        const QString limit = part.trimmed();
        if (IndexOfText(limit, limits) >= 0)
            continue;
        limits.append(limit);
        sortRangeLimits(limits);
        colors.append(black);
        if (limits.size() == 1)
            colors.append(black);
    }
}

// There stays one colour more than limits, except that the last limit takes every colour with it.
// The colour is always taken from the end, whichever limit goes.
void deleteRangeLimit(QStringList &limits, QStringList &colors, int index)
{
    if (index < 0 || index >= limits.size())
        return;
    limits.removeAt(index);
    if (limits.isEmpty())
        colors.clear();
    else if (!colors.isEmpty())
        colors.removeLast();
}

// There are n + 1 rows for n limits. With limits 10, 20 and 30: row 0 is "< 10", row 1 is "10 to
// 20", row 2 is "20 to 30" and row 3 is ">= 30".
QString rangeRowText(const QStringList &limits, int row)
{
    const int n = int(limits.size());
    if (n == 0 || row < 0 || row > n)
        return QStringLiteral("N/A");
    if (row == 0)
        return QStringLiteral("< ") + limits.first();
    if (row == n)
        return QStringLiteral(">= ") + limits.last();
    return limits[row - 1] + QStringLiteral(" to ") + limits[row];
}

// Each channel steps by (end - start) / (count - 1), truncated. Going from 0 to 100 with count 4
// gives a step of 33, so 0, 33, 66, then exactly 100. Going from 100 to 0 gives a step of -33, so
// 100, 67, 34, 0.
QStringList gradientColors(TColor start, TColor end, int count)
{
    QStringList colors;
    if (count <= 0)
        return colors;
    colors.append(ColorToHex(start));
    if (count == 1)
        return colors;
    const auto channel = [](TColor c, int shift) {
        return int((c >> shift) & 0xFF);
    };
    for (int t = 1; t < count - 1; ++t) {
        int rgb[3];
        for (int k = 0; k < 3; ++k) {
            const int s = channel(start, 8 * k);
            const int step = (channel(end, 8 * k) - s) / (count - 1); // truncates toward zero
            rgb[k] = s + step * t;
        }
        colors.append(ColorToHex(rgbColor(rgb[0], rgb[1], rgb[2])));
    }
    colors.append(ColorToHex(end));
    return colors;
}

QStringList splitRangeList(const QString &text)
{
    // Splitting "" would give one empty entry; this gives none.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

QList<RangeLegendEntry> discreteLegendEntries(const TcvHeatMap &heatMap)
{
    if (heatMap.heattype != QLatin1String("discrete"))
        return {};
    const QString rangeset = heatMap.discrete.rangeset.trimmed();
    const QString colorset = heatMap.discrete.colorset.trimmed();
    if (rangeset.isEmpty() || colorset.isEmpty())
        return {};
    QStringList limits = rangeset.split(QLatin1Char(','));
    const QStringList colors = colorset.split(QLatin1Char(','));
    // Bands and colours must pair up one to one; otherwise no legend is drawn.
    if (colors.size() != limits.size() + 1)
        return {};
    for (QString &limit : limits)
        limit = limit.trimmed();
    QList<RangeLegendEntry> entries;
    for (int i = 0; i < colors.size(); ++i)
        entries.append({rangeRowText(limits, i), ColorFromHex(colors[i].trimmed())});
    return entries;
}

int regionsLeftOutOfHeatMap(const TcvMap &map)
{
    int count = 0;
    for (int i = 0; i < map.geometry.Count(); ++i)
        count += map.geometry.Items(i)->disableHeatMap ? 1 : 0;
    return count;
}

QList<RangeLegendEntry> rangeLegendEntries(const TcvMap &map, const TcvHeatMap &heatMap)
{
    QList<RangeLegendEntry> entries = discreteLegendEntries(heatMap);
    // A "No data" entry is added only to a legend that exists.
    if (!entries.isEmpty() && regionsLeftOutOfHeatMap(map) > 0)
        entries.append({QStringLiteral("No data"), kNoDataColor});
    return entries;
}
