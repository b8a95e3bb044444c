// SPDX-License-Identifier: GPL-3.0-or-later
// The region data grid on the US counties template (some 3,000 regions): the time to a
// filled grid, to a data file of every county read into it, and to the map holding the
// applied values (one undo step). Wall time in milliseconds, with a recording page.
#include "bridge/recordingpagehost.h"
#include "context/editorcontext.h"
#include "document/commands/usermapcommands.h"
#include "editor/mainwindow.h"
#include "import/regiongrid.h"

#include "base/text.h"
#include "import/datafile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Set in main before any benchmark runs; it points at the window on main's stack.
TfrmMain *gWindow = nullptr;
QString gDataFile;

MapDocument *document()
{
    return gWindow->document();
}

void fillGrid(benchmark::State &state)
{
    for (auto _ : state) {
        // Only building the grid from the map's geometry and regions is timed. Reading rowCount
        // keeps the result from being optimised away.
        TfrmImportRegion grid(document()->userMap().map.geometry, document()->regions());
        benchmark::DoNotOptimize(grid.model()->rowCount());
    }
    // The reported row count is the number of regions in the geometry.
    state.counters["rows"] = document()->userMap().map.geometry.Count();
}

void importFile(benchmark::State &state)
{
    // One grid is reused, and each iteration imports the same file into it again. The prompt
    // answers Ok to every question so that no dialog blocks the loop.
    TfrmImportRegion grid(document()->userMap().map.geometry, document()->regions());
    grid.setPrompt([](const QString &, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
    for (auto _ : state)
        grid.importFile(gDataFile);
}

void applyToMap(benchmark::State &state)
{
    for (auto _ : state) {
        // Building the grid and importing the file are paused. Only apply, building the new user
        // map and pushing the command are timed.
        state.PauseTiming();
        TfrmImportRegion grid(document()->userMap().map.geometry, document()->regions());
        grid.setPrompt(
            [](const QString &, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
        grid.importFile(gDataFile);
        const int steps = document()->undoStack()->index();
        state.ResumeTiming();
        grid.apply();
        TcvUserMap after = document()->userMap();
        after.map.geometry = grid.regions();
        document()->undoStack()->push(
            new ReplaceUserMapCommand(document(), QStringLiteral("Import"), after));
        state.PauseTiming();
        // The push must add exactly one undo step. Undoing it afterwards returns the document to
        // the same map for the next iteration.
        if (document()->undoStack()->index() != steps + 1) {
            state.SkipWithError("no undo step");
            break;
        }
        document()->undoStack()->undo();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(fillGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(importFile)->Unit(benchmark::kMillisecond);
BENCHMARK(applyToMap)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The offscreen platform lets the window be built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    EditorContext context(QStringLiteral(PROGRAMDIR), dir.filePath(QStringLiteral("work")));
    context.setSettingsFile(dir.filePath(QStringLiteral("CartavoHTML5.ini")));
    context.loadCatalogue();
    RecordingPageHost host;
    TfrmMain window(context, &host);
    window.setStartWizardShown(true);
    // main exits with 1 if the project cannot be made from the template.
    if (!window.NewProjectFromTemplate(202, 1))
        return 1;
    gWindow = &window;

    // Every county with new heat values, its lines in reverse order.
    QStringList lines;
    {
        TfrmImportRegion grid(window.document()->userMap().map.geometry,
                              window.document()->regions());
        // Row 0 is the header. The loop walks the data rows from last to 1, writing r % 97 into
        // column 9 (row 100 gets "3") and appending them in reverse order.
        Grid rows = grid.model()->withHeader();
        lines.append(rows.first().join(QLatin1Char('\t')));
        for (qsizetype r = rows.size() - 1; r >= 1; --r) {
            rows[r][9] = QString::number(r % 97);
            lines.append(rows[r].join(QLatin1Char('\t')));
        }
    }
    gDataFile = dir.filePath(QStringLiteral("counties.txt"));
    QFile file(gDataFile);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // The file starts with the FF FE byte-order mark, followed by UTF-16 text with CRLF line ends,
    // including one after the last line.
    file.write(QByteArrayLiteral("\xFF\xFE") +
               TextToUtf16Bytes(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    file.close();

    // The benchmark library parses its arguments after QApplication has taken Qt's.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
