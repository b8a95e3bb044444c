// SPDX-License-Identifier: GPL-3.0-or-later
// A template from the user's own geometry: a Shapefile of the 3,231 US counties made dense
// enough to weigh about 30 MB (ogr2ogr -segmentize, as detailed sources are), turned into a
// template. Stages in-process (read with GDAL, topology, fit and simplify, write), then the
// whole `cartavo-cli template new` with its thumbnail. Counters: input bytes, regions,
// points read and kept, and the published page's size against a bare d3 page drawing the
// same simplified geometry (d3-geo and topojson-client, minified, and the TopoJSON alone).
// Then the limits: 20,000 regions in a GeoJSON of more than 200 MB through the command, with
// the command's peak memory.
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

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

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

// A grid of cols x rows cells over Europe's latitudes whose borders wave, each border written
// by both its cells with the same points (as a real file of neighbours has them), perEdge
// points to a side. Written as text straight away: the file is far larger than the grid.
bool writeGrid(const QString &path, int cols, int rows, int perEdge)
{
    FILE *out = fopen(QFile::encodeName(path).constData(), "w");
    if (!out)
        return false;
    const double x0 = -10, y0 = 35, dx = 40.0 / cols, dy = 25.0 / rows;
    struct P
    {
        double x, y;
    };
    const auto edge = [&](P a, P b, long seed, std::vector<P> &ring) {
        for (int k = 1; k < perEdge; ++k) {
            const double t = double(k) / perEdge;
            const double w = 0.15 * std::sin(M_PI * t) * std::sin(double(seed) * 12.9898 + k * 0.7);
            ring.push_back({a.x + (b.x - a.x) * t - (b.y - a.y) * w,
                            a.y + (b.y - a.y) * t + (b.x - a.x) * w});
        }
    };
    const auto corner = [&](int i, int j) {
        return P{x0 + i * dx, y0 + j * dy};
    };
    const auto hEdge = [&](int i, int j, std::vector<P> &ring) {
        edge(corner(i, j), corner(i + 1, j), i * 7919L + j * 104729L + 1, ring);
    };
    const auto vEdge = [&](int i, int j, std::vector<P> &ring) {
        edge(corner(i, j), corner(i, j + 1), i * 31337L + j * 7331L + 2, ring);
    };
    fputs("{\"type\":\"FeatureCollection\",\"features\":[\n", out);
    std::vector<P> ring, back;
    int n = 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            ring = {corner(i, j)};
            hEdge(i, j, ring);
            ring.push_back(corner(i + 1, j));
            vEdge(i + 1, j, ring);
            ring.push_back(corner(i + 1, j + 1));
            back.clear();
            hEdge(i, j + 1, back);
            ring.insert(ring.end(), back.rbegin(), back.rend());
            ring.push_back(corner(i, j + 1));
            back.clear();
            vEdge(i, j, back);
            ring.insert(ring.end(), back.rbegin(), back.rend());
            ring.push_back(corner(i, j));
            fprintf(out,
                    "%s{\"type\":\"Feature\",\"properties\":{\"name\":\"Cell %d-%d\",\"code\":%d},"
                    "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[",
                    n ? "," : "", i, j, n + 1);
            for (size_t k = ring.size(); k-- > 0;) // clockwise, as GeoJSON files often are
                fprintf(out, "%s[%.9f,%.9f]", k + 1 < ring.size() ? "," : "", ring[k].x,
                        ring[k].y);
            fputs("]]}}\n", out);
            ++n;
        }
    fputs("]}\n", out);
    return fclose(out) == 0;
}

// Runs the command and waits for it with its resource use, for the peak memory.
bool runMeasured(const QStringList &args, long *maxRssKb)
{
    std::vector<QByteArray> words{QByteArray(CLI_PATH)};
    for (const QString &arg : args)
        words.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    *maxRssKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void limits(benchmark::State &state)
{
    const QString grid = gScratch->filePath(QStringLiteral("grid.geojson"));
    if (!writeGrid(grid, 200, 100, 110)) {
        state.SkipWithError("cannot write the grid");
        return;
    }
    QTemporaryDir program;
    QDir().mkpath(program.filePath(QStringLiteral("maps")));
    long peak = 0;
    for (auto _ : state) {
        long rss = 0;
        if (!runMeasured(QStringList{QStringLiteral("template"), QStringLiteral("new"), grid,
                                     QStringLiteral("--name-field"), QStringLiteral("name"),
                                     QStringLiteral("--id-field"), QStringLiteral("code"),
                                     program.path()},
                         &rss)) {
            state.SkipWithError("the command failed");
            return;
        }
        peak = std::max(peak, rss);
    }
    state.counters["input_MB"] = double(QFileInfo(grid).size()) / 1e6;
    state.counters["regions"] = 200 * 100;
    state.counters["peak_memory_MB"] = double(peak) / 1e3;
    QFile::remove(grid);
}
BENCHMARK(limits)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
