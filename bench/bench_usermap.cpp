// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing a large user map file: 3,000 regions and 10,000 markers.
// Reports the throughput in MB/s of the file for each operation; usermap_vs_python.py sets
// the same files against Python's json module.
#include "model/project.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void fillLargeDocument(TcvUserMap &doc)
{
    // The map holds 3,000 regions, a third of them (1,000) with an infobox, and 10,000 markers, a
    // fifth of them (2,000) with a link.
    doc.id = 41234567;
    doc.title = QStringLiteral("Benchmark map");
    for (int id = 1; id <= 3000; ++id) {
        TcvGeometryItem *region = doc.map.geometry.GetOrAdd(id);
        region->title = QStringLiteral("Region %1").arg(id);
        // Each region gets a colour derived from its id: id 10 gives (10, 70, 130).
        region->fill = rgbColor(id % 256, (id * 7) % 256, (id * 13) % 256);
        region->fill_mouseover = rgbColor(255, 0, 0);
        if (id % 3 == 0)
            region->infobox = QStringLiteral("<b>Region %1</b><br/>Population: %2").arg(id).arg(id * 1234);
    }
    for (int id = 1; id <= 10000; ++id) {
        TcvMarkerItem *marker = doc.map.marker.GetOrAdd(id);
        marker->name = QStringLiteral("Marker %1").arg(id);
        // Latitudes run from -60 to 59.9 and longitudes from -180 to 179.9 in steps of 0.1,
        // repeating every 1,200 and 3,600 ids.
        marker->lat = -60 + (id % 1200) * 0.1;
        marker->lng = -180 + (id % 3600) * 0.1;
        marker->icon.path = QStringLiteral("mapicons/icon017.svg");
        marker->label.text = QStringLiteral("City %1").arg(id);
        if (id % 5 == 0)
            marker->link = QStringLiteral("https://example.org/city/%1").arg(id);
    }
}

// Both files are written once, when the fixture is made. Their byte counts feed SetBytesProcessed,
// which turns the timings into MB/s.
struct Fixture
{
    Fixture()
    {
        fillLargeDocument(*project.UserMap);
        // usermap_vs_python.py reads the same files: it names a folder that outlives us.
        const QString kept = qEnvironmentVariable("CTV5_BENCH_FILES");
        // With CTV5_BENCH_FILES unset, the files go to the temporary folder and are deleted when
        // the fixture is destroyed.
        const QString folder = kept.isEmpty() ? dir.path() : kept;
        compactPath = folder + QStringLiteral("/compact.js");
        indentedPath = folder + QStringLiteral("/indented.js");
        project.CompactJSON = true;
        project.SaveUserMap(compactPath);
        // The size is taken from the content the project produces under the current CompactJSON
        // setting, right after the matching save.
        compactSize = project.userMapFileContent().size();
        project.CompactJSON = false;
        project.SaveUserMap(indentedPath);
        indentedSize = project.userMapFileContent().size();
    }
    QTemporaryDir dir;
    TcvProject project;
    QString compactPath;
    QString indentedPath;
    qint64 compactSize = 0;
    qint64 indentedSize = 0;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void load(benchmark::State &state, bool compact)
{
    Fixture &f = fixture();
    const QString path = compact ? f.compactPath : f.indentedPath;
    for (auto _ : state) {
        // Each load uses a fresh project, so no iteration reads into an already filled map.
        TcvProject project;
        if (!project.LoadUserMap(path))
            state.SkipWithError("load failed");
        // DoNotOptimize on the marker count keeps the loaded result from being optimised away.
        benchmark::DoNotOptimize(project.UserMap->map.marker.Count());
    }
    state.SetBytesProcessed(state.iterations() * (compact ? f.compactSize : f.indentedSize));
}

void save(benchmark::State &state, bool compact)
{
    Fixture &f = fixture();
    // This setting stays on the shared project, so each save benchmark sets its own value.
    f.project.CompactJSON = compact;
    // Saves go to out.js in the temporary folder, never to the compact and indented files that the
    // Python script reads.
    const QString path = f.dir.filePath(QStringLiteral("out.js"));
    for (auto _ : state) {
        if (!f.project.SaveUserMap(path))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * (compact ? f.compactSize : f.indentedSize));
}

} // namespace

// BENCHMARK_CAPTURE passes the bool as the second argument and names the runs load/compact,
// load/indented and so on.
BENCHMARK_CAPTURE(load, compact, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, indented, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(save, compact, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(save, indented, false)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
