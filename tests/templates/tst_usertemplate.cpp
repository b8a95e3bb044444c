// SPDX-License-Identifier: GPL-3.0-or-later
// Templates from the user's own geometry: the shared borders of the topology, the shipped
// templates exported with GDAL's own ogr2ogr and read back, files that are not what they
// should be, and the map package a user template makes.
#include "../cli/clirun.h"

#include "model/json.h"
#include "templates/topology.h"
#include "templates/usertemplate.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cpl_error.h>
#include <ogr_api.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <memory>

namespace {

// The shipped map templates, one folder per id holding ctv5map_<id>.js and ctv5mapdata_<id>.js.
const QString kMaps = QStringLiteral(SAMPLEDATA "../maps/");

// Trims the file, then keeps the text between the "ctv5.registerMap(" prefix and the last two
// characters, which close the call. The prefix is assumed to be there and is not checked.
QByteArray mapJson(const QByteArray &file)
{
    const QByteArray prefix = "ctv5.registerMap(";
    QByteArray body = file.trimmed();
    return body.mid(prefix.size(), body.size() - prefix.size() - 2);
}

// The map file's topology as a TopoJSON file whose geometries carry their region's name and
// id as properties, as a user's own TopoJSON would.
bool writeTopoJson(int mapId, const QString &path)
{
    // Reads the shipped map file and parses the object inside its registerMap call.
    const auto map =
        parseJson(mapJson(readAll(kMaps + QStringLiteral("%1/ctv5map_%1.js").arg(mapId))));
    if (!map)
        return false;
    // The topology is copied, so the parsed map stays as it was while properties are added to each
    // geometry.
    Json topology = (*map)["topology"];
    const Json &regions = (*map)["regions"];
    const std::string object = (*map)["object"].get<std::string>();
    for (Json &geometry : topology["objects"][object]["geometries"]) {
        // The regions table is keyed by the decimal id as a string, so geometry 12 takes its name
        // from regions["12"]. The numeric id itself goes into "code".
        const std::string id = std::to_string(geometry["id"].get<int>());
        geometry["properties"] = {{"name", regions[id]["name"]}, {"code", geometry["id"]}};
    }
    QFile file(path);
    // Fails when the file cannot be opened or nothing is written.
    return file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray::fromStdString(topology.dump())) > 0;
}

// Runs ogr2ogr from the PATH and waits up to 300000 ms. A crash reports -1, so it can never pass
// as exit code 0.
Run ogr2ogr(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("ogr2ogr"), args);
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Maps each key under "geometry" in a map data file to that region's name. A file that cannot be
// read or parsed gives an empty map.
QMap<QString, QString> regionNames(const QString &mapDataFile)
{
    QMap<QString, QString> names;
    const QJsonObject geometry = QJsonDocument::fromJson(readAll(mapDataFile))
                                     .object()
                                     .value(QStringLiteral("geometry"))
                                     .toObject();
    for (auto it = geometry.begin(); it != geometry.end(); ++it)
        names.insert(it.key(), it.value().toObject().value(QStringLiteral("name")).toString());
    return names;
}

// The union of a map file's regions as the engine draws them (from its TopoJSON, read by
// GDAL), and the holes in it.
std::unique_ptr<OGRGeometry> unionOf(const QString &mapFile, const QString &scratch)
{
    // Writes the topology on its own into a scratch file that GDAL can open as TopoJSON. The same
    // name is reused, so each call overwrites the last.
    const QString topo = scratch + QStringLiteral("/union.topojson");
    QFile file(topo);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    // The parse result is used without a check.
    const auto map = parseJson(mapJson(readAll(mapFile)));
    file.write(QByteArray::fromStdString((*map)["topology"].dump()));
    file.close();
    GDALAllRegister();
    GDALDatasetUniquePtr dataset(GDALDataset::Open(topo.toUtf8().constData(), GDAL_OF_VECTOR));
    if (!dataset)
        return nullptr;
    OGRLayer *layer = dataset->GetLayer(0);
    // Each region made valid on its own; the union joins them.
    OGRMultiPolygon all;
    for (auto &feature : *layer) {
        OGRGeometry *g = feature->GetGeometryRef();
        if (!g)
            continue;
        // An invalid region is repaired with MakeValid, and a valid one is cloned.
        // forceToMultiPolygon takes ownership of what it is given, hence release(). A result that
        // is still not a multipolygon is skipped.
        std::unique_ptr<OGRGeometry> valid(g->IsValid() ? g->clone() : g->MakeValid());
        std::unique_ptr<OGRGeometry> multi(
            OGRGeometryFactory::forceToMultiPolygon(valid.release()));
        if (wkbFlatten(multi->getGeometryType()) != wkbMultiPolygon)
            continue;
        // addGeometry adds a copy, so the polygons stay owned by multi and are freed with it.
        for (OGRPolygon *p : *multi->toMultiPolygon())
            all.addGeometry(p);
    }
    // UnionCascaded merges every polygon, so shared borders disappear and only outer edges and
    // holes remain. The caller owns the result.
    return std::unique_ptr<OGRGeometry>(all.UnionCascaded());
}

// The codes of the regions that have an area in a TopoJSON file (a region simplified to a
// line has none, and is listed and skipped when read).
QSet<QString> regionsWithArea(const QString &topoJson)
{
    QSet<QString> codes;
    GDALAllRegister();
    GDALDatasetUniquePtr dataset(GDALDataset::Open(topoJson.toUtf8().constData(), GDAL_OF_VECTOR));
    if (!dataset)
        return codes;
    for (auto &feature : *dataset->GetLayer(0)) {
        const OGRGeometry *g = feature->GetGeometryRef();
        // Area above zero leaves out empty geometries and shapes that have collapsed to lines or
        // points.
        if (g && !g->IsEmpty() &&
            OGR_G_Area(OGRGeometry::ToHandle(const_cast<OGRGeometry *>(g))) > 0)
            codes.insert(QString::fromUtf8(feature->GetFieldAsString("code")));
    }
    return codes;
}

// Gives one point per interior ring. PointOnSurface places it inside the hole itself, which a
// centre point need not be for a hole of irregular shape.
QList<QPointF> holesOf(const OGRGeometry *geometry)
{
    QList<QPointF> points;
    std::unique_ptr<OGRGeometry> multi(OGRGeometryFactory::forceToMultiPolygon(geometry->clone()));
    for (OGRPolygon *polygon : *multi->toMultiPolygon()) {
        for (int i = 0; i < polygon->getNumInteriorRings(); ++i) {
            OGRPolygon hole;
            hole.addRing(polygon->getInteriorRing(i));
            OGRPoint inside;
            if (hole.PointOnSurface(&inside) == OGRERR_NONE)
                points << QPointF(inside.getX(), inside.getY());
        }
    }
    return points;
}

} // namespace

// Both temporary folders live for the whole test run and are shared by every slot. package and
// everyRegionDraws rely on the templates made by roundTrip, hostileInputs and idsFromTextCodes,
// which run before them.
class TestUserTemplate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sharedBorders();
    void roundTrip_data();
    void roundTrip();
    void hostileInputs_data();
    void hostileInputs();
    void idsFromTextCodes();
    void package();
    void everyRegionDraws();

private:
    QString program() const { return mProgram.path(); }
    QString maps() const { return mProgram.filePath(QStringLiteral("maps")); }
    // Hidden folders are listed too, so a hidden working folder left behind counts as a change,
    // and everyRegionDraws can look for ".new-" folders.
    QStringList templateFolders() const
    {
        return QDir(maps()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir mProgram;
    QTemporaryDir mScratch;
};

// Fails at once when ogr2ogr is not found, since roundTrip and hostileInputs use it to make their
// input.
void TestUserTemplate::initTestCase()
{
    QVERIFY(mProgram.isValid() && mScratch.isValid());
    QVERIFY(QDir().mkpath(maps()));
    // GEOS's notes on the shapes it checks are not the test's output.
    CPLSetErrorHandler(CPLQuietErrorHandler);
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
        QFAIL("ogr2ogr (gdal-bin) is missing: run scripts/setup.sh");
}

// Two squares side by side and a third inside a hole of the first: the common side is one
// arc used both ways, the island is the hole's own ring walked the other way, and however
// coarse the detail, every ring keeps a triangle turning its own way.
void TestUserTemplate::sharedBorders()
{
    // The extra point at (1, 2.1) gives the left square's top edge a vertex for simplification to
    // remove. The hole ring is used both as a's hole and as region c.
    const GeoRing left = {{0, 0}, {0, 2}, {1, 2.1}, {2, 2}, {2, 0}};
    const GeoRing right = {{2, 0}, {2, 2}, {4, 2}, {4, 0}};
    const GeoRing hole = {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};
    std::vector<GeoPolygon> a{{{left, hole}}};
    std::vector<GeoPolygon> b{{{right}}};
    std::vector<GeoPolygon> c{{{hole}}};
    RegionTopology topology;
    // Regions are numbered in the order given, so a, b and c are indexes 0, 1 and 2 below.
    QVERIFY(topology.build({{1, &a}, {2, &b}, {3, &c}}));
    QCOMPARE(topology.regionCount(), size_t(3));
    // The outer edges of a and b, their common side, the hole: four arcs.
    QCOMPARE(topology.arcCount(), size_t(4));

    // The tolerance is far beyond any distance in these shapes, so every point that simplification
    // may drop is dropped.
    topology.simplify(1e9);
    const auto ringA = topology.regionPolygons(0).front().rings;
    const auto ringB = topology.regionPolygons(1).front().rings;
    QCOMPARE(ringA.size(), size_t(2));
    for (const auto &ring : {ringA[0], ringA[1], ringB[0]})
        QVERIFY(ring.size() >= 3);
    const auto json = parseJson(QByteArray::fromStdString(topology.topoJson("regions")));
    QVERIFY(json);
    const Json &geometries = (*json)["objects"]["regions"]["geometries"];
    QCOMPARE(geometries.size(), size_t(3));
    QCOMPARE(geometries[0]["type"].get<std::string>(), std::string("MultiPolygon"));
    // The island uses the hole's arc backwards.
    const int holeArc = geometries[0]["arcs"][0][1][0].get<int>();
    QCOMPARE(geometries[2]["arcs"][0][0][0].get<int>(), ~holeArc);
}

// Each of the two shipped maps is exported with three drivers, and 4040 also as a zipped
// Shapefile, KML and KMZ. The layer option makes the Shapefile store its attribute text as UTF-8.
void TestUserTemplate::roundTrip_data()
{
    QTest::addColumn<int>("mapId");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("options");
    for (const int mapId : {202, 4040}) {
        const QByteArray id = QByteArray::number(mapId);
        QTest::newRow(id + " GeoJSON") << mapId << "GeoJSON"
                                       << "geojson" << QStringList();
        QTest::newRow(id + " Shapefile") << mapId << "ESRI Shapefile"
                                         << "shp" << QStringList{"-lco", "ENCODING=UTF-8"};
        QTest::newRow(id + " GeoPackage") << mapId << "GPKG"
                                          << "gpkg" << QStringList();
    }
    QTest::newRow("4040 zipped Shapefile") << 4040 << "ESRI Shapefile"
                                           << "zip" << QStringList{"-lco", "ENCODING=UTF-8"};
    QTest::newRow("4040 KML") << 4040 << "LIBKML"
                              << "kml" << QStringList();
    QTest::newRow("4040 KMZ") << 4040 << "LIBKML"
                              << "kmz" << QStringList();
}

// A shipped template exported by GDAL's tools and read back: the same regions with the same
// ids and names, and no gap between neighbours that the template did not have.
void TestUserTemplate::roundTrip()
{
    QFETCH(int, mapId);
    QFETCH(QString, driver);
    QFETCH(QString, suffix);
    QFETCH(QStringList, options);
    // The TopoJSON is written once per map and reused by later rows and by hostileInputs.
    const QString topo = mScratch.filePath(QStringLiteral("%1.topojson").arg(mapId));
    if (!QFileInfo::exists(topo))
        QVERIFY(writeTopoJson(mapId, topo));
    const QString exported = mScratch.filePath(QStringLiteral("%1-%2").arg(mapId).arg(suffix));
    QDir().mkpath(exported);
    const bool zipped = suffix == QLatin1String("zip");
    // For the zip row, ogr2ogr writes a .shp first and the archive is made from it below.
    QString file =
        exported + QStringLiteral("/regions.") + (zipped ? QStringLiteral("shp") : suffix);
    const Run exportRun = ogr2ogr(QStringList{"-f", driver} + options + QStringList{file, topo});
    QVERIFY2(exportRun.code == 0, exportRun.err.constData());
    if (zipped) {
        // As Shapefiles are handed around: the parts zipped together.
        file = exported + QStringLiteral(".zip");
        QProcess zip;
        zip.setWorkingDirectory(exported);
        // zip runs inside the export folder with bare file names, so the parts sit at the top of
        // an archive placed beside the folder as <folder>.zip.
        zip.start(QStringLiteral("zip"),
                  QStringList{"-q", file} + QDir(exported).entryList(QDir::Files));
        QVERIFY(zip.waitForFinished() && zip.exitCode() == 0);
    }

    // Taken before the run, so the test can check that exactly one template folder was added.
    const QStringList before = templateFolders();
    // A Shapefile as the folder that holds it.
    const Run run = cli({"template", "new", suffix == "shp" ? exported : file, "--name-field",
                         "name", "--id-field", "code", "--title", "Round trip", program()});
    QVERIFY2(run.code == 0, run.err.constData());
    // On success the tool prints only the new template's id on standard output.
    const QString id = QString::fromUtf8(run.out.trimmed());
    QVERIFY(id.toInt() >= kFirstUserTemplateId);
    QCOMPARE(templateFolders().size(), before.size() + 1);
    const QString folder = maps() + QLatin1Char('/') + id + QLatin1Char('/');
    for (const QString &name :
         {QStringLiteral("ctv5map_%1.js").arg(id), QStringLiteral("ctv5mapdata_%1.js").arg(id),
          QStringLiteral("ctv5usermap_%1.js").arg(id), QStringLiteral("thumb.jpg")})
        QVERIFY2(QFileInfo::exists(folder + name), qPrintable(name));

    // Regions with no area in the exported TopoJSON cannot come through. Each must instead be
    // reported on standard error as Skipped "<name>" and is then removed from the expected names.
    QMap<QString, QString> source =
        regionNames(kMaps + QStringLiteral("%1/ctv5mapdata_%1.js").arg(mapId));
    const QSet<QString> withArea = regionsWithArea(topo);
    for (auto it = source.begin(); it != source.end();) {
        if (withArea.contains(it.key())) {
            ++it;
            continue;
        }
        QVERIFY2(run.err.contains("Skipped \"" + it.value().toUtf8() + "\""), run.err.constData());
        it = source.erase(it);
    }
    // Lower bounds on the regions kept, so an export that loses most of them fails even when the
    // names that remain match.
    QVERIFY(source.size() > (mapId == 202 ? 3200 : 8));
    QCOMPARE(regionNames(folder + QStringLiteral("ctv5mapdata_%1.js").arg(id)), source);
    QCOMPARE(QImage(folder + QStringLiteral("thumb.jpg")).size(), QSize(240, 200));

    // Every hole of the new map's union lies where the template had a hole too.
    const auto shippedUnion =
        unionOf(kMaps + QStringLiteral("%1/ctv5map_%1.js").arg(mapId), mScratch.path());
    const auto newUnion =
        unionOf(folder + QStringLiteral("ctv5map_%1.js").arg(id), mScratch.path());
    QVERIFY(shippedUnion && newUnion);
    const QList<QPointF> holes = holesOf(newUnion.get());
    // The new map may have no more holes than the shipped one, and each of its hole points must
    // lie outside the shipped union, that is, in a hole the template has too.
    QVERIFY(holes.size() <= holesOf(shippedUnion.get()).size());
    for (const QPointF &p : holes) {
        OGRPoint point(p.x(), p.y());
        QVERIFY2(!shippedUnion->Contains(&point),
                 qPrintable(QStringLiteral("a gap at %1, %2").arg(p.x()).arg(p.y())));
    }
}

// Expected exit codes in the rows: 0 when a template is made, 2 for a file without areas, 3 for a
// file that cannot be read or placed on the globe, and 64 for a field or layer that is not there.
void TestUserTemplate::hostileInputs_data()
{
    QTest::addColumn<QString>("make"); // how the input is made
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message"); // a pattern of standard error
    QTest::addColumn<int>("regions");     // of the template made, when one is

    const QStringList name = {"--name-field", "name"};
    QTest::newRow("Shapefile without .prj")
        << "noprj" << name << 0 << "no coordinate system.*WGS 84" << 9;
    QTest::newRow("projected") << "projected" << name << 0 << "" << 9;
    QTest::newRow("projected without .prj")
        << "projected-noprj" << name << 3 << "not longitudes and latitudes" << 0;
    // The crossing polygon is repaired and kept, so both regions end up in the template.
    QTest::newRow("self-intersecting") << "bowtie" << name << 0 << "repaired" << 2;
    QTest::newRow("one feature") << "one" << name << 0 << "" << 1;
    QTest::newRow("points") << "points" << name << 2 << "This file holds no areas: it has 2 points"
                            << 0;
    QTest::newRow("lines") << "lines" << name << 2 << "This file holds no areas: it has 1 line"
                           << 0;
    // The parentheses are escaped because the message column is a regular expression.
    QTest::newRow("empty geometry listed")
        << "empty" << name << 0 << "Skipped \"Nowhere\" \\(empty geometry\\)" << 1;
    QTest::newRow("corrupt") << "corrupt" << name << 3 << "not a geometry file" << 0;
    QTest::newRow("missing") << "missing" << name << 3 << "does not exist" << 0;
    QTest::newRow("unknown field")
        << "one" << QStringList{"--name-field", "nom"} << 64 << "has no field \"nom\"" << 0;
    QTest::newRow("unknown id field")
        << "one" << QStringList{"--name-field", "name", "--id-field", "x"} << 64 << "no field \"x\""
        << 0;
    QTest::newRow("unknown layer")
        << "one" << QStringList{"--name-field", "name", "--layer", "roads"} << 64
        << "no layer \"roads\"" << 0;
}

// Files that are not what they should be: a clear message and exit code, and no template,
// not even half of one, unless the file still holds areas.
void TestUserTemplate::hostileInputs()
{
    QFETCH(QString, make);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(int, regions);

    // Each row works in its own folder, named by its data tag, so rows never share input files.
    const QString dir = mScratch.filePath(QStringLiteral("hostile-") + QTest::currentDataTag());
    QDir().mkpath(dir);
    QString input = dir + QStringLiteral("/input.geojson");
    // A failing QVERIFY returns only from this lambda, not from the test.
    const auto write = [&](const QByteArray &bytes) {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto feature = [](const char *name, const char *geometry) {
        return QByteArray("{\"type\":\"Feature\",\"properties\":{\"name\":\"") + name +
               "\"},\"geometry\":" + geometry + "}";
    };
    const auto collection = [](const QList<QByteArray> &features) {
        return "{\"type\":\"FeatureCollection\",\"features\":[" + features.join(',') + "]}";
    };
    // The Shapefile cases are converted from map 4040's TopoJSON. "projected" reprojects from
    // EPSG:4326 to EPSG:3035, while the others only assign EPSG:4326. Every case but "projected"
    // then loses its .prj file.
    if (make == "noprj" || make.startsWith("projected")) {
        const QString topo = mScratch.filePath(QStringLiteral("4040.topojson"));
        if (!QFileInfo::exists(topo))
            QVERIFY(writeTopoJson(4040, topo));
        input = dir + QStringLiteral("/regions.shp");
        QStringList convert = {"-f", "ESRI Shapefile", input, topo};
        if (make.startsWith("projected"))
            convert << "-s_srs"
                    << "EPSG:4326"
                    << "-t_srs"
                    << "EPSG:3035";
        else
            convert << "-a_srs"
                    << "EPSG:4326";
        QCOMPARE(ogr2ogr(convert).code, 0);
        if (make != "projected")
            QVERIFY(QFile::remove(dir + QStringLiteral("/regions.prj")));
    } else if (make == "bowtie") {
        write(collection({feature("Bow tie", "{\"type\":\"Polygon\",\"coordinates\":"
                                             "[[[10,45],[11,46],[11,45],[10,46],[10,45]]]}"),
                          feature("Square", "{\"type\":\"Polygon\",\"coordinates\":"
                                            "[[[11,45],[12,45],[12,46],[11,46],[11,45]]]}")}));
    } else if (make == "one" || make == "empty") {
        QList<QByteArray> features = {feature("Island", "{\"type\":\"Polygon\",\"coordinates\":"
                                                        "[[[5,50],[6,50],[6,51],[5,51],[5,50]]]}")};
        if (make == "empty")
            features << feature("Nowhere", "null");
        write(collection(features));
    } else if (make == "points") {
        write(collection({feature("A", "{\"type\":\"Point\",\"coordinates\":[1,2]}"),
                          feature("B", "{\"type\":\"Point\",\"coordinates\":[3,4]}")}));
    } else if (make == "lines") {
        write(
            collection({feature("A", "{\"type\":\"LineString\",\"coordinates\":[[1,2],[3,4]]}")}));
    } else if (make == "corrupt") {
        // JSON cut off partway through and ending in stray bytes.
        write(QByteArray("{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feat\x01\xff"));
    } else if (make == "missing") {
        // This file is never written.
        input = dir + QStringLiteral("/nothing.geojson");
    }

    const QStringList before = templateFolders();
    const Run run = cli(QStringList{"template", "new", input} + args + QStringList{program()});
    QVERIFY2(run.code == code, run.err.constData());
    if (!message.isEmpty())
        QVERIFY2(QString::fromUtf8(run.err).contains(QRegularExpression(message)),
                 run.err.constData());
    const QStringList after = templateFolders();
    // A failed run must leave no folder, not even a partly written one, and print nothing on
    // standard output.
    if (code != 0) {
        QCOMPARE(after, before);
        QVERIFY(run.out.isEmpty());
        return;
    }
    QCOMPARE(after.size(), before.size() + 1);
    const QString id = QString::fromUtf8(run.out.trimmed());
    QCOMPARE(regionNames(maps() + QStringLiteral("/%1/ctv5mapdata_%1.js").arg(id)).size(), regions);
}

// Codes that are not numbers ("AT-1") number the regions in the order of the codes, so the
// same file always gives the same ids, and short codes become the abbreviations.
void TestUserTemplate::idsFromTextCodes()
{
    const QString input = mScratch.filePath(QStringLiteral("codes.geojson"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two features share the code W-2 and the name West, and they become one region. The codes are
    // numbered by the number inside them: W-2 gets 1 and W-10 gets 2, although W-10 sorts first as
    // plain text.
    file.write(R"({"type":"FeatureCollection","features":[
 {"type":"Feature","properties":{"n":"West","c":"W-2"},"geometry":{"type":"Polygon","coordinates":[[[0,40],[1,40],[1,41],[0,41],[0,40]]]}},
 {"type":"Feature","properties":{"n":"East","c":"W-10"},"geometry":{"type":"Polygon","coordinates":[[[1,40],[2,40],[2,41],[1,41],[1,40]]]}},
 {"type":"Feature","properties":{"n":"West","c":"W-2"},"geometry":{"type":"Polygon","coordinates":[[[0,42],[1,42],[1,43],[0,43],[0,42]]]}}]})");
    file.close();
    const Run run =
        cli({"template", "new", input, "--name-field", "n", "--id-field", "c", program()});
    QVERIFY2(run.code == 0, run.err.constData());
    const QString id = QString::fromUtf8(run.out.trimmed());
    const QByteArray data = readAll(maps() + QStringLiteral("/%1/ctv5mapdata_%1.js").arg(id));
    // The title is the input file's base name, and each code becomes its region's abbreviation.
    QCOMPARE(data, QByteArray("{\"id\":") + id.toUtf8() +
                       ",\"title\":\"codes\",\"geometry\":{\"2\":{\"name\":\"East\",\"abbr\":"
                       "\"W-10\"},\"1\":{\"name\":\"West\",\"abbr\":\"W-2\"}}}");
}

// A user template packed and installed into another program folder, as another user would.
void TestUserTemplate::package()
{
    // Packs the first template folder made by the earlier slots, which is why this slot must run
    // after them.
    const QStringList ids = QDir(maps()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(!ids.isEmpty());
    const QString cvt = mScratch.filePath(QStringLiteral("mine.cvt"));
    const Run packed = cli({"template", "package", ids.first(), cvt, program()});
    QVERIFY2(packed.code == 0, packed.err.constData());

    QTemporaryDir other;
    QVERIFY(QDir().mkpath(other.filePath(QStringLiteral("maps"))));
    // Installs into a new program folder whose maps folder is empty.
    const Run installed = cli({"package", "install", cvt, other.path()});
    QVERIFY2(installed.code == 0, installed.err.constData());
    QVERIFY(
        QFileInfo::exists(other.filePath(QStringLiteral("maps/%1/thumb.jpg").arg(ids.first()))));
    // The installed map file must match the packed template byte for byte.
    QCOMPARE(readAll(other.filePath(QStringLiteral("maps/%1/ctv5map_%1.js").arg(ids.first()))),
             readAll(maps() + QStringLiteral("/%1/ctv5map_%1.js").arg(ids.first())));
    // Listed under "My Maps" there.
    const Run listed = cli({"templates", other.path()});
    QVERIFY(listed.out.contains("\tMy Maps\t" + ids.first().toUtf8()));

    // Packing an id that has no folder exits with code 1.
    QCOMPARE(cli({"template", "package", "123", cvt, program()}).code, 1);
}

// The engine's drawing sweep over every template made here: each region drawn, none empty,
// none inside out, none off the map.
void TestUserTemplate::everyRegionDraws()
{
    // No hidden ".new-" working folder may remain from any earlier run of the tool.
    QVERIFY(templateFolders().filter(QLatin1String(".new-")).isEmpty());
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables point the engine's test at the templates made here and at the build's system
    // data, allowing 180000 ms per page.
    env.insert(QStringLiteral("CTV5_MAPS_DIR"), maps());
    env.insert(QStringLiteral("CTV5_SYSTEM_DIR"), QStringLiteral(PROGRAMDIR "files/system"));
    env.insert(QStringLiteral("CTV5_PAGE_TIMEOUT"), QStringLiteral("180000"));
    node.setProcessEnvironment(env);
    node.setWorkingDirectory(QStringLiteral(SRCDIR "../../engine"));
    // Merged channels let the failure message show the last 4000 bytes of combined output.
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.start(QStringLiteral("node"), {"--test", "test/templates.test.mjs"});
    // The whole sweep may take up to 1200000 ms, twenty minutes.
    QVERIFY(node.waitForFinished(1200000));
    QVERIFY2(node.exitCode() == 0, node.readAll().right(4000).constData());
}

QTEST_GUILESS_MAIN(TestUserTemplate)
#include "tst_usertemplate.moc"
