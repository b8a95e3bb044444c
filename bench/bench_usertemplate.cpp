// SPDX-License-Identifier: GPL-3.0-or-later
// A template from the user's own geometry: a Shapefile of the 3,231 US counties made dense
// enough to weigh about 30 MB (ogr2ogr -segmentize, as detailed sources are), turned into a
// template. Stages in-process (read with GDAL, topology, fit and simplify, write), then the
// whole `cartavo-cli template new` with its thumbnail. Counters: input bytes, regions,
// points read and kept, and the published page's size against a bare d3 page drawing the
// same simplified geometry (d3-geo and topojson-client, minified, and the TopoJSON alone).
#include "base/files.h"
#include "model/json.h"
#include "templates/geofile.h"
#include "templates/usertemplate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QTemporaryDir *gScratch = nullptr;
QString gShapefile; // the folder of the dense Shapefile

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

QStringList words(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *word : list)
        result << QString::fromUtf8(word);
    return result;
}

bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(600000);
    if (out)
        *out = process.readAllStandardOutput();
    if (process.exitCode() != 0)
        fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                process.readAllStandardError().constData());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The counties as a TopoJSON with names and codes, then a Shapefile about 30 MB large.
bool makeShapefile()
{
    QByteArray map;
    if (!readWholeFile(QStringLiteral(PROGRAMDIR "maps/202/ctv5map_202.js"), map))
        return false;
    map = map.trimmed();
    const auto json = parseJson(map.mid(17, map.size() - 19));
    if (!json)
        return false;
    Json topology = (*json)["topology"];
    for (Json &g : topology["objects"][(*json)["object"].get<std::string>()]["geometries"]) {
        const std::string id = std::to_string(g["id"].get<int>());
        g["properties"] = {{"name", (*json)["regions"][id]["name"]}, {"fips", g["id"]}};
    }
    const QString topo = gScratch->filePath(QStringLiteral("counties.topojson"));
    QFile file(topo);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::fromStdString(topology.dump()));
    file.close();
    gShapefile = gScratch->filePath(QStringLiteral("counties"));
    QDir().mkpath(gShapefile);
    return run(QStringLiteral("ogr2ogr"),
               words({"-f", "ESRI Shapefile", "-lco", "ENCODING=UTF-8", "-segmentize", "0.0045"}) +
                   QStringList{gShapefile + QStringLiteral("/counties.shp"), topo});
}

void stages(benchmark::State &state)
{
    qint64 read = 0, topology = 0, arrange = 0, write = 0;
    size_t points = 0, kept = 0, regions = 0;
    QTemporaryDir maps;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        GeoFile file;
        file.open(gShapefile);
        GeoReadOutcome outcome =
            file.read({QString(), QStringLiteral("name"), QStringLiteral("fips")});
        read += clock.restart();
        UserTemplate map;
        map.setFeatures(std::move(outcome.features), true);
        topology += clock.restart();
        map.arrange(
            {QStringLiteral("Counties"), QStringLiteral("Counties"), QString(), 0.5, QString()});
        arrange += clock.restart();
        const int id = newUserTemplateId(maps.path());
        map.write(maps.path(), id, {});
        write += clock.restart();
        points = map.pointCount();
        kept = map.keptPointCount();
        regions = map.regions().size();
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = double(read) / n;
    state.counters["topology_ms"] = double(topology) / n;
    state.counters["arrange_ms"] = double(arrange) / n;
    state.counters["write_ms"] = double(write) / n;
    state.counters["input_MB"] = double(folderBytes(gShapefile)) / 1e6;
    state.counters["regions"] = double(regions);
    state.counters["points"] = double(points);
    state.counters["points_kept"] = double(kept);
}
BENCHMARK(stages)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The command a user runs, thumbnail and all, and the page it publishes.
void commandLine(benchmark::State &state)
{
    QTemporaryDir program;
    QDir().mkpath(program.filePath(QStringLiteral("maps")));
    QString id;
    for (auto _ : state) {
        QByteArray out;
        run(QStringLiteral(CLI_PATH),
            words({"template", "new"}) + QStringList{gShapefile} +
                words({"--name-field", "name", "--id-field", "fips"}) + QStringList{program.path()},
            &out);
        id = QString::fromUtf8(out.trimmed());
    }
    const QString folder = program.filePath(QStringLiteral("maps/") + id + QLatin1Char('/'));
    const qint64 mapFile = QFileInfo(folder + QStringLiteral("ctv5map_%1.js").arg(id)).size();
    const qint64 userMap = QFileInfo(folder + QStringLiteral("ctv5usermap_%1.js").arg(id)).size();
    const qint64 engine = QFileInfo(QStringLiteral(PROGRAMDIR "files/system/ctv5core.js")).size();
    const qint64 page = QFileInfo(QStringLiteral(PROGRAMDIR "files/system/ctv5.html")).size();
    // The bare page: d3-geo and topojson-client as their minified builds, the topology, and
    // a few lines that draw it.
    const QString modules = QStringLiteral(SOURCEDIR "engine/node_modules/");
    const qint64 d3 =
        QFileInfo(modules + QStringLiteral("d3-geo/dist/d3-geo.min.js")).size() +
        QFileInfo(modules + QStringLiteral("d3-array/dist/d3-array.min.js")).size() +
        QFileInfo(modules + QStringLiteral("topojson-client/dist/topojson-client.min.js")).size();
    QByteArray mapBytes;
    readWholeFile(folder + QStringLiteral("ctv5map_%1.js").arg(id), mapBytes);
    const qint64 topology = mapBytes.size() - mapBytes.indexOf("\"topology\":") - 14;
    state.counters["published_KB"] = double(mapFile + userMap + engine + page) / 1e3;
    state.counters["map_file_KB"] = double(mapFile) / 1e3;
    state.counters["bare_d3_page_KB"] = double(d3 + topology + 600) / 1e3;
}
BENCHMARK(commandLine)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    gScratch = &scratch;
    if (!makeShapefile())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
