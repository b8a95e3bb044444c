// SPDX-License-Identifier: GPL-3.0-or-later
// Open and save of a project made from the United States template (201) with 2,000 markers,
// against unzip and zip -3 of the same content in the same run. The archive step alone is
// measured as well, since Open and Save also copy the engine and icons and read or write the
// user map.
#include "project/archive.h"
#include "project/lifecycle.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// These are the template id and the number of markers added to the project.
constexpr int kTemplate = 201;
constexpr int kMarkers = 2000;

// An empty folder means the current directory. The process is waited on with no limit, and success
// needs both a normal finish and exit code 0.
bool run(const QString &program, const QStringList &args, const QString &folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, args);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Makes a project, adds the markers, saves it as usa.cv5 and extracts that archive into content/.
// On any failure it stores the message in error and stops, and ready() then skips every benchmark.
struct Fixture
{
    // dir is declared before folders, so it already exists when its path is passed to folders
    // here.
    Fixture() : folders(QStringLiteral(PROGRAMDIR), dir.filePath(QStringLiteral("work")))
    {
        folders.createWorkingFolders();
        ProjectOutcome made = NewProjectFromTemplate(folders, kTemplate, 3, true);
        if (!made) {
            error = made.message;
            return;
        }
        project = std::move(made.project);
        for (int id = 1; id <= kMarkers; ++id) {
            // GetOrAdd with ids 1 to 2,000 adds each marker once.
            TcvMarkerItem *marker = project->UserMap->map.marker.GetOrAdd(id);
            marker->name = QStringLiteral("Marker %1").arg(id);
            // The latitude runs from 25 to 48.9 and the longitude from -125 to -67.1. Id 1000
            // gives 25 + 160 × 0.1 = 41 and -125 + 420 × 0.1 = -83.
            marker->lat = 25 + (id % 240) * 0.1;
            marker->lng = -125 + (id % 580) * 0.1;
            // The icon number is 1 + id % 40, padded to three digits, so id 1 gives icon002.svg
            // and id 40 gives icon001.svg.
            marker->icon.path =
                QStringLiteral("mapicons/icon%1.svg").arg(1 + id % 40, 3, 10, QLatin1Char('0'));
            marker->label.text = QStringLiteral("City %1").arg(id);
            marker->infobox =
                QStringLiteral("<b>Marker %1</b><br/>Visitors: %2").arg(id).arg(id * 37);
        }
        projectFile = dir.filePath(QStringLiteral("usa.cv5"));
        const ProjectOutcome saved = SaveProject(*project, folders, projectFile);
        if (!saved) {
            error = saved.message;
            return;
        }
        // The content a save packs, for zip and unzip to work on.
        content = dir.filePath(QStringLiteral("content/"));
        // Extracting the saved archive gives zip and unzip the same files that a save packs.
        ExtractProjectArchive(projectFile, content);
        projectBytes = QFileInfo(projectFile).size();
    }

    QTemporaryDir dir;
    ProjectFolders folders;
    std::unique_ptr<TcvProject> project;
    QString projectFile;
    QString content;
    qint64 projectBytes = 0;
    QString error;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Reports the fixture's error as a skip and returns false, so a benchmark can stop before timing
// anything.
bool ready(benchmark::State &state)
{
    if (fixture().error.isEmpty())
        return true;
    state.SkipWithError(qPrintable(fixture().error));
    return false;
}

void BM_OpenProject(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!ready(state))
        return;
    for (auto _ : state) {
        // Each iteration opens a new project from the file. A failure is reported, but the loop
        // goes on.
        ProjectOutcome opened = OpenProject(f.folders, f.projectFile, true);
        if (!opened)
            state.SkipWithError(qPrintable(opened.message));
        benchmark::DoNotOptimize(opened.project);
    }
    state.counters["markers"] = kMarkers;
}

void BM_Unzip(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!ready(state))
        return;
    const QString target = f.dir.filePath(QStringLiteral("unzipped"));
    for (auto _ : state) {
        // The target is removed first, so every run writes a full tree; -o stops unzip from asking
        // about existing files.
        QDir(target).removeRecursively();
        if (!run(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"),
                                           f.projectFile, QStringLiteral("-d"), target}))
            state.SkipWithError("unzip failed (is it installed?)");
    }
}

void BM_ExtractProjectArchive(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!ready(state))
        return;
    const QString target = f.dir.filePath(QStringLiteral("extracted"));
    for (auto _ : state) {
        QDir(target).removeRecursively();
        if (!ExtractProjectArchive(f.projectFile, target))
            state.SkipWithError("extract failed");
    }
}

void BM_SaveProject(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!ready(state))
        return;
    const QString file = f.dir.filePath(QStringLiteral("saved.cv5"));
    // Save works on the page folder of the project it made.
    ProjectOutcome opened = OpenProject(f.folders, f.projectFile, true);
    if (!opened) {
        state.SkipWithError(qPrintable(opened.message));
        return;
    }
    for (auto _ : state) {
        if (!SaveProject(*opened.project, f.folders, file))
            state.SkipWithError("save failed");
    }
    // The counter records the size of the archive the last iteration wrote.
    state.counters["archive_bytes"] = static_cast<double>(QFileInfo(file).size());
}

void BM_Zip3(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!ready(state))
        return;
    const QString file = f.dir.filePath(QStringLiteral("zipped.zip"));
    for (auto _ : state) {
        // The old archive is removed because zip would otherwise update it rather than write a new
        // one.
        QFile::remove(file);
        // zip runs inside content/ on ".", so the paths in the archive are relative to the content
        // root.
        if (!run(QStringLiteral("zip"),
                 {QStringLiteral("-3"), QStringLiteral("-r"), QStringLiteral("-q"), file,
                  QStringLiteral(".")},
                 f.content))
            state.SkipWithError("zip failed (is it installed?)");
    }
    state.counters["archive_bytes"] = static_cast<double>(QFileInfo(file).size());
}

void BM_CreateProjectArchive(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!ready(state))
        return;
    const QString file = f.dir.filePath(QStringLiteral("packed.cv5"));
    for (auto _ : state) {
        // Level 3 matches the zip -3 it is compared with.
        if (!CreateProjectArchive(f.content, file, 3))
            state.SkipWithError("pack failed");
    }
    state.counters["archive_bytes"] = static_cast<double>(QFileInfo(file).size());
}

} // namespace

// Real time is used because unzip and zip run as child processes.
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExtractProjectArchive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateProjectArchive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zip3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
