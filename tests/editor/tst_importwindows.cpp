// SPDX-License-Identifier: GPL-3.0-or-later
// The import windows on a real World map with a recording page: the data file chooser and the
// wizard, the region, marker and pie chart grids (files and clipboard text refused or matched,
// Apply's checks, one undo step), markers by cities and legend entries made from the map.
#include "editorwindow.h"
#include "modal.h"
#include "pictures.h"

#include "import/addcities.h"
#include "import/datafilechooser.h"
#include "import/importwizard.h"
#include "import/legendimport.h"
#include "import/markergrid.h"
#include "import/piechartgrid.h"
#include "import/regiongrid.h"
#include "panels/maplegendpage.h"

#include "base/text.h"
#include "import/datafile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Runs the editor's import windows against a freshly created World map: the data file chooser, the
// import wizard, and the region, marker and pie chart grids. It also covers the add-cities dialog
// and legend generation. Each test gets a new EditorWindow from init. Grids are built on the
// document's live geometry or markers, and their message boxes are routed through setPrompt so the
// texts can be compared. Data files are written as UTF-16 little-endian with the FF FE byte-order
// mark and CRLF line ends, the only form the grids accept. whenOpen handlers catch the modal
// windows that actions open and drive them before they return.
QByteArray utf16File(const QStringList &lines)
{
    return QByteArrayLiteral("\xFF\xFE") + TextToUtf16Bytes(lines.join("\r\n") + "\r\n");
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Truncate lets a later call with the same name, as for large.txt and pie.txt, replace the
    // earlier contents.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// Answers every message box of a grid, keeping the texts.
struct Messages
{
    // The installed prompt records every text in order and returns the fixed answer whatever
    // buttons are offered. It captures this, so the Messages object must stay alive while the grid
    // can still ask.
    explicit Messages(DataGridWindow &grid, QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        grid.setPrompt([this, answer](const QString &text, QMessageBox::StandardButtons) {
            texts.append(text);
            return answer;
        });
    }
    QStringList texts;
};

// A fresh menu is filled for each call. Entries that open a submenu get a trailing ">", as in
// "Select Category>", and separators are dropped, so only top-level texts are compared.
QStringList menuEntries(DataGridWindow &grid, int row, int column)
{
    QMenu menu;
    grid.fillMenu(&menu, row, column);
    QStringList entries;
    for (QAction *action : menu.actions()) {
        if (action->menu())
            entries.append(action->text() + ">");
        else if (!action->isSeparator())
            entries.append(action->text());
    }
    return entries;
}

// Only top-level actions are searched, and the first whose text matches exactly is triggered on a
// newly filled menu for that cell.
void triggerEntry(DataGridWindow &grid, int row, int column, const QString &text)
{
    QMenu menu;
    grid.fillMenu(&menu, row, column);
    for (QAction *action : menu.actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no menu entry " + text));
}

QStringList listTexts(QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

// This message is shared by the region grid's real-number columns and the pie chart grid's value
// columns.
const QString kFloatMessage =
    "The selected cell is not a valid floating point value, please check and verify!";

} // namespace

class TestImportWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chooserRefusesWhatIsNoFile();
    void chooserListsSampleFilesInMarkerMode();
    void wizardOpensTheChosenGrid();
    void regionGridLeadsToTheJoin();

    void regionGridShowsEveryRegion();
    void regionImportMatchesLinesById();
    void regionImportRefusesBadFiles_data();
    void regionImportRefusesBadFiles();
    void regionPasteChecksRowsAndColumns();
    void regionApplyStopsAtFirstBadCell_data();
    void regionApplyStopsAtFirstBadCell();
    void regionMenuByColumn();
    void regionCheckBoxesToggle();
    void regionExportWritesLineBreaksAsBr();
    void regionGridIsOneUndoStep();
    void clearSampleValues_data();
    void clearSampleValues();
    void sampleValuesQuestionBeforePublishing_data();
    void sampleValuesQuestionBeforePublishing();

    void markerImportReadsSampleFile();
    void markerImportAsksEveryThousandRecords();
    void markerImportRefusesLargeFile();
    void markerApplyChecks_data();
    void markerApplyChecks();
    void markerApplyAddsMarkersAfterLargestId();
    void markerBlankGridAddsNothing();

    void citiesListedByCountry();
    void citiesSearchAndPick();
    void citiesTypedCoordinates_data();
    void citiesTypedCoordinates();
    void citiesProcessMakesMarkers();
    void citiesLoadInBackground();

    void pieGridShowsAndStoresEightValues();
    void pieImportMatchesById();

    void legendFromSource_data();
    void legendFromSource();
    void legendFromRangesNamesNoData();
    void legendWindowAddsOneStep();

    void pictures();

private:
    // Returns the document's own item, not a copy, so assignments through it change the map the
    // grids are then built from.
    TcvGeometryItem &region(int index)
    {
        return *mEditor->document()->userMap().map.geometry.Items(index);
    }

    // Recreated in init and destroyed in cleanup, so each test starts with a new World map and an
    // empty undo stack.
    std::unique_ptr<EditorWindow> mEditor;
};

void TestImportWindows::init()
{
    mEditor = std::make_unique<EditorWindow>();
    QVERIFY(mEditor->newWorld());
    // Tests address rows 0 to 2 of the region grid, so the map needs more than three regions.
    QVERIFY(mEditor->document()->userMap().map.geometry.Count() > 3);
}

void TestImportWindows::cleanup()
{
    mEditor.reset();
}

void TestImportWindows::chooserRefusesWhatIsNoFile()
{
    TfrmImportDataFile chooser;
    QStringList messages;
    // The sink collects the chooser's messages instead of showing boxes, one entry per refused
    // confirm.
    chooser.setMessageSink([&](const QString &text) { messages.append(text); });
    QVERIFY(!chooser.sampleList());
    QCOMPARE(chooser.findChild<QPlainTextEdit *>("memFormat")->toPlainText(),
             TfrmImportDataFile::formatText());
    QVERIFY(TfrmImportDataFile::formatText().contains(
        "separated by a TAB \n\n Data File \n - Must include"));
    for (const QString &path :
         {QString(), QStringLiteral("/no/such/file.txt"), mEditor->dir.path()}) {
        chooser.pathField()->setText(path);
        chooser.confirm();
    }
    QCOMPARE(messages, QStringList(3, "Please select a data file to import!"));
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    const QString file = writeFile(mEditor->dir, "data.txt", utf16File({"a"}));
    // Surrounding spaces are trimmed: the accepted fileName is the bare path.
    chooser.pathField()->setText("  " + file + " ");
    chooser.confirm();
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.fileName(), file);
}

void TestImportWindows::chooserListsSampleFilesInMarkerMode()
{
    // Given the system folder, the chooser lists the two marker sample files; the default chooser
    // above has no sample list at all.
    TfrmImportDataFile chooser(mEditor->context.folders.systemFolder());
    QStringList samples = listTexts(chooser.sampleList());
    QCOMPARE(samples.size(), 2);
    QVERIFY(samples[0].endsWith("us_state_capitals_marker.txt"));
    QVERIFY(samples[1].endsWith("world_capitals_marker.txt"));
    chooser.pathField()->setText("/ignored/when/the/sample/option/is/chosen");
    chooser.sampleList()->setCurrentRow(1);
    chooser.findChild<QRadioButton *>("rbSample")->setChecked(true);
    // With rbSample checked, the path field text is ignored and the current sample row supplies
    // the file name.
    chooser.confirm();
    QCOMPARE(chooser.fileName(), samples[1]);
    // Entering the path field chooses the file option again.
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(chooser.pathField(), &focusIn);
    QVERIFY(chooser.findChild<QRadioButton *>("rbFile")->isChecked());
}

void TestImportWindows::wizardOpensTheChosenGrid()
{
    // Each pair gives the wizard button to click and the objectName of the window that choice must
    // open.
    const std::pair<const char *, const char *> cases[] = {
        {"btnRegion", "TfrmImportRegion"},
        {"btnRegionByKey", "frmJoinRegions"},
        {"btnMarker", "TfrmImportMarker"},
        {"btnPieChart", "TfrmImportPieChart"},
    };
    for (const auto &[button, window] : cases) {
        QString opened;
        // The wizard handler registers a second handler for the next QDialog before clicking, so
        // the window the choice opens is caught, its name recorded and it is rejected. button is
        // copied into the capture because C++17 lambdas cannot capture a structured binding.
        whenOpen<TfrmImportWizard>([&opened, button = button](TfrmImportWizard *wizard) {
            // The window the choice opens, once the wizard has closed.
            whenOpen<QDialog>([&opened](QDialog *dialog) {
                opened = dialog->objectName();
                dialog->reject();
            });
            wizard->findChild<QPushButton *>(button)->click();
        });
        mEditor->window->action("acImportWizard")->trigger();
        QCOMPARE(opened, QLatin1String(window));
    }
    // Rejecting every window the wizard opened leaves no undo step.
    QCOMPARE(mEditor->undoStack()->count(), 0);
}

// "Import by Name or Code..." in the region grid: straight on when nothing was typed; after an
// edit only once the user agrees to drop it.
void TestImportWindows::regionGridLeadsToTheJoin()
{
    for (const bool edited : {false, true}) {
        QString opened;
        QStringList questions;
        whenOpen<TfrmImportRegion>([&](TfrmImportRegion *grid) {
            // The first question is answered No and every later one Yes, so the edited pass needs
            // two clicks.
            grid->setPrompt([&](const QString &text, QMessageBox::StandardButtons) {
                questions.append(text);
                return questions.size() == 1 ? QMessageBox::No : QMessageBox::Yes;
            });
            if (edited)
                grid->model()->setCell(0, TfrmImportRegion::colTitle, QStringLiteral("typed"));
            auto *button = grid->findChild<QPushButton *>(QStringLiteral("btnImportByKey"));
            // Registered once before the first click: in the edited pass that click opens no
            // dialog, so the handler still waits for the second click.
            whenOpen<QDialog>([&opened](QDialog *dialog) {
                opened = dialog->objectName();
                dialog->reject();
            });
            button->click();
            QCOMPARE(grid->isVisible(), edited); // "No": the grid stays with its edit
            if (edited)
                button->click();
        });
        mEditor->window->action("acImportRegion")->trigger();
        QCOMPARE(opened, QStringLiteral("frmJoinRegions"));
        // An unedited grid asks nothing, while an edited one asks on both clicks.
        QCOMPARE(questions.size(), edited ? 2 : 0);
    }
    QCOMPARE(mEditor->undoStack()->count(), 0);
}

void TestImportWindows::regionGridShowsEveryRegion()
{
    MapDocument *document = mEditor->document();
    const TcvGeometryList &regions = document->userMap().map.geometry;
    // Region 0 gets a distinctive fill, heat value and hidden flag, and region 1 a two-line
    // infobox, so their cell forms can be checked.
    region(0).fill = rgbColor(0xAB, 0x0C, 0xFF);
    region(0).heatvalue = 12.5;
    region(0).hidden = true;
    region(1).infobox = "A\nB";
    TfrmImportRegion grid(regions, document->regions());
    DataGridModel *cells = grid.model();
    QCOMPARE(cells->rowCount(), regions.Count());
    // The grid has 13 columns in this order: id, name, title, two colours, infobox, link, link
    // target, group, heat, bubble, and the two check-box columns, the last being Hide Region.
    QCOMPARE(cells->columnCount(), 13);
    QCOMPARE(cells->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), "Hide Region");
    QCOMPARE(cells->cell(0, 0), QString::number(regions.Items(0)->id));
    QCOMPARE(cells->cell(0, 1), document->regions().Find(regions.Items(0)->id)->name);
    // The fill appears as #RRGGBB in upper-case hexadecimal, and hidden true as "1" in column 12,
    // while column 11 shows "0".
    QCOMPARE(cells->cell(0, 3), "#AB0CFF");
    QCOMPARE(cells->cell(0, 9), "12.5");
    QCOMPARE(cells->cell(0, 12), "1");
    QCOMPARE(cells->cell(0, 11), "0");
    // The current cell starts on the title, the first editable column; id and the check-box
    // columns are not editable through flags.
    QCOMPARE(grid.grid()->currentCell().row(), 0);
    QCOMPARE(grid.grid()->currentCell().column(), 2);
    QVERIFY(!(cells->flags(cells->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(cells->flags(cells->index(0, 11)) & Qt::ItemIsEditable));
    QVERIFY(cells->flags(cells->index(0, 2)) & Qt::ItemIsEditable);
    // Only columns with a context menu carry the right-click tooltip; the title column, which has
    // none, has no tooltip.
    QCOMPARE(cells->data(cells->index(0, 3), Qt::ToolTipRole).toString(),
             "Right Click for more options");
    QVERIFY(cells->data(cells->index(0, 2), Qt::ToolTipRole).isNull());
    // Once on screen the multi-line columns are in their file form.
    grid.show();
    QTRY_COMPARE(cells->cell(1, 5), "A<br>B");
}

void TestImportWindows::regionImportMatchesLinesById()
{
    MapDocument *document = mEditor->document();
    TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
    Messages messages(grid);
    const Grid before = grid.model()->rows();
    // The file's lines in reverse order, the first region's id quoted, two values changed.
    QStringList lines = {before.isEmpty() ? QString() : QStringList(13, "h").join('\t')};
    // Rows are written in reverse so matching has to go by id rather than position. The name
    // changes and the trailing spaces on the titles test that names are kept and fields trimmed.
    for (int r = static_cast<int>(before.size()) - 1; r >= 0; --r) {
        QStringList fields = before[r];
        if (r == 0)
            fields[0] = '"' + fields[0] + '"';
        fields[1] = "name in file";
        fields[2] = "Title " + QString::number(r) + "   ";
        fields[9] = QString::number(r * 2);
        lines.append(fields.join('\t'));
    }
    const QString file = writeFile(mEditor->dir, "regions.txt", utf16File(lines));
    grid.importFile(file);
    // The region no line names: asked about, kept (the answer is not Yes).
    QCOMPARE(messages.texts,
             (QStringList{"1 regions have no line in the data. Leave them out of the heat map, "
                          "bubble chart and group highlight?\n\nNo keeps their current values.",
                          "The data is updated successfully!"}));
    const DataGridModel *cells = grid.model();
    QCOMPARE(cells->rows()[0], before[0]); // its id was quoted: no line matches it
    for (int r = 1; r < cells->rowCount(); ++r) {
        QCOMPARE(cells->cell(r, 1), before[r][1]); // the names are never changed
        QCOMPARE(cells->cell(r, 2), "Title " + QString::number(r));
        QCOMPARE(cells->cell(r, 9), QString::number(r * 2));
    }
    // Importing changes only the grid's cells; the document and its undo stack wait for Apply.
    QCOMPARE(mEditor->undoStack()->count(), 0);

    // Yes leaves it out of the data.
    Messages leaveOut(grid, QMessageBox::Yes);
    grid.importFile(file);
    // Yes switches the heat map off for the unmatched region and zeroes its heat, bubble and
    // group, while its title stays as it was.
    QCOMPARE(cells->cell(0, TfrmImportRegion::colDisableHeatMap), "1");
    QCOMPARE(cells->cell(0, TfrmImportRegion::colHeat), "0");
    QCOMPARE(cells->cell(0, TfrmImportRegion::colBubble), "0");
    QCOMPARE(cells->cell(0, TfrmImportRegion::colGroup), "0");
    QCOMPARE(cells->cell(0, TfrmImportRegion::colTitle), before[0][2]);
}

void TestImportWindows::regionImportRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QStringList good = {"h", "x"};
    const QString notUnicode = "Fail to update! This is not a valid unicode text format file";
    // A file without the FF FE prefix, and one starting FE FF, are both refused as not Unicode.
    // The size argument keeps the embedded NUL byte, which would otherwise end the literal.
    QTest::newRow("no byte-order mark") << QByteArray("id\tname\r\n") << notUnicode;
    QTest::newRow("big-endian") << QByteArray("\xFE\xFF\0a", 4) << notUnicode;
    QTest::newRow("one line less")
        << QByteArray() << "Fail to update! The total number of rows does not match!";
    QTest::newRow("one line more")
        << QByteArray("+") << "Fail to update! The total number of rows does not match!";
    QTest::newRow("a field too many")
        << QByteArray("f") << "Fail to update! The total number of colums does not match!";
    QTest::newRow("a, TAB, b, TAB counts three")
        << QByteArray("3") << "Fail to update! The total number of colums does not match!";
}

void TestImportWindows::regionImportRefusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    MapDocument *document = mEditor->document();
    TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
    Messages messages(grid);
    const Grid before = grid.model()->rows();
    // Short codes stand for files made from the grid itself.
    if (bytes.isEmpty() || bytes == "+" || bytes == "f" || bytes == "3") {
        // The file is built from the grid's own header and rows. An empty code drops the last
        // line, "+" repeats it, and "f" adds a 14th field to the second data row. "3" replaces the
        // first data row with "a\tb\t", whose trailing TAB yields a third, empty field.
        Grid lines = grid.model()->withHeader();
        if (bytes.isEmpty())
            lines.removeLast();
        else if (bytes == "+")
            lines.append(lines.last());
        else if (bytes == "f")
            lines[2].append("extra");
        QStringList text;
        for (const QStringList &line : lines)
            text.append(line.join('\t'));
        if (bytes == "3")
            text[1] = "a\tb\t";
        bytes = utf16File(text);
    }
    grid.importFile(writeFile(mEditor->dir, "bad.txt", bytes));
    QCOMPARE(messages.texts, QStringList{message});
    // After any refusal the grid rows are exactly as before.
    QCOMPARE(grid.model()->rows(), before);
}

void TestImportWindows::regionPasteChecksRowsAndColumns()
{
    MapDocument *document = mEditor->document();
    TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
    Messages messages(grid);
    const Grid before = grid.model()->rows();
    QStringList lines;
    for (const QStringList &row : grid.model()->withHeader())
        lines.append(row.join('\t'));
    // Pasted text must start with a header line: the rows alone, one line short, are refused for
    // their row count.
    grid.pasteText(lines.mid(1).join("\n"));
    QStringList wide = lines;
    // A 14th field on the first data row is refused for its column count.
    wide[1] += "\tx";
    grid.pasteText(wide.join("\r\n"));
    QCOMPARE(messages.texts,
             (QStringList{"Fail to update! The total number of rows does not match!",
                          "Fail to update! The total number of columns does not match!"}));
    QCOMPARE(grid.model()->rows(), before);
    // Fields trimmed at both ends; the header line is not examined.
    QStringList fields = before[1];
    fields[8] = "  7 ";
    lines[2] = fields.join('\t');
    lines[0] = "anything";
    // Line ends of "\n", "\r\n" and "\r" are all accepted. The header line's content is ignored,
    // and the field "  7 " is stored as "7".
    grid.pasteText(lines.join("\r"));
    QCOMPARE(messages.texts.last(), "The data is updated successfully!");
    QCOMPARE(grid.model()->cell(1, 8), "7");
}

void TestImportWindows::regionApplyStopsAtFirstBadCell_data()
{
    // Each edit is row:column:text; row and column give the cell expected to become current, with
    // the message of the first failing cell.
    QTest::addColumn<QStringList>("edits"); // row:column:text
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    using Edits = QStringList;
    const QString color = "The selected cell is not a valid color format, please check and verify!";
    const QString integer =
        "The selected cell is not a valid integer value, please check and verify!";
    QTest::newRow("G among the digits") << Edits{"1:3:#00G000"} << 1 << 3 << color;
    QTest::newRow("no number sign") << Edits{"0:4:00FF00"} << 0 << 4 << color;
    QTest::newRow("decimal comma") << Edits{"2:9:1,5"} << 2 << 9 << kFloatMessage;
    // Within one row the group column 8 is checked before the heat column 9, so "1.5" as group is
    // reported even though heat holds "x".
    QTest::newRow("group before heat value") << Edits{"1:9:x", "1:8:1.5"} << 1 << 8 << integer;
    // Rows are scanned in order, so row 1's bad bubble value is reported before row 2's bad
    // colour.
    QTest::newRow("earlier row first") << Edits{"2:3:red", "1:10:?"} << 1 << 10 << kFloatMessage;
    QTest::newRow("check box with text") << Edits{"0:12:yes"} << 0 << 12 << integer;
}

void TestImportWindows::regionApplyStopsAtFirstBadCell()
{
    QFETCH(QStringList, edits);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, message);
    MapDocument *document = mEditor->document();
    const TcvGeometryItem first = region(0);
    TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
    Messages messages(grid);
    for (const QString &edit : edits)
        grid.model()->setCell(edit.section(':', 0, 0).toInt(), edit.section(':', 1, 1).toInt(),
                              edit.section(':', 2));
    // A title edit on row 0 shows that a failed Apply writes nothing back: region 0's title is
    // unchanged and the dialog is rejected.
    grid.model()->setCell(0, 2, "changed");
    grid.apply();
    QCOMPARE(messages.texts, QStringList{message});
    QCOMPARE(grid.grid()->currentCell().row(), row);
    QCOMPARE(grid.grid()->currentCell().column(), column);
    QCOMPARE(grid.result(), int(QDialog::Rejected));
    QCOMPARE(grid.regions().Items(0)->title, first.title);
}

void TestImportWindows::regionMenuByColumn()
{
    MapDocument *document = mEditor->document();
    TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
    QCOMPARE(menuEntries(grid, 0, 2), QStringList());
    QCOMPARE(menuEntries(grid, 0, 3),
             (QStringList{"Change Color...", "Apply to all", "Apply to group"}));
    QCOMPARE(menuEntries(grid, 0, 9),
             (QStringList{"Reset all to zero", "Copy Value From Bubble Chart Data", "Apply to all",
                          "Apply to group"}));
    QCOMPARE(menuEntries(grid, 0, 7).mid(0, 4),
             (QStringList{"New Window ( _blank )", "Same Frame ( _self )",
                          "Parent Frame ( _parent )", "Root Frame ( _top )"}));
    DataGridModel *cells = grid.model();
    triggerEntry(grid, 1, 7, "Parent Frame ( _parent )");
    QCOMPARE(cells->cell(1, 7), "_parent");
    triggerEntry(grid, 1, 7, "Same Frame ( _self )");
    // Choosing _self stores an empty target, not the text "_self".
    QCOMPARE(cells->cell(1, 7), "");
    // Apply to group: only rows of the same non-zero group.
    cells->setColumn(8, "0");
    cells->setCell(0, 8, "4");
    cells->setCell(2, 8, "4");
    cells->setCell(0, 6, "http://a.example/");
    triggerEntry(grid, 0, 6, "Apply to group");
    QCOMPARE(cells->cell(2, 6), "http://a.example/");
    QVERIFY(cells->cell(1, 6) != "http://a.example/");
    const Grid before = cells->rows();
    triggerEntry(grid, 1, 6, "Apply to group"); // group 0 does nothing
    QCOMPARE(cells->rows(), before);
    cells->setCell(1, 10, "3.5");
    triggerEntry(grid, 1, 10, "Apply to all");
    // Column 10, the bubble value 3.5 applied to all rows, is copied into heat column 9 on every
    // row, checked here on the last.
    triggerEntry(grid, 0, 9, "Copy Value From Bubble Chart Data");
    QCOMPARE(cells->cell(cells->rowCount() - 1, 9), "3.5");
    triggerEntry(grid, 0, 10, "Reset all to zero");
    QCOMPARE(cells->cell(2, 10), "0");
    // The next colour dialog returns this colour, which Change Color stores as #123456 in column
    // 4.
    answerNextColorDialog(QColor(0x12, 0x34, 0x56));
    triggerEntry(grid, 1, 4, "Change Color...");
    QCOMPARE(cells->cell(1, 4), "#123456");
}

void TestImportWindows::regionCheckBoxesToggle()
{
    MapDocument *document = mEditor->document();
    TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
    grid.show();
    DataGridView *view = grid.grid();
    DataGridModel *cells = grid.model();
    QCOMPARE(cells->cell(0, 11), "0");
    view->scrollTo(cells->index(0, 11));
    // The cell is scrolled into view first so its visual rectangle lies inside the viewport for
    // the click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(cells->index(0, 11)).center());
    QCOMPARE(cells->cell(0, 11), "1");
    // After the click the current cell is (0,11), so Space toggles that cell back.
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(cells->cell(0, 11), "0");
    // Moving onto the cell does not toggle it; Enter moves down.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->currentCell().row(), 1);
    QCOMPARE(cells->cell(1, 11), "0");
}

void TestImportWindows::regionExportWritesLineBreaksAsBr()
{
    MapDocument *document = mEditor->document();
    TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
    Messages messages(grid);
    grid.model()->setCell(0, 5, "A\nB");
    const QString file = mEditor->dir.filePath("export.txt");
    grid.exportTo(file);
    QCOMPARE(messages.texts, QStringList{"Export successfully to " + file});
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The exported file starts with the FF FE byte-order mark and has one header line plus one
    // line per row; line breaks in cells are written as <br>.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    const QStringList lines = dataFileLines(*DecodeDataFile(bytes));
    QCOMPARE(lines.size(), grid.model()->rowCount() + 1);
    QCOMPARE(dataFileFields(lines[1])[5], "A<br>B");
    // Copy all: the same text on the clipboard.
    grid.copyAll();
    QCOMPARE(messages.texts.last(), "Copy successfully to clipboard!");
    // copyAll puts on the clipboard the header and rows formatted by GridToClipboardText.
    QCOMPARE(QApplication::clipboard()->text(), GridToClipboardText(grid.model()->withHeader()));
    // What was exported imports back unchanged.
    const Grid before = grid.model()->rows();
    // Importing the exported file leaves the grid rows as they were.
    grid.importFile(file);
    QCOMPARE(grid.model()->rows(), before);
}

void TestImportWindows::clearSampleValues_data()
{
    QTest::addColumn<bool>("fromGrid");
    QTest::newRow("Edit menu") << false;
    QTest::newRow("region grid") << true;
}

// The heat, bubble, pie and group values of every region go in one undo step.
void TestImportWindows::clearSampleValues()
{
    QFETCH(bool, fromGrid);
    MapDocument *document = mEditor->document();
    // A copy taken before clearing, for comparing fill and title and checking the undo.
    const TcvGeometryList before = document->userMap().map.geometry;
    if (fromGrid) {
        whenOpen<TfrmImportRegion>([&](TfrmImportRegion *grid) {
            // The grid button changes only its cells, switching the heat map off and zeroing the
            // bubble values; the document changes when Apply is clicked.
            grid->findChild<QPushButton *>("btnClearSampleValues")->click();
            QCOMPARE(grid->model()->cell(0, TfrmImportRegion::colDisableHeatMap), "1");
            QCOMPARE(grid->model()->cell(0, TfrmImportRegion::colBubble), "0");
            grid->findChild<QPushButton *>("btnApply")->click();
        });
        mEditor->window->action("acEditRegionPropertiesInDataGrid")->trigger();
    } else {
        QAction *clear = mEditor->window->action("acEditClearSampleValues");
        QVERIFY(clear);
        QVERIFY(mEditor->find<QMenu>("miEdit")->actions().contains(clear));
        clear->trigger();
    }
    // In the grid the clearing is part of its Apply, one step under the grid's name.
    QCOMPARE(mEditor->undoStack()->count(), 1);
    if (!fromGrid)
        QCOMPARE(mEditor->undoStack()->undoText(), "Clear Sample Values");
    const TcvGeometryList &after = document->userMap().map.geometry;
    for (int i = 0; i < after.Count(); ++i) {
        const TcvGeometryItem &item = *after.Items(i);
        // Every region has its heat map switched off, its heat, bubble and group zeroed and its
        // pie values emptied, while fill and title are untouched.
        QVERIFY(item.disableHeatMap);
        QCOMPARE(item.heatvalue, 0.0);
        QCOMPARE(item.bubblevalue, 0.0);
        QCOMPARE(item.pievalue, QString());
        QCOMPARE(item.group, 0);
        QCOMPARE(item.fill, before.Items(i)->fill);
        QCOMPARE(item.title, before.Items(i)->title);
    }
    mEditor->undoStack()->undo();
    QCOMPARE(region(0).pievalue, before.Items(0)->pievalue);
    QCOMPARE(region(0).bubblevalue, before.Items(0)->bubblevalue);
}

void TestImportWindows::sampleValuesQuestionBeforePublishing_data()
{
    // answer is the index of the button chosen: 0 publishes anyway, 1 clears the sample values and
    // publishes, 2 cancels.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("published");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("Publish anyway") << 0 << true << false;
    QTest::newRow("Clear them") << 1 << true << true;
    QTest::newRow("Cancel") << 2 << false << false;
}

void TestImportWindows::sampleValuesQuestionBeforePublishing()
{
    QFETCH(int, answer);
    QFETCH(bool, published);
    QFETCH(bool, cleared);
    MapDocument *document = mEditor->document();
    const QString site = mEditor->dir.filePath("site");
    // The provider returns the site folder in place of a folder dialog.
    mEditor->window->setFolderProvider([site] { return site; });
    // Nothing switched on: nothing to ask.
    mEditor->window->action("acFilePublish")->trigger();
    QVERIFY(mEditor->questions.isEmpty());
    QVERIFY(QFileInfo::exists(site + "/ctv5.html"));
    // The first output is removed so the next check sees only what the second publish writes.
    QDir(site).removeRecursively();

    // Switching the region bubble chart on is what leads publishing to ask about sample values.
    mEditor->window->findChild<QToolButton *>("sbRegionBubbleMapOn")->click();
    mEditor->answer = answer;
    mEditor->window->action("acFilePublish")->trigger();
    QCOMPARE(mEditor->questions.size(), 1);
    QVERIFY2(mEditor->questions[0].contains("sample values"), qPrintable(mEditor->questions[0]));
    QVERIFY2(mEditor->questions[0].contains("more"), qPrintable(mEditor->questions[0]));
    QCOMPARE(QFileInfo::exists(site + "/ctv5.html"), published);
    // Regions 0 and 1 both have bubble value zero only after the Clear answer.
    QCOMPARE(region(0).bubblevalue == 0.0 && region(1).bubblevalue == 0.0, cleared);
    // Once per project: an answer other than Cancel is not asked for again.
    mEditor->window->action("acFilePublish")->trigger();
    // After Cancel a second publish asks again, making two questions; after any other answer it
    // does not ask.
    QCOMPARE(mEditor->questions.size(), published ? 1 : 2);
    Q_UNUSED(document);
}

void TestImportWindows::regionGridIsOneUndoStep()
{
    MapDocument *document = mEditor->document();
    const QString before = region(1).ToJSONText();
    const QString file = [&] {
        TfrmImportRegion grid(document->userMap().map.geometry, document->regions());
        Grid lines = grid.model()->withHeader();
        for (int r = 1; r < lines.size(); ++r) {
            lines[r][9] = QString::number(r * 10);
            lines[r][3] = "#102030";
        }
        QStringList text;
        for (const QStringList &line : lines)
            text.append(line.join('\t'));
        return writeFile(mEditor->dir, "heat.txt", utf16File(text));
    }();
    QStringList shown;
    whenOpen<TfrmImportRegion>([&](TfrmImportRegion *grid) {
        grid->setPrompt([&](const QString &text, QMessageBox::StandardButtons) {
            shown.append(text);
            return QMessageBox::Ok;
        });
        grid->importFile(file);
        grid->findChild<QPushButton *>("btnApply")->click();
    });
    mEditor->window->action("acEditRegionPropertiesInDataGrid")->trigger();
    // Only the success message appears: every line matched by id, so no region is left to ask
    // about.
    QCOMPARE(shown, QStringList{"The data is updated successfully!"});
    QCOMPARE(mEditor->undoStack()->count(), 1);
    QVERIFY(document->isModified());
    QCOMPARE(region(1).heatvalue, 20.0);
    QCOMPARE(region(1).fill, rgbColor(0x10, 0x20, 0x30));
    mEditor->undoStack()->undo();
    // Undo restores region 1 to the same JSON text as before the import.
    QCOMPARE(region(1).ToJSONText(), before);
    // Cancel leaves no step.
    whenOpen<TfrmImportRegion>([](TfrmImportRegion *grid) {
        grid->model()->setCell(0, 2, "x");
        grid->findChild<QPushButton *>("btnCancel")->click();
    });
    mEditor->window->action("acImportRegion")->trigger();
    QCOMPARE(mEditor->undoStack()->count(), 1);
    // Cancel after an edit pushes nothing. The count stays at the one step and the index at 0,
    // since that step was undone.
    QCOMPARE(mEditor->undoStack()->index(), 0);
}

void TestImportWindows::markerImportReadsSampleFile()
{
    MapDocument *document = mEditor->document();
    TfrmImportMarker grid(mEditor->context, document->userMap().map.marker,
                          document->userMap().map.categorylegend.categoryitems);
    Messages messages(grid);
    // A new marker grid starts with one blank row.
    QCOMPARE(grid.model()->rowCount(), 1);
    const QStringList samples = sampleMarkerDataFiles(mEditor->context.folders.systemFolder());
    // The last sample file is the world capitals list; its first row is Kabul.
    grid.importFile(samples.last());
    QCOMPARE(messages.texts, QStringList{"The data is updated successfully!"});
    QVERIFY(grid.model()->rowCount() > 100);
    QCOMPARE(grid.model()->cell(0, 0), "Kabul");
    QCOMPARE(grid.model()->cell(0, 10), "0");
    grid.apply();
    QCOMPARE(grid.result(), int(QDialog::Accepted));
    QCOMPARE(grid.markers().Count(), grid.model()->rowCount());
    const TcvMarkerItem *kabul = grid.markers().Items(0);
    QCOMPARE(kabul->lat, 34.52813);
    QCOMPARE(kabul->icon.path, "mapicons/icon009.svg");
    QCOMPARE(kabul->icon.width, 12.0);
    // A width of 12 gives an x anchor of -6, half the width negated, so the icon centres on its
    // point.
    QCOMPARE(kabul->icon.anchorx, -6.0);
    QCOMPARE(kabul->label.position, int(lpRight));
}

void TestImportWindows::markerImportAsksEveryThousandRecords()
{
    MapDocument *document = mEditor->document();
    QStringList lines = {QStringList(11, "h").join('\t')};
    for (int i = 0; i < 2500; ++i)
        lines.append(QString("M%1\t1\t2\t\tright\tmapicons/icon009.svg\t16\t\t\t\t0").arg(i));
    const QString file = writeFile(mEditor->dir, "many.txt", utf16File(lines));
    const std::tuple<QMessageBox::StandardButton, int, int> cases[] = {
        {QMessageBox::No, 1000, 1},
        {QMessageBox::YesToAll, 2500, 1},
        {QMessageBox::Yes, 2500, 2},
    };
    for (const auto &[answer, rows, questions] : cases) {
        TfrmImportMarker grid(mEditor->context, document->userMap().map.marker, {});
        QStringList asked;
        grid.setPrompt(
            [&, answer = answer](const QString &text, QMessageBox::StandardButtons buttons) {
                if (buttons == QMessageBox::Ok)
                    return QMessageBox::Ok;
                asked.append(text);
                return answer;
            });
        grid.importFile(file);
        // No stops at 1000 rows and YesToAll reads all 2500 after one question. Yes reads on to
        // 2000 and asks again, then reads the rest.
        QCOMPARE(grid.model()->rowCount(), rows);
        QCOMPARE(asked.size(), questions);
        QCOMPARE(asked.first(), "1000 records processed, are you sure to continue?");
    }
}

void TestImportWindows::markerImportRefusesLargeFile()
{
    MapDocument *document = mEditor->document();
    TfrmImportMarker grid(mEditor->context, document->userMap().map.marker, {});
    Messages messages(grid);
    QByteArray bytes = utf16File({QStringList(11, "h").join('\t')});
    // Padding to one byte over kMarkerDataFileLimit makes the file refused for its size before it
    // is read.
    bytes.append(QByteArray(kMarkerDataFileLimit + 1 - bytes.size(), 'x'));
    grid.importFile(writeFile(mEditor->dir, "large.txt", bytes));
    QCOMPARE(messages.texts, QStringList{"We recommend the datafile to be under 2MB in size."});
    // Of exactly the limit the file is read (and here refused for its one-field line).
    bytes.chop(1);
    grid.importFile(writeFile(mEditor->dir, "large.txt", bytes));
    QCOMPARE(messages.texts.last(), "Fail to update! The total number of columns does not match!");
    grid.importFile(
        writeFile(mEditor->dir, "header.txt", utf16File({QStringList(11, "h").join('\t')})));
    // A file with only the header line is refused for its row count, as it has no data line.
    QCOMPARE(messages.texts.last(), "Fail to update! The total number of rows does not match!");
    grid.pasteText(QStringList(11, "h").join('\t') + "\r\na\tb");
    QCOMPARE(messages.texts.last(), "Fail to update! The total number of columns does not match!");
}

void TestImportWindows::markerApplyChecks_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // An empty message means Apply succeeds; stored is the cell's text after Apply either way.
    QTest::addColumn<QString>("message"); // empty: Apply succeeds
    QTest::addColumn<QString>("stored");  // the cell after Apply
    const QString notReal = "The selected cell is not a valid floating point format!\r\nPlease use "
                            "\".\" as decimal separator:\r\n\r\ne.g 45.12";
    const QString range = "The selected cell is not a valid longitude/latitude value!\r\nPlease "
                          "ensure:\r\n\r\nLatitude in between -90 to 90\r\nLongitude in between "
                          "-180 to 180";
    // Columns are 1 latitude, 2 longitude, 4 label position, 5 icon path and 10 category; latitude
    // must lie within ±90 and longitude within ±180.
    QTest::newRow("latitude comma") << 1 << "45,1" << notReal << "45,1";
    QTest::newRow("latitude 95") << 1 << "95" << range << "95";
    QTest::newRow("longitude -181") << 2 << "-181" << range << "-181";
    // A position that is not recognised, like "Center" in capitals, is replaced with "right" and
    // Apply succeeds; lower-case "center" is kept.
    QTest::newRow("Center") << 4 << "Center"
                            << ""
                            << "right";
    QTest::newRow("center") << 4 << "center"
                            << ""
                            << "center";
    QTest::newRow("icon missing") << 5 << "mapicons/none.svg"
                                  << "The selected cell do not contain a valid icon path!"
                                  << "mapicons/none.svg";
    // An empty category is stored as "0"; only category 3 exists in the list built in the test.
    QTest::newRow("category empty") << 10 << ""
                                    << ""
                                    << "0";
    QTest::newRow("category text") << 10 << "a"
                                   << "The selected cell is not a valid integer value!"
                                   << "a";
    QTest::newRow("category unknown") << 10 << "7"
                                      << "The selected cell is not a valid Category ID!"
                                      << "7";
    QTest::newRow("category known") << 10 << "3"
                                    << ""
                                    << "3";
}

void TestImportWindows::markerApplyChecks()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    TcvCategoryItemList categories;
    // The only category the grid knows is id 3.
    categories.GetOrAdd(3)->name = "Cafés";
    TfrmImportMarker grid(mEditor->context, {}, categories);
    Messages messages(grid);
    DataGridModel *cells = grid.model();
    // Row 0 is valid, and row 1 holds 11 empty strings. Apply skips that blank row, so success
    // yields exactly one marker and failure none.
    cells->setRows(
        {{"Blank row below", "10", "20", "", "top", "mapicons/icon009.svg", "16", "", "", "", "0"},
         QStringList(11)});
    cells->setCell(0, column, text);
    grid.apply();
    QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(cells->cell(0, column), stored);
    QCOMPARE(grid.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    // On failure the bad cell becomes current and keeps its text.
    if (!message.isEmpty())
        QCOMPARE(grid.grid()->currentCell().column(), column);
    QCOMPARE(grid.markers().Count(), message.isEmpty() ? 1 : 0);
}

void TestImportWindows::markerApplyAddsMarkersAfterLargestId()
{
    TcvMarkerList markers;
    // With marker 41 already present, new markers are numbered 42 and 43.
    markers.GetOrAdd(41)->name = "Existing";
    TfrmImportMarker grid(mEditor->context, markers, {});
    // The grid's label style font size is applied to every new marker's label.
    grid.labelStyle().style.fontSize = 19;
    grid.model()->setRows(
        {{"A", "1.5", "2", "Label A", "left", "mapicons/icon009.svg", "20", "<b>A</b>",
          "http://a.example/", "_blank", ""},
         {"B", "-3", "4", "", "bottom", "mapicons/icon009.svg", "x", "", "", "", "0"}});
    grid.apply();
    QCOMPARE(grid.result(), int(QDialog::Accepted));
    const TcvMarkerList &after = grid.markers();
    QCOMPARE(after.Count(), 3);
    QCOMPARE(after.Find(41)->name, "Existing");
    const TcvMarkerItem *a = after.Find(42);
    QVERIFY(a && after.Find(43));
    // Size 20 gives width and height 20 and anchors of -10 on both axes.
    QCOMPARE(a->icon.width, 20.0);
    QCOMPARE(a->icon.height, 20.0);
    QCOMPARE(a->icon.anchorx, -10.0);
    QCOMPARE(a->icon.anchory, -10.0);
    QCOMPARE(a->label.text, "Label A");
    QCOMPARE(a->label.position, int(lpLeft));
    QCOMPARE(a->label.style.fontSize, 19);
    QCOMPARE(a->link_target, "_blank");
    // The size "x" is not a number, so the marker falls back to 16.
    QCOMPARE(after.Find(43)->icon.width, 16.0); // not a number
    QCOMPARE(after.Find(43)->lat, -3.0);
    QCOMPARE(menuEntries(grid, 0, 4),
             (QStringList{"Apply to all", "Top", "Bottom", "Left", "Right", "Center"}));
    triggerEntry(grid, 0, 4, "Center");
    QCOMPARE(grid.model()->cell(0, 4), "center");
    QCOMPARE(menuEntries(grid, 0, 6).size(), 10);
    // Column 6 offers 10 entries; the category column has a submenu, shown with a trailing ">".
    QCOMPARE(menuEntries(grid, 0, 10), (QStringList{"Apply to all", "Select Category>"}));
}

void TestImportWindows::markerBlankGridAddsNothing()
{
    TfrmImportMarker grid(mEditor->context, {}, {});
    Messages messages(grid, QMessageBox::Yes);
    // A row whose fields are all spaces counts as blank: Apply accepts it and adds no marker.
    grid.model()->setRows({QStringList(11, " ")});
    grid.apply();
    QCOMPARE(grid.result(), int(QDialog::Accepted));
    QCOMPARE(grid.markers().Count(), 0);
    // New, Delete and Delete All keep at least one row.
    grid.newRow();
    grid.newRow();
    QCOMPARE(grid.model()->rowCount(), 3);
    grid.deleteRow();
    QCOMPARE(grid.model()->rowCount(), 2);
    grid.deleteAll();
    // Delete All asks first, answered Yes here, and leaves one row.
    QCOMPARE(messages.texts, QStringList{"Are you sure to delete all records?"});
    QCOMPARE(grid.model()->rowCount(), 1);
    grid.model()->setCell(0, 0, "x");
    // Deleting the only row empties its 11 fields instead of removing it.
    grid.deleteRow();
    QCOMPARE(grid.model()->rows(), Grid{QStringList(11)});
}

namespace {

std::shared_ptr<const TcvCityList> testCities(const QTemporaryDir &dir)
{
    // Five cities, the last a duplicate of the first Springfield, IL. Names with region codes tell
    // the two US Springfields apart, and London and Leeds give a second country.
    const QString file = writeFile(
        dir, "city.js",
        R"({"cities":[{"name":"Springfield","country":"US","admin1":"IL","lat":39.8,"lng":-89.6},)"
        R"({"name":"London","country":"GB","admin1":"ENG","lat":51.5,"lng":-0.12},)"
        R"({"name":"Leeds","country":"GB","admin1":"ENG","lat":53.8,"lng":-1.55},)"
        R"({"name":"Springfield","country":"US","admin1":"MA","lat":42.1,"lng":-72.6},)"
        R"({"name":"Springfield","country":"US","admin1":"IL","lat":39.8,"lng":-89.6}]})");
    auto cities = std::make_shared<TcvCityList>();
    cities->LoadFromFile(file);
    return cities;
}

} // namespace

void TestImportWindows::citiesListedByCountry()
{
    // Given an empty country code the dialog starts on US, whose entries read name,admin1,country;
    // the duplicate Springfield is listed once.
    TfrmAddCities dialog(mEditor->context, {}, testCities(mEditor->dir), QString(), QString());
    QCOMPARE(dialog.countryCode(), "US");
    QCOMPARE(listTexts(dialog.cityList()), (QStringList{"Springfield,IL,US", "Springfield,MA,US"}));
    dialog.countries()->setCurrentIndex(dialog.countries()->findData("GB"));
    // GB entries read name,country and keep the file's order, London before Leeds.
    QCOMPARE(listTexts(dialog.cityList()), (QStringList{"London,GB", "Leeds,GB"}));
    QCOMPARE(dialog.sizeField()->text(), "16");
    QCOMPARE(dialog.labelPosition()->currentText(), "right");
    QCOMPARE(dialog.iconPath(), "mapicons/icon017.svg");
    // A country code and icon path passed in are restored as the dialog's choices.
    TfrmAddCities again(mEditor->context, {}, testCities(mEditor->dir), "GB",
                        "mapicons/icon009.svg");
    QCOMPARE(again.countryCode(), "GB");
    QCOMPARE(again.iconPath(), "mapicons/icon009.svg");
}

void TestImportWindows::citiesSearchAndPick()
{
    TfrmAddCities dialog(mEditor->context, {}, testCities(mEditor->dir), "GB", QString());
    dialog.show();
    // "le" makes Leeds current; appending "x" gives "lex", which matches no city, so the current
    // item stays.
    QTest::keyClicks(dialog.searchField(), "le");
    QCOMPARE(dialog.cityList()->currentItem()->text(), "Leeds,GB");
    QTest::keyClicks(dialog.searchField(), "x"); // no city: nothing changes
    QCOMPARE(dialog.cityList()->currentItem()->text(), "Leeds,GB");
    dialog.cityList()->selectAll();
    dialog.addSelectedCities();
    // Adding the same cities again adds nothing; each is listed once.
    dialog.addSelectedCities(); // already listed
    QCOMPARE(listTexts(dialog.selectedList()), (QStringList{"London,GB", "Leeds,GB"}));
    dialog.selectedList()->setCurrentRow(0);
    dialog.deleteSelected();
    QCOMPARE(listTexts(dialog.selectedList()), QStringList{"Leeds,GB"});
    // After deleting row 0 the row now at 0 becomes current.
    QCOMPARE(dialog.selectedList()->currentRow(), 0);
}

void TestImportWindows::citiesTypedCoordinates_data()
{
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lng");
    QTest::addColumn<QString>("entry");
    // Out-of-range latitudes become ±89.5, and longitudes wrap by 360. For example 190 becomes
    // -170, -190 becomes 170, and 900 less 720 is 180, listed as -180. Text that is not a number
    // becomes 0, and the entry reads (lat,lng).
    QTest::newRow("beyond both ranges") << "95"
                                        << "190"
                                        << "(89.5,-170)";
    QTest::newRow("far west") << "-95"
                              << "-190"
                              << "(-89.5,170)";
    QTest::newRow("twice round") << "10"
                                 << "900"
                                 << "(10,-180)";
    QTest::newRow("not numbers") << "north"
                                 << "1,5"
                                 << "(0,0)";
    QTest::newRow("in range") << "51.5"
                              << "-0.125"
                              << "(51.5,-0.125)";
}

void TestImportWindows::citiesTypedCoordinates()
{
    QFETCH(QString, lat);
    QFETCH(QString, lng);
    QFETCH(QString, entry);
    TfrmAddCities dialog(mEditor->context, {}, testCities(mEditor->dir), QString(), QString());
    dialog.latitudeField()->setText(lat);
    dialog.longitudeField()->setText(lng);
    dialog.addCoordinate();
    QCOMPARE(listTexts(dialog.selectedList()), QStringList{entry});
    // Adding a coordinate empties the latitude field.
    QVERIFY(dialog.latitudeField()->text().isEmpty());
}

void TestImportWindows::citiesProcessMakesMarkers()
{
    TcvMarkerList markers;
    markers.GetOrAdd(41);
    TfrmAddCities dialog(mEditor->context, markers, testCities(mEditor->dir), QString(), QString());
    // Row 1 of the US list is Springfield,MA,US.
    dialog.cityList()->item(1)->setSelected(true);
    dialog.addSelectedCities();
    dialog.latitudeField()->setText("1");
    dialog.longitudeField()->setText("2");
    dialog.addCoordinate();
    // Setting the size fills the height field too, and size 20 gives an x anchor of -10.
    dialog.setIconSize("20");
    QCOMPARE(dialog.findChild<QLineEdit *>("edtIconHeight")->text(), "20");
    dialog.labelShown()->setChecked(true);
    // Position index 0 is top, stored as lpTop.
    dialog.labelPosition()->setCurrentIndex(0);
    dialog.infoboxShown()->setChecked(true);
    dialog.process();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const TcvMarkerList &after = dialog.markers();
    // Marker 41 plus the city, numbered 42, and the typed coordinate, numbered 43, named by its
    // (1,2) entry.
    QCOMPARE(after.Count(), 3);
    const TcvMarkerItem *city = after.Find(42);
    QCOMPARE(city->name, "Springfield,MA,US");
    QCOMPARE(city->lat, 42.1);
    QCOMPARE(city->icon.path, "mapicons/icon017.svg");
    QCOMPARE(city->icon.anchorx, -10.0);
    QCOMPARE(city->label.text, "Springfield,MA,US");
    QCOMPARE(city->label.position, int(lpTop));
    QCOMPARE(city->infobox, "Springfield,MA,US");
    QCOMPARE(after.Find(43)->name, "(1,2)");
}

void TestImportWindows::citiesLoadInBackground()
{
    std::shared_ptr<const TcvCityList> delivered;
    // Without a city list the dialog loads its own in the background and keeps the city list
    // disabled until it is ready.
    TfrmAddCities dialog(mEditor->context, {}, nullptr, QString(), QString());
    connect(&dialog, &TfrmAddCities::citiesLoaded, this,
            [&](std::shared_ptr<const TcvCityList> cities) { delivered = cities; });
    QVERIFY(!dialog.citiesReady());
    QVERIFY(!dialog.cityList()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dialog.citiesReady(), 60000);
    QVERIFY(delivered && delivered->Count() > 1000);
    QVERIFY(dialog.cityList()->count() > 100);
    // Once loaded, the list shows only US entries, the country chosen when none is given.
    QCOMPARE(listTexts(dialog.cityList()).filter(QRegularExpression(",US$")).size(),
             dialog.cityList()->count());
}

void TestImportWindows::pieGridShowsAndStoresEightValues()
{
    MapDocument *document = mEditor->document();
    region(0).pievalue = "1,2,3,4,5";
    TfrmImportPieChart grid(document->userMap().map.geometry, document->regions());
    Messages messages(grid);
    DataGridModel *cells = grid.model();
    // A stored value of "1,2,3,4,5" spreads over columns 3 to 10, with the three missing values
    // left empty.
    QCOMPARE(cells->rows()[0].mid(3), (QStringList{"1", "2", "3", "4", "5", "", "", ""}));
    for (int r = 1; r < cells->rowCount(); ++r)
        for (int c = 3; c <= 10; ++c)
            cells->setCell(r, c, "0");
    grid.apply();
    QCOMPARE(messages.texts, QStringList{kFloatMessage});
    // Every other row is zeroed, so Apply fails on row 0 at column 8, its first empty value.
    QCOMPARE(grid.grid()->currentCell().column(), 8);
    QCOMPARE(grid.result(), int(QDialog::Rejected));
    QCOMPARE(menuEntries(grid, 0, 3),
             (QStringList{"Reset this column's data to zero", "Reset this row's data to zero"}));
    QCOMPARE(menuEntries(grid, 0, 2), QStringList());
    triggerEntry(grid, 0, 5, "Reset this row's data to zero");
    for (int c = 3; c <= 10; ++c)
        cells->setCell(0, c, QString::number(c - 2) + " ");
    cells->setCell(cells->rowCount() - 1, 10, "9\r\n");
    grid.apply();
    QCOMPARE(grid.result(), int(QDialog::Accepted));
    QCOMPARE(grid.regions().Items(0)->pievalue, "1,2,3,4,5,6,7,8");
    QCOMPARE(grid.regions().Items(grid.regions().Count() - 1)->pievalue, "0,0,0,0,0,0,0,9");
}

void TestImportWindows::pieImportMatchesById()
{
    MapDocument *document = mEditor->document();
    TfrmImportPieChart grid(document->userMap().map.geometry, document->regions());
    Messages messages(grid);
    Grid lines = grid.model()->withHeader();
    std::reverse(lines.begin() + 1, lines.end());
    // The first data line in the file belongs to the last region, as the rows were reversed. Its
    // field """42""" is stored as "42" in that region's row, matched by id.
    lines[1][3] = "\"\"\"42\"\"\"";
    QStringList text;
    for (const QStringList &line : lines)
        text.append(line.join('\t'));
    grid.importFile(writeFile(mEditor->dir, "pie.txt", utf16File(text)));
    QCOMPARE(messages.texts, QStringList{"The data is updated successfully!"});
    QCOMPARE(grid.model()->cell(grid.model()->rowCount() - 1, 3), "42");
    // With one line fewer the file is refused for its row count.
    text.removeLast();
    grid.importFile(writeFile(mEditor->dir, "pie.txt", utf16File(text)));
    QCOMPARE(messages.texts.last(), "Fail to update! The total number of rows does not match!");
}

void TestImportWindows::legendFromSource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("texts");
    // Each symbol is the entry type, then the icon path or colour, and for some sources the
    // opacity.
    QTest::addColumn<QStringList>("symbols"); // type and what it shows
    QTest::addColumn<QString>("message");
    // Entries are named after what they show; without names, numbered.
    QTest::newRow("markers") << int(LegendSource::Markers) << QStringList{"a", "b"}
                             << QStringList{"2 mapicons/a.svg", "2 mapicons/b.svg"}
                             << "2 items added to map legend.";
    QTest::newRow("discrete heat map")
        << int(LegendSource::DiscreteHeatMap) << QStringList{"< 10", "10 to 20", ">= 20"}
        << QStringList{"3 #FF0000", "3 #00FF00", "3 #0000FF"} << "3 items added to map legend.";
    QTest::newRow("region colours")
        << int(LegendSource::RegionColors) << QStringList{"Brazil, Chile", "Peru"}
        << QStringList{"3 #112233", "3 #445566"} << "2 item(s) added to map legend.";
    QTest::newRow("paths and curves")
        << int(LegendSource::PathColors) << QStringList{"Item 5", "Item 6", "Item 7"}
        << QStringList{"4 #010203 1", "4 #010203 0.5", "4 #0A0B0C 1"}
        << "3 item(s) added to map legend.";
    QTest::newRow("pie chart") << int(LegendSource::PieChart) << QStringList{"Item 1", "Item 2"}
                               << QStringList{"3 #AA0000 0.7", "3 #00AA00 0.7"}
                               << "2 item(s) added to map legend.";
    QTest::newRow("polygons and rectangles")
        << int(LegendSource::AreaColors) << QStringList{"Item 5", "Item 6"}
        << QStringList{"3 #123456 0.5", "3 #123456 0.25"} << "2 item(s) added to map legend.";
}

void TestImportWindows::legendFromSource()
{
    QFETCH(int, source);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, symbols);
    QFETCH(QString, message);
    TcvMap map;
    // Markers 1 to 4 use a, b, a and an upper-case A path. The two icons are listed once each in
    // first-seen order, so the upper-case path counts as a.
    for (int i = 1; i <= 4; ++i)
        map.marker.GetOrAdd(i)->icon.path = i == 2   ? "mapicons/b.svg"
                                            : i == 4 ? "MAPICONS/A.svg"
                                                     : "mapicons/a.svg";
    map.heatmap.heattype = "discrete";
    // The range set " 10,20 " with three colours gives "< 10", "10 to 20" and ">= 20".
    map.heatmap.discrete.rangeset = " 10,20 ";
    map.heatmap.discrete.colorset = "#FF0000,#00FF00,#0000FF";
    const char *const regionNames[] = {"Brazil", "Peru", "Chile"};
    for (int i = 1; i <= 3; ++i) {
        // Brazil and Chile share a fill, so they make one entry titled "Brazil, Chile", and Peru
        // another.
        map.geometry.GetOrAdd(i)->fill =
            i == 2 ? rgbColor(0x44, 0x55, 0x66) : rgbColor(0x11, 0x22, 0x33);
        map.geometry.GetOrAdd(i)->title = QLatin1String(regionNames[i - 1]);
    }
    // Path 1 and curve 1 share stroke and opacity, so they make one entry; the four lines give
    // three. Unnamed entries are titled "Item" with their id.
    const std::tuple<TcvMapPathItem *, TColor, double> lines[] = {
        {map.mappath.GetOrAdd(1), rgbColor(1, 2, 3), 1},
        {map.mappath.GetOrAdd(2), rgbColor(1, 2, 3), 0.5},
        {map.mapcurve.GetOrAdd(1), rgbColor(1, 2, 3), 1},
        {map.mapcurve.GetOrAdd(2), rgbColor(10, 11, 12), 1},
    };
    for (const auto &[line, stroke, opacity] : lines) {
        line->style.stroke = stroke;
        line->style.strokeOpacity = opacity;
    }
    map.piechart.colorset = " #AA0000,#00AA00 ";
    map.piechart.opacity = 0.7;
    map.mappoly.GetOrAdd(1)->fill = rgbColor(0x12, 0x34, 0x56);
    map.maprect.GetOrAdd(1)->fill = rgbColor(0x12, 0x34, 0x56);
    // Polygon 1 and rectangle 2, whose opacity is left as constructed, share an entry shown at
    // 0.5; rectangle 1 at 0.25 makes the second.
    map.maprect.GetOrAdd(1)->fillOpacity = 0.25;
    map.maprect.GetOrAdd(2)->fill = rgbColor(0x12, 0x34, 0x56);

    // The last argument is the highest existing id, so entries are numbered from 5 on, as checked
    // for each entry.
    const GeneratedLegend generated = generateLegendEntries(map, LegendSource(source), 4);
    QStringList gotTexts;
    QStringList gotSymbols;
    for (const TcvMapLegendKeyItem &entry : generated.entries) {
        gotTexts.append(entry.text);
        QString symbol = QString::number(entry.type) + ' ';
        if (entry.type == lkIcon)
            symbol += entry.image;
        else
            symbol += ColorToHex(entry.type == lkLine ? entry.stroke : entry.fill);
        // Opacity is compared only for sources whose expected symbols carry it.
        if (symbols.first().count(' ') == 2)
            symbol += ' ' + QString::number(entry.opacity);
        gotSymbols.append(symbol);
        QCOMPARE(entry.id, 5 + gotTexts.size() - 1);
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotSymbols, symbols);
    QCOMPARE(generated.message, message);

    // Sources without items add nothing; a heat map of another type says why.
    TcvMap empty;
    // The pie colour set is cleared so the pie chart source finds nothing. A default map's heat
    // type is not discrete, so that source answers with its message.
    empty.piechart.colorset.clear();
    const GeneratedLegend none = generateLegendEntries(empty, LegendSource(source), 0);
    QVERIFY(none.entries.isEmpty());
    QCOMPARE(none.message,
             source == int(LegendSource::DiscreteHeatMap)
                 ? "We only support importing heat map color setting for discrete range color type."
                 : QString());
}

void TestImportWindows::legendFromRangesNamesNoData()
{
    TcvMap map;
    map.heatmap.heattype = "discrete";
    // One boundary with two colours gives two ranges. Region 1 has its heat map switched off,
    // which adds a third entry, "No data", in #E0E0E0.
    map.heatmap.discrete.rangeset = "10";
    map.heatmap.discrete.colorset = "#FF0000,#00FF00";
    map.geometry.GetOrAdd(1)->disableHeatMap = true;
    map.geometry.GetOrAdd(2);
    const GeneratedLegend generated = generateLegendEntries(map, LegendSource::DiscreteHeatMap, 1);
    QCOMPARE(generated.entries.size(), 3);
    QCOMPARE(generated.entries.last().text, "No data");
    QCOMPARE(ColorToHex(generated.entries.last().fill), "#E0E0E0");
    QCOMPARE(generated.message, "3 items added to map legend.");
}

void TestImportWindows::legendWindowAddsOneStep()
{
    MapDocument *document = mEditor->document();
    auto *marker = document->userMap().map.marker.GetOrAdd(1);
    marker->icon.path = "mapicons/icon009.svg";
    // A new legend asks for entries at once; Close adds none but counts as an edit.
    whenOpen<TfrmMapLegendImport>([](TfrmMapLegendImport *dialog) { dialog->reject(); });
    mEditor->window->action("sbMapLegend")->trigger();
    // Waiting until no modal widget remains, then briefly, lets the action finish after its dialog
    // closes.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTest::qWait(50);
    // The new legend keeps the one entry it starts with even though the dialog was closed.
    QCOMPARE(document->userMap().map.maplegend.Count(), 1);
    const int legendId = document->userMap().map.maplegend.Items(0)->id;
    QCOMPARE(document->userMap().map.maplegend.Items(0)->items.Count(), 1);
    // The clean mark and empty questions let later checks see only what the Wizard button does.
    mEditor->undoStack()->setClean();
    mEditor->questions.clear();
    // The page's Wizard button: markers give one entry, one step, its message.
    document->setSelection(Selection::element(ElementKind::MapLegend, legendId));
    auto *page = mEditor->window->findChild<MapLegendPage *>();
    QVERIFY(page);
    whenOpen<TfrmMapLegendImport>([](TfrmMapLegendImport *dialog) {
        dialog->setSource(LegendSource::Markers);
        dialog->findChild<QPushButton *>("btnGenerate")->click();
    });
    emit page->legendImportRequested();
    const TcvMapLegendItem *legend = document->userMap().map.maplegend.Find(legendId);
    QCOMPARE(legend->items.Count(), 2);
    QCOMPARE(legend->items.Items(1)->image, "mapicons/icon009.svg");
    // The entry is named after the icon file's base name.
    QCOMPARE(legend->items.Items(1)->text, "icon009");
    QCOMPARE(mEditor->questions, QStringList{"1 items added to map legend."});
    QCOMPARE(page->entryRow(), 1);
    // Two steps: creating the legend and the Wizard's addition. One undo removes only the added
    // entry.
    QCOMPARE(mEditor->undoStack()->count(), 2);
    mEditor->undoStack()->undo();
    QCOMPARE(document->userMap().map.maplegend.Find(legendId)->items.Count(), 1);
}

// Pictures of every window for a look by eye; run once more with QT_SCALE_FACTOR=2.
void TestImportWindows::pictures()
{
    MapDocument *document = mEditor->document();
    // Each window is shown and given a moment to lay out before its picture is kept under an
    // "import-" name.
    const auto keep = [](QWidget *window, const QString &name) {
        window->show();
        QTest::qWait(50);
        keepPicture(window, "import-" + name);
    };
    TfrmImportWizard wizard;
    keep(&wizard, "wizard");
    TfrmImportDataFile plain;
    keep(&plain, "datafile");
    TfrmImportDataFile samples(mEditor->context.folders.systemFolder());
    keep(&samples, "datafile-samples");
    TfrmImportRegion regions(document->userMap().map.geometry, document->regions());
    keep(&regions, "regions");
    TfrmImportMarker markers(mEditor->context, {}, {});
    // The marker grid's success message is collected instead of shown, so the import does not stop
    // the run.
    Messages quiet(markers);
    markers.importFile(sampleMarkerDataFiles(mEditor->context.folders.systemFolder()).first());
    keep(&markers, "markers");
    TfrmAddCities cities(mEditor->context, {}, testCities(mEditor->dir), QString(), QString());
    cities.cityList()->item(0)->setSelected(true);
    cities.addSelectedCities();
    keep(&cities, "cities");
    TfrmImportPieChart pie(document->userMap().map.geometry, document->regions());
    keep(&pie, "piechart");
    TfrmMapLegendImport legend;
    keep(&legend, "legend");
}

QTEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
