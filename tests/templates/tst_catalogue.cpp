// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped catalogue as the program folder of this build holds it: every template folder
// complete and consistent, the categories covering every template, the sample data files.
#include "import/datafile.h"
#include "model/project.h"
#include "templates/catalogue.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <set>

namespace {

const QString kProgram = QStringLiteral(PROGRAMDIR);
constexpr qint64 kLargestTemplate = 2 * 1024 * 1024;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString mapFolder(int id)
{
    return kProgram + QStringLiteral("maps/%1/").arg(id);
}

QList<int> templateIds()
{
    QList<int> ids;
    const QStringList names =
        QDir(kProgram + QStringLiteral("maps")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool ok = false;
        const int id = name.toInt(&ok);
        if (ok)
            ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The JSON object of a script that is one call, "prefix(JSON);".
QJsonObject scriptObject(const QByteArray &bytes, const QByteArray &prefix)
{
    QByteArray text = bytes.trimmed();
    if (!text.startsWith(prefix) || !text.endsWith(");"))
        return {};
    text = text.mid(prefix.size(), text.size() - prefix.size() - 2);
    return QJsonDocument::fromJson(text).object();
}

// Width and height from a JPEG's start-of-frame segment, or nothing.
std::optional<QSize> jpegSize(const QByteArray &jpeg)
{
    const auto byte = [&](qsizetype i) {
        return static_cast<unsigned char>(jpeg.at(i));
    };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    qsizetype at = 2;
    while (at + 9 < jpeg.size() && byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        const int length = (byte(at + 2) << 8) | byte(at + 3);
        if (marker >= 0xC0 && marker <= 0xC3)
            return QSize((byte(at + 7) << 8) | byte(at + 8), (byte(at + 5) << 8) | byte(at + 6));
        at += 2 + length;
    }
    return std::nullopt;
}

std::set<int> keysAsIds(const QJsonObject &object)
{
    std::set<int> ids;
    for (auto it = object.begin(); it != object.end(); ++it)
        ids.insert(it.key().toInt());
    return ids;
}

Grid readGrid(const QString &path)
{
    const auto grid = readDataFile(readFile(path));
    return grid ? *grid : Grid();
}

const QStringList kMarkerHeader = {
    QStringLiteral("Marker Name"),  QStringLiteral("Latitude"),        QStringLiteral("Longitude"),
    QStringLiteral("Marker Label"), QStringLiteral("Label Position"),  QStringLiteral("Icon"),
    QStringLiteral("Icon Size"),    QStringLiteral("Infobox Content"), QStringLiteral("Url"),
    QStringLiteral("Url Target"),   QStringLiteral("Category ID")};

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void catalogueIsBroad();
    void templateFolder_data();
    void templateFolder();
    void categoriesCoverEveryTemplate();
    void installedListShipsEmpty();
    void sampleMarkerFiles_data();
    void sampleMarkerFiles();
    void sampleRegionFileFitsTheWorld();
};

void TestCatalogue::catalogueIsBroad()
{
    const QList<int> ids = templateIds();
    const auto in = [&](int first, int last) {
        return std::count_if(ids.begin(), ids.end(),
                             [&](int id) { return id >= first && id <= last; });
    };
    QCOMPARE(in(101, 107), 7);    // the World and six continents
    QCOMPARE(in(110, 111), 2);    // the World without Antarctica, and centred on the Pacific
    QCOMPARE(in(112, 125), 14);   // the regional maps: the European Union, the Middle East, ...
    QCOMPARE(in(201, 202), 2);    // the United States by states and by counties
    QCOMPARE(in(3001, 3056), 51); // each state and the District of Columbia by counties
    QVERIFY2(in(4000, 4999) >= 190, qPrintable(QString::number(in(4000, 4999))));
    // Countries by the level below their regions, and their regions one by one.
    QVERIFY2(in(5000, 5999) >= 15, qPrintable(QString::number(in(5000, 5999))));
    QVERIFY2(in(100000, 199999) >= 100, qPrintable(QString::number(in(100000, 199999))));
    QVERIFY2(ids.size() >= 400, qPrintable(QString::number(ids.size())));
}

void TestCatalogue::templateFolder_data()
{
    QTest::addColumn<int>("id");
    for (int id : templateIds())
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

void TestCatalogue::templateFolder()
{
    QFETCH(int, id);
    const QString folder = mapFolder(id);
    const QString n = QString::number(id);

    // The starting document reads as a project reads it, for this template.
    TcvProject project;
    const Result loaded = project.LoadUserMap(folder + QStringLiteral("ctv5usermap_%1.js").arg(n));
    QVERIFY2(loaded, qPrintable(loaded.message()));
    QVERIFY(!project.UserMap->title.isEmpty());
    QVERIFY(!project.UserMap->subtitle.isEmpty());
    QCOMPARE(project.UserMap->map.id, id);

    // Region list, starting region settings and the engine's map file name the same regions.
    TcvRegionList regions;
    const QString mapData = folder + QStringLiteral("ctv5mapdata_%1.js").arg(n);
    const Result read = regions.LoadFromMapData(mapData);
    QVERIFY2(read, qPrintable(read.message()));
    // The District of Columbia is one county-equivalent; every other map has several regions.
    QVERIFY(regions.Count() >= (id == 3011 ? 1 : 2));
    std::set<int> regionIds;
    for (int i = 0; i < regions.Count(); ++i) {
        QVERIFY(!regions.Items(i)->name.trimmed().isEmpty());
        regionIds.insert(regions.Items(i)->id);
    }
    // A repeated id would be merged by the reader; the file lists each once.
    static const QRegularExpression member(QStringLiteral("\"(-?\\d+)\":\\{\"name\""));
    const QString dataText = QString::fromUtf8(readFile(mapData));
    QCOMPARE(static_cast<size_t>(dataText.count(member)), regionIds.size());

    std::set<int> settingIds;
    const TcvGeometryList &settings = project.UserMap->map.geometry;
    for (int i = 0; i < settings.Count(); ++i)
        settingIds.insert(settings.Items(i)->id);
    QCOMPARE(settingIds, regionIds);

    const QString mapPath = folder + QStringLiteral("ctv5map_%1.js").arg(n);
    QVERIFY2(QFileInfo(mapPath).size() < kLargestTemplate, "map file of 2 MB or more");
    const QJsonObject map = scriptObject(readFile(mapPath), "ctv5.registerMap(");
    QCOMPARE(map.value(QStringLiteral("id")).toInt(), id);
    QCOMPARE(keysAsIds(map.value(QStringLiteral("regions")).toObject()), regionIds);
    const QJsonObject topology = map.value(QStringLiteral("topology")).toObject();
    const QJsonObject object = topology.value(QStringLiteral("objects"))
                                   .toObject()
                                   .value(map.value(QStringLiteral("object")).toString())
                                   .toObject();
    std::set<int> drawn;
    for (const QJsonValue &g : object.value(QStringLiteral("geometries")).toArray()) {
        const int gid = g.toObject().value(QStringLiteral("id")).toInt();
        QVERIFY2(drawn.insert(gid).second, qPrintable(QStringLiteral("region %1 twice").arg(gid)));
    }
    QCOMPARE(drawn, regionIds);

    // Countries too small to see are marked at a point of their own, as [longitude, latitude].
    const QJsonObject tiny = map.value(QStringLiteral("tiny")).toObject();
    for (auto it = tiny.begin(); it != tiny.end(); ++it) {
        QVERIFY2(regionIds.count(it.key().toInt()), qPrintable(it.key()));
        const QJsonArray point = it.value().toArray();
        QCOMPARE(point.size(), 2);
        QVERIFY(qAbs(point.at(0).toDouble(999)) <= 180 && qAbs(point.at(1).toDouble(999)) <= 90);
    }

    const auto size = jpegSize(readFile(folder + QStringLiteral("thumb.jpg")));
    QVERIFY2(size, "thumb.jpg missing or not a JPEG");
    QVERIFY(size->width() >= 120 && size->height() >= 100);
    QCOMPARE(size->width() * 5, size->height() * 6);
}

void TestCatalogue::categoriesCoverEveryTemplate()
{
    const QList<int> ids = templateIds();
    TcvTemplateList templates;
    templates.LoadFromFolder(kProgram + QStringLiteral("maps"));
    QCOMPARE(templates.Count(), ids.size());
    TcvTemplateCategoryList categories;
    categories.LoadFromFile(kProgram + QStringLiteral("category.js"), ids.last());
    QVERIFY(categories.Count() > 0);
    std::set<int> covered;
    for (int i = 0; i < categories.Count(); ++i) {
        QVERIFY(!categories.Items(i)->name.isEmpty());
        for (const QString &element : categories.Items(i)->templates.split(QLatin1Char(','))) {
            // Ranges may span numbers that are no template; those are skipped where shown.
            if (templates.FindById(element.toInt()))
                covered.insert(element.toInt());
        }
    }
    for (int id : ids)
        QVERIFY2(covered.count(id),
                 qPrintable(QStringLiteral("template %1 in no category").arg(id)));
}

void TestCatalogue::installedListShipsEmpty()
{
    QCOMPARE(readFile(kProgram + QStringLiteral("installedmap.js")),
             QByteArray("{\"installedmap\":\"\"};"));
}

void TestCatalogue::sampleMarkerFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("records");
    QTest::newRow("world capitals") << QStringLiteral("world_capitals_marker.txt") << 200;
    QTest::newRow("US state capitals") << QStringLiteral("us_state_capitals_marker.txt") << 50;
}

// Each sample imports into the marker grid as it is: Unicode, 11 columns on every line,
// coordinates in range, icons that ship.
void TestCatalogue::sampleMarkerFiles()
{
    QFETCH(QString, name);
    QFETCH(int, records);
    const QString system = kProgram + QStringLiteral("files/system/");
    QVERIFY(sampleMarkerDataFiles(system).contains(system + QStringLiteral("datafile/") + name));
    const QString path = system + QStringLiteral("datafile/") + name;
    QVERIFY(!markerDataFileTooLarge(path));
    const QByteArray bytes = readFile(path);
    QCOMPARE(CheckDataFile(
                 bytes, [](int lines) { return lines >= 2; }, 11),
             dfValid);
    const Grid grid = readGrid(path);
    QCOMPARE(grid.first(), kMarkerHeader);
    QVERIFY(grid.size() - 1 >= records);
    for (qsizetype row = 1; row < grid.size(); ++row) {
        const QStringList &line = grid.at(row);
        bool latOk = false;
        bool lngOk = false;
        const double lat = line.at(1).toDouble(&latOk);
        const double lng = line.at(2).toDouble(&lngOk);
        QVERIFY2(latOk && lngOk && qAbs(lat) <= 90 && qAbs(lng) <= 180, qPrintable(line.first()));
        QVERIFY(QFileInfo::exists(kProgram + line.at(5)));
    }
}

// The World's region file replaces every row of the region grid: one line per region of the
// World template, matched by id, values with "." as the decimal separator.
void TestCatalogue::sampleRegionFileFitsTheWorld()
{
    TcvRegionList world;
    QVERIFY(world.LoadFromMapData(mapFolder(101) + QStringLiteral("ctv5mapdata_101.js")));
    const QString path =
        kProgram + QStringLiteral("files/system/datafile/world_population_region.txt");
    const QByteArray bytes = readFile(path);
    QCOMPARE(CheckDataFile(
                 bytes, [&](int lines) { return lines == world.Count() + 1; }, 13),
             dfValid);
    const Grid grid = readGrid(path);
    std::set<int> ids;
    for (qsizetype row = 1; row < grid.size(); ++row) {
        const QStringList &line = grid.at(row);
        const TcvRegionItem *region = world.Find(line.at(0).toInt());
        QVERIFY2(region, qPrintable(line.at(0)));
        QCOMPARE(line.at(1), region->name);
        ids.insert(region->id);
        bool ok = false;
        QVERIFY(line.at(9).toDouble(&ok) >= 0 && ok);
    }
    QCOMPARE(static_cast<int>(ids.size()), world.Count());
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
