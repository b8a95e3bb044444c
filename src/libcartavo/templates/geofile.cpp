// SPDX-License-Identifier: GPL-3.0-or-later
#include "geofile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <mutex>

namespace {

void registerDrivers()
{
    static std::once_flag once;
    // call_once registers GDAL's drivers and installs the quiet error handler once per process,
    // even when several threads open files at once. GeoFile::open calls this first on every open.
    std::call_once(once, [] {
        GDALAllRegister();
        // GDAL's own messages go into the outcome, not onto the terminal.
        CPLSetErrorHandler(CPLQuietErrorHandler);
    });
}

QString lastGdalError()
{
    // The message of the latest GDAL error, which openVector clears before each attempt; it is
    // empty when the attempt raised none.
    return QString::fromUtf8(CPLGetLastErrorMsg()).trimmed();
}

GDALDataset *openVector(const QByteArray &path)
{
    // Clearing first keeps an earlier call's error out of the message built when this open fails.
    CPLErrorReset();
    return GDALDataset::Open(path.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr,
                             nullptr);
}

// The geometry file inside an archive whose top level GDAL cannot read as a dataset: the
// first file of a known kind, or the folder of the first Shapefile.
QByteArray innerDataset(const QByteArray &archive)
{
    // The suffixes count in listing order: the first entry matching any of them ends the search.
    static const QStringList kinds = {
        QStringLiteral("shp"),  QStringLiteral("gpkg"), QStringLiteral("geojson"),
        QStringLiteral("json"), QStringLiteral("kml"),  QStringLiteral("topojson"),
        QStringLiteral("fgb"),  QStringLiteral("gml"),
    };
    // The listing holds paths relative to the archive and may be null. It is freed with CSLDestroy
    // whether or not a match was found.
    char **entries = VSIReadDirRecursive(archive.constData());
    QByteArray found;
    for (int i = 0; entries && entries[i] && found.isEmpty(); ++i) {
        const QString entry = QString::fromUtf8(entries[i]);
        const QString suffix = QFileInfo(entry).suffix().toLower();
        // Entries under __MACOSX are the metadata macOS adds to archives, not data.
        if (entry.startsWith(QLatin1String("__MACOSX")) || !kinds.contains(suffix))
            continue;
        // A Shapefile is opened through its folder, so that the Shapefile driver reads it there
        // with its sidecar files. "data/a.shp" gives archive/data, and a top-level "a.shp" gives
        // the archive itself.
        if (suffix == QLatin1String("shp")) {
            const QString folder = QFileInfo(entry).path();
            found = archive + (folder == QLatin1String(".") ? QByteArray() : "/" + folder.toUtf8());
        } else {
            found = archive + "/" + entries[i];
        }
    }
    CSLDestroy(entries);
    return found;
}

bool mayHoldAreas(OGRwkbGeometryType type)
{
    // wkbFlatten drops Z and M, so 3D and measured types count as their plain types. A collection
    // or an unknown type may hold polygons among other geometries.
    switch (wkbFlatten(type)) {
    case wkbPolygon:
    case wkbMultiPolygon:
    case wkbCurvePolygon:
    case wkbMultiSurface:
    case wkbSurface:
    case wkbPolyhedralSurface:
    case wkbTIN:
    case wkbTriangle:
    case wkbGeometryCollection:
    case wkbUnknown:
        return true;
    default:
        return false;
    }
}

// What a feature holds besides areas, for the message of a file without any.
struct Others
{
    qint64 points = 0;
    qint64 lines = 0;
};

// Gathers the polygons of geometry (curves made linear) into polygons; counts the rest.
void collectPolygons(const OGRGeometry *geometry, OGRMultiPolygon &polygons, Others &others)
{
    // An empty or null geometry counts as nothing. That is how read tells an empty feature from
    // one holding only points or lines.
    if (!geometry || geometry->IsEmpty())
        return;
    const OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
    switch (type) {
    case wkbPolygon:
        // addGeometry with a const pointer copies the polygon, so polygons owns its parts apart
        // from the feature.
        polygons.addGeometry(geometry);
        return;
    case wkbTriangle:
    case wkbCurvePolygon: {
        // Curved sides are approximated by segments. A result that is not a single polygon is
        // walked again.
        std::unique_ptr<OGRGeometry> linear(geometry->getLinearGeometry());
        if (linear && wkbFlatten(linear->getGeometryType()) == wkbPolygon)
            polygons.addGeometry(linear.get());
        else if (linear)
            collectPolygons(linear.get(), polygons, others);
        return;
    }
    case wkbPolyhedralSurface:
    case wkbTIN: {
        // forceToMultiPolygon takes ownership of the clone it is given, and multi owns what it
        // returns.
        std::unique_ptr<OGRGeometry> multi(
            OGRGeometryFactory::forceToMultiPolygon(geometry->clone()));
        collectPolygons(multi.get(), polygons, others);
        return;
    }
    case wkbMultiPolygon:
    case wkbMultiSurface:
    case wkbGeometryCollection:
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiCurve: {
        // Parts of a multipoint count as points, and parts of line collections count as lines, one
        // per part.
        const auto *collection = geometry->toGeometryCollection();
        for (const OGRGeometry *part : *collection)
            collectPolygons(part, polygons, others);
        return;
    }
    case wkbPoint:
        ++others.points;
        return;
    default:
        // Line strings, curves and any other type not listed above count as lines.
        ++others.lines;
        return;
    }
}

GeoRing ringOf(const OGRLinearRing *ring)
{
    GeoRing points;
    // A null ring gives an empty ring.
    const int count = ring ? ring->getNumPoints() : 0;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.push_back({ring->getX(i), ring->getY(i)});
    // An exactly repeated closing point is dropped: a closed square of five points gives four.
    if (points.size() > 1 && points.front().lng == points.back().lng &&
        points.front().lat == points.back().lat)
        points.pop_back();
    return points;
}

void appendPolygons(const OGRMultiPolygon &polygons, std::vector<GeoPolygon> &out)
{
    for (const OGRPolygon *polygon : polygons) {
        GeoPolygon converted;
        GeoRing outline = ringOf(polygon->getExteriorRing());
        // An outline of fewer than three points has no area, so the polygon is dropped with its
        // holes. A hole that small is dropped alone.
        if (outline.size() < 3)
            continue;
        converted.rings.push_back(std::move(outline));
        for (int i = 0; i < polygon->getNumInteriorRings(); ++i) {
            GeoRing hole = ringOf(polygon->getInteriorRing(i));
            if (hole.size() >= 3)
                converted.rings.push_back(std::move(hole));
        }
        out.push_back(std::move(converted));
    }
}

QString describeOthers(const Others &others)
{
    QStringList parts;
    if (others.points)
        parts << (others.points == 1 ? QStringLiteral("1 point")
                                     : QStringLiteral("%1 points").arg(others.points));
    if (others.lines)
        parts << (others.lines == 1 ? QStringLiteral("1 line")
                                    : QStringLiteral("%1 lines").arg(others.lines));
    // Example: two points and one line give "it has 2 points and 1 line and no polygons".
    return parts.isEmpty() ? QStringLiteral("it has no features with a geometry")
                           : QStringLiteral("it has %1 and no polygons")
                                 .arg(parts.join(QStringLiteral(" and ")));
}

} // namespace

// Kept behind a pointer so that geofile.h needs no GDAL header.
struct GeoFile::Data
{
    // Owns the open dataset; resetting it closes the dataset.
    GDALDatasetUniquePtr dataset;
};

GeoFile::GeoFile() : d(std::make_unique<Data>())
{}
GeoFile::~GeoFile() = default;

bool GeoFile::open(const QString &path)
{
    registerDrivers();
    // mPath is set even when the open fails, and any dataset opened before is closed first, so a
    // failed open leaves nothing to read.
    mPath = path;
    d->dataset.reset();
    const QFileInfo info(path);
    if (!info.exists()) {
        mError = QStringLiteral("\"%1\" does not exist").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QByteArray native = info.absoluteFilePath().toUtf8();
    const QString suffix = info.suffix().toLower();
    GDALDataset *dataset = nullptr;
    if (info.isFile() && (suffix == QLatin1String("zip") || suffix == QLatin1String("kmz"))) {
        if (suffix == QLatin1String("kmz"))
            dataset = openVector(native); // where GDAL has its LIBKML driver
        // A zip, and a kmz that the plain open could not read, are tried through GDAL's /vsizip/
        // virtual file system, then through the first geometry file inside.
        const QByteArray archive = "/vsizip/" + native;
        if (!dataset)
            dataset = openVector(archive);
        if (!dataset) {
            const QByteArray inner = innerDataset(archive);
            if (!inner.isEmpty())
                dataset = openVector(inner);
        }
    } else {
        dataset = openVector(native);
    }
    // A dataset without layers is closed and refused like one that failed to open. The GDAL
    // message is that of the last attempt.
    if (!dataset || dataset->GetLayerCount() == 0) {
        if (dataset)
            GDALClose(dataset);
        const QString why = lastGdalError();
        mError = QStringLiteral("\"%1\" is not a geometry file that can be read%2")
                     .arg(QDir::toNativeSeparators(path),
                          why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        return false;
    }
    d->dataset.reset(dataset);
    mError.clear();
    return true;
}

QList<GeoLayerInfo> GeoFile::layers() const
{
    QList<GeoLayerInfo> list;
    if (!d->dataset)
        return list;
    for (int i = 0; i < d->dataset->GetLayerCount(); ++i) {
        OGRLayer *layer = d->dataset->GetLayer(i);
        GeoLayerInfo info;
        info.name = QString::fromUtf8(layer->GetName());
        // FALSE asks the driver not to scan the layer, so the count may be -1.
        info.featureCount = layer->GetFeatureCount(FALSE);
        info.geometryType = QString::fromUtf8(OGRGeometryTypeToName(layer->GetGeomType()));
        info.mayHoldAreas = mayHoldAreas(layer->GetGeomType());
        OGRFeatureDefn *definition = layer->GetLayerDefn();
        for (int f = 0; f < definition->GetFieldCount(); ++f)
            info.fields << QString::fromUtf8(definition->GetFieldDefn(f)->GetNameRef());
        list << info;
    }
    return list;
}

GeoReadOutcome GeoFile::read(const GeoReadOptions &options, const Progress &progress) const
{
    GeoReadOutcome outcome;
    // Every failure returns no features, only the error kind and message; the outcome is moved
    // out.
    const auto fail = [&](GeoError error, const QString &message) {
        outcome.error = error;
        outcome.message = message;
        outcome.features.clear();
        return std::move(outcome);
    };
    if (!d->dataset)
        return fail(GeoError::Unreadable, mError);

    // The layer: the named one, else the only one that may hold areas.
    OGRLayer *layer = nullptr;
    const QList<GeoLayerInfo> infos = layers();
    if (!options.layer.isEmpty()) {
        layer = d->dataset->GetLayerByName(options.layer.toUtf8().constData());
        if (!layer) {
            QStringList names;
            for (const GeoLayerInfo &info : infos)
                names << info.name;
            return fail(GeoError::UnknownLayer,
                        QStringLiteral("The file has no layer \"%1\"; its layers are: %2")
                            .arg(options.layer, names.join(QStringLiteral(", "))));
        }
    } else {
        QStringList candidates;
        // only ends as the index of the last candidate. With exactly one candidate that layer is
        // read; with none, the first layer is read and may end with no areas.
        int only = -1;
        for (int i = 0; i < infos.size(); ++i) {
            if (infos[i].mayHoldAreas) {
                candidates << infos[i].name;
                only = i;
            }
        }
        if (candidates.size() > 1)
            return fail(GeoError::UnknownLayer,
                        QStringLiteral("The file has several layers; choose one of: %1")
                            .arg(candidates.join(QStringLiteral(", "))));
        layer = d->dataset->GetLayer(only >= 0 ? only : 0);
    }
    outcome.layer = QString::fromUtf8(layer->GetName());

    OGRFeatureDefn *definition = layer->GetLayerDefn();
    QStringList fieldNames;
    for (int f = 0; f < definition->GetFieldCount(); ++f)
        fieldNames << QString::fromUtf8(definition->GetFieldDefn(f)->GetNameRef());
    const auto fieldIndex = [&](const QString &name) {
        // An empty field name gives -1 without asking the layer, so having no id field is not an
        // error.
        return name.isEmpty() ? -1 : definition->GetFieldIndex(name.toUtf8().constData());
    };
    const int nameIndex = fieldIndex(options.nameField);
    const int idIndex = fieldIndex(options.idField);
    for (const auto &[name, index] :
         {std::pair{options.nameField, nameIndex}, std::pair{options.idField, idIndex}}) {
        if (!name.isEmpty() && index < 0)
            return fail(GeoError::UnknownField,
                        QStringLiteral("The layer \"%1\" has no field \"%2\"; its fields are: %3")
                            .arg(outcome.layer, name, fieldNames.join(QStringLiteral(", "))));
    }
    // The name field is required, unlike the id field.
    if (options.nameField.isEmpty())
        return fail(GeoError::UnknownField,
                    QStringLiteral("Choose the field that names the regions; the fields are: %1")
                        .arg(fieldNames.join(QStringLiteral(", "))));

    // Coordinates to WGS 84 longitude, latitude.
    OGRSpatialReference wgs84;
    wgs84.importFromEPSG(4326);
    // Traditional GIS order makes x the longitude and y the latitude on both sides, whatever axis
    // order the EPSG definitions give.
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> transform;
    if (const OGRSpatialReference *source = layer->GetSpatialRef()) {
        std::unique_ptr<OGRSpatialReference> own(source->Clone());
        own->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        // A layer already in WGS 84 needs no transformation, so transform stays null and its
        // points are taken as they are.
        if (!own->IsSame(&wgs84)) {
            transform.reset(OGRCreateCoordinateTransformation(own.get(), &wgs84));
            if (!transform)
                return fail(GeoError::Unreadable,
                            QStringLiteral("The coordinate system of layer \"%1\" cannot be "
                                           "transformed to longitude and latitude: %2")
                                .arg(outcome.layer, lastGdalError()));
        }
    } else {
        OGREnvelope extent;
        // TRUE forces the extent to be computed. The bounds allow longitudes up to 360, with half
        // a degree of slack on each side. When the extent cannot be computed, the layer is
        // accepted.
        if (layer->GetExtent(&extent, TRUE) == OGRERR_NONE &&
            (extent.MinX < -180.5 || extent.MaxX > 360.5 || extent.MinY < -90.5 ||
             extent.MaxY > 90.5))
            return fail(GeoError::Unreadable,
                        QStringLiteral("The layer \"%1\" has no coordinate system (a Shapefile "
                                       "without its .prj file?) and its coordinates are not "
                                       "longitudes and latitudes")
                            .arg(outcome.layer));
        outcome.notes << QStringLiteral("The layer has no coordinate system; its coordinates "
                                        "are taken as longitude and latitude (WGS 84)");
    }

    // At least 1, so the percentage never divides by zero, even when the driver returns -1.
    const qint64 total = std::max<qint64>(1, layer->GetFeatureCount(TRUE));
    QHash<QString, size_t> byKey;
    Others others;
    qint64 number = 0;
    layer->ResetReading();
    for (OGRFeatureUniquePtr feature(layer->GetNextFeature()); feature;
         feature.reset(layer->GetNextFeature())) {
        ++number;
        // Cancellation and progress are checked only on every 64th feature: feature 64 of 256
        // reports 25.
        if ((number & 63) == 0) {
            if (progress.cancelled())
                return fail(GeoError::Cancelled, QStringLiteral("Cancelled"));
            progress.report(int(std::min<qint64>(100, number * 100 / total)));
        }
        // nameIndex is valid here, since an empty or unknown name field has already failed.
        QString name = QString::fromUtf8(feature->GetFieldAsString(nameIndex)).trimmed();
        const QString key = idIndex >= 0
                                ? QString::fromUtf8(feature->GetFieldAsString(idIndex)).trimmed()
                                : QString();
        // label names the feature in skip messages: its name in quotes, or else its position in
        // the layer.
        const QString label = name.isEmpty() ? QStringLiteral("feature %1").arg(number)
                                             : QStringLiteral("\"%1\"").arg(name);

        OGRMultiPolygon polygons;
        Others featureOthers;
        collectPolygons(feature->GetGeometryRef(), polygons, featureOthers);
        // The counts for the whole layer feed the NoAreas message.
        others.points += featureOthers.points;
        others.lines += featureOthers.lines;
        if (polygons.IsEmpty()) {
            outcome.skipped << (featureOthers.points || featureOthers.lines
                                    ? QStringLiteral("%1 (not an area)").arg(label)
                                    : QStringLiteral("%1 (empty geometry)").arg(label));
            continue;
        }
        // The polygons are transformed in place before the validity check, so any repair works in
        // degrees.
        if (transform && polygons.transform(transform.get()) != OGRERR_NONE) {
            outcome.skipped << QStringLiteral("%1 (cannot be transformed to longitude and "
                                              "latitude)")
                                   .arg(label);
            continue;
        }
        std::vector<GeoPolygon> converted;
        if (polygons.IsValid()) {
            appendPolygons(polygons, converted);
        } else {
            // MakeValid may return lines or points next to polygons. Only the polygons are kept,
            // and the rest is not counted. repaired grows even when nothing is left.
            std::unique_ptr<OGRGeometry> valid(polygons.MakeValid());
            OGRMultiPolygon repaired;
            Others dropped;
            if (valid)
                collectPolygons(valid.get(), repaired, dropped);
            appendPolygons(repaired, converted);
            ++outcome.repaired;
        }
        if (converted.empty()) {
            outcome.skipped << QStringLiteral("%1 (no area left once repaired)").arg(label);
            continue;
        }
        // A region without a name takes its id text, or else its position, as in "Region 12".
        if (name.isEmpty())
            name = key.isEmpty() ? QStringLiteral("Region %1").arg(number) : key;
        if (idIndex >= 0) {
            // A later feature with an id text seen before adds its polygons to the first one's
            // region, whose name is kept.
            const auto found = byKey.constFind(key);
            if (found != byKey.constEnd()) {
                auto &into = outcome.features[*found].polygons;
                std::move(converted.begin(), converted.end(), std::back_inserter(into));
                continue;
            }
            // The index is taken before push_back, so it is the position the new feature gets.
            byKey.insert(key, outcome.features.size());
        }
        outcome.features.push_back({name, key, std::move(converted)});
    }
    // A layer where every feature was skipped fails as NoAreas, even when none held points or
    // lines.
    if (outcome.features.empty())
        return fail(GeoError::NoAreas,
                    QStringLiteral("This file holds no areas: %1.").arg(describeOthers(others)));
    if (outcome.repaired)
        outcome.notes << QStringLiteral("%1 invalid shapes were repaired").arg(outcome.repaired);
    // Completion is reported only on success; a failure leaves the last reported percentage.
    progress.report(100);
    return outcome;
}

QString geoFileFilter()
{
    // Qt's filter syntax: each "Name (patterns)" is one choice, and choices are separated by ";;".
    // All Files lets any other file be chosen.
    return QStringLiteral("Geometry Files (*.geojson *.json *.topojson *.shp *.zip *.kml *.kmz "
                          "*.gpkg *.fgb *.gml);;All Files (*)");
}
