// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map, range editor, bubble chart, pie chart and group highlight windows, driven as
// a user drives them from the main window's commands, with a recording page: what each sends
// on OK and on Cancel, what the document keeps, and undo.
#include "bridge/recordingpagehost.h"
#include "child.h"
#include "context/editorcontext.h"
#include "editor/mainwindow.h"
#include "editorwindow.h"
#include "modal.h"
#include "visualisation/chartdialogs.h"
#include "visualisation/grouphighlighthelp.h"
#include "visualisation/heatmapdialog.h"
#include "visualisation/heatmapdiscretedialog.h"

#include "bridge/statements.h"
#include "document/commands/usermapcommands.h"
#include "visualisation/colorvision.h"
#include "widgets/colorbutton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A colour chosen in a colour button, as the button reports it.
void chooseColor(ColorButton *button, const QColor &color)
{
    // The button is given the colour first so its own face matches, then colorChosen is emitted by
    // hand so every handler the dialog connected to it runs as after a real pick; the heat map,
    // range editor and bubble chart cases all pick colours this way.
    button->setColor(color);
    emit button->colorChosen(color);
}

// Collects every row's text from top to bottom, so a whole list can be checked with one QCOMPARE;
// an empty list gives an empty QStringList.
QStringList texts(QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

// Names the picture by the scale it was taken at: QT_SCALE_FACTOR unset, empty or exactly "1"
// gives "100", and any other value, such as "2" or "1.5", gives "200".
QString scaleSuffix()
{
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return scale.isEmpty() || scale == "1" ? QStringLiteral("100") : QStringLiteral("200");
}

void keepPicture(QWidget *window, const QString &name)
{
    // mkpath also succeeds when the folder already exists, so every run can call it before saving.
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/editor"));
    // Sizing to the size hint first makes the grab show the window at its natural size; the file
    // is then, for example, heatmap-100.png, written again on each run.
    window->adjustSize();
    window->grab().save(
        QStringLiteral(PROGRAMDIR "artefacts/editor/%1-%2.png").arg(name, scaleSuffix()));
}

} // namespace

// Qt Test runs each private slot below as one case, with init before and cleanup after each, so
// every case gets a fresh main window and recording page.
class TestDataDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void heatMapOkIsOneStepAndSwitchesFollow();
    // Supplies the rows for heatMapCancel; Qt Test runs that case once per row, with changeFirst
    // fetched from the row.
    void heatMapCancel_data();
    void heatMapCancel();
    void heatMapControlsFollowTheType();
    void rangeEditorAddDeleteAndValidate();
    void rangeEditorColors();
    void rangeEditorColorVision();
    void suggestedClassesPaletteAndLegend();
    void bubbleChart();
    void bubbleChartCancelSendsNothing();
    void pieChart();
    void pieChartSchemeThenCancel();
    void groupHighlightHelp();
    void pictures();

private:
    // Opens a new project from the template and clears the recorded statements; it returns false
    // when no document results, so callers wrap it in QVERIFY.
    bool newWorld();
    // Only the heat map statements, in the order they were sent.
    QStringList heatMapStatements() const;
    // Writes heat values to regions in one undo step and drops what that step sent.
    void setHeatValues(const QList<std::pair<int, double>> &values);

    // The shared main-window fixture; the pointers below are its parts.
    std::unique_ptr<EditorWindow> mEditor;
    // Not owned: these point into mEditor and are set again in each init, because cleanup destroys
    // what they point at.
    QTemporaryDir *mDir = nullptr;
    EditorContext *mContext = nullptr;
    RecordingPageHost *mHost = nullptr;
    TfrmMain *mWindow = nullptr;
};

void TestDataDialogs::init()
{
    // A new fixture per case keeps undo stacks, recorded statements and settings from carrying
    // over between cases.
    mEditor = std::make_unique<EditorWindow>();
    mDir = &mEditor->dir;
    mContext = &mEditor->context;
    mHost = mEditor->host;
    mWindow = mEditor->window.get();
    // Every question the window would put to the user is answered No without showing a box, so no
    // case stops on a prompt; the question text is ignored.
    mWindow->setQuestionAnswerProvider([](const QString &) { return int(QMessageBox::No); });
}

void TestDataDialogs::cleanup()
{
    // Cases that build dialogs on their own never open a project, hence the null check; marking
    // the document saved before the reset means the window is torn down without unsaved changes.
    if (mWindow->document())
        mWindow->document()->markSaved();
    mEditor.reset();
}

bool TestDataDialogs::newWorld()
{
    // Fails if the creation call reports failure or leaves no document; on success the statements
    // sent while loading the template are dropped, so each case sees only what its own actions
    // send.
    if (!mWindow->NewProjectFromTemplate(101, 1) || !mWindow->document())
        return false;
    mHost->statements.clear();
    return true;
}

QStringList TestDataDialogs::heatMapStatements() const
{
    QStringList result;
    for (const QString &statement : mHost->statements) {
        // Matching on the call's opening keeps the order in which they were sent and skips every
        // other statement, such as the legend statements sent on the same OK.
        if (statement.startsWith(QLatin1String("ctv5.setHeatMap(")))
            result.append(statement);
    }
    return result;
}

void TestDataDialogs::setHeatValues(const QList<std::pair<int, double>> &values)
{
    MapDocument *document = mWindow->document();
    QList<TcvGeometryItem> regions;
    for (const auto &[id, value] : values) {
        TcvGeometryItem region;
        // An id already in the map starts from its stored region so its other fields survive; an
        // id not yet there starts from a default TcvGeometryItem, and only id and heat value are
        // set.
        if (const TcvGeometryItem *existing = document->userMap().map.geometry.Find(id))
            region = *existing;
        region.id = id;
        region.heatvalue = value;
        regions.append(region);
    }
    // All values go in one ChangeRegionsCommand, so the seeding is a single undo step, taken
    // before any step count is read.
    document->undoStack()->push(
        new ChangeRegionsCommand(document, QStringLiteral("Heat values"), regions));
    // Whatever the push sent to the page is discarded, so the checks see only the dialog's
    // statements.
    mHost->statements.clear();
}

void TestDataDialogs::heatMapOkIsOneStepAndSwitchesFollow()
{
    QVERIFY(newWorld());
    MapDocument *document = mWindow->document();
    // Taken after newWorld, so the comparison counts only the step the dialog's OK adds.
    const int steps = document->undoStack()->count();
    QList<SettingChange> settings;
    // Collects every settingChanged the document emits from here on; exactly one HeatMap change is
    // expected from the OK.
    connect(document, &MapDocument::settingChanged, this,
            [&settings](SettingChange change) { settings.append(change); });

    // Discrete with no ranges yet, turned on.
    whenOpen<TfrmHeatMap>([](TfrmHeatMap *dialog) {
        // The handler is registered before the command is triggered and runs once the dialog is
        // open; the clicks go in the user's order: switch on, choose discrete, then OK.
        child<QToolButton>(dialog, "sbOn")->click();
        child<QRadioButton>(dialog, "rbDiscreteType")->click();
        child<QPushButton>(dialog, "bbOk")->click();
    });
    // Triggering the command runs the dialog to its end, so the checks below see the state after
    // OK.
    mWindow->action(QStringLiteral("acEditHeatMap"))->trigger();

    // A reference, so it shows the document's current heat map after the undo and redo further
    // down as well.
    const TcvHeatMap &stored = document->userMap().map.heatmap;
    QVERIFY(stored.enable);
    QCOMPARE(stored.heattype, "discrete");
    // Discrete with no ranges chosen stores empty range and colour texts rather than refusing the
    // OK.
    QCOMPARE(stored.discrete.rangeset, "");
    QCOMPARE(stored.discrete.colorset, "");
    QCOMPARE(document->undoStack()->count(), steps + 1);
    // The page ends on the document's heat map; the region switches hear of it.
    const QString expected = PageStatements::setHeatMap(document->userMapId(), stored);
    // Only the last heat map statement is compared with the stored heat map, so any preview
    // statements sent before it do not matter.
    QCOMPARE(heatMapStatements().last(), expected);
    QCOMPARE(settings.size(), 1);
    QVERIFY(settings.first() == SettingChange::HeatMap);

    // Undo sends the previous settings.
    mHost->statements.clear();
    // The recorded statements were cleared just before, so the check below sees only what the undo
    // sends.
    mWindow->action(QStringLiteral("acEditUndo"))->trigger();
    QVERIFY(!stored.enable);
    // The undone state equals a default TcvHeatMap here, so exactly one statement carrying the
    // defaults is expected.
    QCOMPARE(heatMapStatements(),
             QStringList{PageStatements::setHeatMap(document->userMapId(), TcvHeatMap())});

    // Turning off again with OK puts the switch to Off: enable false is stored and sent.
    mWindow->action(QStringLiteral("acEditRedo"))->trigger();
    // Redo has brought back the enabled discrete heat map, so this dialog opens with the switch on
    // and OK has something to turn off.
    whenOpen<TfrmHeatMap>([](TfrmHeatMap *dialog) {
        child<QToolButton>(dialog, "sbOff")->click();
        // accept() is called directly and is expected to store the same as the OK button would.
        dialog->accept();
    });
    mWindow->action(QStringLiteral("acEditHeatMap"))->trigger();
    QVERIFY(!document->userMap().map.heatmap.enable);
    // The off switch is reported as a HeatMap setting change, as the on switch was.
    QVERIFY(settings.last() == SettingChange::HeatMap);
}

void TestDataDialogs::heatMapCancel_data()
{
    // changeFirst false cancels at once; true first switches on and picks an end colour, so Cancel
    // has previews to take back.
    QTest::addColumn<bool>("changeFirst");
    QTest::newRow("untouched") << false;
    QTest::newRow("after a previewed change") << true;
}

void TestDataDialogs::heatMapCancel()
{
    QFETCH(bool, changeFirst);
    QVERIFY(newWorld());
    MapDocument *document = mWindow->document();
    const int steps = document->undoStack()->count();
    // The JSON text of the heat map before the dialog is what both rows compare with after Cancel.
    const QString before = document->userMap().map.heatmap.ToJSONText();
    QStringList previews;
    // Captures by reference, so the previews gathered inside the dialog are still readable after
    // it closes.
    whenOpen<TfrmHeatMap>([&](TfrmHeatMap *dialog) {
        if (changeFirst) {
            child<QToolButton>(dialog, "sbOn")->click();
            chooseColor(child<ColorButton>(dialog, "cpbEndColor"), QColor(0, 0, 255));
            // Read while the dialog is still open, before Cancel, so these are the live previews:
            // one per change, first the switch, then the colour.
            previews = heatMapStatements();
        }
        child<QPushButton>(dialog, "bbCancel")->click();
    });
    mWindow->action(QStringLiteral("acEditHeatMap"))->trigger();

    QCOMPARE(document->userMap().map.heatmap.ToJSONText(), before);
    // Cancel leaves no undo step, whether or not anything was previewed.
    QCOMPARE(document->undoStack()->count(), steps);
    if (!changeFirst) {
        // With no change made, Cancel sends nothing at all, not even a restoring statement.
        QVERIFY(mHost->statements.isEmpty());
        return;
    }
    // The map showed each change at once, and is put back on Cancel.
    QCOMPARE(previews.size(), 2);
    QVERIFY(previews.last().contains(QLatin1String("\"enable\":true")));
    QVERIFY(previews.last().contains(QLatin1String("\"endcolor\":\"#0000FF\"")));
    // The last heat map statement carries the document's unchanged heat map, so the page ends
    // where it started.
    QCOMPARE(heatMapStatements().last(),
             PageStatements::setHeatMap(document->userMapId(), document->userMap().map.heatmap));
}

void TestDataDialogs::heatMapControlsFollowTheType()
{
    // A default TcvHeatMap and the dialog built directly, without the main window or a document,
    // to check the controls' starting state.
    TcvHeatMap heatMap;
    TfrmHeatMap dialog(heatMap, {});
    auto *gradient = child<GradientStrip>(&dialog, "ghColorGradient");
    // The gradient strip starts on the default continuous start and end colours.
    QCOMPARE(gradient->startColor(), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(gradient->endColor(), QColor(0x80, 0, 0));
    QVERIFY(child<QRadioButton>(&dialog, "rbContinuousType")->isChecked());
    QVERIFY(child<QToolButton>(&dialog, "sbOff")->isChecked());
    QVERIFY(child<ColorButton>(&dialog, "cpbStartColor")->isEnabled());
    // In continuous mode the discrete range button and its highlight colour are disabled, while
    // the continuous colours are enabled.
    QVERIFY(!child<QPushButton>(&dialog, "bbDiscreteTypeSetting")->isEnabled());
    QVERIFY(!child<ColorButton>(&dialog, "cpbDiscreteHighlight")->isEnabled());

    // A new start colour moves the strip at once, before OK.
    chooseColor(child<ColorButton>(&dialog, "cpbStartColor"), QColor(0x12, 0x34, 0x56));
    QCOMPARE(gradient->startColor(), QColor(0x12, 0x34, 0x56));
    // rgbColor gives the stored form of the same colour, so the dialog's working copy changed
    // along with the strip.
    QCOMPARE(dialog.heatMap().continuous.startcolor, rgbColor(0x12, 0x34, 0x56));

    // Switching type changes the working heat type at once and swaps which colour controls are
    // enabled.
    child<QRadioButton>(&dialog, "rbDiscreteType")->click();
    QCOMPARE(dialog.heatMap().heattype, "discrete");
    // QVERIFY2 reports the name of whichever continuous control is still enabled.
    for (const char *name : {"cpbStartColor", "cpbEndColor", "cpbContinuousHighlight"})
        QVERIFY2(!child<QWidget>(&dialog, name)->isEnabled(), name);
    QVERIFY(child<QPushButton>(&dialog, "bbDiscreteTypeSetting")->isEnabled());
    chooseColor(child<ColorButton>(&dialog, "cpbDiscreteHighlight"), QColor(0, 255, 0));
    QCOMPARE(dialog.heatMap().discrete.highlightcolor, rgbColor(0, 255, 0));
    // Each type keeps its own highlight colour: picking the discrete one leaves the continuous one
    // at its default red.
    QCOMPARE(dialog.heatMap().continuous.highlightcolor, rgbColor(255, 0, 0));
}

void TestDataDialogs::rangeEditorAddDeleteAndValidate()
{
    // A discrete heat map with no ranges, so the range editor starts empty.
    TcvHeatMap heatMap;
    heatMap.heattype = QStringLiteral("discrete");
    TfrmHeatMap dialog(heatMap, {});
    QString refusal;
    // editRanges further down opens the range editor; this handler drives it and, nested inside
    // it, the limit input and the message box the input may raise.
    whenOpen<TfrmHeatMapDiscrete>([&](TfrmHeatMapDiscrete *editor) {
        auto *del = child<QPushButton>(editor, "bbDelete");
        // With no limits there is nothing to delete or generate.
        QVERIFY(!del->isEnabled());
        QVERIFY(!child<QPushButton>(editor, "bbGenerate")->isEnabled());
        // Not a number: the message, and the input stays open until a valid list.
        whenOpen<TfrmHeatMapDiscreteInput>([&](TfrmHeatMapDiscreteInput *input) {
            child<QLineEdit>(input, "edNewValue")->setText(QStringLiteral("30, ten"));
            // Registered before the OK that raises it; the box text is kept for the check after
            // editRanges returns.
            whenOpen<QMessageBox>([&](QMessageBox *box) {
                refusal = box->text();
                box->accept();
            });
            child<QPushButton>(input, "bbOk")->click();
            // The refused input stays open, so the same dialog can be corrected and confirmed.
            QVERIFY(input->isVisible());
            // Spaces around the commas and an unsorted order are both accepted; the limits come
            // out sorted as 10, 20, 30.
            child<QLineEdit>(input, "edNewValue")->setText(QStringLiteral("30, 10 ,20"));
            child<QPushButton>(input, "bbOk")->click();
        });
        child<QPushButton>(editor, "bbAdd")->click();

        auto *ranges = child<QListWidget>(editor, "listboxRange");
        auto *colors = child<QListWidget>(editor, "listboxColor");
        QCOMPARE(texts(ranges), (QStringList{"10", "20", "30"}));
        // Three limits give four colour rows: below the first, between each pair, and at or above
        // the last.
        QCOMPARE(texts(colors), (QStringList{"< 10", "10 to 20", "20 to 30", ">= 30"}));
        // QStringList(4, x) builds four copies, so each new row starts black.
        QCOMPARE(editor->colors(), QStringList(4, QStringLiteral("#000000")));
        QVERIFY(child<QPushButton>(editor, "bbGenerate")->isEnabled());

        // Deleting the middle limit drops the last colour; the next limit is selected.
        editor->setSelectedColor(QColor(0x11, 0x11, 0x11)); // no row selected: no change
        colors->setCurrentRow(1);
        // With colour row 1 selected, the same call now sets that row, making the colours #000000,
        // #111111, #000000, #000000.
        editor->setSelectedColor(QColor(0x11, 0x11, 0x11));
        // Selecting limit 20 enables Delete.
        ranges->setCurrentRow(1);
        QVERIFY(del->isEnabled());
        del->click();
        // Removing 20 merges its two ranges: the limits become 10 and 30, and the four colours
        // become three with #111111 kept in the middle row.
        QCOMPARE(editor->limits(), (QStringList{"10", "30"}));
        QCOMPARE(editor->colors(), (QStringList{"#000000", "#111111", "#000000"}));
        // The selection moves to the limit that followed, now 30 at row 1.
        QCOMPARE(ranges->currentRow(), 1);
        // After the delete no colour row is selected, so the current-colour button is hidden, as
        // it was at the start.
        QVERIFY(child<ColorButton>(editor, "cpbCurrentColor")->isHidden());
        child<QPushButton>(editor, "bbOk")->click();
    });
    // Runs the editor to its end; OK writes its limits and colours back into the dialog's working
    // heat map.
    dialog.editRanges();
    QCOMPARE(refusal, "Please ensure all are numeric and use comma as the separator for "
                      "multiple range limits!");
    // Lists are stored joined with commas and no spaces.
    QCOMPARE(dialog.heatMap().discrete.rangeset, "10,30");
    QCOMPARE(dialog.heatMap().discrete.colorset, "#000000,#111111,#000000");

    // Cancel in the range editor keeps both texts.
    whenOpen<TfrmHeatMapDiscrete>([](TfrmHeatMapDiscrete *editor) {
        // A second run adds a limit and then rejects, so the stored ranges must not change.
        editor->addLimits({QStringLiteral("50")});
        editor->reject();
    });
    dialog.editRanges();
    QCOMPARE(dialog.heatMap().discrete.rangeset, "10,30");
}

// Ranges that run together are named, and the suggested palette keeps every pair apart.
void TestDataDialogs::rangeEditorColorVision()
{
    // Two limits and three colours; the second and third, #FF0000 and #FC0202, are nearly the same
    // red.
    TfrmHeatMapDiscrete editor({"10", "20"}, {"#0000FF", "#FF0000", "#FC0202"}, {});
    auto *warning = child<QLabel>(&editor, "lbColorVisionWarning");
    auto *useSafe = child<QPushButton>(&editor, "bbColorBlindSafe");
    QVERIFY(!warning->isHidden());
    // The warning names the look-alike pair by their positions, counted from 1.
    QVERIFY2(warning->text().startsWith(QLatin1String("Ranges 2 and 3 look alike")),
             qPrintable(warning->text()));
    QVERIFY(!useSafe->isHidden());
    QVERIFY(!child<QLabel>(&editor, "lbVision2")->pixmap().isNull());

    // Taking the suggested colours hides both the warning and the button, and leaves three colours
    // that differ from the stored ones.
    useSafe->click();
    QCOMPARE(editor.colors().size(), 3);
    QVERIFY(editor.colors() != (QStringList{"#0000FF", "#FF0000", "#FC0202"}));
    QVERIFY(warning->isHidden());
    QVERIFY(useSafe->isHidden());
    const QString chosen = child<QComboBox>(&editor, "cboPalette")->currentData().toString();
    // The palette combo ends on the scheme colorBlindSafeScheme gives for three classes.
    QCOMPARE(chosen, colorBlindSafeScheme(3));
}

void TestDataDialogs::rangeEditorColors()
{
    // Two limits and three colours, one per range, so the counts fit.
    TfrmHeatMapDiscrete editor({"10", "20"}, {"#FF0000", "#00FF00", "#0000FF"}, {});
    auto *colors = child<QListWidget>(&editor, "listboxColor");
    auto *up = child<QPushButton>(&editor, "bbMoveColorUp");
    auto *down = child<QPushButton>(&editor, "bbMoveColorDown");
    auto *current = child<ColorButton>(&editor, "cpbCurrentColor");
    // With no colour row selected, neither move button works and the current-colour button is
    // hidden.
    QVERIFY(!up->isEnabled() && !down->isEnabled());
    QVERIFY(current->isHidden());

    colors->setCurrentRow(0);
    // The first row cannot move up but can move down.
    QVERIFY(!up->isEnabled());
    QVERIFY(down->isEnabled());
    QVERIFY(!current->isHidden());
    // The current-colour button shows the selected row's colour.
    QCOMPARE(current->color(), QColor(255, 0, 0));
    // Move the colour down: the limits stay, the colour follows, and stays selected.
    down->click();
    QCOMPARE(editor.colors(), (QStringList{"#00FF00", "#FF0000", "#0000FF"}));
    QCOMPARE(editor.limits(), (QStringList{"10", "20"}));
    QCOMPARE(colors->currentRow(), 1);
    // Row 1 of three can move both ways.
    QVERIFY(up->isEnabled() && down->isEnabled());
    // A palette pick on the current colour button changes the selected row.
    chooseColor(current, QColor(0xAB, 0xCD, 0xEF));
    QCOMPARE(editor.colors().at(1), "#ABCDEF");

    // Generate with three rows from black to white.
    child<ColorButton>(&editor, "cpbStartColor")->setColor(Qt::black);
    // setColor alone is enough for both buttons here: Generate reads them when it is clicked.
    child<ColorButton>(&editor, "cpbEndColor")->setColor(Qt::white);
    child<QPushButton>(&editor, "bbGenerate")->click();
    // Three rows from 0 to 255: the middle is halfway, 127.5, and the expected #7F7F7F (127) shows
    // the fraction is dropped.
    QCOMPARE(editor.colors(), (QStringList{"#000000", "#7F7F7F", "#FFFFFF"}));

    // Stored lists whose counts do not fit are shown as they are.
    TfrmHeatMapDiscrete odd({"5"}, {"#123456"}, {});
    // One limit should pair with two colours; with only one colour, the list shows the single row
    // it has and no more.
    QCOMPARE(texts(child<QListWidget>(&odd, "listboxColor")), QStringList{"< 5"});
    // The legend option is disabled while the counts do not fit.
    QVERIFY(!child<QCheckBox>(&odd, "cbAddLegend")->isEnabled());
    child<QPushButton>(&odd, "bbGenerate")->click();
    // Generate on the one row gives #C0C0C0.
    QCOMPARE(odd.colors(), QStringList{"#C0C0C0"});
}

void TestDataDialogs::suggestedClassesPaletteAndLegend()
{
    QVERIFY(newWorld());
    MapDocument *document = mWindow->document();
    // Twelve regions with values in three clear groups, far above the template's own sample
    // values of 0 to 4.
    setHeatValues({{4, 100},
                   {8, 110},
                   {12, 120},
                   {24, 130},
                   {32, 500},
                   {36, 510},
                   {40, 520},
                   {44, 530},
                   {48, 900},
                   {50, 910},
                   {52, 920},
                   {56, 930}});
    // Counted after the seeding step, so only the dialog's step is measured.
    const int steps = document->undoStack()->count();
    // The legend count before, to check that OK adds exactly one.
    const int legends = document->userMap().map.maplegend.Count();

    QStringList previewed;
    whenOpen<TfrmHeatMap>([&](TfrmHeatMap *dialog) {
        // Switched on and set to discrete first, so the range button is enabled for the click
        // below.
        child<QToolButton>(dialog, "sbOn")->click();
        child<QRadioButton>(dialog, "rbDiscreteType")->click();
        // Handles the range editor that the range button opens while the heat map dialog is still
        // open.
        whenOpen<TfrmHeatMapDiscrete>([&](TfrmHeatMapDiscrete *editor) {
            QVERIFY(child<QLabel>(editor, "lbPreviewNote")->isHidden());
            auto *method = child<QComboBox>(editor, "cboClassMethod");
            // Chooses the method by its shown text; findText gives -1 if the text is absent, which
            // would leave no method chosen.
            method->setCurrentIndex(method->findText(QStringLiteral("Natural Breaks (Jenks)")));
            child<QSpinBox>(editor, "spnClasses")->setValue(4);
            // Cleared so that previewed holds only what the suggestion and the palette changes
            // sent.
            mHost->statements.clear();
            child<QPushButton>(editor, "bbSuggest")->click();
            // The template's values, then the three groups.
            QCOMPARE(editor->limits(), (QStringList{"100", "200", "600"}));
            // Four classes need three limits and four colours.
            QCOMPARE(editor->colors().size(), 4);
            // The palette list offers the schemes for four classes, marked when safe.
            auto *palette = child<QComboBox>(editor, "cboPalette");
            const int blues = palette->findData(QStringLiteral("Blues"));
            // Blues must be found, and not at index 0.
            QVERIFY(blues > 0);
            QVERIFY(palette->itemText(blues).endsWith(QLatin1String("(color-blind safe)")));
            palette->setCurrentIndex(blues);
            // The palette is applied by this call, not by the index change alone.
            editor->applyPalette();
            // Blues for four classes, light to dark.
            QCOMPARE(editor->colors(), (QStringList{"#EFF3FF", "#BDD7E7", "#6BAED6", "#2171B5"}));
            // Reverse turns the order round, so the darkest, #2171B5, comes first.
            child<QCheckBox>(editor, "cbReversePalette")->click();
            QCOMPARE(editor->colors().first(), "#2171B5");
            child<QCheckBox>(editor, "cbAddLegend")->setChecked(true);
            // Taken while the editor is still open, before any OK.
            previewed = heatMapStatements();
            child<QPushButton>(editor, "bbOk")->click();
        });
        // Opens the range editor handled above; when it returns, OK closes the heat map dialog.
        child<QPushButton>(dialog, "bbDiscreteTypeSetting")->click();
        child<QPushButton>(dialog, "bbOk")->click();
    });
    mWindow->action(QStringLiteral("acEditHeatMap"))->trigger();

    // While the editor was open the map showed the classes, with the statement OK sends.
    QVERIFY(!previewed.isEmpty());
    // The preview already carries the limits and the reversed colours, in the same JSON form that
    // OK stores.
    QVERIFY(previewed.last().contains(QLatin1String(
        "\"rangeset\":\"100,200,600\",\"colorset\":\"#2171B5,#6BAED6,#BDD7E7,#EFF3FF\"")));
    const TcvHeatMap &stored = document->userMap().map.heatmap;
    QCOMPARE(stored.discrete.rangeset, "100,200,600");
    QCOMPARE(stored.discrete.colorset, "#2171B5,#6BAED6,#BDD7E7,#EFF3FF");
    QCOMPARE(heatMapStatements().last(), PageStatements::setHeatMap(document->userMapId(), stored));

    // The legend of the ranges came with it, in the same undo step.
    QCOMPARE(document->undoStack()->count(), steps + 1);
    QCOMPARE(document->userMap().map.maplegend.Count(), legends + 1);
    const TcvMapLegendItem *legend =
        document->userMap().map.maplegend.Items(document->userMap().map.maplegend.Count() - 1);
    // A new legend is named after its own id.
    QCOMPARE(legend->name, QStringLiteral("Legend %1").arg(legend->id));
    QCOMPARE(legend->items.Count(), 4);
    QStringList entries;
    for (const auto &entry : legend->items) {
        // Each entry is a coloured rectangle whose text is the range label and whose fill is the
        // range colour, darkest first as reversed.
        QCOMPARE(entry->type, int(lkRectangle));
        entries.append(entry->text + QLatin1Char(' ') + ColorToHex(entry->fill));
    }
    QCOMPARE(entries, (QStringList{"< 100 #2171B5", "100 to 200 #6BAED6", "200 to 600 #BDD7E7",
                                   ">= 600 #EFF3FF"}));
    // The page also received the new legend's JSON.
    QVERIFY(mHost->statements.join(QLatin1Char('\n')).contains(legend->ToJSONText()));

    // One undo removes both the legend and the heat map, leaving the default heat map.
    mWindow->action(QStringLiteral("acEditUndo"))->trigger();
    QCOMPARE(document->userMap().map.maplegend.Count(), legends);
    QCOMPARE(document->userMap().map.heatmap.ToJSONText(), TcvHeatMap().ToJSONText());
}

void TestDataDialogs::bubbleChart()
{
    QVERIFY(newWorld());
    MapDocument *document = mWindow->document();
    // A copy of the template's bubble map with an opacity the slider cannot show exactly.
    TcvBubbleMap odd = document->userMap().map.bubblemap;
    odd.opacity = 0.333;
    // The accessor lambda tells the generic command which member of the user map to replace; the
    // push is an undo step of its own, taken before steps is read.
    document->undoStack()->push(new ChangeUserMapValue<TcvBubbleMap>(
        document, QStringLiteral("odd"), SettingChange::BubbleMap,
        [](TcvUserMap &map) -> TcvBubbleMap & { return map.map.bubblemap; }, odd));
    mHost->statements.clear();
    const int steps = document->undoStack()->count();

    whenOpen<TfrmBubbleMap>([](TfrmBubbleMap *dialog) {
        // Opens on the template's radius, 25.
        QCOMPARE(child<QLabel>(dialog, "lbBubbleRadiusHint")->text(), "( 25 pixels )");
        // 0.333 shows as position 33.
        auto *opacity = child<QSlider>(dialog, "trackbarBubbleOpacity");
        // 0.333 × 100 = 33.3, shown as 33; the slider starts at 1, so zero opacity cannot be
        // chosen.
        QCOMPARE(opacity->value(), 33);
        QCOMPARE(opacity->minimum(), 1);
        QCOMPARE(child<QLabel>(dialog, "lbBubbleOpacityHint")->text(), "( 33 % )");
        // The sample drawing uses the radius and the opacity read back from the slider, 0.33.
        QVERIFY(dialog->sampleSvg().contains(QLatin1String("r=\"25\"")));
        QVERIFY(dialog->sampleSvg().contains(QLatin1String("fill-opacity=\"0.33\"")));
        // The negative colour is not in the sample.
        const QString sample = dialog->sampleSvg();
        chooseColor(child<ColorButton>(dialog, "cpbNegColor"), QColor(0, 255, 0));
        QCOMPARE(dialog->sampleSvg(), sample);
        // The positive colour does change the sample's fill.
        chooseColor(child<ColorButton>(dialog, "cpbPosColor"), QColor(0, 0, 0x80));
        QVERIFY(dialog->sampleSvg().contains(QLatin1String("fill=\"#000080\"")));
        // Moving the radius slider updates its hint and the sample at once.
        child<QSlider>(dialog, "trackbarBubbleRadius")->setValue(40);
        QCOMPARE(child<QLabel>(dialog, "lbBubbleRadiusHint")->text(), "( 40 pixels )");
        QVERIFY(dialog->sampleSvg().contains(QLatin1String("r=\"40\"")));
        child<QToolButton>(dialog, "sbOn")->click();
        // Typed with a plain line feed; stored with CR LF.
        child<QPlainTextEdit>(dialog, "richeditContentFormat")
            ->setPlainText(QStringLiteral("<b>__TITLE__</b>\n__DATA__"));
        child<QPushButton>(dialog, "bbOk")->click();
    });
    mWindow->action(QStringLiteral("acEditBubbleMap"))->trigger();

    const TcvBubbleMap &stored = document->userMap().map.bubblemap;
    QVERIFY(stored.enable);
    QCOMPARE(stored.radius, 40);
    // OK stores the slider's 33 as 0.33, not the original 0.333, even though the slider was never
    // moved.
    QCOMPARE(stored.opacity, 0.33);
    QCOMPARE(stored.poscolor, rgbColor(0, 0, 0x80));
    QCOMPARE(stored.negcolor, rgbColor(0, 255, 0));
    QCOMPARE(stored.contentformat, "<b>__TITLE__</b>\r\n__DATA__");
    QVERIFY(stored.showdetails);
    // Exactly one statement, sent on OK; none of the live sample changes reached the page.
    QCOMPARE(mHost->statements,
             QStringList{PageStatements::setBubbleMap(document->userMapId(), stored)});
    QCOMPARE(document->undoStack()->count(), steps + 1);
    mWindow->action(QStringLiteral("acEditUndo"))->trigger();
    // Undo brings back the odd value exactly.
    QCOMPARE(document->userMap().map.bubblemap.opacity, 0.333);
}

void TestDataDialogs::bubbleChartCancelSendsNothing()
{
    QVERIFY(newWorld());
    whenOpen<TfrmBubbleMap>([](TfrmBubbleMap *dialog) {
        // Changes are made and then rejected.
        child<QToolButton>(dialog, "sbOn")->click();
        child<QSlider>(dialog, "trackbarBubbleRadius")->setValue(70);
        dialog->reject();
    });
    mWindow->action(QStringLiteral("acEditBubbleMap"))->trigger();
    // Nothing reached the page, the radius keeps its default of 25, and the document is
    // unmodified.
    QVERIFY(mHost->statements.isEmpty());
    QCOMPARE(mWindow->document()->userMap().map.bubblemap.radius, 25);
    QVERIFY(!mWindow->document()->isModified());
}

void TestDataDialogs::pieChart()
{
    QVERIFY(newWorld());
    MapDocument *document = mWindow->document();
    // The template's own content format, kept to check that OK leaves an untouched format as it
    // was.
    const QString defaultTemplate = document->userMap().map.piechart.contentformat;
    whenOpen<TfrmPieChart>([](TfrmPieChart *dialog) {
        // The scheme combo starts on its placeholder entry.
        QCOMPARE(child<QComboBox>(dialog, "cboColorSet")->currentText(),
                 "-- Select Color Scheme --");
        QCOMPARE(child<QLabel>(dialog, "lbPieChartRadiusHint")->text(), "( 12 pixels )");
        QCOMPARE(child<QLabel>(dialog, "lbPieChartOpacityHint")->text(), "( 90 % )");
        QCOMPARE(child<QSlider>(dialog, "trackbarPieChartRadius")->maximum(), 40);
        QCOMPARE(child<QToolButton>(dialog, "pnlItem8Color")->toolTip(), "Item 8's Color");
        // The sample starts with the default colours; #6258B8 is the eighth of them, as the list
        // further down shows.
        QVERIFY(dialog->sampleSvg().contains(QLatin1String("fill=\"#6258B8\"")));
        // Index 2 is a scheme; choosing it redraws the sample with that scheme's colours.
        child<QComboBox>(dialog, "cboColorSet")->setCurrentIndex(2);
        QVERIFY(dialog->sampleSvg().contains(QLatin1String("fill=\"#66AA00\"")));
        child<QToolButton>(dialog, "sbOn")->click();
        child<QPushButton>(dialog, "bbOk")->click();
    });
    mWindow->action(QStringLiteral("acEditPieChart"))->trigger();
    const TcvPieChart &stored = document->userMap().map.piechart;
    QVERIFY(stored.enable);
    // OK stores the chosen scheme's eight colours joined with commas.
    QCOMPARE(stored.colorset, "#3366FF,#DC3912,#FF9900,#109618,#990099,#0099C6,#DD4477,#66AA00");
    // The untouched template keeps its CR LF line breaks.
    QCOMPARE(stored.contentformat, defaultTemplate);
    // One statement, sent on OK, carrying what was stored.
    QCOMPARE(mHost->statements,
             QStringList{PageStatements::setPieChart(document->userMapId(), stored)});

    // A stored set of fewer than eight colours fills the rest from the first scheme; the
    // combo starts on its first item whatever is stored.
    TcvPieChart few;
    few.colorset = QStringLiteral("#3366FF,#DC3912");
    // Built directly, outside the main window.
    TfrmPieChart dialog(few, mContext->folders.systemFolder());
    // The two stored colours come first; the last six are the third to eighth colours of the first
    // scheme.
    QCOMPARE(dialog.sliceColors(), (QStringList{"#3366FF", "#DC3912", "#EEB711", "#EED811",
                                                "#9BB33C", "#609E50", "#4079BF", "#6258B8"}));
    QCOMPARE(child<QComboBox>(&dialog, "cboColorSet")->currentIndex(), 0);
}

void TestDataDialogs::pieChartSchemeThenCancel()
{
    QVERIFY(newWorld());
    const QString before = mWindow->document()->userMap().map.piechart.colorset;
    whenOpen<TfrmPieChart>([](TfrmPieChart *dialog) {
        // A scheme change followed by Cancel.
        child<QComboBox>(dialog, "cboColorSet")->setCurrentIndex(2);
        child<QPushButton>(dialog, "bbCancel")->click();
    });
    mWindow->action(QStringLiteral("acEditPieChart"))->trigger();
    QCOMPARE(mWindow->document()->userMap().map.piechart.colorset, before);
    QVERIFY(mHost->statements.isEmpty());
}

void TestDataDialogs::groupHighlightHelp()
{
    // Set inside the handler to prove the window was shown at all.
    bool shown = false;
    whenOpen<TfrmGroupHighlightHint>([&](TfrmGroupHighlightHint *dialog) {
        shown = true;
        QCOMPARE(dialog->windowTitle(), "Group Highlight Descripton");
        QStringList labels;
        // Every label's text, wherever it sits in the window.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            labels.append(label->text());
        // Each line must match a label's full text exactly; QVERIFY2 names the line that is
        // missing.
        for (const char *text :
             {"Group Highlight Feature:",
              "- Regions with same Group ID will be highlighted at the same time when mouseover",
              "- Assign an Integer value for each region", "Grouped Regions", "Without Grouping",
              "- Assign same Group ID for regions", "- Enable Group Highlight Feature",
              "- Set the Group ID to zero", "- Disable Group Highight Feature"})
            QVERIFY2(labels.contains(QLatin1String(text)), text);
        child<QPushButton>(dialog, "bbClose")->click();
    });
    // Opens the help with no parent window.
    showGroupHighlightHelp(nullptr);
    QVERIFY(shown);
}

// Pictures of every window for a look by eye; run once more with QT_SCALE_FACTOR=2.
void TestDataDialogs::pictures()
{
    TcvHeatMap heatMap;
    // An enabled discrete heat map with three limits and four colours, so every control has
    // something to show.
    heatMap.enable = true;
    heatMap.heattype = QStringLiteral("discrete");
    heatMap.discrete.rangeset = QStringLiteral("10,20,30");
    heatMap.discrete.colorset = QStringLiteral("#EFF3FF,#BDD7E7,#6BAED6,#2171B5");
    TfrmHeatMap heat(heatMap, {});
    keepPicture(&heat, QStringLiteral("heatmap"));
    TfrmHeatMapDiscrete discrete({"10", "20", "30"}, {"#EFF3FF", "#BDD7E7", "#6BAED6", "#2171B5"},
                                 {1, 15, 25, 40});
    // A selected colour row makes the current-colour button appear in the picture.
    child<QListWidget>(&discrete, "listboxColor")->setCurrentRow(1);
    keepPicture(&discrete, QStringLiteral("heatmapdiscrete"));
    TfrmHeatMapDiscreteInput input;
    keepPicture(&input, QStringLiteral("heatmapdiscreteinput"));
    TfrmBubbleMap bubble(TcvBubbleMap(), mContext->folders.systemFolder());
    keepPicture(&bubble, QStringLiteral("bubblemap"));
    TfrmPieChart pie(TcvPieChart(), mContext->folders.systemFolder());
    keepPicture(&pie, QStringLiteral("piechart"));
    TfrmGroupHighlightHint hint;
    keepPicture(&hint, QStringLiteral("grouphighlight"));
}

// Creates the application and runs every private slot as a case.
QTEST_MAIN(TestDataDialogs)
#include "tst_datadialogs.moc"
