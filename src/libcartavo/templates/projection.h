// SPDX-License-Identifier: GPL-3.0-or-later
// The map projections of the engine, computed the way d3-geo computes them, so that a new
// template's publish size, starting view and simplification are worked out here as the
// engine will draw it.
#pragma once

#include "geofile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// A map file's "projection" member.
struct ProjectionSettings
{
    QString name = QStringLiteral("geoConicConformal");
    std::optional<std::array<double, 2>> rotate;
    std::optional<std::array<double, 2>> parallels;
};

struct GeoBox
{
    double west = 0, south = 0, east = 0, north = 0; // east may be beyond 180 past the date line
    double width() const { return east - west; }
    double height() const { return north - south; }
    double centreLng() const;
    double centreLat() const { return (south + north) / 2; }
};

// The geographic box of a set of points, taking the date line into account: the longitudes
// span the complement of the widest gap between them.
GeoBox geoBoxOf(const std::vector<const GeoRing *> &rings);

// The projections a user may choose (the engine's own d3-geo projections), and the one that
// suits an extent: a conic between the parallels at a quarter and three quarters of its
// height for the middle latitudes (equal-area when it spans a continent), an azimuthal
// equal-area view centred on it elsewhere, the Natural Earth projection for the whole world.
QStringList userProjectionNames();
ProjectionSettings suitedProjection(const GeoBox &box);

class Projection
{
public:
    explicit Projection(const ProjectionSettings &settings);
    bool isValid() const { return mValid; }

    // Scale and translation as d3's fitExtent sets them for points inside the box.
    void fitExtent(double x0, double y0, double x1, double y1,
                   const std::vector<const GeoRing *> &rings);
    double scale() const { return mScale; } // d3's scale: pixels per unit of the raw projection

    // Screen position of a point; false when the point has none.
    bool project(double lng, double lat, double &x, double &y) const;
    bool invert(double x, double y, double &lng, double &lat) const;
    // Bounds of the projected points at the current scale and translation.
    bool bounds(const std::vector<const GeoRing *> &rings, double &x0, double &y0, double &x1,
                double &y1) const;

private:
    bool raw(double lambda, double phi, double &x, double &y) const;
    bool rawInvert(double x, double y, double &lambda, double &phi) const;
    void rotateForward(double &lambda, double &phi) const;
    void rotateInvert(double &lambda, double &phi) const;

    enum Kind {
        Equirectangular,
        Mercator,
        TransverseMercator,
        ConicConformal,
        ConicEqualArea,
        ConicEquidistant,
        AzimuthalEqualArea,
        AzimuthalEquidistant,
        Orthographic,
        NaturalEarth1,
        EqualEarth,
    };
    Kind mKind = Equirectangular;
    bool mValid = false;
    double mDeltaLambda = 0, mDeltaPhi = 0, mDeltaGamma = 0;
    double mScale = 150, mTx = 0, mTy = 0;
    // Conic constants.
    double mN = 0, mF = 0, mC = 0, mR0 = 0, mG = 0, mCosPhi0 = 1;
    Kind mConicFallback = Equirectangular;
    bool mCylindricalEqualArea = false;
};
