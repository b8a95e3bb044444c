// SPDX-License-Identifier: GPL-3.0-or-later
#include "classification.h"

#include "model/geometry.h"
#include "model/json.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// q * m * 10^e as a plain decimal text, exactly (no binary rounding in the digits).
QString decimalText(qint64 q, int m, int e)
{
    if (q == 0)
        return QStringLiteral("0");
    QString digits = QString::number(std::abs(q) * m);
    if (e >= 0) {
        digits += QString(e, QLatin1Char('0'));
    } else {
        const int places = -e;
        if (digits.size() <= places)
            digits = QString(places - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - places, QLatin1Char('.'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    return q < 0 ? QLatin1Char('-') + digits : digits;
}

double valueOf(const QString &text)
{
    return QLocale::c().toDouble(text);
}

// Moves every start off a run of equal values (to the nearest place where the value
// changes) and drops starts that then coincide or fall outside.
QList<int> separateTies(const QList<double> &sorted, QList<int> starts)
{
    const int n = int(sorted.size());
    QList<int> result;
    for (int start : starts) {
        int best = -1;
        for (int distance = 0; distance < n && best < 0; ++distance) {
            for (int candidate : {start + distance, start - distance}) {
                if (candidate > 0 && candidate < n && sorted[candidate - 1] < sorted[candidate]) {
                    best = candidate;
                    break;
                }
            }
        }
        if (best > 0 && (result.isEmpty() || best > result.last()))
            result.append(best);
    }
    return result;
}

QList<int> quantileStarts(const QList<double> &sorted, int classes)
{
    const int n = int(sorted.size());
    QList<int> starts;
    for (int i = 1; i < classes; ++i)
        starts.append(int(std::lround(double(i) * n / classes)));
    return starts;
}

// Fisher's dynamic programme: the best split of the first j values into c classes, from the
// best splits into c - 1 classes. Sums of squares come from prefix sums, so one class costs
// O(1) and the whole O(classes * n^2).
QList<int> naturalBreakStarts(const QList<double> &sorted, int classes)
{
    const int n = int(sorted.size());
    std::vector<double> sum(n + 1, 0.0), squares(n + 1, 0.0);
    // Shift by the mean so large values keep their precision in the squares.
    double mean = 0;
    for (double v : sorted)
        mean += v / n;
    for (int i = 0; i < n; ++i) {
        const double v = sorted[i] - mean;
        sum[i + 1] = sum[i] + v;
        squares[i + 1] = squares[i] + v * v;
    }
    const auto deviation = [&](int from, int to) { // values from .. to - 1
        const double s = sum[to] - sum[from];
        return squares[to] - squares[from] - s * s / (to - from);
    };
    const double inf = std::numeric_limits<double>::infinity();
    // cost[c][j]: least deviation of the first j values in c + 1 classes; start[c][j]: where
    // its last class starts.
    std::vector<std::vector<double>> cost(classes, std::vector<double>(n + 1, inf));
    std::vector<std::vector<int>> start(classes, std::vector<int>(n + 1, 0));
    for (int j = 1; j <= n; ++j)
        cost[0][j] = deviation(0, j);
    for (int c = 1; c < classes; ++c) {
        for (int j = c + 1; j <= n; ++j) {
            for (int i = c; i < j; ++i) {
                const double total = cost[c - 1][i] + deviation(i, j);
                if (total < cost[c][j]) {
                    cost[c][j] = total;
                    start[c][j] = i;
                }
            }
        }
    }
    QList<int> starts;
    int end = n;
    for (int c = classes - 1; c > 0; --c) {
        end = start[c][end];
        starts.prepend(end);
    }
    return starts;
}

QStringList equalIntervalLimits(const QList<double> &sorted, int classes)
{
    const double low = sorted.first();
    const double width = (sorted.last() - low) / classes;
    // A tenth of the width keeps every limit within 5 % of a class width of its exact place,
    // and the limits in order.
    const int e = int(std::floor(std::log10(width / 10)));
    QStringList limits;
    for (int i = 1; i < classes; ++i) {
        const double exact = low + width * i;
        const auto q = qint64(std::llround(exact / std::pow(10.0, e)));
        limits.append(decimalText(q, 1, e));
    }
    return limits;
}

} // namespace

QList<double> heatValues(const TcvGeometryList &regions)
{
    QList<double> values;
    for (const auto &region : regions) {
        if (!region->disableHeatMap && std::isfinite(region->heatvalue))
            values.append(region->heatvalue);
    }
    return values;
}

QList<int> classStarts(const QList<double> &sortedValues, int classes, ClassMethod method)
{
    const int n = int(sortedValues.size());
    classes = std::clamp(classes, 1, std::max(1, n));
    if (classes < 2)
        return {};
    QList<int> starts;
    switch (method) {
    case ClassMethod::Quantile:
        starts = quantileStarts(sortedValues, classes);
        break;
    case ClassMethod::NaturalBreaks:
        starts = naturalBreakStarts(sortedValues, classes);
        break;
    case ClassMethod::EqualInterval:
        for (int i = 1; i < classes; ++i) {
            const double limit =
                sortedValues.first() + (sortedValues.last() - sortedValues.first()) * i / classes;
            starts.append(int(std::lower_bound(sortedValues.begin(), sortedValues.end(), limit) -
                              sortedValues.begin()));
        }
        break;
    }
    return separateTies(sortedValues, starts);
}

QList<double> classUpperBounds(const QList<double> &sortedValues, const QList<int> &starts)
{
    QList<double> bounds;
    for (int start : starts)
        bounds.append(sortedValues[start - 1]);
    if (!sortedValues.isEmpty())
        bounds.append(sortedValues.last());
    return bounds;
}

QStringList suggestedLimits(QList<double> values, int classes, ClassMethod method)
{
    values.removeIf([](double v) { return !std::isfinite(v); });
    std::sort(values.begin(), values.end());
    if (values.isEmpty() || values.first() == values.last())
        return {};
    classes = std::clamp(classes, kMinClasses, kMaxClasses);
    if (method == ClassMethod::EqualInterval)
        return equalIntervalLimits(values, classes);
    QStringList limits;
    for (int start : classStarts(values, classes, method))
        limits.append(roundestBetween(values[start - 1], values[start]));
    return limits;
}

QString roundestBetween(double low, double high)
{
    const double magnitude = std::max(std::abs(low), std::abs(high));
    const int top = magnitude > 0 ? int(std::ceil(std::log10(magnitude))) + 1 : 1;
    // Multiples of each power of ten, largest first (then of five and two times it): the
    // first with a multiple in (low, high] gives the roundest number there.
    for (int e = top; e >= top - 17; --e) {
        for (int m : {1, 5, 2}) {
            const double step = m * std::pow(10.0, e);
            auto q = qint64(std::floor(low / step)) + 1;
            QString text = decimalText(q, m, e);
            if (valueOf(text) <= low)
                text = decimalText(++q, m, e);
            if (valueOf(text) > low && valueOf(text) <= high)
                return text;
        }
    }
    return numberText(high);
}
