// SPDX-License-Identifier: GPL-3.0-or-later
// The region panel in the main window with a recording page: the Regions block (search, count,
// list), the region page's controls with what each stores and sends, undo steps per typing
// run, the feature prompts, and the colour pickers above the map.
#include "editorwindow.h"
#include "modal.h"
#include "pictures.h"

#include "bridge/statements.h"
#include "document/commands/usermapcommands.h"
#include "editor/elementaccordion.h"
#include "infobox/infoboxeditor.h"
#include "panels/propertypages.h"
#include "panels/regionpage.h"
#include "panels/regionsblock.h"
#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"
#include "widgets/linkcombos.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Region ids as the template and the page's click messages use them: a click message with id "76"
// is expected to select kBrazil.
constexpr int kUnitedStates = 840;
constexpr int kBrazil = 76;

// A field of a region's settings by its JSON key, for tables of cases.
QVariant fieldOf(const TcvGeometryItem &region, const QString &key)
{
    // Maps the key strings of the data tables to the item's members, so one test body can check
    // any field. Each member comes back in its own type: group as int, the two values as double,
    // the flags as bool. The tables therefore write their expected values in the same types, such
    // as QVariant(12) and QVariant(2.75). A key not listed here gives a null QVariant.
    if (key == QLatin1String("title"))
        return region.title;
    if (key == QLatin1String("link"))
        return region.link;
    if (key == QLatin1String("link_target"))
        return region.link_target;
    if (key == QLatin1String("group"))
        return region.group;
    if (key == QLatin1String("heatvalue"))
        return region.heatvalue;
    if (key == QLatin1String("bubblevalue"))
        return region.bubblevalue;
    if (key == QLatin1String("disableHeatMap"))
        return region.disableHeatMap;
    if (key == QLatin1String("hideAbbreviation"))
        return region.hideAbbreviation;
    if (key == QLatin1String("hidden"))
        return region.hidden;
    return {};
}

// Types into a field as a user does: select all, then the keys (no text: erase).
void typeInto(QLineEdit *edit, const QString &text)
{
    // Selecting all first makes the first keystroke replace the old text instead of adding to it.
    // keyClicks sends one key event per character, so a field that reacts per keystroke sees each
    // step: typing "USA" over "United States" gives "U", "US", then "USA". No text is a single
    // Backspace on the selection, which leaves the field empty.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Imitates tabbing into a field: the FocusIn carries TabFocusReason, which featurePrompts
// contrasts with focus that comes back from another window.
void enter(QWidget *field)
{
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &focus);
    QCoreApplication::processEvents(); // the question waits for the focus to settle
}

} // namespace

// init builds a fresh EditorWindow before every test function and every data row, and cleanup
// destroys it afterwards. Undo steps, sent statements and recorded questions therefore never carry
// over from one row to the next. mPage points into that window.
class TestRegionPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listIsByNameAndSelectingFillsWithoutSending();
    void search_data();
    void search();
    void pageClickShowsTheRegion();
    void textFields_data();
    void textFields();
    void checkBoxes_data();
    void checkBoxes();
    void linkTargetChoiceShowsTheCode();
    void infoboxBlockMarkerStoresEmpty();
    void swatchStoresTheChosenColour();
    void groupUpDownSteps_data();
    void groupUpDownSteps();
    void typingRunIsOneUndoStep();
    void regionWithoutSettingsShowsItsOwnDefaults();
    void recentLinks();
    void dropDownFitsTheLongestEntry();
    void featurePrompts_data();
    void featurePrompts();
    void pickerForAllRegions_data();
    void pickerForAllRegions();
    void backgroundAndBorderPickers();
    void regionPickersShowTheDocument();
    void pictures();

private:
    // Selects through the document, not through the list widget, so the tests do not depend on the
    // list's order; it then asserts that the property pages switched to the region page.
    void select(int regionId);
    // Returns a copy of the region's entry in the user map, so a "before" taken here stays fixed
    // while the document changes.
    TcvGeometryItem stored(int regionId) const;

    // Owns the window for one test; reset in cleanup before the next init.
    std::unique_ptr<EditorWindow> mEditor;
    // Borrowed from mEditor's widget tree; it dangles once cleanup has run.
    RegionPage *mPage = nullptr;
};

void TestRegionPanel::init()
{
    // newWorld must succeed before the region page exists to be found by its object name.
    mEditor = std::make_unique<EditorWindow>();
    QVERIFY(mEditor->newWorld());
    mPage = mEditor->find<RegionPage>(QStringLiteral("sboxRegion"));
    QVERIFY(mPage);
}

void TestRegionPanel::cleanup()
{
    // Destroying the window also destroys the widget mPage points to.
    mEditor.reset();
}

void TestRegionPanel::select(int regionId)
{
    // A QCOMPARE failure here returns from select only. The test is already marked failed at that
    // point, but the caller's following lines still run.
    mEditor->document()->setSelection(Selection::region(regionId));
    QCOMPARE(mEditor->window->propertyPages()->currentWidget(), mPage);
}

TcvGeometryItem TestRegionPanel::stored(int regionId) const
{
    // Find gives null for a template region the map holds no settings for.
    const TcvGeometryItem *region = mEditor->document()->userMap().map.geometry.Find(regionId);
    // Such a region reads as a default-constructed item, so callers can still compare its fields.
    return region ? *region : TcvGeometryItem();
}

void TestRegionPanel::listIsByNameAndSelectingFillsWithoutSending()
{
    auto *list = mEditor->find<QListWidget>(QStringLiteral("listRegion"));
    auto *search = mEditor->find<QComboBox>(QStringLiteral("cboRegion"));
    // The list has one entry per template region in document()->regions(). The count label checked
    // below counts something else: the entries stored in the map's geometry.
    QCOMPARE(list->count(), mEditor->document()->regions().Count());
    // Compares each neighbouring pair in locale order; a list of zero or one entry passes
    // trivially.
    for (int row = 1; row < list->count(); ++row)
        QVERIFY(list->item(row - 1)->text().localeAwareCompare(list->item(row)->text()) <= 0);
    // The search box keeps the template's order.
    QCOMPARE(search->itemText(0), mEditor->document()->regions().Items(0)->name);
    // The label counts the stored region settings, not the list's entries.
    QCOMPARE(mEditor->find<QLabel>(QStringLiteral("lbRegionNum"))->text(),
             QString::number(mEditor->document()->userMap().map.geometry.Count()));

    // A click on an entry shows the region's settings; filling sends nothing, changes nothing.
    const QList<QListWidgetItem *> found =
        list->findItems(QStringLiteral("Brazil"), Qt::MatchExactly);
    // Exactly one match, so found.first() below is the Brazil entry.
    QCOMPARE(found.size(), 1);
    // Making the entry current has the same effect as a click: it sets the document selection, and
    // the page follows it.
    list->setCurrentItem(found.first());
    QCOMPARE(mEditor->document()->selection(), Selection::region(kBrazil));
    QCOMPARE(mEditor->window->propertyPages()->currentWidget(), mPage);
    QCOMPARE(mPage->findChild<QLabel *>(QStringLiteral("lbRegionName"))->text(),
             QStringLiteral("Brazil"));
    QCOMPARE(mPage->findChild<QLineEdit *>(QStringLiteral("edRegionTitle"))->text(),
             QStringLiteral("Brazil"));
    QCOMPARE(mPage->findChild<QLineEdit *>(QStringLiteral("edRegionGroup"))->text(),
             QStringLiteral("9"));
    // The template's stored fill for Brazil. regionWithoutSettingsShowsItsOwnDefaults also expects
    // this colour as the one last given to all regions.
    QCOMPARE(mPage->findChild<ColorButton *>(QStringLiteral("pnlRegionNormalColor"))->color(),
             QColor(0x6C, 0x98, 0xCE));
    QCOMPARE(mPage->findChild<QComboBox *>(QStringLiteral("cboRegionLink"))->currentText(),
             QStringLiteral("http://"));
    // statements records everything sent to the page. Empty here, together with an unmodified
    // document, shows that filling the controls is not taken as an edit.
    QVERIFY(mEditor->host->statements.isEmpty());
    QVERIFY(!mEditor->document()->isModified());
}

void TestRegionPanel::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("selected"); // -1: the selection stays as it was

    // Only a whole name matches, and letter case is ignored. "United" and " Brazil " (blanks not
    // trimmed) both leave the earlier Brazil selection in place. The rows switch between the
    // Return key and the search button so both ways of starting a search are covered.
    QTest::newRow("whole name") << "United States" << false << kUnitedStates;
    QTest::newRow("other letter case") << "uNITED sTATES" << true << kUnitedStates;
    QTest::newRow("part of a name") << "United" << false << -1;
    QTest::newRow("name with blanks around") << " Brazil " << true << -1;
    QTest::newRow("empty") << "" << false << -1;
}

void TestRegionPanel::search()
{
    QFETCH(QString, text);
    QFETCH(bool, byButton);
    QFETCH(int, selected);
    // Brazil starts selected, so a search that finds nothing shows up as the selection staying on
    // Brazil.
    select(kBrazil);
    auto *search = mEditor->find<QComboBox>(QStringLiteral("cboRegion"));
    // setEditText only changes the typed text and picks no item, so the search itself must do the
    // choosing.
    search->setEditText(text);
    if (byButton)
        mEditor->find<QToolButton>(QStringLiteral("sbRegionSearch"))->click();
    else
        QTest::keyClick(search->lineEdit(), Qt::Key_Return);
    // A row with -1 expects kBrazil: for example, "part of a name" searches for "United" and still
    // expects Brazil selected.
    QCOMPARE(mEditor->document()->selection(),
             Selection::region(selected < 0 ? kBrazil : selected));
    QVERIFY(mEditor->questions.isEmpty()); // no message either way
}

void TestRegionPanel::pageClickShowsTheRegion()
{
    // The Markers block is opened first, so the switch to Regions below can only come from the
    // click message.
    auto *accordion = mEditor->find<ElementAccordion>(QStringLiteral("pnlRight"));
    accordion->openBlock(ElementAccordion::Markers);
    // The page reports a click on a region as a JSON console message, with the id given as a
    // string.
    mEditor->host->sendConsoleMessage(R"({"object":"geometry","event":"click","id":"76"})");
    QCOMPARE(accordion->currentIndex(), int(ElementAccordion::Regions));
    QCOMPARE(mEditor->window->propertyPages()->currentWidget(), mPage);
    QCOMPARE(mPage->findChild<QLabel *>(QStringLiteral("lbRegionName"))->text(),
             QStringLiteral("Brazil"));
    // The list's current entry follows the selection too, not just the page.
    QCOMPARE(accordion->regionList()->currentItem()->text(), QStringLiteral("Brazil"));
    // An id the template does not have changes nothing.
    mEditor->host->sendConsoleMessage(R"({"object":"geometry","event":"click","id":"99999"})");
    QCOMPARE(mEditor->document()->selection(), Selection::region(kBrazil));
}

void TestRegionPanel::textFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");

    // Each row types into one control of the United States page and gives the value expected in
    // the store. Title text is stored exactly as typed, markup included, and clearing it stores an
    // empty string.
    QTest::newRow("title") << "edRegionTitle"
                           << "USA <b>"
                           << "title" << QVariant("USA <b>");
    QTest::newRow("title cleared") << "edRegionTitle"
                                   << ""
                                   << "title" << QVariant("");
    // The group field stores any whole number, even 250, which lies beyond the up-down's top.
    // "1.5" and "abc" both store 0.
    QTest::newRow("group") << "edRegionGroup"
                           << "12"
                           << "group" << QVariant(12);
    QTest::newRow("group beyond the up-down") << "edRegionGroup"
                                              << "250"
                                              << "group" << QVariant(250);
    QTest::newRow("group not a whole number") << "edRegionGroup"
                                              << "1.5"
                                              << "group" << QVariant(0);
    QTest::newRow("group not a number") << "edRegionGroup"
                                        << "abc"
                                        << "group" << QVariant(0);
    // Heat and bubble accept a dot as the decimal point and an exponent, so "-1e2" stores -100.
    // "2,5", "inf" and "nan" each store 0.0.
    QTest::newRow("heat") << "edRegionHeatValue"
                          << "2.75"
                          << "heatvalue" << QVariant(2.75);
    QTest::newRow("heat negative exponent") << "edRegionHeatValue"
                                            << "-1e2"
                                            << "heatvalue" << QVariant(-100.0);
    QTest::newRow("heat with comma") << "edRegionHeatValue"
                                     << "2,5"
                                     << "heatvalue" << QVariant(0.0);
    QTest::newRow("heat infinite") << "edRegionHeatValue"
                                   << "inf"
                                   << "heatvalue" << QVariant(0.0);
    QTest::newRow("bubble") << "edRegionBubbleValue"
                            << "-3.25"
                            << "bubblevalue" << QVariant(-3.25);
    QTest::newRow("bubble not a number") << "edRegionBubbleValue"
                                         << "nan"
                                         << "bubblevalue" << QVariant(0.0);
    QTest::newRow("link trimmed") << "cboRegionLink"
                                  << "  https://example.org/a b  "
                                  << "link" << QVariant("https://example.org/a b");
    QTest::newRow("link placeholder") << "cboRegionLink"
                                      << "http://"
                                      << "link" << QVariant("");
    QTest::newRow("link placeholder with blanks") << "cboRegionLink"
                                                  << "  http://  "
                                                  << "link" << QVariant("");
    // Unlike the link, a typed target is kept untrimmed, leading blank and all.
    QTest::newRow("target typed") << "cboRegionLinkTarget"
                                  << " myFrame"
                                  << "link_target" << QVariant(" myFrame");
}

void TestRegionPanel::textFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    select(kUnitedStates);
    // Some controls are plain line edits and others are editable combos; for a combo the keys go
    // to its line edit.
    auto *edit = mPage->findChild<QLineEdit *>(field);
    if (!edit)
        edit = mPage->findChild<QComboBox *>(field)->lineEdit();
    QVERIFY(edit);
    // Snapshot of the region before typing, used for the unchanged pievalue and for the undo
    // check.
    const TcvGeometryItem before = this->stored(kUnitedStates);

    typeInto(edit, typed);
    const TcvGeometryItem after = this->stored(kUnitedStates);
    QCOMPARE(fieldOf(after, key), stored);
    QCOMPARE(edit->text(), typed);             // the field keeps what the user typed
    QCOMPARE(after.pievalue, before.pievalue); // not a field of the page: kept
    // Each keystroke sends the region; the last one what is stored now.
    QVERIFY(!mEditor->host->statements.isEmpty());
    // The statement carries the whole stored region, not only the changed field.
    QCOMPARE(mEditor->host->statements.last(),
             PageStatements::setGeometries(mEditor->document()->userMapId(), after));
    // However many keystrokes the row sends, the run of typing makes a single undo step.
    QCOMPARE(mEditor->undoStack()->count(), 1);
    QVERIFY(mEditor->document()->isModified());

    // Undo puts the region and the field back, and sends the region as it was.
    mEditor->host->takeStatements();
    mEditor->undoStack()->undo();
    QCOMPARE(fieldOf(this->stored(kUnitedStates), key), fieldOf(before, key));
    // Exactly one statement, carrying the region as it was before the typing.
    QCOMPARE(mEditor->host->statements,
             QStringList{PageStatements::setGeometries(mEditor->document()->userMapId(), before)});
    // Undoing the only step brings the document back to unmodified.
    QVERIFY(!mEditor->document()->isModified());
}

void TestRegionPanel::checkBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::newRow("disable heat map") << "cbRegionHeatMapDisable"
                                      << "disableHeatMap";
    QTest::newRow("hide abbreviation") << "cbRegionAbbreviation"
                                       << "hideAbbreviation";
    QTest::newRow("hide region") << "cbRegionHide"
                                 << "hidden";
}

void TestRegionPanel::checkBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    select(kUnitedStates);
    // The heat field is looked up so each row can check whether it is enabled.
    auto *check = mPage->findChild<QCheckBox *>(box);
    auto *heat = mPage->findChild<QLineEdit *>(QStringLiteral("edRegionHeatValue"));
    // Only the disable-heat-map box is expected to switch the heat field off.
    const bool heatBox = box == QLatin1String("cbRegionHeatMapDisable");
    QVERIFY(heat->isEnabled());

    // One click stores true and sends exactly one statement.
    check->click();
    QCOMPARE(fieldOf(stored(kUnitedStates), key), QVariant(true));
    QCOMPARE(mEditor->host->statements.size(), 1);
    // For cbRegionHeatMapDisable the heat field becomes disabled; for the other two boxes it stays
    // enabled.
    QCOMPARE(heat->isEnabled(), !heatBox);

    // Shown again after another region: still checked, heat field still as it was.
    select(kBrazil);
    // The box shows each region's own value and does not keep the previous region's tick.
    QVERIFY(!check->isChecked());
    QVERIFY(heat->isEnabled());
    select(kUnitedStates);
    QVERIFY(check->isChecked());
    QCOMPARE(heat->isEnabled(), !heatBox);

    // Undo clears the flag, the tick and, for the heat box, the heat field's disabled state
    // together.
    mEditor->undoStack()->undo();
    QCOMPARE(fieldOf(stored(kUnitedStates), key), QVariant(false));
    QVERIFY(!check->isChecked());
    QVERIFY(heat->isEnabled());
}

void TestRegionPanel::linkTargetChoiceShowsTheCode()
{
    select(kUnitedStates);
    // The choice list has four entries; the last one shows a long caption instead of the target
    // code.
    auto *target = mPage->findChild<LinkTargetComboBox *>(QStringLiteral("cboRegionLinkTarget"));
    QCOMPARE(target->count(), 4);
    QCOMPARE(target->itemText(3), QStringLiteral("Root Frame (_top)"));
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to stand in
    // for a user's choice.
    target->setCurrentIndex(3);
    emit target->activated(3);
    // QTRY_COMPARE keeps processing events until the field shows the code or the time runs out, so
    // the caption need not be replaced inside activated itself.
    QTRY_COMPARE(target->currentText(), QStringLiteral("_top"));
    QCOMPARE(stored(kUnitedStates).link_target, QStringLiteral("_top"));
    // The long item text never reached the document or the page.
    QCOMPARE(mEditor->undoStack()->count(), 1);
    // Checks each sent statement, so the caption can have reached neither the page nor, by the
    // undo count above, the stored value.
    for (const QString &statement : std::as_const(mEditor->host->statements))
        QVERIFY(!statement.contains(QStringLiteral("Root Frame")));

    // Shown again, the field shows the code.
    select(kBrazil);
    // Brazil has no target, so its field is empty, with neither the code nor the caption.
    QCOMPARE(target->currentText(), QString());
    select(kUnitedStates);
    QCOMPARE(target->currentText(), QStringLiteral("_top"));
}

void TestRegionPanel::infoboxBlockMarkerStoresEmpty()
{
    select(kUnitedStates);
    auto *infobox = mPage->findChild<InfoboxEditor *>(QStringLiteral("ibxRegionInfobox"));
    // Setting the text and then emitting infoboxEdited stands in for a user's edit.
    infobox->setInfobox(QStringLiteral("<p>Hello</p>"));
    emit infobox->infoboxEdited(infobox->infobox());
    QCOMPARE(stored(kUnitedStates).infobox, QStringLiteral("<p>Hello</p>"));
    // Text that holds nothing but the block marker and whitespace is stored as an empty infobox.
    infobox->setInfobox(QStringLiteral(" \n<!--IBLOCK-->  "));
    emit infobox->infoboxEdited(infobox->infobox());
    QCOMPARE(stored(kUnitedStates).infobox, QString());
}

void TestRegionPanel::swatchStoresTheChosenColour()
{
    select(kUnitedStates);
    auto *normal = mPage->findChild<ColorButton *>(QStringLiteral("pnlRegionNormalColor"));
    auto *highlight = mPage->findChild<ColorButton *>(QStringLiteral("pnlRegionHighlightColor"));

    // The click is expected to store whatever colour was handed to answerNextColorDialog.
    answerNextColorDialog(QColor(0x12, 0x34, 0x56));
    normal->click();
    QCOMPARE(stored(kUnitedStates).fill, rgbColor(0x12, 0x34, 0x56));
    QCOMPARE(mEditor->host->statements.size(), 1);

    // Cancel changes nothing.
    answerNextColorDialog(QColor());
    highlight->click();
    QCOMPARE(stored(kUnitedStates).fill_mouseover, rgbColor(0x1D, 0x50, 0x8D));
    QCOMPARE(highlight->color(), QColor(0x1D, 0x50, 0x8D));
    // Only the normal colour change made an undo step.
    QCOMPARE(mEditor->undoStack()->count(), 1);

    mEditor->undoStack()->undo();
    // Undo also puts the swatch back to the template colour.
    QCOMPARE(normal->color(), QColor(0x6C, 0x98, 0xCE));
}

void TestRegionPanel::groupUpDownSteps_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("stored");
    // The up-down keeps the group between 0 and 100. It brings the typed value into that range
    // before it steps, so 250 then down gives 99, not 249 or 100. Text that is not a number counts
    // as 0, so "abc" then up gives 1.
    QTest::newRow("up") << "7" << 1 << 8;
    QTest::newRow("down") << "7" << -1 << 6;
    QTest::newRow("down at zero") << "0" << -1 << 0;
    QTest::newRow("up at the top") << "100" << 1 << 100;
    QTest::newRow("down from beyond the top") << "250" << -1 << 99;
    QTest::newRow("up from text") << "abc" << 1 << 1;
}

void TestRegionPanel::groupUpDownSteps()
{
    QFETCH(QString, typed);
    QFETCH(int, step);
    QFETCH(int, stored);
    select(kUnitedStates);
    auto *group = mPage->findChild<QLineEdit *>(QStringLiteral("edRegionGroup"));
    typeInto(group, typed);
    // The up-down widget holds exactly two tool buttons; the test expects the first to step up and
    // the second to step down.
    const QList<QToolButton *> arrows =
        mPage->findChild<QWidget *>(QStringLiteral("updownRegionGroup"))
            ->findChildren<QToolButton *>();
    QCOMPARE(arrows.size(), 2);
    arrows[step > 0 ? 0 : 1]->click();
    QCOMPARE(this->stored(kUnitedStates).group, stored);
    // After a step the field shows the stored number, not the text that was typed.
    QCOMPARE(group->text(), QString::number(stored));
}

void TestRegionPanel::typingRunIsOneUndoStep()
{
    select(kUnitedStates);
    auto *title = mPage->findChild<QLineEdit *>(QStringLiteral("edRegionTitle"));
    auto *group = mPage->findChild<QLineEdit *>(QStringLiteral("edRegionGroup"));
    // The region as a statement before any edit; the final undo must send exactly this.
    const QString before =
        PageStatements::setGeometries(mEditor->document()->userMapId(), stored(kUnitedStates));
    typeInto(title, QStringLiteral("USA"));
    QCOMPARE(mEditor->host->statements.size(), 3); // one per keystroke
    // The statement after the three title keystrokes; redo must send the same one.
    const QString afterTitle = mEditor->host->statements.last();
    typeInto(group, QStringLiteral("42"));
    QCOMPARE(mEditor->undoStack()->count(), 2); // one step per field

    // Enter ends the run: typing on is a step of its own.
    QTest::keyClick(title, Qt::Key_Return);
    // end(false) moves the cursor to the end without selecting, so the "!" is added after the
    // text: "USA!".
    title->end(false);
    QTest::keyClicks(title, QStringLiteral("!"));
    QCOMPARE(mEditor->undoStack()->count(), 3);
    QCOMPARE(stored(kUnitedStates).title, QStringLiteral("USA!"));

    // Clears the statements so the last one after the undos comes only from the undos.
    mEditor->host->takeStatements();
    // The first undo removes only the "!" step.
    mEditor->undoStack()->undo();
    QCOMPARE(title->text(), QStringLiteral("USA"));
    // The second undo restores the group the template stored for the United States, 7. It leaves
    // the title at "USA".
    mEditor->undoStack()->undo();
    QCOMPARE(group->text(), QStringLiteral("7"));
    QCOMPARE(stored(kUnitedStates).title, QStringLiteral("USA"));
    mEditor->undoStack()->undo();
    // The third undo brings back the template title, and its statement matches the snapshot taken
    // at the start.
    QCOMPARE(title->text(), QStringLiteral("United States"));
    QCOMPARE(mEditor->host->statements.last(), before);

    // Redo sends what the edit sent.
    mEditor->host->takeStatements();
    // Redoing the first step sends the same statement the typing sent, with the group still at 7.
    mEditor->undoStack()->redo();
    QCOMPARE(mEditor->host->statements, QStringList{afterTitle});
}

void TestRegionPanel::regionWithoutSettingsShowsItsOwnDefaults()
{
    TcvGeometryList &regions = mEditor->document()->userMap().map.geometry;
    // Removes the stored entry directly, without an undo step, so Brazil becomes a template region
    // with no settings.
    regions.takeAt(regions.IndexOf(kBrazil)); // a template region the map has no settings for
    // The number of stored entries after the removal, the base for the count checks below.
    const int count = regions.Count();
    auto *title = mPage->findChild<QLineEdit *>(QStringLiteral("edRegionTitle"));
    auto *group = mPage->findChild<QLineEdit *>(QStringLiteral("edRegionGroup"));
    auto *link = mPage->findChild<QComboBox *>(QStringLiteral("cboRegionLink"));
    auto *hide = mPage->findChild<QCheckBox *>(QStringLiteral("cbRegionHide"));

    // Another region's values first, so that leftovers would show.
    select(kUnitedStates);
    // The United States gets a link and is hidden, so any values left over from it on Brazil's
    // page would show.
    typeInto(link->lineEdit(), QStringLiteral("https://usa.example"));
    hide->click();
    mEditor->host->takeStatements();

    // Showing a region must not use up the demo random numbers, so the state before and after
    // select must match.
    const std::uint32_t state = DemoRandom::state();
    select(kBrazil);
    QCOMPARE(DemoRandom::state(), state); // showing takes no demo values
    // expected draws its defaults from the same random state as the entry made below. Rewinding
    // after it lets that entry draw the same numbers, so group and pievalue can be compared.
    TcvGeometryItem expected;             // what a new entry draws
    DemoRandom::setState(state);
    QCOMPARE(mPage->findChild<QLabel *>(QStringLiteral("lbRegionName"))->text(),
             QStringLiteral("Brazil"));
    // An unset region shows an empty title, not its name.
    QCOMPARE(title->text(), QString());
    QCOMPARE(link->currentText(), QStringLiteral("http://"));
    // The hidden tick from the United States does not carry over.
    QVERIFY(!hide->isChecked());
    QCOMPARE(group->text(), QString::number(expected.group));
    QCOMPARE(mPage->findChild<ColorButton *>(QStringLiteral("pnlRegionNormalColor"))->color(),
             QColor(0x6C, 0x98, 0xCE)); // the colour last given to all regions
    // Showing an unset region sends nothing.
    QVERIFY(mEditor->host->statements.isEmpty());

    // The first change makes the entry, with the defaults shown.
    typeInto(title, QStringLiteral("B"));
    const TcvGeometryItem made = stored(kBrazil);
    // Typing one letter adds exactly one stored entry.
    QCOMPARE(regions.Count(), count + 1);
    QCOMPARE(made.title, QStringLiteral("B"));
    // The placeholder shown in the link field is stored as an empty link.
    QCOMPARE(made.link, QString());
    QVERIFY(!made.hidden);
    QCOMPARE(made.group, expected.group);
    QCOMPARE(made.pievalue, expected.pievalue);
    // The new entry takes the fill colour the swatch showed.
    QCOMPARE(made.fill, rgbColor(0x6C, 0x98, 0xCE));
    QCOMPARE(mEditor->find<QLabel>(QStringLiteral("lbRegionNum"))->text(),
             QString::number(count + 1));

    // Undo forgets the entry again; the page cannot be told so and reloads.
    const int loads = mEditor->host->loads.size();
    mEditor->undoStack()->undo();
    QVERIFY(!regions.Find(kBrazil));
    // Undo removes the entry again and triggers exactly one page reload, since the page is not
    // sent a statement for it.
    QCOMPARE(mEditor->host->loads.size(), loads + 1);
    // Once the page reloads, the title stays empty and the count label drops back.
    QCOMPARE(mEditor->find<QLabel>(QStringLiteral("lbRegionNum"))->text(), QString::number(count));
    QCOMPARE(title->text(), QString());
}

void TestRegionPanel::recentLinks()
{
    LinkComboBox link;
    AddRecentLink(&link, QStringLiteral("https://a.example"));
    AddRecentLink(&link, QStringLiteral("https://b.example"));
    AddRecentLink(&link, QStringLiteral("   "));
    AddRecentLink(&link, QStringLiteral(" http:// "));
    // Adding an address that differs only by blanks replaces the earlier entry. It keeps the new
    // spelling with its blanks.
    AddRecentLink(&link, QStringLiteral(" https://a.example "));
    QStringList entries;
    for (int i = 0; i < link.count(); ++i)
        entries.append(link.itemText(i));
    // The newest entry comes first: after a, b and a again, the order is a, b.
    QCOMPARE(entries, (QStringList{QStringLiteral(" https://a.example "),
                                   QStringLiteral("https://b.example")}));
    QCOMPARE(link.currentText(), QStringLiteral(" https://a.example "));

    // Enter in the page's link field keeps the address for the run.
    select(kUnitedStates);
    auto *field = mPage->findChild<LinkComboBox *>(QStringLiteral("cboRegionLink"));
    typeInto(field->lineEdit(), QStringLiteral("https://c.example"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    QCOMPARE(field->itemText(0), QStringLiteral("https://c.example"));
    QCOMPARE(stored(kUnitedStates).link, QStringLiteral("https://c.example"));
}

void TestRegionPanel::dropDownFitsTheLongestEntry()
{
    QComboBox combo;
    // The combo is 80 wide, so a short entry needs no wider drop-down.
    combo.resize(80, combo.sizeHint().height());
    combo.addItem(QStringLiteral("short"));
    FitDropDownWidth(&combo);
    QVERIFY(combo.view()->minimumWidth() <= 80);

    const QString longText(60, QLatin1Char('w'));
    combo.addItem(longText);
    FitDropDownWidth(&combo);
    // The expected width is the long text's advance plus the 8 the test adds. The helper must
    // reach exactly this value.
    const int fitted = combo.view()->fontMetrics().horizontalAdvance(longText) + 8;
    QCOMPARE(combo.view()->minimumWidth(), fitted);
    // With more entries than the drop-down shows, room for the scroll bar.
    for (int i = 0; i < combo.maxVisibleItems(); ++i)
        combo.addItem(QString::number(i));
    FitDropDownWidth(&combo);
    QVERIFY(combo.view()->minimumWidth() > fitted);
}

void TestRegionPanel::featurePrompts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    // The exact question texts each field's entry is expected to ask.
    const QString group = QStringLiteral("Do you wish to turn on the Group Highlight Feature?");
    const QString heat = QStringLiteral("Do you wish to turn on the Heat Map Feature?");
    const QString bubble = QStringLiteral("Do you wish to turn on the Bubble Chart Feature?");
    // Group and heat each have a yes row and a no row; bubble has only yes.
    QTest::newRow("group, yes") << "edRegionGroup" << int(QMessageBox::Yes) << group;
    QTest::newRow("group, no") << "edRegionGroup" << int(QMessageBox::No) << group;
    QTest::newRow("heat, yes") << "edRegionHeatValue" << int(QMessageBox::Yes) << heat;
    QTest::newRow("heat, no") << "edRegionHeatValue" << int(QMessageBox::No) << heat;
    QTest::newRow("bubble, yes") << "edRegionBubbleValue" << int(QMessageBox::Yes) << bubble;
}

void TestRegionPanel::featurePrompts()
{
    QFETCH(QString, field);
    QFETCH(int, answer);
    QFETCH(QString, question);
    select(kUnitedStates);
    // The spies count how often the heat-map and bubble-map actions fire, since a yes for those
    // fields is expected to open their dialogs.
    QSignalSpy heatDialog(mEditor->window->action(QStringLiteral("acEditHeatMap")),
                          &QAction::triggered);
    QSignalSpy bubbleDialog(mEditor->window->action(QStringLiteral("acEditBubbleMap")),
                            &QAction::triggered);
    auto *edit = mPage->findChild<QLineEdit *>(field);
    // answer is the reply each question gets in place of a user.
    mEditor->answer = answer;
    // A yes on heat or bubble opens that feature's window; a yes on group only switches the
    // feature on.
    const bool opensDialog = answer == QMessageBox::Yes && field != QLatin1String("edRegionGroup");
    if (opensDialog) // the feature's own window; what it does is tested with the window
        whenOpen<QDialog>([](QDialog *dialog) { dialog->reject(); });
    // One tab-style entry into the field must ask exactly one question.
    enter(edit);
    QCOMPARE(mEditor->questions, QStringList{question});

    const bool yes = answer == QMessageBox::Yes;
    const TcvMap &map = mEditor->document()->userMap().map;
    if (field == QLatin1String("edRegionGroup")) {
        // Switched on as one step, sent, and shown on the switch.
        QCOMPARE(map.grouphighlight.enable, yes);
        // A yes makes exactly one undo step; a no makes none.
        QCOMPARE(mEditor->undoStack()->count(), yes ? 1 : 0);
        QCOMPARE(mEditor->host->statements, yes ? QStringList{PageStatements::setGroupHighlight(
                                                      mEditor->document()->userMapId(), true)}
                                                : QStringList());
        // The group-highlight toggle follows the switch.
        QCOMPARE(
            mEditor->find<QToolButton>(QStringLiteral("sbRegionGroupHighlightOn"))->isChecked(),
            yes);
    }
    // Each action fires once at most, and only for a yes on its own field.
    QCOMPARE(heatDialog.size(), yes && field == QLatin1String("edRegionHeatValue") ? 1 : 0);
    QCOMPARE(bubbleDialog.size(), yes && field == QLatin1String("edRegionBubbleValue") ? 1 : 0);

    // Focus coming back from another window is not entering the field.
    mEditor->questions.clear();
    // ActiveWindowFocusReason is the focus a field gets back when its window becomes active again;
    // no question may follow.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &back);
    QCoreApplication::processEvents();
    QVERIFY(mEditor->questions.isEmpty());
}

void TestRegionPanel::pickerForAllRegions_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("differing"); // one region has its own colour first
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("applied");
    // answer is 0 in the all-equal rows because no question is expected there.
    QTest::newRow("normal, all equal") << "colorpickRegionNormal" << false << 0 << true;
    QTest::newRow("normal, differing, yes")
        << "colorpickRegionNormal" << true << int(QMessageBox::Yes) << true;
    QTest::newRow("normal, differing, no")
        << "colorpickRegionNormal" << true << int(QMessageBox::No) << false;
    QTest::newRow("highlight, differing, no")
        << "colorpickRegionHighlight" << true << int(QMessageBox::No) << false;
    QTest::newRow("highlight, all equal") << "colorpickRegionHighlight" << false << 0 << true;
}

void TestRegionPanel::pickerForAllRegions()
{
    QFETCH(QString, picker);
    QFETCH(bool, differing);
    QFETCH(int, answer);
    QFETCH(bool, applied);
    const bool normal = picker == QLatin1String("colorpickRegionNormal");
    // Picks fill or fill_mouseover, whichever colour the picker under test sets.
    auto colourOf = [normal](const TcvGeometryItem &region) {
        return normal ? region.fill : region.fill_mouseover;
    };
    select(kUnitedStates);
    // Giving the United States its own colour first makes the regions differ, so the picker must
    // ask before it overwrites them.
    if (differing) {
        auto *swatch =
            mPage->findChild<ColorButton *>(normal ? QStringLiteral("pnlRegionNormalColor")
                                                   : QStringLiteral("pnlRegionHighlightColor"));
        answerNextColorDialog(QColor(0x00, 0x80, 0x00));
        swatch->click();
    }
    const TcvGeometryList &regions = mEditor->document()->userMap().map.geometry;
    // Snapshot of each region's colour in list order, for the No case and for the undo.
    QList<TColor> before;
    for (const auto &region : regions)
        before.append(colourOf(*region));
    const int steps = mEditor->undoStack()->count();
    mEditor->host->takeStatements();
    // Set after the setup, so the setup's swatch click is not affected by this row's answer.
    mEditor->answer = answer;

    auto *button = mEditor->find<ColorButton>(picker);
    const QColor shownBefore = button->color();
    answerNextColorDialog(QColor(0xAB, 0xCD, 0xEF));
    button->click();

    // Regions that all share one colour get no question.
    QCOMPARE(mEditor->questions.size(), differing ? 1 : 0);
    if (differing)
        QCOMPARE(mEditor->questions.first(),
                 QStringLiteral("Are you sure to apply this color to all region(s)?\n\nYou can "
                                "also change color of individual region in edit region "
                                "properties."));
    // No leaves the picker, the undo stack, the sent statements and every region as they were.
    if (!applied) {
        QCOMPARE(button->color(), shownBefore);
        QCOMPARE(mEditor->undoStack()->count(), steps);
        QVERIFY(mEditor->host->statements.isEmpty());
        int i = 0;
        for (const auto &region : regions)
            QCOMPARE(colourOf(*region), before[i++]);
        return;
    }
    // Every region at once: one step, one statement for all, the page's swatch follows.
    for (const auto &region : regions)
        QCOMPARE(colourOf(*region), rgbColor(0xAB, 0xCD, 0xEF));
    QCOMPARE(mEditor->undoStack()->count(), steps + 1);
    QCOMPARE(mEditor->host->statements, QStringList{PageStatements::setAllGeometries(
                                            mEditor->document()->userMapId(), regions)});
    auto *swatch =
        mPage->findChild<ColorButton *>(normal ? QStringLiteral("pnlRegionNormalColor")
                                               : QStringLiteral("pnlRegionHighlightColor"));
    // The region page's swatch shows the new colour too.
    QCOMPARE(swatch->color(), QColor(0xAB, 0xCD, 0xEF));

    // A single undo brings back every region's own earlier colour.
    mEditor->undoStack()->undo();
    int i = 0;
    for (const auto &region : regions)
        QCOMPARE(colourOf(*region), before[i++]);
}

// The region pickers show the colour most regions have, after an open, a theme and an undo
// alike, never a colour of their own.
void TestRegionPanel::regionPickersShowTheDocument()
{
    auto *normal = mEditor->find<ColorButton>(QStringLiteral("colorpickRegionNormal"));
    auto *highlight = mEditor->find<ColorButton>(QStringLiteral("colorpickRegionHighlight"));
    const TcvGeometryList &regions = mEditor->document()->userMap().map.geometry;
    // The normal picker's colour right after newWorld, with at least one region expected to share
    // it.
    const QColor startNormal = normal->color();
    int withIt = 0;
    for (const auto &region : regions)
        withIt += toQColor(region->fill) == startNormal ? 1 : 0;
    QVERIFY(withIt > 0);

    // A copy of the user map, edited outside the document and then pushed as one replace step.
    TcvUserMap red = mEditor->document()->userMap();
    for (auto &region : red.map.geometry) {
        region->fill = rgbColor(0xC0, 0x10, 0x10);
        region->fill_mouseover = rgbColor(0x60, 0x08, 0x08);
    }
    // One region is given black, so the picker must show the colour most regions share rather than
    // the first region's colour.
    red.map.geometry.Items(0)->fill = rgbColor(0, 0, 0); // one region of its own colour
    // QUndoStack::push runs the command's redo, so the document already holds the red map when the
    // checks below run.
    mEditor->undoStack()->push(
        new ReplaceUserMapCommand(mEditor->document(), QStringLiteral("Theme"), red));
    QCOMPARE(normal->color(), QColor(0xC0, 0x10, 0x10));
    QCOMPARE(highlight->color(), QColor(0x60, 0x08, 0x08));
    mEditor->undoStack()->undo();
    QCOMPARE(normal->color(), startNormal);
    // Redo restores the red map before saving it.
    mEditor->undoStack()->redo();

    const QString file = mEditor->dir.filePath(QStringLiteral("red.cv5"));
    QVERIFY(mEditor->window->SaveProject(file));
    // A new project from the template resets the picker to the starting colour, which shows the
    // value does not linger across documents.
    QVERIFY(mEditor->window->NewProjectFromTemplate(101, 1));
    QCOMPARE(normal->color(), startNormal);
    QVERIFY(mEditor->window->OpenProject(file));
    // Opening the saved file shows the red colours again.
    QCOMPARE(normal->color(), QColor(0xC0, 0x10, 0x10));
    QCOMPARE(highlight->color(), QColor(0x60, 0x08, 0x08));
}

void TestRegionPanel::backgroundAndBorderPickers()
{
    TcvUserMap &map = mEditor->document()->userMap();
    auto *background = mEditor->find<ColorButton>(QStringLiteral("colorpickBackground"));
    auto *border = mEditor->find<ColorButton>(QStringLiteral("colorpickMapBorder"));
    // Both pickers start from the document's values: the div background and the default stroke of
    // the geometry.
    QCOMPARE(background->color(), toQColor(map.div.style.backgroundColor));
    QCOMPARE(border->color(), toQColor(map.map.geometry_default.stroke));

    const int loads = mEditor->host->loads.size();
    answerNextColorDialog(QColor(0x10, 0x20, 0x30));
    background->click();
    // Each picked colour is written into the map.
    QCOMPARE(map.div.style.backgroundColor, rgbColor(0x10, 0x20, 0x30));
    answerNextColorDialog(QColor(0x40, 0x50, 0x60));
    border->click();
    QCOMPARE(map.map.geometry_default.stroke, rgbColor(0x40, 0x50, 0x60));
    // Each change reloads the page once, and no statements are sent.
    QCOMPARE(mEditor->host->loads.size(), loads + 2);
    QVERIFY(mEditor->host->statements.isEmpty());

    // Two undos, one per change, bring back both colours and both pickers.
    mEditor->undoStack()->undo();
    mEditor->undoStack()->undo();
    QCOMPARE(background->color(), QColor(0xEE, 0xEE, 0xEE));
    QCOMPARE(border->color(), QColor(0xFF, 0xFF, 0xFF));
}

void TestRegionPanel::pictures()
{
    select(kUnitedStates);
    // A fixed size, so each picture comes out at the same size from run to run.
    mEditor->window->resize(1280, 820);
    mEditor->window->show();
    // The window must be exposed on screen before any widget is grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(mEditor->window.get()));
    QTest::qWait(200); // the accordion settles after the first show
    // keepPicture gets the region page, the Regions block and the whole window, each under its own
    // name.
    keepPicture(mPage, QStringLiteral("regionpage"));
    keepPicture(mEditor->find<RegionsBlock>(QStringLiteral("pnlBlock1")),
                QStringLiteral("regionsblock"));
    keepPicture(mEditor->window.get(), QStringLiteral("mainwindow-region"));
}

// QTEST_MAIN creates the application and runs each private slot in turn; init runs before each
// test function and each data row, and cleanup after.
QTEST_MAIN(TestRegionPanel)
#include "tst_regionpanel.moc"
