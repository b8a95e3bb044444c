// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorvision.h"

#include "brewerpalettes.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

// Clashes are reported in this order, normal vision first, then the three deficiencies.
constexpr ColorVision kVisions[] = {ColorVision::Normal, ColorVision::Protanopia,
                                    ColorVision::Deuteranopia, ColorVision::Tritanopia};

// Undoes the sRGB curve. A channel of 0 gives 0.0 and 255 gives 1.0, and small values use the
// linear segment below 0.04045.
double toLinear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Matrix results can fall outside 0 to 1 because the matrices have negative coefficients, so the
// value is clamped before the sRGB curve is applied again. For example, 1.0 gives 1.055 - 0.055 =
// 1, which is 255 after rounding.
int fromLinear(double c)
{
    c = std::clamp(c, 0.0, 1.0);
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return int(std::lround(s * 255));
}

// Red is read from the low byte, green from bits 8 to 15 and blue from bits 16 to 23.
std::array<double, 3> linearOf(TColor color)
{
    return {toLinear(color & 0xFF), toLinear((color >> 8) & 0xFF), toLinear((color >> 16) & 0xFF)};
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

} // namespace

TColor simulateColorVision(TColor color, ColorVision vision)
{
    const Matrix *m = nullptr;
    switch (vision) {
    case ColorVision::Normal:
        // Normal vision needs no matrix. The mask drops any bits above the low 24, so the result
        // has the same form as the simulated colours.
        return color & 0xFFFFFF;
    case ColorVision::Protanopia:
        m = &kProtanopia;
        break;
    case ColorVision::Deuteranopia:
        m = &kDeuteranopia;
        break;
    case ColorVision::Tritanopia:
        m = &kTritanopia;
        break;
    }
    // The matrix is applied in linear light, one output channel per matrix row, and the result
    // then goes back through the sRGB curve.
    const auto c = linearOf(color);
    int out[3];
    for (int row = 0; row < 3; ++row)
        out[row] = fromLinear((*m)[row][0] * c[0] + (*m)[row][1] * c[1] + (*m)[row][2] * c[2]);
    return rgbColor(out[0], out[1], out[2]);
}

// X and Z are divided by the white point's X and Z, while Y of white is already 1. Pure white
// (255, 255, 255) therefore gives L about 100 with a and b about 0.
Lab toLab(TColor color)
{
    const auto c = linearOf(color);
    // sRGB to XYZ, relative to the D65 white.
    const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
    // Cube root above e and a straight line below it. The two meet at e, which avoids the infinite
    // slope of the cube root near zero.
    const auto f = [](double t) {
        constexpr double e = 216.0 / 24389.0;
        constexpr double k = 24389.0 / 27.0;
        return t > e ? std::cbrt(t) : (k * t + 16) / 116;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The low-chroma factor g stretches a* before chroma and hue are recomputed. The lightness, chroma
// and hue differences are then weighted by sL, sC and sH, and rT adds a rotation term that couples
// chroma and hue in the blue region.
double ciede2000(const Lab &p, const Lab &q)
{
    const double c1 = std::hypot(p.a, p.b);
    const double c2 = std::hypot(q.a, q.b);
    const double cBar = (c1 + c2) / 2;
    const double c7 = std::pow(cBar, 7);
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a;
    const double a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b);
    const double cp2 = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        // A colour with no chroma has no hue; it is defined as 0.
        if (a == 0 && b == 0)
            return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double hp1 = hue(p.b, a1);
    const double hp2 = hue(q.b, a2);

    const double dL = q.L - p.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    // When either colour has no chroma, its hue means nothing, so the hue difference stays 0.
    // Otherwise the difference is wrapped into -180 to 180, so 350 against 10 gives a difference
    // of 20 rather than -340.
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    const double lBar = (p.L + q.L) / 2;
    const double cpBar = (cp1 + cp2) / 2;
    double hBar = hp1 + hp2;
    // The mean hue takes the short way round the circle. For hues 350 and 10 the gap is 340 and
    // the sum is 360, so the mean is (360 - 360) / 2 = 0. With no chroma on either side, the plain
    // sum is kept.
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180)
            hBar = (hp1 + hp2) / 2;
        else
            hBar = hp1 + hp2 < 360 ? (hp1 + hp2 + 360) / 2 : (hp1 + hp2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hBar - 30)) + 0.24 * std::cos(radians(2 * hBar)) +
                     0.32 * std::cos(radians(3 * hBar + 6)) -
                     0.20 * std::cos(radians(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cp7 = std::pow(cpBar, 7);
    const double rC = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double l50 = (lBar - 50) * (lBar - 50);
    const double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sC = 1 + 0.045 * cpBar;
    const double sH = 1 + 0.015 * cpBar * t;
    const double rT = -std::sin(radians(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double ciede2000(TColor first, TColor second)
{
    return ciede2000(toLab(first), toLab(second));
}

// Only adjacent classes (i and i + 1) are compared, each pair under every vision in kVisions.
// Fewer than two classes give an empty list.
QList<ClassClash> indistinguishableNeighbours(const QList<TColor> &classes, double threshold)
{
    QList<ClassClash> clashes;
    for (const ColorVision vision : kVisions) {
        for (int i = 0; i + 1 < classes.size(); ++i) {
            const double d = ciede2000(simulateColorVision(classes[i], vision),
                                       simulateColorVision(classes[i + 1], vision));
            if (d < threshold)
                clashes.append({vision, i, d});
        }
    }
    return clashes;
}

// Returns infinity when there are fewer than two classes, because no pair exists.
double smallestNeighbourDifference(const QList<TColor> &classes)
{
    double least = std::numeric_limits<double>::infinity();
    for (const ColorVision vision : kVisions) {
        for (int i = 0; i + 1 < classes.size(); ++i) {
            least = std::min(least, ciede2000(simulateColorVision(classes[i], vision),
                                              simulateColorVision(classes[i + 1], vision)));
        }
    }
    return least;
}

// The sequential palette whose worst neighbour pair under any vision is largest wins. Since the
// comparison is strict, a tie keeps the earlier palette. Any difference beats the starting -1, so
// the first palette that has `classes` colours is always taken at first.
QString colorBlindSafeScheme(int classes)
{
    QString best;
    double bestDifference = -1;
    for (const BrewerPalette &palette : brewerPalettes()) {
        if (palette.kind != PaletteKind::Sequential)
            continue;
        const QList<TColor> colors = brewerColors(palette.name, classes);
        if (colors.isEmpty())
            continue;
        const double d = smallestNeighbourDifference(colors);
        if (d > bestDifference) {
            bestDifference = d;
            best = palette.name;
        }
    }
    return best;
}

QString colorVisionName(ColorVision vision)
{
    switch (vision) {
    case ColorVision::Normal:
        return QCoreApplication::translate("ColorVision", "Normal vision");
    case ColorVision::Protanopia:
        return QCoreApplication::translate("ColorVision", "Protanopia");
    case ColorVision::Deuteranopia:
        return QCoreApplication::translate("ColorVision", "Deuteranopia");
    case ColorVision::Tritanopia:
        return QCoreApplication::translate("ColorVision", "Tritanopia");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}
