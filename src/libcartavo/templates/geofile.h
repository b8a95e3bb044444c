// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own geometry files (GeoJSON, TopoJSON, Shapefiles zipped or in a folder, KML,
// KMZ, GeoPackage and whatever else GDAL reads): their layers and fields, and their areas
// as polygons in longitude and latitude (WGS 84), repaired where they are invalid.
#pragma once

#include "project/progress.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct GeoPoint
{
    double lng = 0;
    double lat = 0;
};

// Rings without their closing point; the first ring is the outline, the others its holes.
using GeoRing = std::vector<GeoPoint>;
struct GeoPolygon
{
    std::vector<GeoRing> rings;
};

// One feature of the chosen layer, or several that share an id value, as one region.
struct GeoFeature
{
    QString name;
    QString key; // the id field's text, empty without an id field
    std::vector<GeoPolygon> polygons;
};

struct GeoLayerInfo
{
    QString name;
    qint64 featureCount = 0; // -1 when the driver cannot tell without reading
    QString geometryType;    // "Polygon", "Point", …, as GDAL names it
    QStringList fields;
    bool mayHoldAreas = false; // a polygon layer, or one of mixed or unknown type
};

enum class GeoError {
    None,
    Unreadable,   // GDAL cannot open or read the file
    NoAreas,      // only points or lines (or nothing)
    UnknownLayer, // no layer of that name, or several layers and none chosen
    UnknownField, // the name or id field is not a field of the layer
    Cancelled,
};

struct GeoReadOptions
{
    QString layer; // empty: the one layer that may hold areas
    QString nameField;
    QString idField; // empty: no id field
};

struct GeoReadOutcome
{
    GeoError error = GeoError::None;
    QString message;
    QString layer;                    // the layer read
    std::vector<GeoFeature> features; // in file order, features of one id value merged
    QStringList skipped;              // features with empty geometry, by name or number
    QStringList notes;                // repairs, an assumed coordinate system
    int repaired = 0;                 // features whose polygons were made valid

    bool isOk() const { return error == GeoError::None; }
};

class GeoFile
{
public:
    GeoFile();
    ~GeoFile();
    GeoFile(const GeoFile &) = delete;
    GeoFile &operator=(const GeoFile &) = delete;

    // Opens path read-only. A ".zip" is read inside (a zipped Shapefile), a folder as the
    // Shapefiles in it, a ".kmz" as its KML document.
    bool open(const QString &path);
    QString errorMessage() const { return mError; }
    QString path() const { return mPath; }

    QList<GeoLayerInfo> layers() const;

    // Reads the areas of one layer. Points and lines are not areas; features without any
    // area are skipped and listed. Coordinates are transformed to WGS 84 longitude and
    // latitude; a layer without a coordinate system is taken as WGS 84 when its coordinates
    // are degrees and refused otherwise.
    GeoReadOutcome read(const GeoReadOptions &options, const Progress &progress = {}) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
    QString mPath;
    QString mError;
};

// The geometry file types the open dialogs offer, as a file dialog filter.
QString geoFileFilter();
