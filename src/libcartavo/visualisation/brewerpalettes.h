// SPDX-License-Identifier: GPL-3.0-or-later
// The ColorBrewer colour schemes (Cynthia Brewer, Mark Harrower and The Pennsylvania State
// University; Apache License 2.0) for 2 to 9 classes: sequential for values from low to high,
// diverging for values around a middle, qualitative for kinds without order.
#pragma once

#include "base/color.h"

#include <QList>
#include <QString>

enum class PaletteKind { Sequential, Diverging, Qualitative };
// Whether readers with the common colour vision deficiencies tell the classes apart.
enum class ColorBlindSafety { NotSafe, Unsure, Safe };

struct BrewerPalette
{
    QString name; // "YlGnBu"
    PaletteKind kind;
};

// Every scheme: sequential, diverging, then qualitative, each by name.
QList<BrewerPalette> brewerPalettes();

// The largest number of classes a scheme has (up to 9); 0 for an unknown name.
int brewerMaxClasses(const QString &name);

// The scheme's colours for `classes` classes (2 up to its largest), lightest or first
// first; empty for other counts and unknown names. Two classes take the ends of three.
QList<TColor> brewerColors(const QString &name, int classes);

ColorBlindSafety brewerColorBlindSafety(const QString &name, int classes);
