// SPDX-License-Identifier: GPL-3.0-or-later
// The region panel against the live map in Qt WebEngine: the time from a keystroke in a
// region's title to the page's changed title, and from a colour chosen for all regions to the
// next frame after the page recoloured them. Wall time in milliseconds, on the largest map
// template installed.
//
// The page stamps its moments with its own clock; each run first measures how far that clock
// stands from ours, so the page needs no polling inside the measured time.
#include "bridge/webpagehost.h"
#include "context/editorcontext.h"
#include "editor/mainwindow.h"
#include "widgets/colorbutton.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColorDialog>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

TfrmMain *gWindow = nullptr;
BrowserView *gView = nullptr;
int gRegionId = 0;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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

// The page's clock minus ours, from the middle of a round trip.
double pageClockOffset()
{
    const double before = nowMs();
    const double page =
        evaluate(QStringLiteral("performance.timeOrigin + performance.now()")).toDouble();
    const double after = nowMs();
    return page - (before + after) / 2;
}

// Waits for the page's stamp in window.__ctv5Mark and gives it on our clock.
double waitForMark(double offset)
{
    double mark = 0;
    QTest::qWaitFor(
        [&] {
            mark = evaluate(QStringLiteral("window.__ctv5Mark")).toDouble();
            return mark > 0;
        },
        20000);
    return mark - offset;
}

// The template with the biggest map data file.
int largestTemplate(const QString &programFolder)
{
    int best = 101;
    qint64 bestSize = 0;
    QDirIterator files(programFolder + QStringLiteral("maps"), {QStringLiteral("ctv5mapdata_*.js")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        bool ok = false;
        const int id = file.completeBaseName().section(QLatin1Char('_'), 1).toInt(&ok);
        if (ok && file.size() > bestSize) {
            best = id;
            bestSize = file.size();
        }
    }
    return best;
}

void titleKeystroke(benchmark::State &state)
{
    MapDocument *document = gWindow->document();
    document->setSelection(Selection::region(gRegionId));
    auto *title = gWindow->findChild<QLineEdit *>(QStringLiteral("edRegionTitle"));
    evaluate(QStringLiteral(
                 "window.__ctv5Mark = 0; new MutationObserver(() => { if (!window.__ctv5Mark) "
                 "window.__ctv5Mark = performance.timeOrigin + performance.now(); })"
                 ".observe(document.querySelector('.ctv5-region[data-id=\"%1\"]'), "
                 "{attributes: true, attributeFilter: ['aria-label']});")
                 .arg(gRegionId));
    bool add = true;
    for (auto _ : state) {
        const double offset = pageClockOffset();
        evaluate(QStringLiteral("window.__ctv5Mark = 0"));
        const double start = nowMs();
        QTest::keyClick(title, add ? Qt::Key_X : Qt::Key_Backspace);
        add = !add;
        const double end = waitForMark(offset);
        state.SetIterationTime((end - start) / 1000);
    }
}

void colourForAllRegions(benchmark::State &state)
{
    auto *picker = gWindow->findChild<ColorButton *>(QStringLiteral("colorpickRegionNormal"));
    evaluate(QStringLiteral(
        "window.__ctv5Mark = 0; new MutationObserver(() => { if (!window.__ctv5Mark) "
        "requestAnimationFrame(() => { window.__ctv5Mark = performance.timeOrigin + "
        "performance.now(); }); }).observe(document.querySelector('.ctv5-region').parentNode, "
        "{attributes: true, subtree: true, attributeFilter: ['fill']});"));
    int round = 0;
    for (auto _ : state) {
        const double offset = pageClockOffset();
        evaluate(QStringLiteral("window.__ctv5Mark = 0"));
        double start = 0;
        const QColor colour = QColor::fromHsv((round++ * 47) % 360, 160, 200);
        // The clock starts when the colour dialog is confirmed.
        QTimer::singleShot(0, qApp, [colour, &start] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            dialog->setCurrentColor(colour);
            start = nowMs();
            dialog->accept();
        });
        picker->click();
        const double end = waitForMark(offset);
        state.SetIterationTime((end - start) / 1000);
    }
    state.counters["regions"] = gWindow->document()->userMap().map.geometry.Count();
}

} // namespace

BENCHMARK(titleKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(colourForAllRegions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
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
    window.setQuestionAnswerProvider([](const QString &) { return int(QMessageBox::Yes); });
    window.resize(1280, 860);
    window.show();
    gWindow = &window;
    gView = window.findChild<BrowserView *>(QStringLiteral("crm"));

    const int templateId = largestTemplate(QStringLiteral(PROGRAMDIR));
    if (!window.NewProjectFromTemplate(templateId, 1))
        return 1;
    const bool drawn = QTest::qWaitFor(
        [] {
            return evaluate(QStringLiteral(
                                "!!document.querySelector('.ctv5-root[data-mode] .ctv5-region')"))
                .toBool();
        },
        60000);
    if (!drawn)
        return 1;
    gRegionId = window.document()->userMap().map.geometry.Items(0)->id;
    benchmark::AddCustomContext("template", std::to_string(templateId));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.document()->markSaved();
    return 0;
}
