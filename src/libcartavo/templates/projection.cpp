// SPDX-License-Identifier: GPL-3.0-or-later
#include "projection.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kTau = kPi * 2;
constexpr double kRadians = kPi / 180;
// kEpsilon keeps latitudes off the poles where tangents and logarithms diverge, and marks a cone
// constant as practically zero.
constexpr double kEpsilon = 1e-6;

double sign(double x)
{
    // sign gives 0 for 0, which the conic inverses rely on when a point lies on the cone's axis.
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

double tany(double y)
{
    // tany(y) is tan(pi/4 + y/2), used by the conformal conic; it is 1 at the equator and falls to
    // 0 at the south pole.
    return std::tan((kHalfPi + y) / 2);
}

double roundTo(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    // For example roundTo(-12.3456, 2) scales to -1234.56, rounds to -1235 and returns -12.35.
    return std::round(value * f) / f;
}

} // namespace

double GeoBox::centreLng() const
{
    // east may pass 180 when the box crosses the date line, so the midpoint is wrapped back: west
    // 170 and east 200 give 185, then -175.
    double lng = (west + east) / 2;
    if (lng > 180)
        lng -= 360;
    return lng;
}

GeoBox geoBoxOf(const std::vector<const GeoRing *> &rings)
{
    // The starting extremes are inverted so the first point sets them; input with no points
    // returns a default GeoBox.
    GeoBox box{180, 90, -180, -90};
    std::vector<double> longitudes;
    for (const GeoRing *ring : rings) {
        for (const GeoPoint &p : *ring) {
            // fmod keeps the sign of its argument, so negative results are moved up a turn: -190
            // becomes -10, then 350, and is stored as 170.
            double lng = std::fmod(p.lng + 180, 360);
            if (lng < 0)
                lng += 360;
            longitudes.push_back(lng - 180);
            box.south = std::min(box.south, p.lat);
            box.north = std::max(box.north, p.lat);
        }
    }
    if (longitudes.empty())
        return GeoBox{};
    std::sort(longitudes.begin(), longitudes.end());
    // Repeated longitudes are dropped; they would only add gaps of zero.
    longitudes.erase(std::unique(longitudes.begin(), longitudes.end()), longitudes.end());
    // The widest gap between neighbouring longitudes, the one across the date line included.
    double gap = longitudes.front() + 360 - longitudes.back();
    box.west = longitudes.front();
    box.east = longitudes.back();
    for (size_t i = 1; i < longitudes.size(); ++i) {
        const double g = longitudes[i] - longitudes[i - 1];
        if (g > gap) {
            gap = g;
            // When an inner gap is wider, the box is its complement: points at 170 and -170 have a
            // wrap gap of 20 and an inner gap of 340, so the box runs from 170 to 190, 20 degrees
            // across the date line.
            box.west = longitudes[i];
            box.east = longitudes[i - 1] + 360;
        }
    }
    return box;
}

QStringList userProjectionNames()
{
    // Each of these names has a kind in the table of the Projection constructor.
    return {QStringLiteral("geoConicConformal"),     QStringLiteral("geoConicEqualArea"),
            QStringLiteral("geoConicEquidistant"),   QStringLiteral("geoAlbers"),
            QStringLiteral("geoAzimuthalEqualArea"), QStringLiteral("geoAzimuthalEquidistant"),
            QStringLiteral("geoOrthographic"),       QStringLiteral("geoEqualEarth"),
            QStringLiteral("geoNaturalEarth1"),      QStringLiteral("geoEquirectangular"),
            QStringLiteral("geoTransverseMercator"), QStringLiteral("geoMercator")};
}

ProjectionSettings suitedProjection(const GeoBox &box)
{
    ProjectionSettings s;
    const double lng = box.centreLng();
    // A box wider than 200 degrees gets NaturalEarth1 with no rotation at all.
    if (box.width() > 200) {
        s.name = QStringLiteral("geoNaturalEarth1");
        return s;
    }
    // a and b lie a quarter of the height below and above the centre; with centre latitude 50 and
    // height 10 they are 47.5 and 52.5, and they become the conic's parallels.
    const double a = box.centreLat() - box.height() / 4;
    const double b = box.centreLat() + box.height() / 4;
    // Middle latitudes need an edge at least 24 degrees from the equator, a band from a to b that
    // does not reach into -3 to 3, and a height under 70.
    const bool middleLatitudes = std::max(std::abs(box.south), std::abs(box.north)) >= 24 &&
                                 !(a < 3 && b > -3) && box.height() < 70;
    // Otherwise, or when wider than 140, an azimuthal equal-area view centred on the box is used,
    // rounded to two decimals.
    if (!middleLatitudes || box.width() > 140) {
        s.name = QStringLiteral("geoAzimuthalEqualArea");
        s.rotate = std::array<double, 2>{roundTo(-lng, 2), roundTo(-box.centreLat(), 2)};
        return s;
    }
    // Conics are rotated in longitude only; boxes wider than 45 or taller than 30 take the
    // equal-area conic, smaller ones the conformal one.
    s.name = box.width() > 45 || box.height() > 30 ? QStringLiteral("geoConicEqualArea")
                                                   : QStringLiteral("geoConicConformal");
    s.rotate = std::array<double, 2>{roundTo(-lng, 2), 0};
    s.parallels = std::array<double, 2>{roundTo(a, 1), roundTo(b, 1)};
    return s;
}

Projection::Projection(const ProjectionSettings &settings)
{
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("geoEquirectangular"), Equirectangular},
        {QStringLiteral("geoMercator"), Mercator},
        {QStringLiteral("geoTransverseMercator"), TransverseMercator},
        {QStringLiteral("geoConicConformal"), ConicConformal},
        {QStringLiteral("geoConicEqualArea"), ConicEqualArea},
        {QStringLiteral("geoAlbers"), ConicEqualArea},
        {QStringLiteral("geoConicEquidistant"), ConicEquidistant},
        {QStringLiteral("geoAzimuthalEqualArea"), AzimuthalEqualArea},
        {QStringLiteral("geoAzimuthalEquidistant"), AzimuthalEquidistant},
        {QStringLiteral("geoOrthographic"), Orthographic},
        {QStringLiteral("geoNaturalEarth1"), NaturalEarth1},
        {QStringLiteral("geoEqualEarth"), EqualEarth},
    };
    const auto found = kinds.constFind(settings.name);
    // An unknown name returns before mValid is set, leaving the other members as initialised.
    if (found == kinds.constEnd())
        return;
    mValid = true;
    mKind = *found;
    const bool albers = settings.name == QLatin1String("geoAlbers");
    // Without a rotation geoAlbers turns by 96 degrees of longitude and every other kind by none;
    // geoAlbers is otherwise the equal-area conic.
    std::array<double, 2> rotate = settings.rotate.value_or(albers ? std::array<double, 2>{96, 0}
                                                                   : std::array<double, 2>{0, 0});
    // Rotation is given in degrees and kept in radians, the longitude part reduced modulo a full
    // turn.
    mDeltaLambda = std::fmod(rotate[0] * kRadians, kTau);
    mDeltaPhi = rotate[1] * kRadians;
    // Transverse Mercator is Mercator rolled a quarter turn through the third rotation angle.
    mDeltaGamma = mKind == TransverseMercator ? kHalfPi : 0;

    // d3's default parallels of each conic.
    std::array<double, 2> parallels = albers                    ? std::array<double, 2>{29.5, 45.5}
                                      : mKind == ConicConformal ? std::array<double, 2>{30, 30}
                                                                : std::array<double, 2>{0, 60};
    // Given parallels replace the defaults, including those of Albers.
    if (settings.parallels)
        parallels = *settings.parallels;
    const double y0 = parallels[0] * kRadians;
    const double y1 = parallels[1] * kRadians;
    if (mKind == ConicConformal) {
        const double cy0 = std::cos(y0);
        // Equal parallels give sin(y0); a zero result, as for parallels 0 and 0, switches to
        // Mercator, which is what this conic becomes at n = 0.
        mN = y0 == y1 ? std::sin(y0) : std::log(cy0 / std::cos(y1)) / std::log(tany(y1) / tany(y0));
        if (!mN)
            mKind = Mercator;
        else
            mF = cy0 * std::pow(tany(y0), mN) / mN;
    } else if (mKind == ConicEqualArea) {
        const double sy0 = std::sin(y0);
        // n is the mean of the parallels' sines; parallels symmetric about the equator, such as
        // -30 and 30, give n = 0 and a cylindrical equal-area projection scaled by the first
        // parallel's cosine.
        mN = (sy0 + std::sin(y1)) / 2;
        if (std::abs(mN) < kEpsilon) {
            mCylindricalEqualArea = true;
            mCosPhi0 = std::cos(y0);
        } else {
            mC = 1 + sy0 * (2 * mN - sy0);
            // mR0 is the radius at latitude 0, so raw places the equator on the central meridian
            // at y = 0.
            mR0 = std::sqrt(mC) / mN;
        }
    } else if (mKind == ConicEquidistant) {
        const double cy0 = std::cos(y0);
        // With the default parallels 0 and 60 this gives n = (1 - 0.5) / (pi/3), about 0.477; a
        // value near zero falls back to Equirectangular.
        mN = y0 == y1 ? std::sin(y0) : (cy0 - std::cos(y1)) / (y1 - y0);
        if (std::abs(mN) < kEpsilon)
            mKind = Equirectangular;
        else
            mG = cy0 / mN + y0;
    }
}

void Projection::rotateForward(double &lambda, double &phi) const
{
    // The longitude turn is applied first and the result wrapped into [-pi, pi]: 3 radians turned
    // by 0.5 gives 3.5, which becomes about -2.78.
    if (mDeltaLambda) {
        lambda += mDeltaLambda;
        if (std::abs(lambda) > kPi)
            lambda -= std::round(lambda / kTau) * kTau;
    } else if (std::abs(lambda) > kPi) {
        lambda -= std::round(lambda / kTau) * kTau;
    }
    // The latitude and roll turns rotate the point's unit vector; with both zero they are skipped
    // so the point is unchanged.
    if (mDeltaPhi || mDeltaGamma) {
        const double cosDeltaPhi = std::cos(mDeltaPhi), sinDeltaPhi = std::sin(mDeltaPhi);
        const double cosDeltaGamma = std::cos(mDeltaGamma), sinDeltaGamma = std::sin(mDeltaGamma);
        const double cosPhi = std::cos(phi);
        const double x = std::cos(lambda) * cosPhi, y = std::sin(lambda) * cosPhi;
        const double z = std::sin(phi);
        const double k = z * cosDeltaPhi + x * sinDeltaPhi;
        lambda =
            std::atan2(y * cosDeltaGamma - k * sinDeltaGamma, x * cosDeltaPhi - z * sinDeltaPhi);
        // Rounding can push the sine slightly past 1, where asin would return NaN, so it is
        // clamped.
        phi = std::asin(std::clamp(k * cosDeltaGamma + y * sinDeltaGamma, -1.0, 1.0));
    }
}

void Projection::rotateInvert(double &lambda, double &phi) const
{
    // The inverse undoes the steps in reverse order, rolls and latitude first and longitude last;
    // the other order would not bring a point back.
    if (mDeltaPhi || mDeltaGamma) {
        const double cosDeltaPhi = std::cos(mDeltaPhi), sinDeltaPhi = std::sin(mDeltaPhi);
        const double cosDeltaGamma = std::cos(mDeltaGamma), sinDeltaGamma = std::sin(mDeltaGamma);
        const double cosPhi = std::cos(phi);
        const double x = std::cos(lambda) * cosPhi, y = std::sin(lambda) * cosPhi;
        const double z = std::sin(phi);
        const double k = z * cosDeltaGamma - y * sinDeltaGamma;
        lambda =
            std::atan2(y * cosDeltaGamma + z * sinDeltaGamma, x * cosDeltaPhi + k * sinDeltaPhi);
        phi = std::asin(std::clamp(k * cosDeltaPhi - x * sinDeltaPhi, -1.0, 1.0));
    }
    lambda -= mDeltaLambda;
    if (std::abs(lambda) > kPi)
        lambda -= std::round(lambda / kTau) * kTau;
}

// raw works in radians on an already rotated point and returns false where the point has no
// drawable position.
bool Projection::raw(double lambda, double phi, double &x, double &y) const
{
    switch (mKind) {
    case Equirectangular:
        x = lambda;
        y = phi;
        return true;
    case Mercator:
        x = lambda;
        y = std::log(
            std::tan((kHalfPi + std::clamp(phi, -kHalfPi + kEpsilon, kHalfPi - kEpsilon)) / 2));
        return true;
    case TransverseMercator:
        x = std::log(
            std::tan((kHalfPi + std::clamp(phi, -kHalfPi + kEpsilon, kHalfPi - kEpsilon)) / 2));
        y = -lambda;
        return std::isfinite(x);
    case ConicConformal: {
        // The pole where tany reaches 0 would make r infinite, so for a positive mF the latitude
        // is kept off the south pole and for a negative one off the north pole.
        if (mF > 0)
            phi = std::max(phi, -kHalfPi + kEpsilon);
        else
            phi = std::min(phi, kHalfPi - kEpsilon);
        const double r = mF / std::pow(tany(phi), mN);
        x = r * std::sin(mN * lambda);
        y = mF - r * std::cos(mN * lambda);
        return std::isfinite(x) && std::isfinite(y);
    }
    case ConicEqualArea:
        if (mCylindricalEqualArea) {
            x = lambda * mCosPhi0;
            y = std::sin(phi) / mCosPhi0;
            return true;
        } else {
            // max guards against rounding taking the value under the square root below zero.
            const double r = std::sqrt(std::max(0.0, mC - 2 * mN * std::sin(phi))) / mN;
            x = r * std::sin(lambda * mN);
            y = mR0 - r * std::cos(lambda * mN);
            return true;
        }
    case ConicEquidistant: {
        const double gy = mG - phi, nx = mN * lambda;
        x = gy * std::sin(nx);
        y = mG - gy * std::cos(nx);
        return true;
    }
    case AzimuthalEqualArea:
    case AzimuthalEquidistant: {
        const double cx = std::cos(lambda), cy = std::cos(phi);
        const double cxcy = std::clamp(cx * cy, -1.0, 1.0);
        double k;
        if (mKind == AzimuthalEqualArea) {
            // The point opposite the centre has no single position in the azimuthal equal-area
            // view.
            if (1 + cxcy < 1e-12)
                return false;
            k = std::sqrt(2 / (1 + cxcy));
        } else {
            const double c = std::acos(cxcy);
            // c is the angular distance from the centre; at the centre itself c/sin(c) would be
            // 0/0, so k is 1 there.
            k = c ? c / std::sin(c) : 1;
            if (!std::isfinite(k))
                return false;
        }
        x = k * cy * std::sin(lambda);
        y = k * std::sin(phi);
        return true;
    }
    case Orthographic:
        // cos(lambda) cos(phi) is the cosine of the distance from the view centre, negative beyond
        // a quarter turn.
        if (std::cos(lambda) * std::cos(phi) < 0)
            return false; // the far side of the globe
        x = std::cos(phi) * std::sin(lambda);
        y = std::sin(phi);
        return true;
    case NaturalEarth1: {
        const double phi2 = phi * phi, phi4 = phi2 * phi2;
        // x is lambda times a factor that depends on the latitude alone, which rawInvert relies
        // on.
        x = lambda * (0.8707 - 0.131979 * phi2 +
                      phi4 * (-0.013791 + phi4 * (0.003971 * phi2 - 0.001529 * phi4)));
        y = phi *
            (1.007226 + phi2 * (0.015085 + phi4 * (-0.044475 + 0.028874 * phi2 - 0.005916 * phi4)));
        return true;
    }
    case EqualEarth: {
        constexpr double A1 = 1.340264, A2 = -0.081106, A3 = 0.000893, A4 = 0.003796;
        const double M = std::sqrt(3.0) / 2;
        // l is derived from the latitude through asin; x again is lambda times a latitude-only
        // factor.
        const double l = std::asin(M * std::sin(phi)), l2 = l * l, l6 = l2 * l2 * l2;
        x = lambda * std::cos(l) / (M * (A1 + 3 * A2 * l2 + l6 * (7 * A3 + 9 * A4 * l2)));
        y = l * (A1 + A2 * l2 + l6 * (A3 + A4 * l2));
        return true;
    }
    }
    // Reached only for a kind the switch does not handle.
    return false;
}

bool Projection::rawInvert(double x, double y, double &lambda, double &phi) const
{
    switch (mKind) {
    case Equirectangular:
        lambda = x;
        phi = y;
        return true;
    case Mercator:
        lambda = x;
        phi = 2 * std::atan(std::exp(y)) - kHalfPi;
        return true;
    case TransverseMercator:
        lambda = -y;
        phi = 2 * std::atan(std::exp(x)) - kHalfPi;
        return true;
    case ConicConformal: {
        // The conic inverses measure the angle about the cone's apex at (0, mF); when the point
        // lies on the apex's far side the angle is moved by pi.
        const double fy = mF - y, r = sign(mN) * std::sqrt(x * x + fy * fy);
        double l = std::atan2(x, std::abs(fy)) * sign(fy);
        if (fy * mN < 0)
            l -= kPi * sign(x) * sign(fy);
        lambda = l / mN;
        // r = mF / tany(phi)^n is solved for phi: tany(phi) = (mF / r)^(1/n).
        phi = 2 * std::atan(std::pow(mF / r, 1 / mN)) - kHalfPi;
        return std::isfinite(phi);
    }
    case ConicEqualArea: {
        if (mCylindricalEqualArea) {
            lambda = x / mCosPhi0;
            phi = std::asin(std::clamp(y * mCosPhi0, -1.0, 1.0));
            return true;
        }
        const double r0y = mR0 - y;
        double l = std::atan2(x, std::abs(r0y)) * sign(r0y);
        if (r0y * mN < 0)
            l -= kPi * sign(x) * sign(r0y);
        lambda = l / mN;
        // From r squared times n squared = mC - 2n sin(phi) follows sin(phi) = (mC - r^2 n^2) /
        // (2n), clamped into the range of asin.
        phi = std::asin(std::clamp((mC - (x * x + r0y * r0y) * mN * mN) / (2 * mN), -1.0, 1.0));
        return true;
    }
    case ConicEquidistant: {
        const double gy = mG - y;
        double l = std::atan2(x, std::abs(gy)) * sign(gy);
        if (gy * mN < 0)
            l -= kPi * sign(x) * sign(gy);
        lambda = l / mN;
        // The radius is mG - phi, so the latitude is mG minus the signed distance from the apex.
        phi = mG - sign(mN) * std::sqrt(x * x + gy * gy);
        return true;
    }
    case AzimuthalEqualArea:
    case AzimuthalEquidistant:
    case Orthographic: {
        const double z = std::sqrt(x * x + y * y);
        // The three azimuthals differ only in how the radius z maps to the distance c from the
        // centre: z = 2 sin(c/2), z = c and z = sin(c).
        const double c = mKind == AzimuthalEqualArea ? 2 * std::asin(std::clamp(z / 2, -1.0, 1.0))
                         : mKind == AzimuthalEquidistant ? z
                                                         : std::asin(std::clamp(z, -1.0, 1.0));
        const double sc = std::sin(c), cc = std::cos(c);
        lambda = std::atan2(x * sc, z * cc);
        // At z = 0 the point is the centre, and phi is set to 0 there instead of dividing by zero.
        phi = std::asin(z ? std::clamp(y * sc / z, -1.0, 1.0) : 0.0);
        return true;
    }
    case NaturalEarth1:
    case EqualEarth: {
        // Pseudo-cylindrical: y depends on the latitude alone, rising with it.
        double lo = -kHalfPi, hi = kHalfPi;
        // Bisection on the central meridian: 60 halvings shrink the interval of width pi below
        // double precision, and each step keeps the half whose y brackets the target.
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            double mx = 0, my = 0;
            raw(0, mid, mx, my);
            (my < y ? lo : hi) = mid;
        }
        phi = (lo + hi) / 2;
        double ux = 0, uy = 0;
        raw(1, phi, ux, uy);
        // Since x is linear in lambda, dividing by the x of lambda = 1 at that latitude gives
        // lambda; a zero divisor gives 0.
        lambda = ux ? x / ux : 0;
        return true;
    }
    }
    return false;
}

bool Projection::project(double lng, double lat, double &x, double &y) const
{
    // Degrees become radians, then rotation, the raw projection, scale and translation; y is
    // negated so it grows opposite to the raw y.
    double lambda = lng * kRadians, phi = lat * kRadians;
    rotateForward(lambda, phi);
    double rx = 0, ry = 0;
    if (!raw(lambda, phi, rx, ry))
        return false;
    x = mTx + mScale * rx;
    // With scale 150 and no translation, an unrotated equirectangular point at longitude 90 lands
    // at x = 150 times pi/2, about 235.6.
    y = mTy - mScale * ry;
    return std::isfinite(x) && std::isfinite(y);
}

bool Projection::invert(double x, double y, double &lng, double &lat) const
{
    double lambda = 0, phi = 0;
    // Each step of project is undone in reverse order: translation and scale, the raw projection,
    // then the rotation.
    if (!rawInvert((x - mTx) / mScale, (mTy - y) / mScale, lambda, phi))
        return false;
    rotateInvert(lambda, phi);
    lng = lambda / kRadians;
    lat = phi / kRadians;
    return std::isfinite(lng) && std::isfinite(lat);
}

bool Projection::bounds(const std::vector<const GeoRing *> &rings, double &x0, double &y0,
                        double &x1, double &y1) const
{
    x0 = y0 = std::numeric_limits<double>::infinity();
    x1 = y1 = -std::numeric_limits<double>::infinity();
    for (const GeoRing *ring : rings) {
        for (const GeoPoint &p : *ring) {
            double x = 0, y = 0;
            // Points the projection cannot place are skipped rather than failing the whole box.
            if (!project(p.lng, p.lat, x, y))
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // No placeable points, or a box of zero width or height, gives false.
    return x1 > x0 && y1 > y0;
}

void Projection::fitExtent(double ex0, double ey0, double ex1, double ey1,
                           const std::vector<const GeoRing *> &rings)
{
    // Scale and translation are reset first so the bounds are measured without the previous fit;
    // if no bounds can be found they stay at these values.
    mScale = 150;
    mTx = mTy = 0;
    double bx0, by0, bx1, by1;
    if (!bounds(rings, bx0, by0, bx1, by1))
        return;
    const double w = ex1 - ex0, h = ey1 - ey0;
    // k fits the tighter side: extent 800 by 600 and bounds 400 by 100 give k = min(2, 6) = 2, so
    // the scale becomes 300.
    const double k = std::min(w / (bx1 - bx0), h / (by1 - by0));
    mScale = 150 * k;
    // The translation centres the scaled bounds: bounds x from 100 to 500 give tx = (800 - 2 *
    // 600) / 2 = -200, mapping 100 to 0 and 500 to 800.
    mTx = ex0 + (w - k * (bx1 + bx0)) / 2;
    mTy = ey0 + (h - k * (by1 + by0)) / 2;
}
