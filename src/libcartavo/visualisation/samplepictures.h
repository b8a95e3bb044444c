// SPDX-License-Identifier: GPL-3.0-or-later
// The sample pictures of the bubble and pie chart dialogs: SVG templates from the system
// files folder ("bubblesample.txt", "piesample.txt") with their placeholders filled in.
#pragma once

#include "base/color.h"

#include <QList>
#include <QString>

// radius in pixels; opacityPosition 1 to 100.
QString bubbleSample(const QString &svgTemplate, int radius, TColor fill, int opacityPosition);

// radius in pixels; eight slice colours; opacityPosition 1 to 100.
QString pieSample(const QString &svgTemplate, int radius, const QList<TColor> &colors,
                  int opacityPosition);
