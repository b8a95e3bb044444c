// SPDX-License-Identifier: GPL-3.0-or-later
// End to end in the real engine, in Qt WebEngine: a new World map, a click on a region, a
// marker drawn with the marker tool, and undo and redo putting the page back; a region chosen
// in the page and recoloured in the region panel. Real mouse input goes to the browser widget.
#include "editorwindow.h"
#include "import/legendimport.h"

#include "base/text.h"
#include "bridge/webpagehost.h"
#include "choosers/markericondialog.h"
#include "context/editorcontext.h"
#include "document/commands/usermapcommands.h"
#include "editor/mainwindow.h"
#include "import/regiongrid.h"
#include "modal.h"
#include "visualisation/heatmapdialog.h"
#include "visualisation/heatmapdiscretedialog.h"
#include "widgets/colorbutton.h"
#include "widgets/strokecombos.h"

#include "document/commands/usermapcommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <memory>
#include <optional>

// Qt Test runs the private slots in their declaration order and shares one window among them, so
// drawPathEditStrokeUndo and legendEntryShowsInThePage start from whatever map the test before
// them left open, and the later tests begin again with a new World project.
class TestLiveMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickDrawDragUndo();
    void regionColourFromThePanel();
    void drawPathEditStrokeUndo();
    void legendEntryShowsInThePage();
    void discreteHeatMapWithSuggestedClasses();
    void editDuringAReloadReachesThePage();
    void regionDataFileRecoloursHeatMap();

private:
    // Runs a script in the page and waits up to 20 seconds for its value; on a time-out, or when
    // the script throws, the caller gets an invalid QVariant, which reads as false, 0 or an empty
    // string.
    QVariant evaluate(const QString &script);
    // Polls for up to 60 seconds until the page has a root element that carries a mode and at
    // least one region inside it.
    bool waitForEngine();
    QPoint centreOf(const QString &selector);
    void clickAt(const QPoint &point);
    int markersInPage();
    // Reads one attribute of the first element the selector matches, or an empty string when
    // nothing matches.
    QString attribute(const QString &selector, const QString &name);
    // Returns a region's fill in upper case, so that it compares with the upper-case hex strings
    // used throughout, whatever case the page writes.
    QString regionFill(int id);

    // Owns the temporary directory that holds the work folder and the settings file, so the run
    // never touches the user's own settings; deleting it removes them.
    QTemporaryDir *mDir = nullptr;
    EditorContext *mContext = nullptr;
    TfrmMain *mWindow = nullptr;
    // Points at a child of mWindow and is not owned here; the window deletes it.
    BrowserView *mView = nullptr;
};

void TestLiveMap::initTestCase()
{
    mDir = new QTemporaryDir;
    mContext =
        new EditorContext(QStringLiteral(PROGRAMDIR), mDir->filePath(QStringLiteral("work")));
    // The settings file is set before the catalogue loads and before the window is made from the
    // context.
    mContext->setSettingsFile(mDir->filePath(QStringLiteral("CartavoHTML5.ini")));
    mContext->loadCatalogue();
    mWindow = new TfrmMain(*mContext);
    // Counts the start wizard as already shown.
    mWindow->setStartWizardShown(true);
    // Answers every question the window asks with No, so that no message box waits for a person
    // and blocks the test.
    mWindow->setQuestionAnswerProvider([](const QString &) { return int(QMessageBox::No); });
    mWindow->resize(1280, 860);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow));
    // Looked up by object name; the test fails here if the window has no such browser view.
    mView = mWindow->findChild<BrowserView *>(QStringLiteral("crm"));
    QVERIFY(mView);
}

void TestLiveMap::cleanupTestCase()
{
    // Marks the document saved before the window is deleted, so that closing it finds no unsaved
    // changes to ask about.
    if (mWindow)
        mWindow->document()->markSaved();
    delete mWindow;
    delete mContext;
    delete mDir;
}

QVariant TestLiveMap::evaluate(const QString &script)
{
    // Shared with the callback, which may come after a time-out.
    auto answer = std::make_shared<std::optional<QVariant>>();
    mView->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    // qWaitFor spins the event loop, which is how the callback gets a chance to run at all while
    // this waits.
    return QTest::qWaitFor([&] { return answer->has_value(); }, 20000) ? **answer : QVariant();
}

// The engine has drawn the map and been told the current tool.
bool TestLiveMap::waitForEngine()
{
    return QTest::qWaitFor(
        [this] {
            // Each poll is itself an evaluate, so a page that does not answer can hold one poll
            // for up to 20 seconds inside the 60 second limit.
            return evaluate(QStringLiteral(
                                "!!document.querySelector('.ctv5-root[data-mode] .ctv5-region')"))
                .toBool();
        },
        60000);
}

QPoint TestLiveMap::centreOf(const QString &selector)
{
    // The selector goes inside a single-quoted script string, so it must not contain a single
    // quote; the selectors here quote their ids with double quotes. The bounding box is in the
    // page's viewport pixels and is handed back as JSON text because runJavaScript returns a
    // string more plainly than an object.
    const QString script =
        QStringLiteral("(function(){const r=document.querySelector('%1').getBoundingClientRect();"
                       "return JSON.stringify({x:r.left+r.width/2,y:r.top+r.height/2});})()")
            .arg(selector);
    // If the selector matches nothing, the script throws, the JSON is empty, and both coordinates
    // fall back to 0, giving the point (0, 0).
    const QJsonObject box = QJsonDocument::fromJson(evaluate(script).toString().toUtf8()).object();
    return QPoint(qRound(box.value(QStringLiteral("x")).toDouble()),
                  qRound(box.value(QStringLiteral("y")).toDouble()));
}

void TestLiveMap::clickAt(const QPoint &point)
{
    // Mouse events go to the focus proxy, the widget that takes input for the browser view, so the
    // page receives real mouse input rather than script-made events.
    QWidget *target = mView->focusProxy();
    // Moving first lets the page see the pointer over the target before the press, as with a real
    // mouse; the 60 ms pause keeps the press and the release from arriving as a single event.
    QTest::mouseMove(target, point);
    QTest::mousePress(target, Qt::LeftButton, {}, point);
    QTest::qWait(60);
    QTest::mouseRelease(target, Qt::LeftButton, {}, point);
}

int TestLiveMap::markersInPage()
{
    return evaluate(QStringLiteral("document.querySelectorAll('.ctv5-marker').length")).toInt();
}

void TestLiveMap::clickDrawDragUndo()
{
    // The new project replaces the map the previous test left behind, and waitForEngine then holds
    // until the new page has drawn its regions.
    QVERIFY(mWindow->NewProjectFromTemplate(101, 1));
    QVERIFY(waitForEngine());
    MapDocument *document = mWindow->document();

    // A click on Brazil selects it in the region list.
    clickAt(centreOf(QStringLiteral(".ctv5-region[data-id=\"76\"]")));
    // The document's selection changes only after the page reports the click, so the check retries
    // for up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(document->selection(), Selection::region(76), 10000);

    // The marker tool reloads the page; a click on the map adds Marker 1.
    mWindow->action(QStringLiteral("sbMarker"))->trigger();
    // The marker tool offers the icon chooser first; Close keeps the red pin.
    auto *chooser = mWindow->findChild<TfrmMarkerIcon *>();
    QVERIFY(chooser);
    chooser->reject();
    QVERIFY(waitForEngine());
    // Checking the mode as well as waiting for the engine makes sure this is the reloaded page,
    // not the one from before the tool changed, which still has regions in it.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.querySelector('.ctv5-root').dataset.mode")).toString() ==
            QLatin1String("marker"),
        10000);
    clickAt(centreOf(QStringLiteral(".ctv5-region[data-id=\"180\"]")));
    QTRY_COMPARE_WITH_TIMEOUT(document->userMap().map.marker.Count(), 1, 10000);
    const TcvMarkerItem *marker = document->userMap().map.marker.Items(0);
    // The name is built from the marker's own id, so a first marker with id 1 is called Marker 1.
    QCOMPARE(marker->name, QStringLiteral("Marker %1").arg(marker->id));
    QTRY_COMPARE_WITH_TIMEOUT(markersInPage(), 1, 10000);
    // Non-zero coordinates show that the click position was turned into a place on the map rather
    // than being left at the origin.
    QVERIFY(marker->lat != 0 || marker->lng != 0);

    // Back to the pointer: the page reloads from the user map file with the marker in it.
    mWindow->action(QStringLiteral("sbPointer"))->trigger();
    QVERIFY(waitForEngine());
    QTRY_COMPARE_WITH_TIMEOUT(markersInPage(), 1, 10000);

    // Undo removes it from the document and the page; redo brings it back.
    // (The page may still be loading: its statements wait for it, which takes long on a busy
    // machine.)
    document->undoStack()->undo();
    // Undo changes the document at once, so this plain compare needs no retry; the page follows
    // later, which is why the next check retries.
    QCOMPARE(document->userMap().map.marker.Count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(markersInPage(), 0, 30000);
    document->undoStack()->redo();
    QTRY_COMPARE_WITH_TIMEOUT(markersInPage(), 1, 30000);

    // Makes the artefacts folder that the later screenshots in this run also save into.
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/editor"));
    mWindow->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/livemap.png"));
}

void TestLiveMap::regionColourFromThePanel()
{
    QVERIFY(mWindow->NewProjectFromTemplate(101, 1));
    QVERIFY(waitForEngine());
    MapDocument *document = mWindow->document();
    const QString brazil = QStringLiteral(".ctv5-region[data-id=\"76\"]");
    const QString fillOfBrazil =
        QStringLiteral("document.querySelector('%1').getAttribute('fill').toUpperCase()")
            .arg(brazil);

    // Brazil must be selected first so that the region panel and its colour swatch appear.
    clickAt(centreOf(brazil));
    QTRY_COMPARE_WITH_TIMEOUT(document->selection(), Selection::region(76), 10000);
    auto *swatch = mWindow->findChild<ColorButton *>(QStringLiteral("pnlRegionNormalColor"));
    QTRY_VERIFY(swatch->isVisible());
    // Away from Brazil, so that the page shows its normal colour, not the highlight.
    QTest::mouseMove(mView->focusProxy(), QPoint(2, 2));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(fillOfBrazil).toString(), QStringLiteral("#6C98CE"), 10000);

    // Queues the colour for the next colour dialog, so that the swatch click below gets it without
    // a person choosing.
    answerNextColorDialog(QColor(0xE0, 0x40, 0x20));
    swatch->click();
    // The document takes the new fill when the click returns; the page only takes it later, hence
    // QTRY on the next line.
    QCOMPARE(document->userMap().map.geometry.Find(76)->fill, rgbColor(0xE0, 0x40, 0x20));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(fillOfBrazil).toString(), QStringLiteral("#E04020"), 10000);

    // One undo brings back the earlier colour, so the colour change was a single step on the
    // stack.
    document->undoStack()->undo();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(fillOfBrazil).toString(), QStringLiteral("#6C98CE"), 10000);
}

QString TestLiveMap::regionFill(int id)
{
    // A missing region makes the script throw, so this returns an empty string.
    return evaluate(QStringLiteral("document.querySelector('.ctv5-region[data-id=\"%1\"]')"
                                   ".getAttribute('fill')")
                        .arg(id))
        .toString()
        .toUpper();
}

void TestLiveMap::discreteHeatMapWithSuggestedClasses()
{
    QVERIFY(mWindow->NewProjectFromTemplate(101, 1));
    QVERIFY(waitForEngine());
    MapDocument *document = mWindow->document();
    // The World template comes with sample heat values 0 to 4.
    int lowest = 0, highest = 0;
    // Finds the first region with heat value 0 and the first with 4, skipping regions that are
    // left out of the heat map; an id of 0 would count as not found.
    for (const auto &region : document->userMap().map.geometry) {
        if (region->disableHeatMap)
            continue;
        if (region->heatvalue == 0 && !lowest)
            lowest = region->id;
        if (region->heatvalue == 4 && !highest)
            highest = region->id;
    }
    QVERIFY(lowest && highest);
    const QString ownFill = ColorToHex(document->userMap().map.geometry.Find(highest)->fill);
    // Before the heat map is set, the page shows the region's own fill, so the class colour seen
    // later comes from the heat map alone.
    QCOMPARE(regionFill(highest), ownFill);

    // A discrete heat map of five quantile classes in a ColorBrewer scheme.
    whenOpen<TfrmHeatMap>([](TfrmHeatMap *dialog) {
        dialog->findChild<QToolButton *>(QStringLiteral("sbOn"))->click();
        dialog->findChild<QRadioButton *>(QStringLiteral("rbDiscreteType"))->click();
        // Registered inside the outer handler, before the settings button opens the discrete
        // editor; it chooses 5 quantile classes, has the class limits suggested, applies the
        // YlOrRd palette and accepts.
        whenOpen<TfrmHeatMapDiscrete>([](TfrmHeatMapDiscrete *editor) {
            auto *method = editor->findChild<QComboBox *>(QStringLiteral("cboClassMethod"));
            method->setCurrentIndex(method->findText(QStringLiteral("Quantile")));
            editor->findChild<QSpinBox *>(QStringLiteral("spnClasses"))->setValue(5);
            editor->findChild<QPushButton *>(QStringLiteral("bbSuggest"))->click();
            auto *palette = editor->findChild<QComboBox *>(QStringLiteral("cboPalette"));
            palette->setCurrentIndex(palette->findData(QStringLiteral("YlOrRd")));
            editor->applyPalette();
            editor->accept();
        });
        dialog->findChild<QPushButton *>(QStringLiteral("bbDiscreteTypeSetting"))->click();
        dialog->accept();
    });
    mWindow->action(QStringLiteral("acEditHeatMap"))->trigger();
    // Five classes need four limits, here 1 to 4, and five colours. With sample values 0 to 4, the
    // value 4 falls in the top class, which is #BD0026, and the value 0 falls in the bottom class,
    // which is #FFFFB2.
    QCOMPARE(document->userMap().map.heatmap.discrete.rangeset, QStringLiteral("1,2,3,4"));
    QCOMPARE(document->userMap().map.heatmap.discrete.colorset,
             QStringLiteral("#FFFFB2,#FECC5C,#FD8D3C,#F03B20,#BD0026"));

    // The regions take their class colours; undo gives them their own back.
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(highest), QStringLiteral("#BD0026"), 10000);
    // Checked without a retry because the page has already drawn the top class, so the bottom
    // class is drawn by then as well.
    QCOMPARE(regionFill(lowest), QStringLiteral("#FFFFB2"));
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/editor"));
    mWindow->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/liveheatmap.png"));
    // One undo reverses the whole heat map setting, so the region returns to its own fill.
    document->undoStack()->undo();
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(highest), ownFill, 10000);
}

QString TestLiveMap::attribute(const QString &selector, const QString &name)
{
    // Returns null instead of throwing when nothing matches, so callers see an empty string while
    // the element is still missing.
    return evaluate(QStringLiteral("(function(){const e=document.querySelector('%1');"
                                   "return e ? e.getAttribute('%2') : null;})()")
                        .arg(selector, name))
        .toString();
}

void TestLiveMap::drawPathEditStrokeUndo()
{
    // No new project here: the path is drawn on the map the region colour test left open.
    MapDocument *document = mWindow->document();
    QVERIFY(document);
    mWindow->action(QStringLiteral("sbMapPath"))->trigger();
    QVERIFY(waitForEngine());
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.querySelector('.ctv5-root').dataset.mode")).toString() ==
            QLatin1String("mappath"),
        10000);
    // Two clicks and Enter draw a path.
    clickAt(centreOf(QStringLiteral(".ctv5-region[data-id=\"840\"]")));
    clickAt(centreOf(QStringLiteral(".ctv5-region[data-id=\"36\"]")));
    // Enter ends the path after two points, one placed over each of two regions.
    QTest::keyClick(mView->focusProxy(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(document->userMap().map.mappath.Count(), 1, 10000);
    const int id = document->userMap().map.mappath.Items(0)->id;
    const QString shape = QStringLiteral(".ctv5-mappath[data-id=\"%1\"] .ctv5-shape").arg(id);
    // The newly drawn path starts with a stroke width of 2.
    QTRY_COMPARE_WITH_TIMEOUT(attribute(shape, QStringLiteral("stroke-width")), QStringLiteral("2"),
                              10000);
    QCOMPARE(mWindow->findChild<QWidget *>(QStringLiteral("sboxMapPath"))->isVisible(), true);

    // The width chosen in the page reaches the drawn path; undo takes it back.
    auto *width = mWindow->findChild<StrokeWidthCombo *>(QStringLiteral("cboMapPathStrokeWidth"));
    // setCurrentIndex does not emit activated, which is the signal the window acts on, so the test
    // emits it by hand as a user's choice would; index 6 holds the width 7.
    width->setCurrentIndex(6);
    emit width->activated(6);
    QCOMPARE(document->userMap().map.mappath.Items(0)->style.strokeWidth, 7.0);
    QTRY_COMPARE_WITH_TIMEOUT(attribute(shape, QStringLiteral("stroke-width")), QStringLiteral("7"),
                              10000);
    document->undoStack()->undo();
    QTRY_COMPARE_WITH_TIMEOUT(attribute(shape, QStringLiteral("stroke-width")), QStringLiteral("2"),
                              10000);
    // Undo also sets the combo back to 2, not only the document and the page.
    QCOMPARE(width->currentText(), QStringLiteral("2"));
    // Saved without making the folder, which clickDrawDragUndo made earlier in the run.
    mWindow->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/livepath.png"));
}

void TestLiveMap::legendEntryShowsInThePage()
{
    // Works on the same document the path test left, so the first legend there has id 1 and is
    // named Legend 1.
    MapDocument *document = mWindow->document();
    // A new legend opens the legend generation window; Close adds nothing.
    whenOpen<TfrmMapLegendImport>([](TfrmMapLegendImport *window) { window->reject(); });
    mWindow->action(QStringLiteral("sbMapLegend"))->trigger();
    QVERIFY(waitForEngine());
    // The reloaded page, not the one before it.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.querySelector('.ctv5-root').dataset.mode")).toString() ==
            QLatin1String("maplegend"),
        10000);
    const QString legend = QStringLiteral(".ctv5-legend[data-id=\"1\"]");
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.querySelector('%1 .ctv5-legend-title').textContent")
                     .arg(legend))
            .toString(),
        QStringLiteral("Legend 1"), 10000);
    // A new entry typed with markup shows as text.
    mWindow->findChild<QToolButton *>(QStringLiteral("sbMapLegendItemAdd"))->click();
    auto *text = mWindow->findChild<QLineEdit *>(QStringLiteral("edMapLegendItemText"));
    text->clear();
    // The field is cleared first, so the entry holds only the typed text; the document already has
    // two entries once the typing ends.
    QTest::keyClicks(text, QStringLiteral("Wells <b>old</b>"));
    QCOMPARE(document->userMap().map.maplegend.Find(1)->items.Count(), 2);
    const QString texts =
        QStringLiteral(
            "Array.from(document.querySelectorAll('%1 .ctv5-legend-text')).map(e=>e.textContent)"
            ".join('|')")
            .arg(legend);
    // Text joined with | shows both entries in order, with the markup kept as literal text.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(texts).toString(),
                              QStringLiteral("Map Legend|Wells <b>old</b>"), 10000);
    // No b element exists, so the markup was not parsed as HTML.
    QCOMPARE(
        evaluate(QStringLiteral("document.querySelectorAll('%1 b').length").arg(legend)).toInt(),
        0);
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.querySelectorAll('%1 img.ctv5-legend-symbol').length")
                     .arg(legend))
            .toInt(),
        1, 10000);
    mWindow->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/livelegend.png"));
}

// A region data file with new heat values: the page shows the new classes, and one undo
// takes the whole import back.
void TestLiveMap::regionDataFileRecoloursHeatMap()
{
    QVERIFY(mWindow->NewProjectFromTemplate(101, 1));
    QVERIFY(waitForEngine());
    MapDocument *document = mWindow->document();
    // A copy of the heat map, changed and pushed as one undoable command, turns on the same five
    // discrete classes as the test above.
    TcvHeatMap heatMap = document->userMap().map.heatmap;
    heatMap.enable = true;
    heatMap.heattype = QStringLiteral("discrete");
    heatMap.discrete.rangeset = QStringLiteral("1,2,3,4");
    heatMap.discrete.colorset = QStringLiteral("#FFFFB2,#FECC5C,#FD8D3C,#F03B20,#BD0026");
    document->undoStack()->push(new ChangeUserMapValue<TcvHeatMap>(
        document, QStringLiteral("Heat Map Setting"), SettingChange::HeatMap,
        [](TcvUserMap &map) -> TcvHeatMap & { return map.map.heatmap; }, heatMap));
    int target = 0;
    for (const auto &region : document->userMap().map.geometry) {
        // The target is the first region with heat value 0 that takes part in the heat map, so it
        // starts in the lowest class, #FFFFB2.
        if (!region->disableHeatMap && region->heatvalue == 0) {
            target = region->id;
            break;
        }
    }
    QVERIFY(target);
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(target), QStringLiteral("#FFFFB2"), 10000);

    // The file: every region as it is, the target's heat value raised to the top class.
    QStringList lines;
    {
        // The grid exists only inside this block; it supplies the current table of regions with
        // its header row, so the file keeps every other value unchanged.
        TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
        for (QStringList row : grid.model()->withHeader()) {
            // Column 0 holds the region id and column 9 the heat value; raising the target to 4
            // moves it into the top class.
            if (row[0] == QString::number(target))
                row[9] = QStringLiteral("4");
            lines.append(row.join(QLatin1Char('\t')));
        }
    }
    const QString file = mDir->filePath(QStringLiteral("heat.txt"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The bytes FF FE mark the text as UTF-16 little-endian, followed by the rows with
    // tab-separated columns and CRLF line ends.
    out.write(QByteArrayLiteral("\xFF\xFE") +
              TextToUtf16Bytes(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    out.close();

    // Counting the steps before the import shows that the import adds exactly one command to the
    // stack.
    const int steps = document->undoStack()->count();
    whenOpen<TfrmImportRegion>([&](TfrmImportRegion *grid) {
        // Every prompt the grid shows is answered Ok, so none of them waits for a person.
        grid->setPrompt(
            [](const QString &, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
        grid->importFile(file);
        grid->findChild<QPushButton *>(QStringLiteral("btnApply"))->click();
    });
    mWindow->action(QStringLiteral("acImportRegion"))->trigger();
    QCOMPARE(document->undoStack()->count(), steps + 1);
    QCOMPARE(document->userMap().map.geometry.Find(target)->heatvalue, 4.0);
    // Waits in case the import reloaded the page before the fill is checked.
    QVERIFY(waitForEngine());
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(target), QStringLiteral("#BD0026"), 10000);
    mWindow->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/liveregionimport.png"));
    // A single undo brings the heat value back to 0, which shows that the whole import was one
    // step.
    document->undoStack()->undo();
    QCOMPARE(document->userMap().map.geometry.Find(target)->heatvalue, 0.0);
    QVERIFY(waitForEngine());
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(target), QStringLiteral("#FFFFB2"), 10000);
}

// An edit shown by a statement while the page reloads for another edit shows in the new page.
void TestLiveMap::editDuringAReloadReachesThePage()
{
    QVERIFY(mWindow->NewProjectFromTemplate(101, 1));
    QVERIFY(waitForEngine());
    MapDocument *document = mWindow->document();

    // Replacing the whole user map makes the page reload; the region change pushed right after it
    // is sent as a statement while that reload is still running.
    TcvUserMap themed = document->userMap();
    themed.map.geometry.Find(76)->fill = rgbColor(0x10, 0x80, 0x10);
    document->undoStack()->push(
        new ReplaceUserMapCommand(document, QStringLiteral("Theme"), themed));
    QList<TcvGeometryItem> france{*document->userMap().map.geometry.Find(250)};
    france.first().fill = rgbColor(0xE0, 0x40, 0x20);
    document->undoStack()->push(
        new ChangeRegionsCommand(document, QStringLiteral("Region"), france));

    QVERIFY(waitForEngine());
    // Both fills must show in the reloaded page: the theme's green on 76 and the statement's
    // colour on 250.
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(76), QStringLiteral("#108010"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(250), QStringLiteral("#E04020"), 10000);
}

// Builds the application object, runs the slots in order and exits with the number of failures.
QTEST_MAIN(TestLiveMap)

#include "tst_livemap.moc"
