// SPDX-License-Identifier: GPL-3.0-or-later
// The Map Properties block and pan and zoom in the main window with a recording page: the map
// title, the seven region switches and what each sends, the buttons that open other dialogs,
// the View page's zoom switches and view commands, and the pan and zoom dialog.
#include "editorwindow.h"
#include "modal.h"
#include "pictures.h"

#include "bridge/statements.h"
#include "document/commands/usermapcommands.h"
#include "panels/mappropertiesblock.h"
#include "panels/panzoomdialog.h"
#include "panels/panzoompanel.h"
#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

class TestMapProperties : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void switchesFollowTheDocument();
    void switches_data();
    void switches();
    void mapTitleTypingIsOneStep();
    void undoKeysInAField_data();
    void undoKeysInAField();
    void screenReaderSettings();
    void buttonsOpenTheirDialogs_data();
    void buttonsOpenTheirDialogs();
    void zoomSwitches_data();
    void zoomSwitches();
    void viewCommands_data();
    void viewCommands();
    void panAndZoomDialog_data();
    void panAndZoomDialog();
    void pictures();

private:
    // Returns a reference into the document's user map, so reads see each change at once, and
    // writes (as in viewCommands) change the document without going through the undo stack.
    TcvMap &map() const { return mEditor->document()->userMap().map; }
    // The id goes into each expected statement built with PageStatements, so the expected text
    // matches what the editor sends for this map.
    int userMapId() const { return mEditor->document()->userMapId(); }

    // Owned here so that cleanup destroys the whole window and init builds a new one; no undo
    // step, statement or load carries over from one test to the next.
    std::unique_ptr<EditorWindow> mEditor;
};

void TestMapProperties::init()
{
    mEditor = std::make_unique<EditorWindow>();
    // Every test relies on the World template's defaults, such as which switches start on. Some
    // counts are compared as absolute numbers, so a new world must leave the undo stack and the
    // host's statement list empty.
    QVERIFY(mEditor->newWorld());
}

void TestMapProperties::cleanup()
{
    mEditor.reset();
}

void TestMapProperties::switchesFollowTheDocument()
{
    // The World template: fade-out on, everything else off, tooltips shown.
    const QStringList on = {QStringLiteral("sbRegionFadeOut"), QStringLiteral("sbRegionsTooltip")};
    // Each region switch is a pair of buttons named with an On or Off suffix. Exactly one of the
    // pair is checked: On for fade-out and tooltips, Off for the other five.
    for (const char *name :
         {"sbRegionFadeOut", "sbRegionGroupHighlight", "sbRegionHeatMap", "sbRegionsTooltip",
          "sbRegionsAbbreviation", "sbRegionBubbleMap", "sbRegionPieChart"}) {
        const bool down = on.contains(QLatin1String(name));
        QVERIFY2(
            mEditor->find<QToolButton>(QLatin1String(name) + QLatin1String("On"))->isChecked() ==
                down,
            name);
        QVERIFY2(
            mEditor->find<QToolButton>(QLatin1String(name) + QLatin1String("Off"))->isChecked() !=
                down,
            name);
    }
    // A dialog's OK (here: a replaced user map) sets the switches again.
    TcvUserMap changed = mEditor->document()->userMap();
    changed.map.heatmap.enable = true;
    // QUndoStack::push runs the command's redo at once. The check below therefore shows that the
    // buttons follow a change in the document, with no click on the switch.
    mEditor->undoStack()->push(new ReplaceUserMapCommand(mEditor->document(), "Heat Map", changed));
    QVERIFY(mEditor->find<QToolButton>(QStringLiteral("sbRegionHeatMapOn"))->isChecked());
}

void TestMapProperties::switches_data()
{
    QTest::addColumn<QString>("name");
    // Five switches send one statement to the page. Tooltip and abbreviation send none and reload
    // the page instead, so their rows leave this column empty.
    QTest::addColumn<QString>("sent"); // the statement's function; empty: the page reloads
    QTest::newRow("fade-out") << "sbRegionFadeOut"
                              << "ctv5.setFadeOut(";
    QTest::newRow("group highlight") << "sbRegionGroupHighlight"
                                     << "ctv5.setGroupHighlight(";
    QTest::newRow("heat map") << "sbRegionHeatMap"
                              << "ctv5.setHeatMap(";
    QTest::newRow("tooltip") << "sbRegionsTooltip"
                             << "";
    QTest::newRow("abbreviation") << "sbRegionsAbbreviation"
                                  << "";
    QTest::newRow("bubble chart") << "sbRegionBubbleMap"
                                  << "ctv5.setBubbleMap(";
    QTest::newRow("pie chart") << "sbRegionPieChart"
                               << "ctv5.setPieChart(";
}

void TestMapProperties::switches()
{
    QFETCH(QString, name);
    QFETCH(QString, sent);
    auto *on = mEditor->find<QToolButton>(name + QLatin1String("On"));
    auto *off = mEditor->find<QToolButton>(name + QLatin1String("Off"));
    const bool wasOn = on->isChecked();
    // Captured before anything changes. The heat map row can then check that undo resends exactly
    // the original heat map settings.
    const QString before = PageStatements::setHeatMap(userMapId(), map().heatmap);
    // Only loads from here on count. The template may already have loaded the page, so the count
    // is taken as an offset, not compared with zero.
    const int loads = mEditor->host->loads.size();

    // The button already down changes nothing.
    (wasOn ? on : off)->click();
    // Clicking the button that is already down stores no undo step.
    QCOMPARE(mEditor->undoStack()->count(), 0);

    (wasOn ? off : on)->click();
    QCOMPARE(on->isChecked(), !wasOn);
    QCOMPARE(mEditor->undoStack()->count(), 1);
    QVERIFY(mEditor->document()->isModified());
    // An empty column means the switch must cause one reload and no statement. Otherwise it causes
    // exactly one statement that starts with the given function, and no reload.
    if (sent.isEmpty()) {
        QCOMPARE(mEditor->host->loads.size(), loads + 1);
        QVERIFY(mEditor->host->statements.isEmpty());
    } else {
        QCOMPARE(mEditor->host->statements.size(), 1);
        QVERIFY(mEditor->host->statements.first().startsWith(sent));
        QCOMPARE(mEditor->host->loads.size(), loads);
    }
    const TcvGeometryDefault &regions = map().geometry_default;
    // Maps the switch name to the stored field. The tooltip switch is inverted because the
    // document stores disableTooltip; for example, turning tooltips off sets disableTooltip to
    // true, and stored then reads false.
    const bool stored =
        name == QLatin1String("sbRegionFadeOut")          ? map().fadeout.enable
        : name == QLatin1String("sbRegionGroupHighlight") ? map().grouphighlight.enable
        : name == QLatin1String("sbRegionHeatMap")        ? map().heatmap.enable
        : name == QLatin1String("sbRegionsTooltip")       ? !regions.disableTooltip
        : name == QLatin1String("sbRegionsAbbreviation")  ? regions.geometryAbbreviation.enable
        : name == QLatin1String("sbRegionBubbleMap")      ? map().bubblemap.enable
                                                          : map().piechart.enable;
    QCOMPARE(stored, !wasOn);

    // A single undo must put both buttons of the pair back, not only the one that was clicked.
    mEditor->undoStack()->undo();
    QCOMPARE(on->isChecked(), wasOn);
    QCOMPARE(off->isChecked(), !wasOn);
    if (name == QLatin1String("sbRegionHeatMap"))
        QCOMPARE(mEditor->host->statements.last(), before);
}

void TestMapProperties::mapTitleTypingIsOneStep()
{
    auto *title = mEditor->find<QLineEdit>(QStringLiteral("edMapTitle"));
    // The text has 13 characters, and each keystroke sends the title to the page at once. That
    // gives the 13 statements below, while the whole typing run counts as one undo step.
    QTest::keyClicks(title, QStringLiteral("My <i>Map</i>"));
    QCOMPARE(map().maptitle.text, QStringLiteral("My <i>Map</i>"));
    QCOMPARE(mEditor->undoStack()->count(), 1);
    QCOMPARE(mEditor->host->statements.size(), 13); // one per keystroke
    QCOMPARE(mEditor->host->statements.last(),
             PageStatements::setMapTitle(userMapId(), map().maptitle));

    // Enter ends the run.
    QTest::keyClick(title, Qt::Key_Return);
    QTest::keyClick(title, Qt::Key_Backspace);
    QCOMPARE(mEditor->undoStack()->count(), 2);

    // The first undo takes back only the Backspace step. The second takes back the whole typed
    // run, leaves the field empty and resends the now empty title.
    mEditor->undoStack()->undo();
    QCOMPARE(title->text(), QStringLiteral("My <i>Map</i>"));
    mEditor->undoStack()->undo();
    QCOMPARE(title->text(), QString());
    QCOMPARE(mEditor->host->statements.last(),
             PageStatements::setMapTitle(userMapId(), map().maptitle));
}

void TestMapProperties::undoKeysInAField_data()
{
    // Only the redo shortcut varies between rows; undo is always QKeySequence::Undo. Both rows
    // must give the same result.
    QTest::addColumn<QKeySequence>("redo");
    QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
}

// Two edits stored with Return, then the undo keys with the focus still in the field: each
// takes back one stored edit and redo brings it back; nothing new is stored.
void TestMapProperties::undoKeysInAField()
{
    QFETCH(QKeySequence, redo);
    TfrmMain *window = mEditor->window.get();
    // The keys must reach the field while it has focus. The window is shown and activated first,
    // because a widget in an inactive or hidden window does not keep focus and QTRY_VERIFY would
    // time out.
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *title = mEditor->find<QLineEdit>(QStringLiteral("edMapTitle"));
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    QTest::keyClicks(title, QStringLiteral("World"));
    QTest::keyClick(title, Qt::Key_Return);
    QTest::keyClicks(title, QStringLiteral(" population"));
    QTest::keyClick(title, Qt::Key_Return);
    QUndoStack *stack = mEditor->undoStack();
    QCOMPARE(stack->count(), 2);
    QAction *undo = window->action(QStringLiteral("acEditUndo"));
    // The undo action's text and tooltip name the command on top of the stack; here that is the
    // second title change.
    QCOMPARE(undo->text(), QStringLiteral("Undo Change Title"));
    QCOMPARE(undo->toolTip(), QStringLiteral("Undo Change Title"));

    // The undo key pressed inside the field goes to the document's undo stack, not to QLineEdit's
    // own history. Both the stored title and the field go back to "World".
    QTest::keySequence(title, QKeySequence::Undo);
    QCOMPARE(map().maptitle.text, QStringLiteral("World"));
    QCOMPARE(title->text(), QStringLiteral("World"));
    QCOMPARE(stack->count(), 2);
    // Undo only moves the index, so count stays 2 and the undone step can still be redone.
    QCOMPARE(stack->index(), 1);
    QCOMPARE(window->action(QStringLiteral("acEditRedo"))->text(),
             QStringLiteral("Redo Change Title"));
    QTest::keySequence(title, QKeySequence::Undo);
    QCOMPARE(title->text(), QString());
    QCOMPARE(stack->index(), 0);
    // With the index at 0 nothing is left to undo, and the action drops the command name from its
    // text.
    QCOMPARE(undo->text(), QStringLiteral("Undo"));
    // With nothing left to undo the field's own history stays out of it too.
    QTest::keySequence(title, QKeySequence::Undo);
    QCOMPARE(title->text(), QString());
    QCOMPARE(stack->count(), 2);

    // Two redos walk the index from 0 to 2 and restore the full title in both the field and the
    // document.
    QTest::keySequence(title, redo);
    QTest::keySequence(title, redo);
    QCOMPARE(map().maptitle.text, QStringLiteral("World population"));
    QCOMPARE(title->text(), QStringLiteral("World population"));
    QCOMPARE(stack->index(), 2);

    // A field still holding typing it has not stored undoes that typing only.
    title->setProperty("uncommittedTyping", true);
    QTest::keyClick(title, Qt::Key_Backspace);
    QTest::keySequence(title, QKeySequence::Undo);
    QCOMPARE(title->text(), QStringLiteral("World population"));
    QCOMPARE(stack->index(), 3);
    // Setting an invalid QVariant removes the dynamic property from the field.
    title->setProperty("uncommittedTyping", QVariant());
}

// The description for screen readers and the data table switch: one undo step for a typing
// run, the page told each time, and the fields follow undo.
void TestMapProperties::screenReaderSettings()
{
    // Held by reference, so each check below reads the document's current accessibility settings.
    const TcvAccessibility &readers = mEditor->document()->userMap().accessibility;
    auto *description = mEditor->find<QPlainTextEdit>(QStringLiteral("edReaderDescription"));
    auto *dataTable = mEditor->find<QCheckBox>(QStringLiteral("cbDataTable"));
    // The template starts with the data table switch on; the click below turns it off.
    QVERIFY(dataTable->isChecked());

    description->setFocus();
    // Typing into the description stores one undo step for the whole run and sends the settings
    // again after each keystroke; the last statement must match the final settings.
    QTest::keyClicks(description, QStringLiteral("Population by country"));
    QCOMPARE(readers.description, QStringLiteral("Population by country"));
    QCOMPARE(mEditor->undoStack()->count(), 1);
    QCOMPARE(mEditor->host->statements.last(),
             PageStatements::setAccessibility(userMapId(), readers));

    dataTable->click();
    QVERIFY(!readers.datatable);
    QCOMPARE(mEditor->undoStack()->count(), 2);
    // The statement carries the settings as JSON, so the switch shows up as the datatable key set
    // to false.
    QVERIFY(mEditor->host->statements.last().contains(QStringLiteral(R"("datatable":false)")));

    mEditor->undoStack()->undo();
    QVERIFY(dataTable->isChecked());
    // The second undo takes back the whole typing run. After it the settings are back to their
    // defaults, and the page is told about them again.
    mEditor->undoStack()->undo();
    QCOMPARE(description->toPlainText(), QString());
    QVERIFY(readers.isDefault());
    QCOMPARE(mEditor->host->statements.last(),
             PageStatements::setAccessibility(userMapId(), readers));
}

void TestMapProperties::buttonsOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("button");
    // Buttons with a command must trigger that window action. Buttons without one make the block
    // emit a signal, checked by the two spies below.
    QTest::addColumn<QString>("command"); // empty: a signal of the block
    QTest::newRow("heat map settings") << "sbRegionHeatMapSetting"
                                       << "acEditHeatMap";
    QTest::newRow("bubble settings") << "sbRegionBubbleMapSetting"
                                     << "acEditBubbleMap";
    QTest::newRow("pie settings") << "sbRegionPieChartSetting"
                                  << "acEditPieChart";
    QTest::newRow("heat data grid") << "sbRegionHeatMapEditDataGrid"
                                    << "acEditRegionPropertiesInDataGrid";
    QTest::newRow("pie data grid") << "sbPieChartEditDataGrid"
                                   << "acEditPieChartDataInDataGrid";
    QTest::newRow("background") << "bbMapBackgroundStyle"
                                << "acEditMapBackgroundStyle";
    QTest::newRow("infobox style") << "bbMapInfoboxStyle"
                                   << "acEditMapInfoboxStyle";
    QTest::newRow("view set default") << "bbRSetMapView"
                                      << "acEditZoomSetDefault";
    QTest::newRow("view style") << "bbRZoomSetting"
                                << "acEditPanAndZoom";
    QTest::newRow("abbreviation style") << "sbRegionsAbbreviationStyle"
                                        << "";
    QTest::newRow("map title style") << "sbMapTitleStyle"
                                     << "";
}

void TestMapProperties::buttonsOpenTheirDialogs()
{
    QFETCH(QString, button);
    QFETCH(QString, command);
    auto *block = mEditor->find<MapPropertiesBlock>(QStringLiteral("pnlMapProperties"));
    QSignalSpy abbreviation(block, &MapPropertiesBlock::abbreviationStyleRequested);
    QSignalSpy title(block, &MapPropertiesBlock::mapTitleStyleRequested);
    std::unique_ptr<QSignalSpy> triggered;
    if (!command.isEmpty()) {
        QAction *action = mEditor->window->action(command);
        // Keep the pan and zoom dialog from opening: only whether the command ran counts.
        action->disconnect();
        triggered = std::make_unique<QSignalSpy>(action, &QAction::triggered);
    } else { // the style dialogs open: close them unchanged
        // The callback rejects the style dialog that the button opens, so the test goes on with
        // the document unchanged.
        whenOpen<QDialog>([](QDialog *dialog) { dialog->reject(); });
    }
    mEditor->find<QToolButton>(button)->click();
    // Each command button must trigger its action exactly once per click.
    if (triggered)
        QCOMPARE(triggered->size(), 1);
    // Only the matching button emits each signal; every other row must leave both spies at zero.
    QCOMPARE(abbreviation.size(), button == QLatin1String("sbRegionsAbbreviationStyle") ? 1 : 0);
    QCOMPARE(title.size(), button == QLatin1String("sbMapTitleStyle") ? 1 : 0);
}

void TestMapProperties::zoomSwitches_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::newRow("home button") << "cbShowHomeButton"
                                 << "homeControl";
    QTest::newRow("zoom control") << "cbShowZoomControl"
                                  << "zoomControl";
    QTest::newRow("draggable") << "cbZoomDraggable"
                               << "draggable";
    QTest::newRow("mouse wheel") << "cbZoomMouseWheel"
                                 << "mouseWheel";
}

void TestMapProperties::zoomSwitches()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    auto *check = mEditor->find<QCheckBox>(box);
    // All four zoom switches start on in the World template, so one click turns each off.
    QVERIFY(check->isChecked());
    const int loads = mEditor->host->loads.size();
    check->click();
    // Sent at once, without reloading the page.
    QCOMPARE(mEditor->host->statements,
             QStringList{PageStatements::setZoomSetting(userMapId(), key, false)});
    QCOMPARE(mEditor->host->loads.size(), loads);
    QVERIFY(mEditor->document()->isModified());
    // Empties the statement list, so the next comparison sees only what the undo sends.
    mEditor->host->takeStatements();
    mEditor->undoStack()->undo();
    QVERIFY(check->isChecked());
    QCOMPARE(mEditor->host->statements,
             QStringList{PageStatements::setZoomSetting(userMapId(), key, true)});
}

void TestMapProperties::viewCommands_data()
{
    QTest::addColumn<QString>("command");
    // Rows with an answer make the command query the page first. The text is the message the page
    // sends back, and zoom is the level it reports.
    QTest::addColumn<QString>("answer"); // the page's answer to the query, if any
    QTest::addColumn<int>("maxZoom");
    QTest::addColumn<int>("minZoom");
    // The exact question the editor must ask when it refuses a value. Empty means the value is
    // taken.
    QTest::addColumn<QString>("refusal");
    const QString maxRefusal = QStringLiteral(
        "This conflict with the predefined zoom setting, please select a zoom level equal or "
        "greater than predefined zoom.");
    // Max starts at 12. The page reports zoom 8 with prezoom 5, and the test expects max to become
    // 8 while min stays at 1.
    QTest::newRow("set max") << "acEditZoomSetMax"
                             << R"({"object":"map","event":"getmaxzoom","zoom":8,"prezoom":5})" << 8
                             << 1 << "";
    // The page reports zoom 3, which is below prezoom 5. The refusal asks for a level equal to or
    // greater than the predefined zoom, so max stays at the 12 set by the test and the page is not
    // reloaded.
    QTest::newRow("set max below the template's zoom")
        << "acEditZoomSetMax"
        << R"({"object":"map","event":"getmaxzoom","zoom":3,"prezoom":5})" << 12 << 1 << maxRefusal;
    QTest::newRow("set min") << "acEditZoomSetMin"
                             << R"({"object":"map","event":"getminzoom","zoom":2,"prezoom":5})"
                             << 12 << 2 << "";
    // The restore commands ask the page nothing. The test expects max back at 20 and min back at
    // 1, each from the starting values that viewCommands sets.
    QTest::newRow("restore max") << "acEditZoomRestoreMax"
                                 << "" << 20 << 1 << "";
    QTest::newRow("restore min") << "acEditZoomRestoreMin"
                                 << "" << 12 << 1 << "";
}

void TestMapProperties::viewCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(int, maxZoom);
    QFETCH(int, minZoom);
    QFETCH(QString, refusal);
    // Written straight into the document, not through the undo stack. For the Min commands min
    // starts at 3, so both setting it to 2 and restoring it to 1 show up as real changes.
    map().zoom_setting.maxzoomlevel = 12;
    map().zoom_setting.minzoomlevel = command.endsWith(QLatin1String("Min")) ? 3 : 1;
    const int loads = mEditor->host->loads.size();
    mEditor->window->action(command)->trigger();
    if (!answer.isEmpty()) {
        // Nothing changes until the page answers.
        QCOMPARE(mEditor->host->statements.size(), 1);
        QVERIFY(mEditor->host->statements.first().startsWith(QStringLiteral("ctv5.get")));
        QCOMPARE(mEditor->undoStack()->count(), 0);
        // Delivers the JSON answer as a console message from the page; the editor then applies or
        // refuses the reported zoom.
        mEditor->host->sendConsoleMessage(answer);
    }
    QCOMPARE(map().zoom_setting.maxzoomlevel, maxZoom);
    QCOMPARE(map().zoom_setting.minzoomlevel, minZoom);
    QCOMPARE(mEditor->questions, refusal.isEmpty() ? QStringList() : QStringList{refusal});
    // A value that is taken causes exactly one page reload; a refusal causes none.
    QCOMPARE(mEditor->host->loads.size(), loads + (refusal.isEmpty() ? 1 : 0));
}

void TestMapProperties::panAndZoomDialog_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("uncheckHome");
    QTest::addColumn<bool>("accepted");
    // Each row gives the theme number (0 means no theme is clicked), whether the home switch is
    // unchecked, and whether the dialog is accepted. The last row checks that OK with nothing
    // changed stores no undo step.
    QTest::newRow("theme 6, cancel") << 6 << true << false;
    QTest::newRow("theme 6, ok") << 6 << false << true;
    QTest::newRow("switch only, ok") << 0 << true << true;
    QTest::newRow("nothing changed, ok") << 0 << false << true;
}

void TestMapProperties::panAndZoomDialog()
{
    QFETCH(int, theme);
    QFETCH(bool, uncheckHome);
    QFETCH(bool, accepted);
    const TcvZoomSetting before = map().zoom_setting;
    // The dialog has no parent and starts from the document's current zoom settings; nothing
    // reaches the document until applyZoomSetting is called.
    TfrmPanAndZoom dialog(before);
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("cbHomeControl"))->isChecked());
    if (theme)
        dialog.findChild<QToolButton *>(QStringLiteral("imgTheme%1").arg(theme))->click();
    if (uncheckHome)
        dialog.findChild<QCheckBox *>(QStringLiteral("cbHomeControl"))->click();
    if (theme == 6) {
        // Clicking theme 6 must fill the dialog's colour buttons at once, before OK.
        QCOMPARE(dialog.findChild<ColorButton *>(QStringLiteral("pnlBgColor"))->color(),
                 QColor(0x00, 0x00, 0x00));
        QCOMPARE(dialog.findChild<ColorButton *>(QStringLiteral("pnlSymbolColor"))->color(),
                 QColor(0xEE, 0xEE, 0xEE));
    }
    if (!accepted) {
        dialog.reject();
        // The test expects zoomSetting() after Cancel to still hold the original background
        // colour, even though theme 6 was clicked.
        QCOMPARE(dialog.zoomSetting().style.backgroundColor, before.style.backgroundColor);
        return;
    }
    dialog.accept();
    const int loads = mEditor->host->loads.size();
    // Called directly with the dialog's result, so the test checks how the panel applies the
    // settings apart from the dialog itself.
    mEditor->find<PanZoomPanel>(QStringLiteral("pnlRPanAndZoom"))
        ->applyZoomSetting(dialog.zoomSetting());

    // Either a theme or the home switch counts as a change. The "nothing changed" row must then
    // store no undo step at all.
    const bool changed = theme || uncheckHome;
    QCOMPARE(mEditor->undoStack()->count(), changed ? 1 : 0);
    QCOMPARE(map().zoom_setting.homeControl, !uncheckHome);
    QCOMPARE(mEditor->find<QCheckBox>(QStringLiteral("cbShowHomeButton"))->isChecked(),
             !uncheckHome);
    // New colours are only read when the page loads; a switch is sent.
    QCOMPARE(mEditor->host->loads.size(), loads + (theme ? 1 : 0));
    QCOMPARE(mEditor->host->statements,
             uncheckHome ? QStringList{PageStatements::setZoomSetting(
                               userMapId(), QStringLiteral("homeControl"), false)}
                         : QStringList());
    if (theme)
        QCOMPARE(map().zoom_setting.style.borderColor, rgbColor(0x66, 0x66, 0x66));
    if (changed) {
        // One undo takes back both the theme colours and the home switch together, because
        // applying the settings stored a single step.
        mEditor->undoStack()->undo();
        QCOMPARE(map().zoom_setting.style.backgroundColor, before.style.backgroundColor);
        QVERIFY(map().zoom_setting.homeControl);
    }
}

void TestMapProperties::pictures()
{
    // A fixed window size gives the pictures the same size on every run.
    mEditor->window->resize(1280, 820);
    mEditor->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(mEditor->window.get()));
    // The pause gives the panels time to finish laying out after the first show; pictures taken
    // sooner can differ.
    QTest::qWait(200); // the accordion settles after the first show
    // Index 1 of the right-hand header tab bar is selected before the picture is taken; the
    // picture is named mainwindow-view.
    mEditor->window->findChild<QTabBar *>(QStringLiteral("tcRHeader"))->setCurrentIndex(1);
    keepPicture(mEditor->window.get(), QStringLiteral("mainwindow-view"));
    keepPicture(mEditor->find<MapPropertiesBlock>(QStringLiteral("pnlMapProperties")),
                QStringLiteral("mappropertiesblock"));
    keepPicture(mEditor->find<PanZoomPanel>(QStringLiteral("pnlRPanAndZoom")),
                QStringLiteral("viewribbon-panzoom"));
    // Parented to the main window and shown without exec(), so the test can take its picture
    // without blocking.
    TfrmPanAndZoom dialog(map().zoom_setting, mEditor->window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    keepPicture(&dialog, QStringLiteral("panandzoom"));
}

QTEST_MAIN(TestMapProperties)
#include "tst_mapproperties.moc"
