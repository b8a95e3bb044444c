// SPDX-License-Identifier: GPL-3.0-or-later
// Publish of a project made from the largest template (World, 101) with 2,000 markers and 20
// media files, against "cp -r" of its page folder in the same run; and the size of a
// published World map (what its page loads, raw and gzip -9) against the same map drawn by a
// minimal d3 + TopoJSON page (bench/engine/bare.js bundled by esbuild, and the map file).
#include "base/files.h"
#include "project/lifecycle.h"
#include "publish/publish.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// These are the template id, the number of markers and the number of media files.
constexpr int kTemplate = 101;
constexpr int kMarkers = 2000;
constexpr int kMedia = 20;

// Returns the child's stdout only on exit code 0, and an empty array otherwise. gzipSize uses its
// length as a byte count.
QByteArray run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

struct Fixture
{
    Fixture() : folders(QStringLiteral(PROGRAMDIR), dir.filePath(QStringLiteral("work")))
    {
        folders.createWorkingFolders();
        ProjectOutcome made = NewProjectFromTemplate(folders, kTemplate, 3, true);
        if (!made) {
            error = made.message;
            return;
        }
        project = std::move(made.project);
        // The media files go into the page folder's mapmedia/, which publishing and cp both copy.
        const QString media = folders.pageFolder() + QStringLiteral("mapmedia/");
        for (int i = 1; i <= kMedia; ++i) {
            QFile file(media + QStringLiteral("photo%1.jpg").arg(i));
            file.open(QIODevice::WriteOnly);
            // Each of the 20 files holds 200 KiB of one letter, from 'b' for i=1 to 'u' for i=20.
            file.write(QByteArray(200 * 1024, char('a' + i)));
        }
        for (int id = 1; id <= kMarkers; ++id) {
            TcvMarkerItem *marker = project->UserMap->map.marker.GetOrAdd(id);
            marker->name = QStringLiteral("Marker %1").arg(id);
            // The latitude runs from -60 to 59 and the longitude from -170 to 169, in whole
            // degrees.
            marker->lat = -60 + (id % 120);
            marker->lng = -170 + (id % 340);
            marker->icon.path =
                QStringLiteral("mapicons/icon%1.svg").arg(1 + id % 40, 3, 10, QLatin1Char('0'));
            // The infobox names photo 1 + id % 20, so all 20 photos are referenced. The %_BASE_%
            // token is kept literally in the text.
            marker->infobox = QStringLiteral("<b>Marker %1</b><img src=\"%_BASE_%mapmedia/"
                                             "photo%2.jpg\">")
                                  .arg(id)
                                  .arg(1 + id % kMedia);
        }
        // The markers are written to the user map file so that the page folder holds them before
        // any publish.
        WriteUserMapFile(*project, folders);
    }

    QTemporaryDir dir;
    ProjectFolders folders;
    std::unique_ptr<TcvProject> project;
    QString error;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void publishProject(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    const QString out = f.dir.filePath(QStringLiteral("published"));
    for (auto _ : state) {
        state.PauseTiming();
        // The output folder is cleared while timing is paused, so each publish starts from
        // nothing.
        QDir(out).removeRecursively();
        state.ResumeTiming();
        // The leading :: calls the library's publishProject rather than this benchmark of the same
        // name.
        if (!::publishProject(*f.project, f.folders.pageFolder(), out))
            state.SkipWithError("publish failed");
    }
    QStringList files;
    // The counted files are those left by the last publish.
    ListFolder(out, files, true);
    state.counters["files"] = files.size();
}

void copyPageFolder(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString out = f.dir.filePath(QStringLiteral("copied"));
    for (auto _ : state) {
        state.PauseTiming();
        // Because out is removed first, cp -r creates out as a copy of the page folder rather than
        // nesting the folder inside it.
        QDir(out).removeRecursively();
        state.ResumeTiming();
        QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-r"), f.folders.pageFolder(), out});
    }
    QStringList files;
    ListFolder(out, files, true);
    state.counters["files"] = files.size();
}

// Compresses each file on its own and sums the output lengths; a file whose gzip fails adds 0.
qint64 gzipSize(const QStringList &files)
{
    qint64 total = 0;
    for (const QString &file : files)
        total +=
            run(QStringLiteral("gzip"), {QStringLiteral("-9"), QStringLiteral("-c"), file}).size();
    return total;
}

qint64 rawSize(const QStringList &files)
{
    qint64 total = 0;
    for (const QString &file : files)
        total += QFileInfo(file).size();
    return total;
}

// What a browser loads for the published World map and for the bare d3 page.
void publishedWorldSize(benchmark::State &state)
{
    // Uses its own temporary folder and a separate project with no markers or media.
    QTemporaryDir dir;
    ProjectFolders folders(QStringLiteral(PROGRAMDIR), dir.filePath(QStringLiteral("work")));
    folders.createWorkingFolders();
    ProjectOutcome made = NewProjectFromTemplate(folders, kTemplate, 0, true);
    const QString out = dir.filePath(QStringLiteral("site/"));
    if (!made || !::publishProject(*made.project, folders.pageFolder(), out)) {
        state.SkipWithError("publish failed");
        return;
    }
    // These are the four files the published page loads: the page, the engine, the map file and
    // the user map file.
    const QStringList published = {
        out + QStringLiteral("ctv5.html"), out + QStringLiteral("ctv5core.js"),
        MapFileName(out, kTemplate, false), UserMapFileName(out, made.project->UserMapId, false)};

    const QString bare = dir.filePath(QStringLiteral("bare.js"));
    // The script bundles bare.js with esbuild into one minified IIFE, resolving imports from the
    // engine's node_modules.
    const QString script =
        QStringLiteral("require('esbuild').buildSync({entryPoints:['%1'],bundle:true,"
                       "format:'iife',minify:true,target:'es2020',outfile:'%2',nodePaths:['%3']})")
            .arg(QStringLiteral(SOURCEDIR "bench/engine/bare.js"), bare,
                 QStringLiteral(SOURCEDIR "engine/node_modules"));
    QProcess node;
    // node runs in the engine folder so that require('esbuild') resolves from there.
    node.setWorkingDirectory(QStringLiteral(SOURCEDIR "engine"));
    node.start(QStringLiteral("node"), {QStringLiteral("-e"), script});
    node.waitForFinished(-1);
    const QString page = dir.filePath(QStringLiteral("bare.html"));
    QFile html(page);
    html.open(QIODevice::WriteOnly);
    // The page names bare.js and the map file by relative path. It is written only to be counted,
    // not opened.
    html.write("<!DOCTYPE html><html><body><script src=\"bare.js\"></script>"
               "<script src=\"ctv5map_101.js\"></script><script>drawBare(1000,600);</script>"
               "</body></html>");
    html.close();
    const QStringList minimal = {page, bare, MapFileName(out, kTemplate, false)};
    // node's exit code is not read, so the existence of the bundle is the test that esbuild ran.
    if (!QFileInfo(bare).isFile()) {
        state.SkipWithError("esbuild (engine/node_modules) is missing");
        return;
    }
    // The loop times only the summing of file sizes; the counters below carry the results.
    for (auto _ : state)
        benchmark::DoNotOptimize(rawSize(published));
    state.counters["published_raw"] = rawSize(published);
    state.counters["published_gzip"] = gzipSize(published);
    state.counters["bare_d3_raw"] = rawSize(minimal);
    state.counters["bare_d3_gzip"] = gzipSize(minimal);
}

} // namespace

BENCHMARK(publishProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(copyPageFolder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A single iteration is enough because the counters, not the time, are the result.
BENCHMARK(publishedWorldSize)->Iterations(1);
BENCHMARK_MAIN();
