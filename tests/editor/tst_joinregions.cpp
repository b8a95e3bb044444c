// SPDX-License-Identifier: GPL-3.0-or-later
#include "child.h"
#include "editorwindow.h"
#include "modal.h"

#include "base/color.h"
#include "bridge/webpagehost.h"
#include "import/joinregions.h"
#include "visualisation/discreteranges.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kCountries = QStringLiteral(TESTDATA "import/countries_190.csv");

void chooseColumn(QWidget *dialog, const char *combo, const QString &title)
{
    // The QVERIFY2 returns only from this helper, so the calling test goes on running; its message
    // names the column title that the combo box did not list.
    auto *box = child<QComboBox>(dialog, combo);
    const int index = box->findText(title);
    QVERIFY2(index >= 0, qPrintable(title));
    box->setCurrentIndex(index);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // The file is put in the editor's temporary directory, so each test gets its own copy that
    // goes away with the directory.
    const QString path = dir.filePath(name);
    QFile file(path);
    // Any failure to open, or a short write, ends the whole test run through qFatal, so a caller
    // never gets back a path to a missing or partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString scaleSuffix()
{
    // The picture test runs twice, once without a scale factor and once with QT_SCALE_FACTOR=2,
    // and this picks the file name suffix for each run.
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    // Unset or "1" gives "100"; any other value, even "1.5", gives "200".
    return scale.isEmpty() || scale == "1" ? QStringLiteral("100") : QStringLiteral("200");
}

} // namespace

// QTest runs each private slot below as one test case, in the order they are declared, and each
// case builds its own EditorWindow.
class TestJoinRegions : public QObject
{
    Q_OBJECT

private slots:
    void actionInImportMenu();
    void countriesByName();
    void fewRegionsByCode();
    void notATable();
    void changedChoiceNeedsNewMatch();
    void pathTypedAndRowsNamedTwice();
    void populationPublished();
    void pictures();
};

void TestJoinRegions::actionInImportMenu()
{
    EditorWindow editor;
    // The action is looked up by its object name, and its visible text must match the menu entry
    // exactly.
    QAction *action = editor.window->action(QStringLiteral("acImportRegionsByKey"));
    QVERIFY(action);
    QCOMPARE(action->text(), "Import by Name or Code...");
    QVERIFY(!action->isEnabled()); // no project yet
    auto *menu = editor.find<QMenu>(QStringLiteral("miImport"));
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(action));
    // newWorld creates a project from the World template; only after that does the import action
    // become usable.
    QVERIFY(editor.newWorld());
    QVERIFY(action->isEnabled());
}

// The 190 countries of a spreadsheet, some under other names and some unknown, onto the
// World map; a suggestion picked for a misspelt row; the whole import one undo step.
void TestJoinRegions::countriesByName()
{
    EditorWindow editor;
    QVERIFY(editor.newWorld());
    MapDocument *document = editor.document();
    // Taken by value before the import, so the undo checks at the end can compare against the
    // template's own numbers.
    const TcvGeometryList before = document->userMap().map.geometry;
    // The undo stack's size is recorded so the test can check that the whole import adds exactly
    // one step.
    const int steps = editor.undoStack()->count();
    bool checked = false;
    // A QVERIFY that fails inside this callback returns only from the lambda, so checked is set on
    // the last line and tested after trigger() to prove every step in here ran.
    whenOpen<JoinRegionsDialog>([&](JoinRegionsDialog *dialog) {
        QVERIFY(dialog->loadFile(kCountries));
        QCOMPARE(child<QComboBox>(dialog, "cbKeyColumn")->currentText(), "Country");
        QCOMPARE(child<QComboBox>(dialog, "cbKeyType")->currentText(), "Region name");
        QCOMPARE(child<QComboBox>(dialog, "cbDecimalMark")->currentIndex(), 0);
        // The preview grid shows only a few of the 190 data rows.
        QCOMPARE(child<QTableWidget>(dialog, "gridPreview")->rowCount(), 8);
        // Apply stays disabled until Match has been run at least once.
        QVERIFY(!child<QPushButton>(dialog, "btnApply")->isEnabled());
        chooseColumn(dialog, "cbValue_heatvalue", "Population (millions)");
        chooseColumn(dialog, "cbValue_group", "Region group");
        child<QPushButton>(dialog, "btnMatch")->click();

        QCOMPARE(child<QComboBox>(dialog, "cbUnmatched")->currentText(), "Leave them out");
        // Each matched row fills one region, so the regions without data are all regions minus the
        // 185 matched; the summary below must repeat that number twice.
        const int noData = document->regions().Count() - 185;
        QCOMPARE(child<QLabel>(dialog, "lblSummary")->text(),
                 QStringLiteral("185 of 190 rows matched a region; %1 regions got no data. %1 "
                                "regions are left out of the imported values.")
                     .arg(noData));
        auto *unmatched = child<QTableWidget>(dialog, "gridUnmatched");
        QStringList keys;
        int germny = -1;
        // The grid's row order is not relied upon: all keys in column 1 are collected and sorted
        // before the comparison, and the row holding "Germny" is remembered for the pick.
        for (int i = 0; i < unmatched->rowCount(); ++i) {
            keys.append(unmatched->item(i, 1)->text());
            if (keys.last() == "Germny")
                germny = i;
        }
        keys.sort();
        QCOMPARE(keys, (QStringList{"Atlantis", "Channel Islands", "Germny", "Narnia",
                                    "Untied Kingdom"}));
        // Column 2 of an unmatched row holds a combo box: entry 0 leaves the row out, and entry 1
        // is the closest region name.
        auto *pick = qobject_cast<QComboBox *>(unmatched->cellWidget(germny, 2));
        QVERIFY(pick);
        QCOMPARE(pick->currentText(), "(leave out)");
        QCOMPARE(pick->itemText(1), "Germany");
        pick->setCurrentIndex(1);
        // The counts follow the pick at once, and Match again keeps it.
        QVERIFY(child<QLabel>(dialog, "lblSummary")->text().startsWith("186 of 190 rows"));
        child<QPushButton>(dialog, "btnMatch")->click();
        // The cell widget is fetched again so the check reads whatever the grid holds after the
        // second Match.
        pick = qobject_cast<QComboBox *>(unmatched->cellWidget(germny, 2));
        QCOMPARE(pick->currentText(), "Germany");
        QCOMPARE(dialog->report().matched, 186);
        // Germany now gets data, so one region fewer is left out: 186 rows matched and noData − 1
        // regions left out.
        QCOMPARE(dialog->report().leftOut, noData - 1);
        child<QPushButton>(dialog, "btnApply")->click();
        QVERIFY(!dialog->isVisible());
        checked = true;
    });
    editor.window->action(QStringLiteral("acImportRegionsByKey"))->trigger();
    QVERIFY(checked);

    QCOMPARE(editor.undoStack()->count(), steps + 1);
    QCOMPARE(editor.undoStack()->undoText(), "Import by Name or Code");
    // A reference into the live document, so these checks see the state after Apply and the undo
    // checks below see the restored state.
    const TcvGeometryList &after = document->userMap().map.geometry;
    QCOMPARE(after.Find(276)->heatvalue, 16.9); // "Germny", picked by hand
    QCOMPARE(after.Find(276)->group, 3);
    QCOMPARE(after.Find(203)->heatvalue, 106.5); // "Czech Republic"
    // Antarctica has no row: left out, not shown with the template's sample values.
    QVERIFY(after.Find(10)->disableHeatMap);
    QCOMPARE(after.Find(10)->group, 0);
    // No column was chosen for the bubble value, so it is not touched, even for a region that is
    // left out.
    QCOMPARE(after.Find(10)->bubblevalue, before.Find(10)->bubblevalue); // not imported
    QVERIFY(!editor.host->loads.isEmpty()); // the page shows the new settings

    // One undo brings back both the heat value and the group, because the import was pushed as a
    // single step.
    editor.undoStack()->undo();
    QCOMPARE(document->userMap().map.geometry.Find(276)->heatvalue, before.Find(276)->heatvalue);
    QCOMPARE(document->userMap().map.geometry.Find(276)->group, before.Find(276)->group);
}

// A few rows by ISO code, semicolon-separated with decimal commas: the page gets the changed
// regions' settings and nothing is reloaded.
void TestJoinRegions::fewRegionsByCode()
{
    EditorWindow editor;
    QVERIFY(editor.newWorld());
    // Semicolons separate the fields, and "1.234,5" uses a dot for thousands and a comma for
    // decimals; "xx" is a code that names no region.
    const QString path = writeFile(editor.dir, QStringLiteral("codes.csv"),
                                   "Code;Wert;Farbe\nFR;1.234,5;#112233\nIT;0,5;\nxx;3;\n");
    // The loads made by newWorld are cleared so that an empty list at the end shows that the
    // import itself reloaded nothing.
    editor.host->loads.clear();
    whenOpen<JoinRegionsDialog>([&](JoinRegionsDialog *dialog) {
        QVERIFY(dialog->loadFile(path));
        // The key type and the decimal mark are both detected from the file's contents; decimal
        // mark index 1 is the comma.
        QCOMPARE(child<QComboBox>(dialog, "cbKeyType")->currentText(), "ISO 3166 alpha-2 code");
        QCOMPARE(child<QComboBox>(dialog, "cbDecimalMark")->currentIndex(), 1);
        chooseColumn(dialog, "cbValue_heatvalue", "Wert");
        chooseColumn(dialog, "cbValue_fill", "Farbe");
        // The other regions keep what they have: only the two rows reach the page.
        child<QComboBox>(dialog, "cbUnmatched")->setCurrentIndex(1);
        child<QPushButton>(dialog, "btnMatch")->click();
        QCOMPARE(dialog->report().matched, 2);
        // Only the "xx" row is left unmatched; FR and IT are the two matched rows.
        QCOMPARE(child<QTableWidget>(dialog, "gridUnmatched")->rowCount(), 1);
        child<QPushButton>(dialog, "btnApply")->click();
    });
    editor.window->action(QStringLiteral("acImportRegionsByKey"))->trigger();
    const TcvGeometryList &after = editor.document()->userMap().map.geometry;
    // "1.234,5" read with a decimal comma gives 1234.5, and "0,5" gives 0.5.
    QCOMPARE(after.Find(250)->heatvalue, 1234.5);
    QCOMPARE(ColorToHex(after.Find(250)->fill), "#112233");
    QCOMPARE(after.Find(380)->heatvalue, 0.5);
    QVERIFY(editor.host->loads.isEmpty());
    const QStringList statements = editor.host->takeStatements();
    // The import reaches the page as statements rather than as a reload; the first of the two
    // carries the new geometry settings, fill colour included.
    QCOMPARE(statements.size(), 2);
    QVERIFY(statements[0].contains("setGeometries"));
    QVERIFY(statements[0].contains("#112233"));
}

void TestJoinRegions::notATable()
{
    EditorWindow editor;
    QVERIFY(editor.newWorld());
    const QString path =
        writeFile(editor.dir, QStringLiteral("image.png"), QByteArray("\x89PNG\r\n\x1A\n\0\0", 10));
    JoinRegionsDialog dialog(editor.document());
    QVERIFY(!dialog.loadFile(path));
    QCOMPARE(child<QLabel>(&dialog, "lblFileStatus")->text(),
             "This file cannot be read as a table.");
    // With no readable table, no key columns are offered and neither Match nor Apply can be
    // pressed.
    QVERIFY(!child<QPushButton>(&dialog, "btnMatch")->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "btnApply")->isEnabled());
    QCOMPARE(child<QComboBox>(&dialog, "cbKeyColumn")->count(), 0);
    // applyCommand returns nothing when there is no table to apply.
    QVERIFY(!dialog.applyCommand());
}

void TestJoinRegions::changedChoiceNeedsNewMatch()
{
    EditorWindow editor;
    QVERIFY(editor.newWorld());
    JoinRegionsDialog dialog(editor.document());
    QVERIFY(dialog.loadFile(kCountries));
    chooseColumn(&dialog, "cbValue_heatvalue", "Population (millions)");
    dialog.match();
    // After a Match, Apply is enabled and applyCommand gives a command.
    QVERIFY(child<QPushButton>(&dialog, "btnApply")->isEnabled());
    QVERIFY(dialog.applyCommand());
    child<QComboBox>(&dialog, "cbKeyType")->setCurrentIndex(1); // region id: nothing matches
    // Changing the key type throws away the last match: the unmatched grid empties, Apply turns
    // off and no command is given until Match runs again.
    QVERIFY(!child<QPushButton>(&dialog, "btnApply")->isEnabled());
    QCOMPARE(child<QTableWidget>(&dialog, "gridUnmatched")->rowCount(), 0);
    QVERIFY(!dialog.applyCommand());
    dialog.match();
    QCOMPARE(dialog.report().matched, 0);
    // All 190 country names are read as region ids, so none of them match and every row is listed
    // as unmatched.
    QCOMPARE(dialog.report().unmatched.size(), 190);
}

namespace {

// Five countries, one misspelt; picked by hand, it names a region another row names.
const QByteArray kPopulation = "Country,Population\nChina,1412\nIndia,1417\n"
                               "United States,333\nGermny,83\nGermany,84\n";

} // namespace

void TestJoinRegions::pathTypedAndRowsNamedTwice()
{
    EditorWindow editor;
    QVERIFY(editor.newWorld());
    const QString path = writeFile(editor.dir, QStringLiteral("population.csv"), kPopulation);
    JoinRegionsDialog dialog(editor.document());
    dialog.show();
    auto *file = child<QLineEdit>(&dialog, "edDataFile");
    QVERIFY(!file->isReadOnly());
    file->setFocus();
    file->setText(path);
    // Return in the path field loads the typed file; the preview then shows all five data rows,
    // without the header.
    QTest::keyClick(file, Qt::Key_Return);
    QCOMPARE(child<QTableWidget>(&dialog, "gridPreview")->rowCount(), 5);
    chooseColumn(&dialog, "cbValue_heatvalue", "Population");
    dialog.match();
    // China, India, the United States and Germany match by name; "Germny" is the one unmatched
    // row.
    QCOMPARE(dialog.report().matched, 4);
    auto *unmatched = child<QTableWidget>(&dialog, "gridUnmatched");
    QCOMPARE(unmatched->rowCount(), 1);
    auto *pick = qobject_cast<QComboBox *>(unmatched->cellWidget(0, 2));
    // Pointing "Germny" at Germany makes two rows name the same region.
    pick->setCurrentIndex(pick->findText("Germany"));
    // Germany is now named twice: flagged, the later row chosen until the user picks.
    auto *repeated = child<QTableWidget>(&dialog, "gridRepeated");
    QCOMPARE(repeated->rowCount(), 1);
    QCOMPARE(repeated->item(0, 0)->text(), "Germany");
    auto *use = qobject_cast<QComboBox *>(repeated->cellWidget(0, 1));
    QCOMPARE(use->count(), 2);
    QCOMPARE(use->currentText(), "Row 5: Germany");
    QVERIFY(child<QLabel>(&dialog, "lblSummary")->text().contains("named by more than one row"));
    use->setCurrentIndex(0); // "Row 4: Germny"
    // Four regions stay matched whichever row is chosen, and once one is chosen the report no
    // longer lists repeated rows.
    QCOMPARE(dialog.report().matched, 4);
    QVERIFY(dialog.report().repeatedRows.isEmpty());
    // Match again keeps both choices.
    dialog.match();
    use = qobject_cast<QComboBox *>(repeated->cellWidget(0, 1));
    QCOMPARE(use->currentText(), "Row 4: Germny");
    QCOMPARE(qobject_cast<QComboBox *>(unmatched->cellWidget(0, 2))->currentText(), "Germany");
    child<QPushButton>(&dialog, "btnApply")->click();
    // The row chosen by hand wins: 83 from "Germny", not 84 from the later "Germany" row.
    QCOMPARE(editor.document()->userMap().map.geometry.Find(276)->heatvalue, 83.0);

    // A path that is no file says so.
    JoinRegionsDialog other(editor.document());
    auto *otherFile = child<QLineEdit>(&other, "edDataFile");
    otherFile->setText(editor.dir.filePath(QStringLiteral("none.csv")));
    QTest::keyClick(otherFile, Qt::Key_Return);
    // A path that names no file leaves nothing to match, and the status label says why.
    QVERIFY(!child<QPushButton>(&other, "btnMatch")->isEnabled());
    QVERIFY(!child<QLabel>(&other, "lblFileStatus")->text().isEmpty());
}

// The map maker's first map: the population file joined onto the World map, a heat map with
// a legend from its ranges, published and opened in a browser. Only the four countries of the
// file are coloured by value; the others are drawn in the no-data colour, and the legend
// says what that colour means.
void TestJoinRegions::populationPublished()
{
    EditorWindow editor;
    QVERIFY(editor.newWorld());
    MapDocument *document = editor.document();
    const QString path = writeFile(editor.dir, QStringLiteral("population.csv"), kPopulation);
    whenOpen<JoinRegionsDialog>([&](JoinRegionsDialog *dialog) {
        QVERIFY(dialog->loadFile(path));
        chooseColumn(dialog, "cbValue_heatvalue", "Population");
        dialog->match();
        auto *pick = qobject_cast<QComboBox *>(
            child<QTableWidget>(dialog, "gridUnmatched")->cellWidget(0, 2));
        pick->setCurrentIndex(pick->findText("Germany"));
        // "Germny" now names Germany too, so the five rows fill only four regions and every other
        // region is left out.
        QCOMPARE(dialog->report().leftOut, document->regions().Count() - 4);
        child<QPushButton>(dialog, "btnApply")->click();
    });
    editor.window->action(QStringLiteral("acImportRegionsByKey"))->trigger();
    const TcvGeometryList &geometry = document->userMap().map.geometry;
    int leftOut = 0;
    for (int i = 0; i < geometry.Count(); ++i)
        leftOut += geometry.Items(i)->disableHeatMap ? 1 : 0;
    QVERIFY2(leftOut >= 236, qPrintable(QString::number(leftOut)));

    TcvMap &map = document->project().UserMap->map;
    map.maptitle.text = QStringLiteral("World population");
    map.heatmap.enable = true;
    map.heatmap.heattype = QStringLiteral("discrete");
    // Two bounds make three ranges, one colour each: Germany at 84 is below 100, the United States
    // at 333 lies between 100 and 1000, and China at 1412 is above 1000.
    map.heatmap.discrete.rangeset = QStringLiteral("100,1000");
    map.heatmap.discrete.colorset = QStringLiteral("#FEE8C8,#FDBB84,#E34A33");
    // Legend 1 gets one rectangle key per range entry, numbered from 1, with the no-data entry
    // last.
    TcvMapLegendItem *legend = map.maplegend.GetOrAdd(1);
    const QList<RangeLegendEntry> entries = rangeLegendEntries(map, map.heatmap);
    QCOMPARE(entries.last().text, "No data");
    for (int i = 0; i < entries.size(); ++i) {
        TcvMapLegendKeyItem *entry = legend->items.GetOrAdd(i + 1);
        entry->type = lkRectangle;
        entry->text = entries[i].text;
        entry->fill = entries[i].fill;
    }
    const QString site = editor.dir.filePath(QStringLiteral("site"));
    // Publish takes its target folder from this lambda, so the site is written into the test's
    // temporary directory.
    editor.window->setFolderProvider([site] { return site; });
    editor.window->action(QStringLiteral("acFilePublish"))->trigger();
    QVERIFY(QFileInfo(site + QStringLiteral("/ctv5.html")).isFile());

    BrowserView view;
    view.resize(1000, 700);
    view.show();
    view.load(QUrl::fromLocalFile(site + QStringLiteral("/ctv5.html")));
    // The answer is held in a shared pointer so the JavaScript callback still has somewhere to
    // write even if it arrives after the wait; a page that does not answer within 10 seconds gives
    // an invalid QVariant.
    const auto evaluate = [&view](const QString &script) {
        auto answer = std::make_shared<std::optional<QVariant>>();
        view.page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
        QTest::qWaitFor([answer] { return answer->has_value(); }, 10000);
        return answer->value_or(QVariant());
    };
    // Retries for up to 30 seconds until more than 200 regions are drawn, so the checks below do
    // not read a page that is still loading.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.querySelectorAll('.ctv5-region').length")).toInt() > 200,
        30000);
    const int grey = evaluate(QStringLiteral("[...document.querySelectorAll('.ctv5-region')]"
                                             ".filter(e => e.getAttribute('fill') === '#E0E0E0')"
                                             ".length"))
                         .toInt();
    QVERIFY2(grey >= 236, qPrintable(QString::number(grey)));
    // Reads the fill attribute of the region element whose data-id is the given id.
    const auto fillOf = [&evaluate](int id) {
        return evaluate(QStringLiteral("document.querySelector('.ctv5-region[data-id=\"%1\"]')"
                                       ".getAttribute('fill')")
                            .arg(id))
            .toString();
    };
    QCOMPARE(fillOf(276), "#FEE8C8"); // Germany, 84: the later row counts
    QCOMPARE(fillOf(840), "#FDBB84"); // the United States, 333
    QCOMPARE(fillOf(156), "#E34A33"); // China, 1412
    QCOMPARE(fillOf(10), "#E0E0E0");  // Antarctica: no data
    // The legend text is only on the page once the legend has been drawn, so this check is retried
    // as well.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.body.innerText")).toString().contains("No data"), 10000);
    // The page title comes from the map title set above.
    QCOMPARE(evaluate(QStringLiteral("document.title")).toString(), "World population");
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/import"));
    // Gives the page half a second more before its picture is taken.
    QTest::qWait(500);
    view.grab().save(QStringLiteral(PROGRAMDIR "artefacts/import/population-published.png"));
}

// The window after a match, for a look by eye; run once more with QT_SCALE_FACTOR=2.
void TestJoinRegions::pictures()
{
    EditorWindow editor;
    QVERIFY(editor.newWorld());
    JoinRegionsDialog dialog(editor.document());
    QVERIFY(dialog.loadFile(kCountries));
    chooseColumn(&dialog, "cbValue_heatvalue", "Population (millions)");
    chooseColumn(&dialog, "cbValue_fill", "Colour");
    // The dialog is shown after the match, so the picture has both the preview and the unmatched
    // rows filled in.
    dialog.match();
    dialog.show();
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/import"));
    // The file name carries the scale suffix, so the runs at each scale factor keep separate
    // pictures.
    QVERIFY(dialog.grab().save(
        QStringLiteral(PROGRAMDIR "artefacts/import/joinregions-%1.png").arg(scaleSuffix())));
}

// QTEST_MAIN creates the application object that the widgets need and runs every test slot of the
// class.
QTEST_MAIN(TestJoinRegions)
#include "tst_joinregions.moc"
