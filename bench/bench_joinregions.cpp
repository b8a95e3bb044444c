// SPDX-License-Identifier: GPL-3.0-or-later
// Import by Name or Code on the US counties map: a 3,000-row CSV whose counties are named as
// statistics offices name them ("Adair County, Kentucky", "Adair, KY", a few misspelt).
// joinReport: from the file's bytes to the report (matcher built, every row joined, the
// closest names found for the rows that did not match). appliedMap: the window's whole road,
// from the file to the live map in Qt WebEngine redrawn with the new settings. Wall time in
// milliseconds.
#include "bridge/webpagehost.h"
#include "context/editorcontext.h"
#include "document/mapdocument.h"
#include "editor/mainwindow.h"
#include "import/joinregions.h"

#include "base/files.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

constexpr int kCountyMap = 202;
constexpr int kRows = 3000;

// These globals are set in main once the map is drawn, and read by the benchmarks.
TfrmMain *gWindow = nullptr;
BrowserView *gView = nullptr;
QString gDataFile;

// Spins the event loop until the script's callback fires, for up to 20 s. On a timeout it returns
// an invalid QVariant, whose toBool() is false.
QVariant evaluate(const QString &script)
{
    QVariant result;
    bool done = false;
    gView->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, 20000);
    return result;
}

// appliedMap sets the flag on the page that is showing, so only a freshly loaded page, which lacks
// the flag, with a region under a root carrying data-mode counts as drawn.
bool mapDrawn()
{
    return evaluate(
               QStringLiteral("!window.__benchOldPage && "
                              "!!document.querySelector('.ctv5-root[data-mode] .ctv5-region')"))
        .toBool();
}

// Writes the benchmark's CSV: county names in three spellings, 1 % misspelt, a value and a
// colour each, in a shuffled order.
QString writeCountyFile(const QString &folder, const QList<JoinRegion> &regions)
{
    // The fixed seed makes the values and colours the same on every run.
    QRandomGenerator random(15);
    QByteArray text("County,Median income,Colour\r\n");
    // The row count is the smaller of kRows and the number of regions.
    for (int i = 0; i < kRows && i < regions.size(); ++i) {
        // The index steps by 7919 modulo the region count, so names are picked out of order: i=0
        // takes region 0, and i=1 takes region 7919 % n.
        QString name = regions[(i * 7919) % regions.size()].name;
        // Rows 1, 4, 7, … drop " County", so "Adair County, Kentucky" becomes "Adair, Kentucky".
        if (i % 3 == 1)
            name.replace(QStringLiteral(" County,"), QStringLiteral(","));
        // Every hundredth row gets an "x" after its second character ("Adair" becomes "Adxair"):
        // 30 of 3,000 rows.
        if (i % 100 == 0)
            name.insert(2, QLatin1Char('x'));
        // The value lies between 20,000 and 99,999. The colour is six hex digits, zero-padded,
        // after "#".
        text +=
            '"' + name.toUtf8() + "\"," + QByteArray::number(20000 + random.bounded(80000)) + ',' +
            QStringLiteral("#%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0')).toUtf8() +
            "\r\n";
    }
    const QString path = folder + QStringLiteral("/counties.csv");
    QFile file(path);
    // An empty path is returned if the file cannot be written.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text);
    return path;
}

void joinReport(benchmark::State &state)
{
    MapDocument *document = gWindow->document();
    const QString mapData = MapDataFileName(document->pageFolder(), kCountyMap, false);
    JoinRequest request;
    // Column 1 feeds the heat value and column 2 the fill; column 0 holds the county name.
    request.values = {{JoinField::HeatValue, 1}, {JoinField::Fill, 2}};
    int matched = 0;
    // Each iteration pays for the whole chain: reading the file, parsing the table, loading the
    // regions, building the matcher and joining.
    for (auto _ : state) {
        QByteArray bytes;
        readWholeFile(gDataFile, bytes);
        const std::optional<TableRead> table = readTableFile(bytes);
        QList<JoinRegion> regions;
        loadJoinRegions(mapData, regions);
        const RegionMatcher matcher(regions);
        const JoinResult result =
            joinRegions(table->rows, request, matcher, document->userMap().map.geometry);
        matched = result.report.matched;
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = kRows;
    state.counters["matched"] = matched;
}

void appliedMap(benchmark::State &state)
{
    MapDocument *document = gWindow->document();
    for (auto _ : state) {
        // The page that is showing is marked before the clock starts, so mapDrawn waits for the
        // page that replaces it.
        evaluate(QStringLiteral("window.__benchOldPage = true"));
        // Time is measured by hand because the work includes waiting on the event loop for the
        // redraw.
        QElapsedTimer clock;
        clock.start();
        JoinRegionsDialog dialog(document, gWindow);
        dialog.loadFile(gDataFile);
        dialog.findChild<QComboBox *>(QStringLiteral("cbValue_heatvalue"))->setCurrentIndex(2);
        dialog.match();
        // The undo stack takes ownership of the released command.
        document->undoStack()->push(dialog.applyCommand().release());
        QTest::qWaitFor(mapDrawn, 60000);
        // The clock stops once the new page is drawn. The undo and the redraw that follows stay
        // outside the measured time.
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        document->undoStack()->undo();
        QTest::qWaitFor(mapDrawn, 60000);
    }
}

} // namespace

BENCHMARK(joinReport)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(appliedMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // A variable is set only when it is empty, so the caller's environment can override it.
    auto setDefault = [](const char *name, const QByteArray &value) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, value);
    };
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    setDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QApplication app(argc, argv);

    QTemporaryDir folder;
    EditorContext context(QStringLiteral(PROGRAMDIR), folder.filePath(QStringLiteral("work")));
    context.setSettingsFile(folder.filePath(QStringLiteral("CartavoHTML5.ini")));
    context.loadCatalogue();
    TfrmMain window(context);
    window.setStartWizardShown(true);
    // Every question the window asks is answered Yes, so no dialog blocks a run.
    window.setQuestionAnswerProvider([](const QString &) { return int(QMessageBox::Yes); });
    window.resize(1280, 860);
    // The window is shown so that the web view loads and renders the map.
    window.show();
    gWindow = &window;
    gView = window.findChild<BrowserView *>(QStringLiteral("crm"));
    if (!window.NewProjectFromTemplate(kCountyMap, 1) || !QTest::qWaitFor(mapDrawn, 60000))
        return 1;
    QList<JoinRegion> regions;
    loadJoinRegions(MapDataFileName(window.document()->pageFolder(), kCountyMap, false), regions);
    gDataFile = writeCountyFile(folder.path(), regions);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The document is marked saved after the runs have left it changed.
    window.document()->markSaved();
    return 0;
}
