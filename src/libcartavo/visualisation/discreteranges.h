// SPDX-License-Identifier: GPL-3.0-or-later
// The range limits and colours of the discrete heat map as the range editor keeps them: limits
// as the user typed them, in ascending numeric order; one colour per band, from below the
// first limit to the last limit and above.
#pragma once

#include "base/color.h"

#include <QList>
#include <QStringList>

#include <optional>

class TcvHeatMap;
class TcvMap;

// A limit is a decimal number with "." as separator (surrounding blanks allowed).
std::optional<double> rangeLimitValue(const QString &text);

// The parts of "30, 10, 20" trimmed; nothing when any part is not a number.
std::optional<QStringList> parseRangeLimits(const QString &input);

// Sorts limits by value; limits of equal value keep their order.
void sortRangeLimits(QStringList &limits);

// Adds the limits not yet in the list (same text, letter case ignored), keeping it sorted,
// and appends the colours the new bands need ("#000000": two for the first limit, one for
// each further limit).
void addRangeLimits(QStringList &limits, QStringList &colors, const QStringList &added);

// Removes the limit at index and the last colour (or every colour with the last limit).
void deleteRangeLimit(QStringList &limits, QStringList &colors, int index);

// The text of colour row `row`: "< 10", "10 to 20", ">= 30", or "N/A".
QString rangeRowText(const QStringList &limits, int row);

// `count` colours from start to end with whole steps per channel (truncated toward zero),
// the last one exactly the end colour.
QStringList gradientColors(TColor start, TColor end, int count);

// Splits a stored rangeset or colorset at commas ("" gives no entries).
QStringList splitRangeList(const QString &text);

// The entries of a map legend that explains a discrete heat map: the band text and colour of
// each band. None unless the heat type is discrete with one colour more than limits.
struct RangeLegendEntry
{
    QString text;
    TColor fill = 0;
};
QList<RangeLegendEntry> discreteLegendEntries(const TcvHeatMap &heatMap);

// The colour the heat map gives regions left out of it (no data): light grey.
constexpr TColor kNoDataColor = rgbColor(0xE0, 0xE0, 0xE0);

// The same for a legend of the map: a last entry "No data" in the no-data colour when any
// region is left out of the heat map.
QList<RangeLegendEntry> rangeLegendEntries(const TcvMap &map, const TcvHeatMap &heatMap);

// How many regions the heat map leaves out (disableHeatMap).
int regionsLeftOutOfHeatMap(const TcvMap &map);
