// SPDX-License-Identifier: GPL-3.0-or-later
// How the classes of a heat map look to readers with the common colour vision deficiencies:
// the colours as they see them, the neighbouring classes they cannot tell apart, and a scheme
// whose classes they can.
#pragma once

#include "base/color.h"

#include <QList>
#include <QString>

enum class ColorVision { Normal, Protanopia, Deuteranopia, Tritanopia };

struct Lab
{
    double L = 0;
    double a = 0;
    double b = 0;
};

// Below this colour difference two neighbouring classes read as one on a map.
constexpr double kIndistinguishable = 6.0;

// The colour as a reader with that vision sees it (full dichromacy, Machado, Oliveira and
// Fernandes 2009, in linear sRGB).
TColor simulateColorVision(TColor color, ColorVision vision);

// CIE L*a*b* of an sRGB colour, D65 white.
Lab toLab(TColor color);

// The CIEDE2000 colour difference.
double ciede2000(const Lab &first, const Lab &second);
double ciede2000(TColor first, TColor second);

// A pair of neighbouring classes that a reader tells apart too little.
struct ClassClash
{
    ColorVision vision;
    int first; // index of the lower class; the other is first + 1
    double difference;
};

// Every neighbouring pair below the threshold, for normal vision and each deficiency.
QList<ClassClash> indistinguishableNeighbours(const QList<TColor> &classes,
                                              double threshold = kIndistinguishable);

// The smallest neighbour difference over every vision: how safe the classes are.
double smallestNeighbourDifference(const QList<TColor> &classes);

// The sequential ColorBrewer scheme with `classes` classes whose neighbours stay furthest
// apart for every vision; empty when no scheme has that many classes.
QString colorBlindSafeScheme(int classes);

QString colorVisionName(ColorVision vision); // "Protanopia" and so on, for the dialogs
