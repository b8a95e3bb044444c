// SPDX-License-Identifier: GPL-3.0-or-later
// The text and box style dialogs: their pages, how OK reads each control, the page they
// remember, and the window's style commands as undoable steps (with a recording page).
#include "dialoghelpers.h"

#include "bridge/recordingpagehost.h"
#include "context/editorcontext.h"
#include "editor/mainwindow.h"
#include "styles/boxstyledialog.h"
#include "styles/styledialogs.h"
#include "styles/textstyledialog.h"
#include "widgets/colorbutton.h"

#include "model/legend.h"
#include "model/marker.h"
#include "model/usermap.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using Member = TextStyleDialog::Member;
using BoxMember = BoxStyleDialog::Member;

// Covers the text style dialog for four members and the box style dialog for four members, each
// alone and through the edit functions and window commands that run them modally.
class TestStyleDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textStylePages_data();
    void textStylePages();
    void textStyleReading_data();
    void textStyleReading();
    void textStyleShowsTheStyle();
    void opacityThatIsNoIntegerIsRefused();
    void markerLabelFunction();
    void mapLabelFunction();
    void mapTitleFunction();
    void abbreviationFunction();

    void boxStylePages_data();
    void boxStylePages();
    void infoboxSizeShown_data();
    void infoboxSizeShown();
    void infoboxSizeStored_data();
    void infoboxSizeStored();
    void legendReading_data();
    void legendReading();
    void mapLegendFunction();
    void categoryLegendFunction();
    void backgroundImage();

    void windowCommandsAreUndoable_data();
    void windowCommandsAreUndoable();
    void backgroundImageOkCopiesAndUndoKeepsFiles();
    void cancelChangesNothing();

private:
    // Clicks a push button found by object name. The template keyword is needed because findChild
    // is a member template called through a dependent type.
    template<class Dialog>
    static void press(Dialog *dialog, const char *button);
    // A main window on a recording page with a new World map.
    std::unique_ptr<TfrmMain> newWorld(RecordingPageHost &host);

    // These raw pointers are created in init and deleted in cleanup, so each test function gets a
    // fresh folder and a context with default settings.
    QTemporaryDir *mDir = nullptr;
    EditorContext *mContext = nullptr;
};

template<class Dialog>
void TestStyleDialogs::press(Dialog *dialog, const char *button)
{
    dialog->template findChild<QPushButton *>(QLatin1String(button))->click();
}

std::unique_ptr<TfrmMain> TestStyleDialogs::newWorld(RecordingPageHost &host)
{
    // The catalogue must be loaded before the window is constructed.
    mContext->loadCatalogue();
    auto window = std::make_unique<TfrmMain>(*mContext, &host);
    window->setStartWizardShown(true);
    // A message of the window is a failure's reason, never a box that waits for a click.
    window->setQuestionAnswerProvider([](const QString &text) {
        qWarning("%s", qPrintable(text));
        return int(QMessageBox::No);
    });
    // Null is returned when the template project cannot be made, and callers QVERIFY the pointer.
    if (!window->NewProjectFromTemplate(101, 1))
        return nullptr;
    return window;
}

void TestStyleDialogs::init()
{
    mDir = new QTemporaryDir;
    // The context works in a work subfolder and reads its own ini file, so a page remembered by
    // one test does not leak into the next.
    mContext =
        new EditorContext(QStringLiteral(PROGRAMDIR), mDir->filePath(QStringLiteral("work")));
    mContext->setSettingsFile(mDir->filePath(QStringLiteral("CartavoHTML5.ini")));
}

void TestStyleDialogs::cleanup()
{
    // The context is deleted before the folder it works in.
    delete mContext;
    delete mDir;
}

void TestStyleDialogs::textStylePages_data()
{
    // Each row gives a member, its window title, its page names in order, and the picture name
    // passed to keepPages.
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("picture");
    QTest::newRow("marker label") << int(Member::MarkerLabel) << "Marker Label Style"
                                  << QStringList{"Font", "Label Offset", "Shadow"}
                                  << "markerlabelstyle";
    QTest::newRow("map label") << int(Member::MapLabel) << "Map Label Style"
                               << QStringList{"Font", "Shadow"} << "maplabelstyle";
    QTest::newRow("map title") << int(Member::MapTitle) << "Map Title Style"
                               << QStringList{"Font", "Shadow"} << "maptitlestyle";
    QTest::newRow("abbreviation") << int(Member::Abbreviation) << "Regions Abbreviation Style"
                                  << QStringList{"Font", "Shadow"} << "abbreviationstyle";
}

// Each member has its pages; choosing one names it in the heading; the title alone has an
// anchor, the marker label alone offsets. A remembered page beyond the last opens the first.
void TestStyleDialogs::textStylePages()
{
    QFETCH(int, member);
    QFETCH(QString, title);
    QFETCH(QStringList, pages);
    QFETCH(QString, picture);
    TcvMapLabelStyle style;
    TextStyleDialog dialog(Member(member), style);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.pageCount(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(dialog.pageName(i), pages[i]);
    auto *heading = dialog.findChild<QLabel *>(QStringLiteral("lbCategoryType"));
    // Showing the last valid page names that page in the heading.
    dialog.showPage(pages.size() - 1);
    QCOMPARE(heading->text(), pages.last());
    // pages.size() is one past the last page. Like -1, it falls back to page 0, and the heading
    // returns to Font.
    dialog.showPage(pages.size());
    QCOMPARE(dialog.currentPage(), 0);
    QCOMPARE(heading->text(), QStringLiteral("Font"));
    dialog.showPage(-1);
    QCOMPARE(dialog.currentPage(), 0);
    // The anchor combo is created only for the map title and the X offset edit only for the marker
    // label, so the other members lack them entirely.
    QCOMPARE(bool(dialog.findChild<QComboBox *>(QStringLiteral("cboAnchor"))),
             Member(member) == Member::MapTitle);
    QCOMPARE(bool(dialog.findChild<UpDownEdit *>(QStringLiteral("edOffsetX"))),
             Member(member) == Member::MarkerLabel);
    auto *weights = dialog.findChild<QComboBox *>(QStringLiteral("cboFontWeight"));
    // The weight list has eleven entries, and the last one is 900.
    QCOMPARE(weights->count(), 11);
    QCOMPARE(weights->itemText(10), QStringLiteral("900"));
    keepPages(&dialog, picture);
}

void TestStyleDialogs::textStyleReading_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("opacity");
    QTest::addColumn<int>("wantSize");
    QTest::addColumn<QString>("wantFamily");
    QTest::addColumn<double>("wantOpacity");
    // Opacity is a percentage divided by 100 on store: 40 becomes 0.4, 100 becomes 1.0, and 7
    // becomes 0.07.
    QTest::newRow("plain") << "14"
                           << "Tahoma"
                           << "40" << 14 << "Tahoma" << 0.4;
    // A size that is not a number is stored as 12.
    QTest::newRow("size not a number") << "big"
                                       << "Tahoma"
                                       << "100" << 12 << "Tahoma" << 1.0;
    // A size with a fraction is also stored as 12.
    QTest::newRow("size with a fraction") << "12.5"
                                          << "Tahoma"
                                          << "0" << 12 << "Tahoma" << 0.0;
    // A family of only spaces stores the fallback list Arial, Helvetica, sans-serif.
    QTest::newRow("blank family") << "9"
                                  << "   "
                                  << "55" << 9 << "Arial, Helvetica, sans-serif" << 0.55;
    // A family that is not in the list is kept exactly as typed.
    QTest::newRow("family of one's own") << "72"
                                         << "Comic Neue, cursive"
                                         << "7" << 72 << "Comic Neue, cursive" << 0.07;
}

void TestStyleDialogs::textStyleReading()
{
    QFETCH(QString, size);
    QFETCH(QString, family);
    QFETCH(QString, opacity);
    TcvMapLabelStyle style;
    TextStyleDialog dialog(Member::MapLabel, style);
    // The size, family and opacity vary by row, while the weight 600 and the red shadow are the
    // same in every row.
    dialog.findChild<QComboBox *>(QStringLiteral("cboFontSize"))->setCurrentText(size);
    dialog.findChild<QComboBox *>(QStringLiteral("cboFont"))->setCurrentText(family);
    dialog.findChild<UpDownEdit *>(QStringLiteral("edShadowOpacity"))->setText(opacity);
    dialog.findChild<QComboBox *>(QStringLiteral("cboFontWeight"))
        ->setCurrentText(QStringLiteral("600"));
    dialog.findChild<ColorButton *>(QStringLiteral("pnlShadowColor"))->setColor(Qt::red);
    // Every row uses an integer opacity, so OK passes its check and the dialog is accepted.
    press(&dialog, "bbOK");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // store copies the controls into the style after the dialog has closed.
    dialog.store(style);
    QTEST(style.fontSize, "wantSize");
    QTEST(style.fontFamily, "wantFamily");
    QFETCH(double, wantOpacity);
    // QCOMPARE on doubles is fuzzy, so 0.07 matches the result of 7 divided by 100.
    QCOMPARE(style.shadowOpacity, wantOpacity);
    QCOMPARE(style.fontWeight, QStringLiteral("600"));
    QCOMPARE(style.shadowColor, rgbColor(0xFF, 0, 0));
}

// Every control shows the style: size as an integer, style and weight by exact item, the
// opacity as a percentage rounded.
void TestStyleDialogs::textStyleShowsTheStyle()
{
    TcvMapTitleStyle style;
    style.fontSize = 18;
    style.fontFamily = QStringLiteral("Segoe UI");
    style.fontStyle = QStringLiteral("italic");
    style.fontWeight = QStringLiteral("bold");
    style.fontColor = rgbColor(0x11, 0x22, 0x33);
    // 0.336 is shown as 34, because 33.6 is rounded.
    style.shadowOpacity = 0.336;
    TextStyleDialog dialog(Member::MapTitle, style);
    // setAnchor(9) selects Bottom Right, and anchor() reads 9 back from the combo.
    dialog.setAnchor(9);
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cboFontSize"))->currentText(),
             QStringLiteral("18"));
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cboFont"))->currentText(),
             QStringLiteral("Segoe UI"));
    // Italic is item 1 of the style combo, and bold is item 1 of the weight combo; matching is by
    // exact item text.
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cboFontStyle"))->currentIndex(), 1);
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cboFontWeight"))->currentIndex(), 1);
    QCOMPARE(dialog.findChild<ColorButton *>(QStringLiteral("pnlFontColor"))->color(),
             QColor(0x11, 0x22, 0x33));
    QCOMPARE(dialog.findChild<UpDownEdit *>(QStringLiteral("edShadowOpacity"))->text(),
             QStringLiteral("34"));
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cboAnchor"))->currentText(),
             QStringLiteral("Bottom Right"));
    QCOMPARE(dialog.anchor(), 9);
    // A weight that is not in the list selects nothing and is stored as nothing.
    style.fontWeight = QStringLiteral("950");
    // 950 is not among the weights, whose last entry is 900, so nothing is selected.
    TextStyleDialog odd(Member::MapTitle, style);
    QCOMPARE(odd.findChild<QComboBox *>(QStringLiteral("cboFontWeight"))->currentIndex(), -1);
}

// The dialog says why and stays open; a number then closes it.
void TestStyleDialogs::opacityThatIsNoIntegerIsRefused()
{
    TcvMapLabelStyle style;
    TextStyleDialog dialog(Member::MapLabel, style);
    dialog.show();
    auto *opacity = dialog.findChild<UpDownEdit *>(QStringLiteral("edShadowOpacity"));
    opacity->setText(QStringLiteral("50%"));
    QString said;
    // The handler is armed for the message box that the OK press raises; it records the text and
    // dismisses the box.
    onModal<QMessageBox>([&](QMessageBox *box) {
        said = box->text();
        box->accept();
    });
    press(&dialog, "bbOK");
    QCOMPARE(said, QStringLiteral("'50%' is not a valid integer value."));
    // After the refusal the dialog is still shown, so OK did not close it.
    QVERIFY(dialog.isVisible());
    // The arrows step the number within 0 to 100.
    opacity->setText(QStringLiteral("99"));
    // Starting from 99, five steps up stop at the top of the range, 100.
    opacity->stepBy(5);
    QCOMPARE(opacity->text(), QStringLiteral("100"));
    press(&dialog, "bbOK");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The offsets are shown and stored as the reals they are; the page shown last is remembered on
// OK only.
void TestStyleDialogs::markerLabelFunction()
{
    TcvMarkerLabel label;
    label.offsetX = -3.5;
    label.offsetY = 2;
    // Remembered page 1, Label Offset, is the page the dialog opens on.
    mContext->settings.MarkerLabelStyle.CategoryIndex = 1;
    onModal<TextStyleDialog>([](TextStyleDialog *dialog) {
        QCOMPARE(dialog->currentPage(), 1);
        QCOMPARE(dialog->findChild<UpDownEdit *>(QStringLiteral("edOffsetX"))->text(),
                 QStringLiteral("-3.5"));
        // A Y offset that is not a number is stored as 0.0, while X keeps -3.5.
        dialog->findChild<UpDownEdit *>(QStringLiteral("edOffsetY"))->setText("a few");
        // Page 2, Shadow, is the last page shown, so OK stores 2 as the remembered page.
        dialog->showPage(2);
        press(dialog, "bbOK");
    });
    // The function runs the dialog modally and returns true on OK.
    QVERIFY(editMarkerLabelStyle(nullptr, *mContext, label));
    QCOMPARE(label.offsetX, -3.5);
    QCOMPARE(label.offsetY, 0.0);
    QCOMPARE(mContext->settings.MarkerLabelStyle.CategoryIndex, 2);
}

// A remembered page 2 opens the two-page dialog on its first page.
void TestStyleDialogs::mapLabelFunction()
{
    TcvMapLabelStyle style;
    // Page 2 is beyond the map label's two pages, so the dialog opens on page 0, and OK then
    // remembers 0.
    mContext->settings.MapLabelStyle.CategoryIndex = 2;
    onModal<TextStyleDialog>([](TextStyleDialog *dialog) {
        QCOMPARE(dialog->currentPage(), 0);
        dialog->findChild<QComboBox *>(QStringLiteral("cboFontSize"))->setCurrentText("16");
        press(dialog, "bbOK");
    });
    QVERIFY(editMapLabelStyle(nullptr, *mContext, style));
    QCOMPARE(style.fontSize, 16);
    QCOMPARE(mContext->settings.MapLabelStyle.CategoryIndex, 0);
}

void TestStyleDialogs::mapTitleFunction()
{
    TcvMapTitle title;
    title.text = QStringLiteral("Sales");
    onModal<TextStyleDialog>([](TextStyleDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("frmMapTitleStyle"));
        // Combo index 4 is stored as anchor 5. The anchor is one more than the index here, as
        // index 8 gives 9 in mapLegendFunction.
        dialog->findChild<QComboBox *>(QStringLiteral("cboAnchor"))->setCurrentIndex(4);
        press(dialog, "bbOK");
    });
    QVERIFY(editMapTitleStyle(nullptr, *mContext, title));
    QCOMPARE(title.anchor, 5);
    // Only the style changes; the title's text is left alone.
    QCOMPARE(title.text, QStringLiteral("Sales"));
}

// Cancel leaves the style and the remembered page as they were.
void TestStyleDialogs::abbreviationFunction()
{
    TcvGeometryAbbreviationStyle style;
    mContext->settings.GeometryAbbrStyle.CategoryIndex = 1;
    onModal<TextStyleDialog>([](TextStyleDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Regions Abbreviation Style"));
        dialog->findChild<QComboBox *>(QStringLiteral("cboFontSize"))->setCurrentText("30");
        dialog->showPage(0);
        press(dialog, "bbCancel");
    });
    // Cancel makes the function return false.
    QVERIFY(!editGeometryAbbrStyle(nullptr, *mContext, style));
    // The abbreviation style keeps its defaults, size 12 and italic, because Cancel writes nothing
    // back.
    QCOMPARE(style.fontSize, 12);
    QCOMPARE(style.fontStyle, QStringLiteral("italic"));
    QCOMPARE(mContext->settings.GeometryAbbrStyle.CategoryIndex, 1);
}

void TestStyleDialogs::boxStylePages_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("picture");
    // The sized boxes put Size before these shared pages and add Position or Sensitivity at the
    // end. The background has no Font or Size page and ends with Image.
    const QStringList common = {"Font", "Color and Opacity", "Border", "Shadow"};
    QTest::newRow("map legend") << int(BoxMember::MapLegend) << "Map Legend Style"
                                << QStringList{"Size"} + common + QStringList{"Position"}
                                << "maplegendstyle";
    QTest::newRow("category legend")
        << int(BoxMember::CategoryLegend) << "Category Legend Style"
        << QStringList{"Size"} + common + QStringList{"Position"} << "categorylegendstyle";
    QTest::newRow("infobox") << int(BoxMember::Infobox) << "Infobox Style"
                             << QStringList{"Size"} + common + QStringList{"Sensitivity"}
                             << "infoboxstyle";
    QTest::newRow("background") << int(BoxMember::Background) << "Background Color and Style"
                                << QStringList{"Color and Opacity", "Border", "Shadow", "Image"}
                                << "backgroundstyle";
}

void TestStyleDialogs::boxStylePages()
{
    QFETCH(int, member);
    QFETCH(QString, title);
    QFETCH(QStringList, pages);
    QFETCH(QString, picture);
    BoxStyleDialog dialog{BoxMember(member)};
    QCOMPARE(dialog.windowTitle(), title);
    QStringList names;
    for (int i = 0; i < dialog.pageCount(); ++i)
        names.append(dialog.pageName(i));
    QCOMPARE(names, pages);
    // Only the map's own box has square corners, only a map legend icon sizes.
    QCOMPARE(bool(dialog.findChild<QComboBox *>(QStringLiteral("cboBorderRadius"))),
             BoxMember(member) != BoxMember::Background);
    QCOMPARE(bool(dialog.findChild<QComboBox *>(QStringLiteral("cboLegendIconW"))),
             BoxMember(member) == BoxMember::MapLegend);
    // Each member loads its own model type. The background is given a long image name so that it
    // appears in the kept pictures of its pages.
    switch (BoxMember(member)) {
    case BoxMember::MapLegend: {
        TcvMapLegendItem legend;
        dialog.load(legend);
        break;
    }
    case BoxMember::CategoryLegend:
        dialog.load(TcvCategoryLegend());
        break;
    case BoxMember::Infobox:
        dialog.load(TcvInfoBox());
        break;
    case BoxMember::Background: {
        TcvDiv box;
        box.style.backgroundImage = QStringLiteral("a picture with a long name.png");
        dialog.load(box);
        break;
    }
    }
    keepPages(&dialog, picture);
}

void TestStyleDialogs::infoboxSizeShown_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("autoWidth");
    QTest::addColumn<QString>("checked");
    // Only the exact sizes 300 by 225, 400 by 300 and 480 by 360 select a preset, and only without
    // auto width. One pixel off or Auto selects Custom.
    QTest::newRow("small") << 300 << 225 << false << "rbBoxSmall";
    QTest::newRow("medium") << 400 << 300 << false << "rbBoxMedium";
    QTest::newRow("large") << 480 << 360 << false << "rbBoxLarge";
    QTest::newRow("one pixel more") << 400 << 301 << false << "rbBoxCustom";
    QTest::newRow("medium but automatic") << 400 << 300 << true << "rbBoxCustom";
}

void TestStyleDialogs::infoboxSizeShown()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, autoWidth);
    QFETCH(QString, checked);
    TcvInfoBox infobox;
    infobox.style.width = width;
    infobox.style.height = height;
    infobox.style.autoWidth = autoWidth;
    BoxStyleDialog dialog(BoxMember::Infobox);
    dialog.load(infobox);
    QVERIFY(dialog.findChild<QRadioButton *>(checked)->isChecked());
    auto *widthEdit = dialog.findChild<QLineEdit *>(QStringLiteral("edBoxWidth"));
    // The width edit shows the stored width whichever button is checked.
    QCOMPARE(widthEdit->text(), QString::number(width));
    QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("cbBoxWidthAuto"))->isChecked(),
             autoWidth);
    // An edit takes part only with Custom Size and without its Auto.
    QCOMPARE(widthEdit->isEnabled(), checked == QLatin1String("rbBoxCustom") && !autoWidth);
}

void TestStyleDialogs::infoboxSizeStored_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("autoHeight");
    QTest::addColumn<int>("wantWidth");
    QTest::addColumn<int>("wantHeight");
    QTest::addColumn<bool>("wantAutoHeight");
    // A preset stores its fixed size and clears auto height. Custom stores the typed width with
    // the loaded height of 310, or 200 when the width is not a number, and keeps the auto height
    // tick.
    QTest::newRow("small clears auto") << "rbBoxSmall"
                                       << "" << true << 300 << 225 << false;
    QTest::newRow("large") << "rbBoxLarge"
                           << "" << true << 480 << 360 << false;
    QTest::newRow("custom") << "rbBoxCustom"
                            << "250" << false << 250 << 310 << false;
    QTest::newRow("custom, width no number") << "rbBoxCustom"
                                             << "wide" << true << 200 << 310 << true;
}

void TestStyleDialogs::infoboxSizeStored()
{
    QFETCH(QString, choice);
    QFETCH(QString, width);
    QFETCH(bool, autoHeight);
    TcvInfoBox infobox;
    // Auto width is set before load and then unticked in the dialog, so a stored false shows that
    // store reads the checkbox.
    infobox.style.autoWidth = true;
    infobox.style.height = 310;
    BoxStyleDialog dialog(BoxMember::Infobox);
    dialog.load(infobox);
    dialog.findChild<QRadioButton *>(choice)->setChecked(true);
    dialog.findChild<QCheckBox *>(QStringLiteral("cbBoxWidthAuto"))->setChecked(false);
    dialog.findChild<QCheckBox *>(QStringLiteral("cbBoxHeightAuto"))->setChecked(autoHeight);
    dialog.findChild<QLineEdit *>(QStringLiteral("edBoxWidth"))->setText(width);
    // The sensitivity slider value is stored unchanged as sensitivity.
    dialog.findChild<QSlider *>(QStringLiteral("trackbarSensitivity"))->setValue(30);
    dialog.store(infobox);
    QTEST(infobox.style.width, "wantWidth");
    QTEST(infobox.style.height, "wantHeight");
    QTEST(infobox.style.autoHeight, "wantAutoHeight");
    QVERIFY(!infobox.style.autoWidth);
    QCOMPARE(infobox.style.sensitivity, 30);
}

void TestStyleDialogs::legendReading_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("want");
    QTest::newRow("columns") << "cboColumnsPerRow"
                             << "4"
                             << "columns" << 4.0;
    // Zero columns are stored as 1, the same as text that is not a number.
    QTest::newRow("no columns") << "cboColumnsPerRow"
                                << "0"
                                << "columns" << 1.0;
    QTest::newRow("columns no number") << "cboColumnsPerRow"
                                       << "x"
                                       << "columns" << 1.0;
    QTest::newRow("item width no number") << "edLegendItemW"
                                          << ""
                                          << "itemwidth" << 100.0;
    QTest::newRow("padding no number") << "cboPadding"
                                       << "wide"
                                       << "padding" << 10.0;
    QTest::newRow("border width no number") << "cboBorderWidth"
                                            << "-"
                                            << "borderwidth" << 1.0;
    QTest::newRow("radius no number") << "cboBorderRadius"
                                      << "round"
                                      << "radius" << 10.0;
    QTest::newRow("blur no number") << "cboShadowBlur"
                                    << "soft"
                                    << "blur" << 5.0;
    QTest::newRow("x offset") << "cboShadowH"
                              << "7"
                              << "x" << 7.0;
    QTest::newRow("x offset no number") << "cboShadowH"
                                        << "far"
                                        << "x" << 0.0;
    QTest::newRow("opacity no number") << "edBgOpacity"
                                       << "half"
                                       << "opacity" << 1.0;
    QTest::newRow("opacity") << "edBgOpacity"
                             << "35"
                             << "opacity" << 0.35;
    // The icon width keeps its fraction, unlike the integer fields.
    QTest::newRow("icon width") << "cboLegendIconW"
                                << "10.5"
                                << "iconwidth" << 10.5;
    // An icon width that is not a number stores 0, not a size default.
    QTest::newRow("icon width no number") << "cboLegendIconW"
                                          << "auto"
                                          << "iconwidth" << 0.0;
    QTest::newRow("font size no number") << "cboFontSize"
                                         << "large"
                                         << "fontsize" << 12.0;
}

// How OK reads a map legend's controls: text that is not a number takes a fixed default.
void TestStyleDialogs::legendReading()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(double, want);
    TcvMapLegendItem legend;
    // columnsPerRow is loaded as 3, so a stored 1 for bad text is a default rather than the
    // previous value.
    legend.columnsPerRow = 3;
    BoxStyleDialog dialog(BoxMember::MapLegend);
    dialog.load(legend);
    QWidget *widget = dialog.findChild<QWidget *>(control);
    // The named control is a combo, a line edit or an UpDownEdit, and the text goes in through
    // whichever it is.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else
        qobject_cast<UpDownEdit *>(widget)->setText(text);
    dialog.store(legend);
    const TcvMapLegendStyle &s = legend.style;
    // Each field name from the data is mapped to its stored value as a double, so one comparison
    // covers both integer and real fields.
    const QHash<QString, double> fields = {{"columns", double(legend.columnsPerRow)},
                                           {"itemwidth", double(legend.columnWidth)},
                                           {"padding", double(s.padding)},
                                           {"borderwidth", double(s.borderWidth)},
                                           {"radius", double(s.borderRadius)},
                                           {"blur", double(s.boxShadow.blur)},
                                           {"x", double(s.boxShadow.offsetX)},
                                           {"opacity", s.opacity},
                                           {"iconwidth", legend.icon.width},
                                           {"fontsize", double(s.fontSize)}};
    // This check guards against a misspelled field name, which value() would otherwise turn into
    // 0.
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), want);
}

// The legend panel's style button: anchor, border style and shadow back into the legend.
void TestStyleDialogs::mapLegendFunction()
{
    TcvMapLegendItem legend;
    legend.name = QStringLiteral("Key");
    // Remembered page 5 is opened directly; it is the last of the map legend's six pages,
    // Position.
    mContext->settings.MapLegendStyle.CategoryIndex = 5;
    onModal<BoxStyleDialog>([](BoxStyleDialog *dialog) {
        QCOMPARE(dialog->currentPage(), 5);
        // A fresh legend shows the default shadow blur, 5.
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("cboShadowBlur"))->currentText(),
                 QStringLiteral("5"));
        // Anchor index 8 is stored as 9, and border style index 2 is stored as bsDashed.
        dialog->findChild<QComboBox *>(QStringLiteral("cboAnchor"))->setCurrentIndex(8);
        dialog->findChild<QComboBox *>(QStringLiteral("cboBorderStyle"))->setCurrentIndex(2);
        dialog->findChild<QCheckBox *>(QStringLiteral("cbShadowInner"))->setChecked(true);
        dialog->showPage(1);
        press(dialog, "bbOK");
    });
    QVERIFY(editMapLegendStyle(nullptr, *mContext, legend));
    QCOMPARE(legend.anchor, 9);
    QCOMPARE(legend.style.borderStyle, int(bsDashed));
    QVERIFY(legend.style.boxShadow.inset);
    QCOMPARE(legend.name, QStringLiteral("Key"));
    // Page 1 was shown last, so it replaces the remembered 5.
    QCOMPARE(mContext->settings.MapLegendStyle.CategoryIndex, 1);
}

// The category legend dialog's style button: the style and the sizes, never the entries.
void TestStyleDialogs::categoryLegendFunction()
{
    TcvCategoryLegend legend;
    // One entry is added so the test can show that the style dialog leaves the entries alone.
    legend.categoryitems.GetOrAdd(1)->name = QStringLiteral("Shops");
    onModal<BoxStyleDialog>([](BoxStyleDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("frmCategoryLegendStyle"));
        // Zero columns are stored as 1, as in legendReading.
        dialog->findChild<QComboBox *>(QStringLiteral("cboColumnsPerRow"))->setCurrentText("0");
        dialog->findChild<QLineEdit *>(QStringLiteral("edLegendItemW"))->setText("140");
        press(dialog, "bbOK");
    });
    QVERIFY(editCategoryLegendStyle(nullptr, *mContext, legend));
    QCOMPARE(legend.columnsPerRow, 1);
    QCOMPARE(legend.columnWidth, 140);
    QCOMPARE(legend.categoryitems.Count(), 1);
}

// Position, repeat and resize are shown from and stored as their texts.
void TestStyleDialogs::backgroundImage()
{
    TcvDiv box;
    box.style.backgroundImage = QStringLiteral("https://example.com/sky.png");
    box.style.backgroundPosition = QStringLiteral("right bottom");
    box.style.backgroundRepeat = QStringLiteral("repeat-y");
    box.style.backgroundSize = QStringLiteral("contain");
    BoxStyleDialog dialog(BoxMember::Background);
    dialog.load(box);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edBgImage"))->text(),
             box.style.backgroundImage);
    // The two-word position is split: its first word sets the horizontal combo.
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cboBgPositionH"))->currentText(),
             QStringLiteral("right"));
    // repeat-y ticks only the vertical box.
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("cbBgRepeatHorizontally"))->isChecked());
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("cbBgRepeatVertically"))->isChecked());
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("rbBgResizeContain"))->isChecked());

    TcvDiv stored = box;
    dialog.store(stored);
    QCOMPARE(stored.style.backgroundImage, box.style.backgroundImage);
    QCOMPARE(stored.style.backgroundPosition, QStringLiteral("right bottom"));
    QCOMPARE(stored.style.backgroundRepeat, QStringLiteral("repeat-y"));

    dialog.findChild<QCheckBox *>(QStringLiteral("cbBgRepeatHorizontally"))->setChecked(true);
    dialog.findChild<QRadioButton *>(QStringLiteral("rbBgResizeOriginal"))->setChecked(true);
    // Vertical index 1 stands for center, so the stored position becomes right center.
    dialog.findChild<QComboBox *>(QStringLiteral("cboBgPositionV"))->setCurrentIndex(1);
    // deleteImage empties the image edit, and store then writes an empty image.
    dialog.deleteImage();
    dialog.store(stored);
    // With both boxes ticked the repeat is stored as repeat, and Original size stores an empty
    // backgroundSize.
    QCOMPARE(stored.style.backgroundRepeat, QStringLiteral("repeat"));
    QCOMPARE(stored.style.backgroundSize, QString());
    QCOMPARE(stored.style.backgroundPosition, QStringLiteral("right center"));
    QCOMPARE(stored.style.backgroundImage, QString());

    // A size no button stands for is kept.
    box.style.backgroundSize = QStringLiteral("cover");
    // No radio button stands for cover, so loading it and storing again keeps the text that was
    // already in the target.
    BoxStyleDialog cover(BoxMember::Background);
    cover.load(box);
    TcvDiv covered;
    covered.style.backgroundSize = QStringLiteral("cover");
    cover.store(covered);
    QCOMPARE(covered.style.backgroundSize, QStringLiteral("cover"));
}

void TestStyleDialogs::windowCommandsAreUndoable_data()
{
    // The reloads column tells whether the command reloads the page or only sends a statement to
    // it.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("background") << "acEditMapBackgroundStyle" << true;
    QTest::newRow("infobox") << "acEditMapInfoboxStyle" << true;
    QTest::newRow("category legend") << "acEditCategoryLegendBackgroundStyle" << false;
}

// Each window command is one undoable step: the page reloads (or hears the category legend),
// undo puts the old style back the same way, and the page shown last is remembered.
void TestStyleDialogs::windowCommandsAreUndoable()
{
    QFETCH(QString, action);
    QFETCH(bool, reloads);
    RecordingPageHost host;
    const std::unique_ptr<TfrmMain> made = newWorld(host);
    QVERIFY(made);
    TfrmMain &window = *made;
    MapDocument *document = window.document();
    // A copy of the user map is taken before the command, for comparison after undo.
    const TcvUserMap before = document->userMap();
    // Loads so far are counted and statements cleared, so only the command's own effects are seen.
    const int loads = host.loads.size();
    host.statements.clear();

    onModal<BoxStyleDialog>([](BoxStyleDialog *dialog) {
        // Page 2 is shown before OK, so every action should remember 2 in its own section.
        dialog->findChild<ColorButton *>(QStringLiteral("pnlBgColor"))->setColor(Qt::green);
        dialog->showPage(2);
        press(dialog, "bbOK");
    });
    window.action(action)->trigger();
    const TcvUserMap &map = document->userMap();
    const TColor green = rgbColor(0, 0xFF, 0);
    // This picks the background colour of the box that the given action edits.
    const QHash<QString, TColor> colours = {
        {"acEditMapBackgroundStyle", map.div.style.backgroundColor},
        {"acEditMapInfoboxStyle", map.infobox.style.backgroundColor},
        {"acEditCategoryLegendBackgroundStyle", map.map.categorylegend.style.backgroundColor}};
    QCOMPARE(colours.value(action), green);
    // One command makes exactly one undo entry.
    QCOMPARE(document->undoStack()->count(), 1);
    QVERIFY(document->isModified());
    QCOMPARE(host.loads.size(), loads + (reloads ? 1 : 0));
    if (!reloads) {
        // The category legend command reloads nothing and sends one setCategoryLegend statement
        // instead.
        QCOMPARE(host.statements.size(), 1);
        QVERIFY(host.statements.first().contains(QStringLiteral("setCategoryLegend")));
    }
    // Each action remembers its page in its own settings section. The cast gives the nested
    // conditional a single reference type.
    const CategoryIndexSection &section =
        action == QLatin1String("acEditMapBackgroundStyle") ? mContext->settings.BackgroundStyle
        : action == QLatin1String("acEditMapInfoboxStyle")
            ? static_cast<const CategoryIndexSection &>(mContext->settings.InfoboxStyle)
            : mContext->settings.CategoryLegendStyle;
    QCOMPARE(section.CategoryIndex, 2);

    // Undo restores all three colours. It reloads once more for the reloading actions and leaves
    // the document unmodified.
    window.action(QStringLiteral("acEditUndo"))->trigger();
    QCOMPARE(document->userMap().div.style.backgroundColor, before.div.style.backgroundColor);
    QCOMPARE(document->userMap().infobox.style.backgroundColor,
             before.infobox.style.backgroundColor);
    QCOMPARE(document->userMap().map.categorylegend.style.backgroundColor,
             before.map.categorylegend.style.backgroundColor);
    QCOMPARE(host.loads.size(), loads + (reloads ? 2 : 0));
    QVERIFY(!document->isModified());
}

// OK copies the new picture into the page folder; the old one stays for undo, which brings
// it back. A picture with the name of another file in the folder takes a free name.
void TestStyleDialogs::backgroundImageOkCopiesAndUndoKeepsFiles()
{
    RecordingPageHost host;
    const std::unique_ptr<TfrmMain> made = newWorld(host);
    QVERIFY(made);
    TfrmMain &window = *made;
    MapDocument *document = window.document();
    const QString page = document->pageFolder();
    const auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // One file with the old name sits in the page folder, and a different file with the same name
    // sits outside it.
    writeFile(page + QStringLiteral("old sky.png"), "old");
    writeFile(mDir->filePath(QStringLiteral("old sky.png")), "new picture, same name");
    TcvDiv box = document->userMap().div;
    box.style.backgroundImage = QStringLiteral("old sky.png");
    // The current background is set straight on the user map, without a command, so it is not part
    // of the undo history.
    document->userMap().div = box;

    onModal<BoxStyleDialog>([this](BoxStyleDialog *dialog) {
        dialog->chooseImage(mDir->filePath(QStringLiteral("old sky.png")));
        press(dialog, "bbOK");
    });
    window.action(QStringLiteral("acEditMapBackgroundStyle"))->trigger();
    // The name old sky.png is taken in the page folder, so the copy gets the 001 suffix.
    QCOMPARE(document->userMap().div.style.backgroundImage, QStringLiteral("old sky001.png"));
    QFile copy(page + QStringLiteral("old sky001.png"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("new picture, same name"));
    // The old picture is not deleted on OK, so undo can point back to it.
    QVERIFY(QFile::exists(page + QStringLiteral("old sky.png")));

    window.action(QStringLiteral("acEditUndo"))->trigger();
    QCOMPARE(document->userMap().div.style.backgroundImage, QStringLiteral("old sky.png"));
    QVERIFY(QFile::exists(page + QStringLiteral("old sky.png")));

    // The same picture again is not copied twice.
    onModal<BoxStyleDialog>([this](BoxStyleDialog *dialog) {
        dialog->chooseImage(mDir->filePath(QStringLiteral("old sky.png")));
        press(dialog, "bbOK");
    });
    window.action(QStringLiteral("acEditMapBackgroundStyle"))->trigger();
    // Choosing again reuses old sky001.png, and no 002 file appears.
    QCOMPARE(document->userMap().div.style.backgroundImage, QStringLiteral("old sky001.png"));
    QVERIFY(!QFile::exists(page + QStringLiteral("old sky002.png")));
}

// Cancel copies, deletes and pushes nothing, even after a picture was chosen.
void TestStyleDialogs::cancelChangesNothing()
{
    RecordingPageHost host;
    const std::unique_ptr<TfrmMain> made = newWorld(host);
    QVERIFY(made);
    TfrmMain &window = *made;
    const QString page = window.document()->pageFolder();
    const QString picture = mDir->filePath(QStringLiteral("cloud.png"));
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("cloud");
    file.close();
    // Page 1 is remembered, and showing page 3 before Cancel must not replace it.
    mContext->settings.BackgroundStyle.CategoryIndex = 1;
    onModal<BoxStyleDialog>([&](BoxStyleDialog *dialog) {
        dialog->chooseImage(picture);
        dialog->showPage(3);
        press(dialog, "bbCancel");
    });
    window.action(QStringLiteral("acEditMapBackgroundStyle"))->trigger();
    // The chosen picture is not copied into the page folder.
    QVERIFY(!QFile::exists(page + QStringLiteral("cloud.png")));
    QCOMPARE(window.document()->undoStack()->count(), 0);
    QCOMPARE(mContext->settings.BackgroundStyle.CategoryIndex, 1);
}

QTEST_MAIN(TestStyleDialogs)
#include "tst_styledialogs.moc"
