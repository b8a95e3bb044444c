// SPDX-License-Identifier: GPL-3.0-or-later
// Suggested classes for a discrete heat map: the regions' heat values split into 2 to 9
// classes by equal intervals, quantiles or natural breaks, and written as range limits a
// reader takes in at a glance (the roundest number that still separates two classes).
#pragma once

#include <QList>
#include <QStringList>

class TcvGeometryList;

enum class ClassMethod { EqualInterval, Quantile, NaturalBreaks };

constexpr int kMinClasses = 2;
constexpr int kMaxClasses = 9;

// The heat values the engine colours: those of every region whose heat map is not disabled.
QList<double> heatValues(const TcvGeometryList &regions);

// Sorted values split into at most `classes` runs: the index of the first value of each
// class after the first. Equal values always stay in one class, so fewer distinct values
// give fewer classes. Natural breaks minimise the squared deviations within the classes
// (Jenks, by Fisher's exact method); quantiles put the same number of values in each class.
// Equal intervals are not runs of values: see suggestedLimits.
QList<int> classStarts(const QList<double> &sortedValues, int classes, ClassMethod method);

// The largest value of each class, as other tools print class bounds.
QList<double> classUpperBounds(const QList<double> &sortedValues, const QList<int> &starts);

// Range limits (a value equal to a limit belongs to the class above it) for the values,
// ascending, as texts with "." for decimals. Empty when there are no two distinct values.
QStringList suggestedLimits(QList<double> values, int classes, ClassMethod method);

// The roundest decimal number x with low < x <= high (low < high).
QString roundestBetween(double low, double high);
