// SPDX-License-Identifier: GPL-3.0-or-later
#include "child.h"
#include "editorwindow.h"
#include "modal.h"

#include "base/color.h"
#include "import/joinregions.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kCountries = QStringLiteral(TESTDATA "import/countries_190.csv");

void chooseColumn(QWidget *dialog, const char *combo, const QString &title)
{
    auto *box = child<QComboBox>(dialog, combo);
    const int index = box->findText(title);
    QVERIFY2(index >= 0, qPrintable(title));
    box->setCurrentIndex(index);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString scaleSuffix()
{
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return scale.isEmpty() || scale == "1" ? QStringLiteral("100") : QStringLiteral("200");
}

} // namespace

class TestJoinRegions : public QObject
{
    Q_OBJECT

private slots:
    void actionInImportMenu();
    void countriesByName();
    void fewRegionsByCode();
    void notATable();
    void changedChoiceNeedsNewMatch();
    void pictures();
};

void TestJoinRegions::actionInImportMenu()
{
    EditorWindow editor;
    QAction *action = editor.window->action(QStringLiteral("acImportRegionsByKey"));
    QVERIFY(action);
    QCOMPARE(action->text(), "Import by Name or Code...");
    QVERIFY(!action->isEnabled()); // no project yet
    auto *menu = editor.find<QMenu>(QStringLiteral("miImport"));
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(action));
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
    const TcvGeometryList before = document->userMap().map.geometry;
    const int steps = editor.undoStack()->count();
    bool checked = false;
    whenOpen<JoinRegionsDialog>([&](JoinRegionsDialog *dialog) {
        QVERIFY(dialog->loadFile(kCountries));
        QCOMPARE(child<QComboBox>(dialog, "cbKeyColumn")->currentText(), "Country");
        QCOMPARE(child<QComboBox>(dialog, "cbKeyType")->currentText(), "Region name");
        QCOMPARE(child<QComboBox>(dialog, "cbDecimalMark")->currentIndex(), 0);
        QCOMPARE(child<QTableWidget>(dialog, "gridPreview")->rowCount(), 8);
        QVERIFY(!child<QPushButton>(dialog, "btnApply")->isEnabled());
        chooseColumn(dialog, "cbValue_heatvalue", "Population (millions)");
        chooseColumn(dialog, "cbValue_group", "Region group");
        child<QPushButton>(dialog, "btnMatch")->click();

        QCOMPARE(child<QLabel>(dialog, "lblSummary")->text(),
                 QStringLiteral("185 of 190 rows matched a region; %1 regions got no data.")
                     .arg(document->regions().Count() - 185));
        auto *unmatched = child<QTableWidget>(dialog, "gridUnmatched");
        QStringList keys;
        int germny = -1;
        for (int i = 0; i < unmatched->rowCount(); ++i) {
            keys.append(unmatched->item(i, 1)->text());
            if (keys.last() == "Germny")
                germny = i;
        }
        keys.sort();
        QCOMPARE(keys, (QStringList{"Atlantis", "Channel Islands", "Germny", "Narnia",
                                    "Untied Kingdom"}));
        auto *pick = qobject_cast<QComboBox *>(unmatched->cellWidget(germny, 2));
        QVERIFY(pick);
        QCOMPARE(pick->currentText(), "(leave out)");
        QCOMPARE(pick->itemText(1), "Germany");
        pick->setCurrentIndex(1);
        child<QPushButton>(dialog, "btnApply")->click();
        QVERIFY(!dialog->isVisible());
        checked = true;
    });
    editor.window->action(QStringLiteral("acImportRegionsByKey"))->trigger();
    QVERIFY(checked);

    QCOMPARE(editor.undoStack()->count(), steps + 1);
    QCOMPARE(editor.undoStack()->undoText(), "Import by Name or Code");
    const TcvGeometryList &after = document->userMap().map.geometry;
    QCOMPARE(after.Find(276)->heatvalue, 16.9); // "Germny", picked by hand
    QCOMPARE(after.Find(276)->group, 3);
    QCOMPARE(after.Find(203)->heatvalue, 106.5);                     // "Czech Republic"
    QCOMPARE(after.Find(10)->heatvalue, before.Find(10)->heatvalue); // Antarctica: no row
    QVERIFY(!editor.host->loads.isEmpty()); // the page shows the new settings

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
    const QString path = writeFile(editor.dir, QStringLiteral("codes.csv"),
                                   "Code;Wert;Farbe\nFR;1.234,5;#112233\nIT;0,5;\nxx;3;\n");
    editor.host->loads.clear();
    whenOpen<JoinRegionsDialog>([&](JoinRegionsDialog *dialog) {
        QVERIFY(dialog->loadFile(path));
        QCOMPARE(child<QComboBox>(dialog, "cbKeyType")->currentText(), "ISO 3166 alpha-2 code");
        QCOMPARE(child<QComboBox>(dialog, "cbDecimalMark")->currentIndex(), 1);
        chooseColumn(dialog, "cbValue_heatvalue", "Wert");
        chooseColumn(dialog, "cbValue_fill", "Farbe");
        child<QPushButton>(dialog, "btnMatch")->click();
        QCOMPARE(dialog->report().matched, 2);
        QCOMPARE(child<QTableWidget>(dialog, "gridUnmatched")->rowCount(), 1);
        child<QPushButton>(dialog, "btnApply")->click();
    });
    editor.window->action(QStringLiteral("acImportRegionsByKey"))->trigger();
    const TcvGeometryList &after = editor.document()->userMap().map.geometry;
    QCOMPARE(after.Find(250)->heatvalue, 1234.5);
    QCOMPARE(ColorToHex(after.Find(250)->fill), "#112233");
    QCOMPARE(after.Find(380)->heatvalue, 0.5);
    QVERIFY(editor.host->loads.isEmpty());
    const QStringList statements = editor.host->takeStatements();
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
    QVERIFY(!child<QPushButton>(&dialog, "btnMatch")->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "btnApply")->isEnabled());
    QCOMPARE(child<QComboBox>(&dialog, "cbKeyColumn")->count(), 0);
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
    QVERIFY(child<QPushButton>(&dialog, "btnApply")->isEnabled());
    QVERIFY(dialog.applyCommand());
    child<QComboBox>(&dialog, "cbKeyType")->setCurrentIndex(1); // region id: nothing matches
    QVERIFY(!child<QPushButton>(&dialog, "btnApply")->isEnabled());
    QCOMPARE(child<QTableWidget>(&dialog, "gridUnmatched")->rowCount(), 0);
    QVERIFY(!dialog.applyCommand());
    dialog.match();
    QCOMPARE(dialog.report().matched, 0);
    QCOMPARE(dialog.report().unmatched.size(), 190);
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
    dialog.match();
    dialog.show();
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/import"));
    QVERIFY(dialog.grab().save(
        QStringLiteral(PROGRAMDIR "artefacts/import/joinregions-%1.png").arg(scaleSuffix())));
}

QTEST_MAIN(TestJoinRegions)
#include "tst_joinregions.moc"
