// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplepictures.h"

#include "model/json.h"

#include <cmath>

// The opacity position becomes a fraction, so 75 is written as 0.75.
QString bubbleSample(const QString &svgTemplate, int radius, TColor fill, int opacityPosition)
{
    QString svg = svgTemplate;
    svg.replace(QStringLiteral("%_RADIUS_%"), QString::number(radius));
    svg.replace(QStringLiteral("%_FILL_OPACITY_%"), numberText(opacityPosition / 100.0));
    svg.replace(QStringLiteral("%_FILL_%"), ColorToHex(fill));
    return svg;
}

QString pieSample(const QString &svgTemplate, int radius, const QList<TColor> &colors,
                  int opacityPosition)
{
    // Every size derives from the radius. With radius 20: thickness 10, radius plus thickness 30,
    // r·sin45 about 14.14 and twice the radius 40. "%_RADIUS_%" alone is written as a whole
    // number.
    const double r = radius;
    const double sin45 = std::sin(M_PI / 4);
    QString svg = svgTemplate;
    // Longer placeholders first: "%_RADIUS_%" is not part of the others, but keep the order
    // safe for templates that nest names.
    const std::pair<const char *, double> reals[] = {
        {"%_RADIUS_SIN45_THICKNESS_%", r * sin45 + r / 2},
        {"%_RADIUS_THICKNESS_%", r + r / 2},
        {"%_RADIUS2_COS45_%", 2 * r * sin45},
        {"%_RADIUS_SIN45_%", r * sin45},
        {"%_THICKNESS_%", r / 2},
        {"%_RADIUS2_%", 2 * r},
        {"%_FILL_OPACITY_%", opacityPosition / 100.0},
    };
    for (const auto &[placeholder, value] : reals)
        svg.replace(QLatin1String(placeholder), numberText(value));
    svg.replace(QStringLiteral("%_RADIUS_%"), QString::number(radius));
    // The placeholders are "%_COLOR1_%" to "%_COLOR8_%". Slices beyond the given list are written
    // with colour 0.
    for (int i = 0; i < 8; ++i) {
        const TColor color = i < colors.size() ? colors[i] : 0;
        svg.replace(QStringLiteral("%_COLOR%1_%").arg(i + 1), ColorToHex(color));
    }
    return svg;
}
