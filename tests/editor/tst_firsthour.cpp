// SPDX-License-Identifier: GPL-3.0-or-later
// What a new user meets in the first hour: windows in front of the main window and centred on
// it, a map that fits the window, a template chooser that finds, and help that opens.
#include "child.h"
#include "editorwindow.h"
#include "modal.h"
#include "pictures.h"

#include "context/dialogplacement.h"
#include "context/helppages.h"
#include "editor/mapfit.h"
#include "panels/propertypages.h"
#include "templates/selecttemplate.h"
#include "templates/wizard.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

// Region id handed to Selection::region; both the property-area test and the pictures select this
// one region of the new World document.
constexpr int kBrazil = 76;

// Records the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Registering for file as well as web and mail schemes means local help pages are recorded
    // here too, so no test launches a browser or mail program.
    UrlCatcher()
    {
        // QDesktopServices::setUrlHandler sends each openUrl call for the scheme to the slot named
        // "open", which must therefore stay a slot.
        for (const char *scheme : {"file", "https", "http", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Removing the handlers lets a later UrlCatcher register cleanly, and after this no test's
    // URLs reach the list of a catcher that no longer exists.
    ~UrlCatcher() override
    {
        for (const char *scheme : {"file", "https", "http", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    // Filled in call order, so tests can compare the whole list or check only its length and last
    // entry.
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The dialog is tied to the main window and centred on it.
void checkInFrontOf(QDialog *dialog, QWidget *window)
{
    // The dialog must belong to the main window's widget tree, not merely appear near it.
    QVERIFY(dialog->parentWidget());
    QCOMPARE(dialog->parentWidget()->window(), window);
    QVERIFY(dialog->windowHandle());
    // The transient parent at the window-system level keeps the dialog stacked above the main
    // window.
    QCOMPARE(dialog->windowHandle()->transientParent(), window->windowHandle());
    // QTRY_ waits because activation arrives through the event loop after the dialog is shown.
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    // Centred on the window; a dialog that would leave the screen so is kept on it instead.
    const QRect room = window->screen()->availableGeometry();
    // Only the dialog's size is kept; the rectangle is moved to where a centred dialog of that
    // size would sit.
    QRect centred = dialog->frameGeometry();
    centred.moveCenter(window->frameGeometry().center());
    // Example: a 300 x 200 window at the screen corner and a 600 x 450 dialog give a centred
    // rectangle starting at (-150, -125), which the screen cannot hold, so the else branch runs.
    if (room.contains(centred)) {
        const QPoint offset = dialog->frameGeometry().center() - centred.center();
        // A Manhattan distance up to 4 px absorbs rounding when halving odd frame sizes and small
        // frame differences between platforms.
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1 px off centre").arg(offset.manhattanLength())));
    } else {
        // When centring is impossible, only the top-left corner is required to be on the screen,
        // which keeps the caption reachable for dragging.
        QVERIFY(room.contains(dialog->frameGeometry().topLeft()));
    }
}

} // namespace

// Each slot starts its own EditorWindow and settings, so the tests do not depend on one another's
// run order, except for the placement filter installed once in initTestCase.
class TestFirstHour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startWizardIsTheActiveModalWindow();
    void dialogsHaveTheMainWindowAsParent_data();
    void dialogsHaveTheMainWindowAsParent();

    void largeDialogStaysOnTheScreen();

    void fitFactor_data();
    void fitFactor();
    void mapScaleFollowsTheViewCommands();
    void propertyAreaOpensForASelectionAndKeepsItsSize();
    void firstStartMaximisedThenRemembered();

    void chooserStartsOnTheWorldThenTheLastCategory();
    void chooserSearchesEveryCategory();
    void chooserListRowsDoNotOverlap();
    void emptyInstalledSaysHowToInstall();

    void helpPages_data();
    void helpPages();
    void helpPagesOfAnInstalledProgram();
    void userGuideFromTheWindowAndFromDialogs();
    void helpAddressesComeFromTheSettings();
    void aboutBoxIsANormalSize();

    // At 100 % and (run again with QT_SCALE_FACTOR=2) 200 %.
    void pictures();
};

// The filter is parented to qApp, so it lives for the whole run. Because it is application-wide,
// every dialog any later test shows passes through it.
void TestFirstHour::initTestCase()
{
    qApp->installEventFilter(new DialogPlacement(qApp));
}

void TestFirstHour::startWizardIsTheActiveModalWindow()
{
    EditorWindow editor;
    // whenOpen is registered before show(), so the handler is already waiting when showing the
    // window brings up the start wizard.
    editor.window->setStartWizardShown(false);
    bool seen = false;
    whenOpen<TfrmWizard>([&](TfrmWizard *wizard) {
        seen = true;
        QCOMPARE(QApplication::activeModalWidget(), wizard);
        checkInFrontOf(wizard, editor.window.get());
    });
    editor.window->setGeometry(20, 20, 760, 540);
    editor.window->show();
    // QTRY_ because the wizard opens through the event loop after show() returns.
    QTRY_VERIFY(seen);
}

void TestFirstHour::dialogsHaveTheMainWindowAsParent_data()
{
    QTest::addColumn<QString>("command");
    // One row per command. Each must open a dialog parented and centred as checkInFrontOf
    // requires, so a new dialog-opening command belongs in this list.
    for (const char *command :
         {"acFileNew", "acFileShowWizard", "acEditPublishSize", "acEditColorTheme",
          "acEditMapBackgroundStyle", "acEditMapInfoboxStyle", "acEditPanAndZoom", "acEditHeatMap",
          "acEditCategoryLegend", "acOptionsPreferences", "acImportRegion", "acHelpAbout"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void TestFirstHour::dialogsHaveTheMainWindowAsParent()
{
    QFETCH(QString, command);
    EditorWindow editor;
    // Some commands act on an open map and are disabled without a document, so a World is created
    // first.
    QVERIFY(editor.newWorld());
    editor.window->setGeometry(20, 20, 760, 540);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    bool seen = false;
    whenOpen<QDialog>([&](QDialog *dialog) {
        seen = true;
        checkInFrontOf(dialog, editor.window.get());
    });
    QAction *action = editor.window->action(command);
    // Failing here rather than after triggering separates a renamed or disabled action from a
    // dialog that is placed wrongly.
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QTRY_VERIFY(seen);
}

void TestFirstHour::largeDialogStaysOnTheScreen()
{
    // A small window in the screen's corner and a dialog larger than it (the export wizard):
    // centred, its caption would be above the screen.
    QWidget window;
    // A window in the screen's top-left corner, so a centred, larger dialog would stick out above
    // and to the left.
    window.setGeometry(QRect(QPoint(0, 0), QSize(300, 200)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDialog dialog(&window);
    dialog.resize(600, 450);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect room = window.screen()->availableGeometry();
    // The whole frame, not just the corner, must fit; the message shows where the dialog ended up.
    QVERIFY2(room.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(dialog.x()).arg(dialog.y())));
    QCOMPARE(dialog.windowHandle()->transientParent(), window.windowHandle());
}

void TestFirstHour::fitFactor_data()
{
    // room is the space the map view offers, map is the publish size, factor is the expected zoom.
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("map");
    QTest::addColumn<double>("factor");
    // The World (960 x 508, border 1) with its page margin is 978 x 526.
    QTest::newRow("wider than the room") << QSize(900, 700) << QSize(960, 508) << 900.0 / 978;
    // Height decides: 1400/978 ≈ 1.431 but 400/526 ≈ 0.760.
    QTest::newRow("taller than the room") << QSize(1400, 400) << QSize(960, 508) << 400.0 / 526;
    // 1956/978 is exactly 2.0 and 1100/526 ≈ 2.091, so the map may grow to twice its size.
    QTest::newRow("room to grow") << QSize(1956, 1100) << QSize(960, 508) << 2.0;
    // 50/978 ≈ 0.051 is raised to the lower bound of 0.25.
    QTest::newRow("never below a quarter") << QSize(50, 50) << QSize(960, 508) << 0.25;
    // With margin about 4000/118 ≈ 33.9, cut to the upper bound of 3.0.
    QTest::newRow("never above three times") << QSize(4000, 4000) << QSize(100, 100) << 3.0;
    // A view with no size yet (before layout) gives 1.0 instead of 0 or a division by zero.
    QTest::newRow("no room yet") << QSize(0, 0) << QSize(960, 508) << 1.0;
    // A zero publish size still has the margin, so the ratio is large and hits the 3.0 cap instead
    // of dividing by zero.
    QTest::newRow("publish size 0 x 0") << QSize(900, 700) << QSize(0, 0) << 3.0;
}

void TestFirstHour::fitFactor()
{
    QFETCH(QSize, room);
    QFETCH(QSize, map);
    QFETCH(double, factor);
    // Exact QCOMPARE on doubles, so the expected values must be computed the same way as in
    // fitFactor.
    QCOMPARE(MapFit::fitFactor(room, map.width(), map.height(), 1), factor);
}

void TestFirstHour::mapScaleFollowsTheViewCommands()
{
    EditorWindow editor;
    QVERIFY(editor.newWorld());
    editor.window->resize(1000, 700);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    MapFit *fit = editor.window->mapFit();
    // The expected factor is computed from the widget named "crm", so that widget's size is what
    // the fit is measured against.
    QWidget *browser = editor.find<QWidget>(QStringLiteral("crm"));
    // A reference into the document, so after setPublishSize below it shows the new publish size
    // and border.
    const auto &style = editor.document()->userMap().div.style;
    const double fitted =
        MapFit::fitFactor(browser->size(), style.width, style.height, style.borderWidth);
    // Fit to Window is the default: the World needs no scroll bars in a small window.
    QVERIFY(editor.window->action(QStringLiteral("acViewFitToWindow"))->isChecked());
    QCOMPARE(fit->factor(), fitted);
    // A 1000 x 700 window cannot show 978 x 526 plus the surrounding panels at full size, so
    // fitting must shrink the map.
    QVERIFY(fitted < 1.0);

    editor.window->action(QStringLiteral("acViewActualSize"))->trigger();
    QCOMPARE(fit->factor(), 1.0);
    // Going back to Fit to Window must restore the same fitted factor, not keep 1.0.
    editor.window->action(QStringLiteral("acViewFitToWindow"))->trigger();
    QCOMPARE(fit->factor(), fitted);

    // A larger window, a larger map; the published size stays as it was.
    editor.window->resize(1500, 1000);
    // QTRY_ because the view only gets its new size after the window is laid out again.
    QTRY_VERIFY(fit->factor() > fitted);
    QCOMPARE(editor.document()->userMap().div.style.width, 960);
    // Fitting changes only the view scale; the published width and the document's modified flag
    // must stay as they were.
    QVERIFY(!editor.document()->isModified());
    // A new publish size fits again.
    editor.window->setPublishSize(480, 254);
    // The refit happens at once, without a window resize, using the new 480 x 254 publish size.
    QCOMPARE(fit->factor(), MapFit::fitFactor(browser->size(), 480, 254, style.borderWidth));
}

void TestFirstHour::propertyAreaOpensForASelectionAndKeepsItsSize()
{
    // Allocated on the heap so the window can be closed and its settings read back before the
    // editor is deleted.
    auto *editor = new EditorWindow;
    QVERIFY(editor->newWorld());
    editor->window->resize(1200, 900);
    editor->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor->window.get()));
    auto *area = editor->find<QScrollArea>(QStringLiteral("sboxSettingArea"));
    auto *split = editor->find<QSplitter>(QStringLiteral("splitMapSettings"));
    // Nothing selected: the map has all the height.
    QVERIFY(area->isHidden());

    editor->document()->setSelection(Selection::region(kBrazil));
    QVERIFY(!area->isHidden());
    // The default height the property area gets when first opened.
    QCOMPARE(split->sizes().value(1), 260);
    // The user gives it more room; deselecting closes it, selecting opens it at that size.
    split->setSizes({split->height() - 340, 340});
    // setSizes does not emit splitterMoved, so the signal is raised by hand to act like the user
    // dragging the handle; without it the new size would not be remembered.
    emit split->splitterMoved(split->height() - 340, 1);
    editor->document()->setSelection(Selection::none());
    QVERIFY(area->isHidden());
    editor->document()->setSelection(Selection::region(kBrazil));
    QCOMPARE(split->sizes().value(1), 340);

    // The next run opens it at the same size.
    const QString settingsFile = editor->context.settingsFile();
    // The settings file is read straight after close, so closing the window must already have
    // saved the splitter height.
    editor->window->close();
    TcvWindowSettings saved;
    QVERIFY(saved.LoadFromFile(settingsFile));
    QCOMPARE(saved.MainWindow.SettingsHeight, 340);
    delete editor;
}

void TestFirstHour::firstStartMaximisedThenRemembered()
{
    EditorWindow editor;
    // A settings file with no saved geometry counts as a first start, which opens maximised.
    editor.window->showAsRemembered();
    QVERIFY(editor.window->isMaximized());
    editor.window->showNormal();
    // QTRY_ because leaving the maximised state finishes through the window system.
    QTRY_VERIFY(!editor.window->isMaximized());
    const QSize left = editor.window->size();
    editor.window->close();

    // The next start, with the same settings file, as the user left it: not maximised.
    {
        // The same context and host mean the same settings file, as at a real second start.
        TfrmMain again(editor.context, editor.host);
        // The start wizard is marked as shown so it does not open over the window while its state
        // is checked.
        again.setStartWizardShown(true);
        again.showAsRemembered();
        QVERIFY(!again.isMaximized());
        QTRY_COMPARE(again.size(), left);
        // Closed maximised, it opens maximised.
        again.showMaximized();
        QTRY_VERIFY(again.isMaximized());
        // Scoped so that this window is closed and destroyed, with its maximised state saved,
        // before the third window reads the settings.
        again.close();
    }
    TfrmMain third(editor.context, editor.host);
    third.setStartWizardShown(true);
    third.showAsRemembered();
    QTRY_VERIFY(third.isMaximized());
}

void TestFirstHour::chooserStartsOnTheWorldThenTheLastCategory()
{
    EditorWindow editor;
    auto &section = editor.context.settings.SelectMapTemplate;
    // -1 means no remembered category, which should select the World category.
    section.CategoryIndex = -1;
    // List view, so items carry text and can be sorted and compared by it.
    section.ThumbView = false;
    editor.context.settings.MapColorTheme.ThemeIndex = 1;
    int europe = -1;
    {
        TfrmSelectTemplate chooser(editor.context, 0);
        auto *categories = chooser.findChild<QListWidget *>(QStringLiteral("listCategory"));
        // The first start begins on the World category, whatever order the categories have.
        QCOMPARE(categories->currentItem()->text(), QStringLiteral("World and Continents"));
        // Ascending: A first.
        const QList<int> world = chooser.shownTemplates();
        QVERIFY(!world.isEmpty());
        auto *templates = chooser.findChild<QListWidget *>(QStringLiteral("listTemplate"));
        // The first item sorts before the last, ignoring case, as a check that the list is in
        // ascending order.
        QVERIFY(templates->item(0)->text().compare(templates->item(templates->count() - 1)->text(),
                                                   Qt::CaseInsensitive) < 0);
        // value(0) yields a null item when Europe is missing, and row() of null gives -1, which
        // the final compare would catch.
        europe = categories->row(
            categories->findItems(QStringLiteral("Europe"), Qt::MatchExactly).value(0));
        categories->setCurrentRow(europe);
        templates->setCurrentRow(0);
        // Accepting through Next is what stores the chosen category; a chooser that is closed or
        // rejected is not tested here.
        chooser.findChild<QPushButton *>(QStringLiteral("bbNext"))->click();
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }
    // A new chooser in the same context must open on the category accepted last time.
    TfrmSelectTemplate chooser(editor.context, 0);
    QCOMPARE(chooser.findChild<QListWidget *>(QStringLiteral("listCategory"))->currentRow(),
             europe);
}

void TestFirstHour::chooserSearchesEveryCategory()
{
    EditorWindow editor;
    editor.context.settings.SelectMapTemplate.CategoryIndex = -1;
    TfrmSelectTemplate chooser(editor.context, 0);
    auto *search = chooser.findChild<QLineEdit *>(QStringLiteral("edSearch"));
    auto *empty = chooser.findChild<QLabel *>(QStringLiteral("lbEmpty"));
    chooser.show();
    // France is under Europe; the chooser shows the World first.
    QVERIFY(!chooser.shownTemplates().contains(4250));
    // Lower-case input, so the match ignores case.
    search->setText(QStringLiteral("france"));
    QVERIFY(chooser.shownTemplates().contains(4250));
    QVERIFY(empty->isHidden());
    search->setText(QStringLiteral("no such map anywhere"));
    // A search with no hits leaves the list empty and shows the label instead.
    QVERIFY(chooser.shownTemplates().isEmpty());
    QVERIFY(!empty->isHidden());
    QCOMPARE(empty->text(), QStringLiteral("No templates match"));
    // Clearing the search shows the category again.
    search->clear();
    QVERIFY(!chooser.shownTemplates().isEmpty());
    // Clearing the search returns to the category's own list, without the hit from elsewhere.
    QVERIFY(!chooser.shownTemplates().contains(4250));
    QVERIFY(empty->isHidden());
}

void TestFirstHour::chooserListRowsDoNotOverlap()
{
    EditorWindow editor;
    editor.context.settings.SelectMapTemplate.ThumbView = false;
    // A category of maps with subtitles (two lines each).
    editor.context.settings.SelectMapTemplate.CategoryIndex = -1;
    TfrmSelectTemplate chooser(editor.context, 0);
    chooser.resize(860, 560);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    auto *categories = chooser.findChild<QListWidget *>(QStringLiteral("listCategory"));
    auto *templates = chooser.findChild<QListWidget *>(QStringLiteral("listTemplate"));
    // Every category but the last, which is the empty Installed category tested below.
    for (int row = 0; row < categories->count() - 1; ++row) {
        // Changing the row refills the template list before it is measured.
        categories->setCurrentRow(row);
        // Only the first 12 rows are compared, pairing each item with the one above it.
        for (int i = 1; i < std::min(templates->count(), 12); ++i) {
            const QRect above = templates->visualItemRect(templates->item(i - 1));
            const QRect below = templates->visualItemRect(templates->item(i));
            QVERIFY2(!above.intersects(below), qPrintable(templates->item(i)->text()));
            // Each row is tall enough for its lines.
            const int lines = templates->item(i)->text().count(QLatin1Char('\n')) + 1;
            QVERIFY(below.height() >= lines * templates->fontMetrics().height());
        }
    }
}

void TestFirstHour::emptyInstalledSaysHowToInstall()
{
    EditorWindow editor;
    TfrmSelectTemplate chooser(editor.context, 0);
    chooser.show();
    auto *categories = chooser.findChild<QListWidget *>(QStringLiteral("listCategory"));
    // The last category is Installed, empty in a fresh context.
    categories->setCurrentRow(categories->count() - 1);
    QCOMPARE(categories->currentItem()->text(), QStringLiteral("Installed"));
    QVERIFY(chooser.shownTemplates().isEmpty());
    auto *empty = chooser.findChild<QLabel *>(QStringLiteral("lbEmpty"));
    QVERIFY(!empty->isHidden());
    QVERIFY(empty->text().contains(QStringLiteral("Install Map Package")));
    // The list is hidden rather than shown empty, so only the label with its hint is visible.
    QVERIFY(chooser.findChild<QListWidget *>(QStringLiteral("listTemplate"))->isHidden());
}

void TestFirstHour::helpPages_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("page");
    // A window whose page exists under help/ gets that page.
    QTest::newRow("a window with its page") << "frmWizard"
                                            << "frmWizard.html";
    // A missing page falls back to the guide's index.
    QTest::newRow("a window without one") << "frmPreferences"
                                          << "index.html";
    QTest::newRow("no name") << ""
                             << "index.html";
    // A name that climbs out of help/ is not followed and gets the index instead.
    QTest::newRow("a name that is a path") << "../frmWizard"
                                           << "index.html";
}

void TestFirstHour::helpPages()
{
    QFETCH(QString, window);
    QFETCH(QString, page);
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("help"));
    // A frmWizard.html is also put beside help/; the expected URL always points into help/, so a
    // page outside that folder must never be picked.
    for (const char *name : {"help/index.html", "help/frmWizard.html", "frmWizard.html"}) {
        QFile file(program.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(HelpPages::pageFor(program.path(), window),
             QUrl::fromLocalFile(program.filePath(QStringLiteral("help/") + page)));
    // Without the guide there is nothing to open.
    QTemporaryDir bare;
    // An empty QUrl means there is no guide at all, not even an index.
    QVERIFY(HelpPages::pageFor(bare.path(), window).isEmpty());
}

void TestFirstHour::helpPagesOfAnInstalledProgram()
{
    // bin/cartavo finds the guide that `cmake --install` put in share/cartavo/help.
    QTemporaryDir prefix;
    // A bin folder next to share/…/help, laid out as an installed program.
    QDir(prefix.path()).mkpath(QStringLiteral("bin"));
    QDir(prefix.path()).mkpath(QStringLiteral("share/cartavo/help"));
    for (const char *name :
         {"share/cartavo/help/index.html", "share/cartavo/help/frmWizard.html"}) {
        QFile file(prefix.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString installed = prefix.filePath(QStringLiteral("share/cartavo/help/"));
    QCOMPARE(HelpPages::pageFor(bin, QStringLiteral("frmWizard")),
             QUrl::fromLocalFile(installed + QStringLiteral("frmWizard.html")));
    // The installed guide also falls back to its own index.html.
    QCOMPARE(HelpPages::pageFor(bin, QStringLiteral("frmPreferences")),
             QUrl::fromLocalFile(installed + QStringLiteral("index.html")));
    // A guide beside the program comes first (the build folder, a portable copy).
    QDir(bin).mkpath(QStringLiteral("help"));
    QFile own(bin + QStringLiteral("/help/index.html"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    // Once bin/help exists it is used alone: frmWizard gets bin's index.html and does not fall
    // through to the installed frmWizard page.
    QCOMPARE(HelpPages::pageFor(bin, QStringLiteral("frmWizard")),
             QUrl::fromLocalFile(bin + QStringLiteral("/help/index.html")));
}

void TestFirstHour::userGuideFromTheWindowAndFromDialogs()
{
    // Created first so that every URL opened during the test is recorded.
    UrlCatcher urls;
    EditorWindow editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    // The guide has a page for each window, named after it.
    const auto pageOf = [](const char *window) {
        // PROGRAMDIR is pasted in front of "help/", so it must end with a path separator.
        return QUrl::fromLocalFile(
            QStringLiteral(PROGRAMDIR "help/%1.html").arg(QLatin1String(window)));
    };
    // The check needs the real guide in the program folder; without it F1 has nothing to open.
    QVERIFY(QFile::exists(pageOf("frmMain").toLocalFile()));

    QTest::keyClick(editor.window.get(), Qt::Key_F1);
    QCOMPARE(urls.opened, QList<QUrl>{pageOf("frmMain")});
    editor.window->action(QStringLiteral("acHelpGuide"))->trigger();
    // Only the count is checked for the guide command, not which page it opened.
    QCOMPARE(urls.opened.size(), 2);

    // F1 in a dialog opens the guide's page for that dialog.
    whenOpen<TfrmWizard>([&](TfrmWizard *wizard) {
        // Pressed on the wizard itself, so the page is chosen from the focused dialog rather than
        // the main window.
        QTest::keyClick(wizard, Qt::Key_F1);
        QCOMPARE(urls.opened.size(), 3);
        QCOMPARE(urls.opened.last(), pageOf("frmWizard"));
        // The dialog's Help button opens one more page, so the count grows to 4.
        child<QPushButton>(wizard, "bbHelp")->click();
        QCOMPARE(urls.opened.size(), 4);
    });
    editor.window->action(QStringLiteral("acFileShowWizard"))->trigger();
    // Closing the wizard opens nothing more; the count is still 4 after trigger returns.
    QCOMPARE(urls.opened.size(), 4);
}

void TestFirstHour::helpAddressesComeFromTheSettings()
{
    UrlCatcher urls;
    {
        // No addresses: the three commands are hidden, none opens a made-up address.
        EditorWindow editor;
        // With no addresses in the settings, the three online commands are hidden instead of
        // opening an address of their own.
        for (const char *command : {"acHelpUserguide", "acHelpContactSupport", "acHelpMoreMaps"})
            QVERIFY(!editor.window->action(QLatin1String(command))->isVisible());
        // The local guide needs no address and stays available.
        QVERIFY(editor.window->action(QStringLiteral("acHelpGuide"))->isVisible());
    }
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("CartavoHTML5.ini"));
    TcvWindowSettings settings;
    settings.Help.OnlineUserguide = QStringLiteral("https://guide.test/start");
    settings.Help.ContactSupport = QStringLiteral("mailto:support@maps.test");
    // A value that is not a URL hides its command just like an empty one.
    settings.Help.MoreMaps = QStringLiteral("not an address");
    QVERIFY(settings.SaveToFile(settingsFile));

    // A fresh context on the temporary settings file, so the addresses written above are the ones
    // read.
    EditorContext context(QStringLiteral(PROGRAMDIR), dir.filePath(QStringLiteral("work")));
    context.setSettingsFile(settingsFile);
    RecordingPageHost host;
    TfrmMain window(context, &host);
    QAction *guide = window.action(QStringLiteral("acHelpUserguide"));
    QAction *support = window.action(QStringLiteral("acHelpContactSupport"));
    QVERIFY(guide->isVisible());
    QVERIFY(support->isVisible());
    QVERIFY(!window.action(QStringLiteral("acHelpMoreMaps"))->isVisible());
    guide->trigger();
    support->trigger();
    // Exactly the two valid addresses, in triggering order; the invalid one added nothing.
    QCOMPARE(urls.opened, (QList<QUrl>{QUrl(QStringLiteral("https://guide.test/start")),
                                       QUrl(QStringLiteral("mailto:support@maps.test"))}));
}

void TestFirstHour::aboutBoxIsANormalSize()
{
    EditorWindow editor;
    editor.window->resize(1200, 800);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    bool seen = false;
    whenOpen<QMessageBox>([&](QMessageBox *about) {
        seen = true;
        // The limits keep the box from growing to the size of its long text.
        QVERIFY(about->height() < 400);
        QVERIFY(about->width() < 700);
        // The text must not contain this literal, which would show through if a placeholder were
        // left unfilled.
        QVERIFY(!about->text().contains(QStringLiteral("#101")));
        keepPicture(about, QStringLiteral("about"));
    });
    editor.window->action(QStringLiteral("acHelpAbout"))->trigger();
    // A plain QVERIFY without QTRY, so the box must have opened and been handled before trigger
    // returned.
    QVERIFY(seen);
}

void TestFirstHour::pictures()
{
    EditorWindow editor;
    editor.context.settings.SelectMapTemplate.CategoryIndex = -1;
    editor.window->resize(1200, 800);
    editor.window->setStartWizardShown(false);
    // The wizard's picture is taken as it opens while the main window is shown.
    whenOpen<TfrmWizard>([](TfrmWizard *wizard) { keepPicture(wizard, QStringLiteral("wizard")); });
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    // Waits until no modal window is left, so the chooser pictures below are not taken while the
    // start wizard is still open.
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // Both views get World and Europe pictures; the search, no-match and Installed pictures are
    // taken only in list view.
    for (bool thumbs : {true, false}) {
        editor.context.settings.SelectMapTemplate.ThumbView = thumbs;
        // Parented to the main window so the pictures show it placed as a real dialog.
        TfrmSelectTemplate chooser(editor.context, 0, editor.window.get());
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        auto *categories = chooser.findChild<QListWidget *>(QStringLiteral("listCategory"));
        const QString view = thumbs ? QStringLiteral("thumbs") : QStringLiteral("list");
        keepPicture(&chooser, QStringLiteral("selecttemplate-world-") + view);
        categories->setCurrentRow(
            categories->row(categories->findItems(QStringLiteral("Europe"), Qt::MatchExactly)[0]));
        keepPicture(&chooser, QStringLiteral("selecttemplate-europe-") + view);
        if (thumbs)
            continue;
        auto *search = chooser.findChild<QLineEdit *>(QStringLiteral("edSearch"));
        search->setText(QStringLiteral("united"));
        keepPicture(&chooser, QStringLiteral("selecttemplate-search"));
        search->setText(QStringLiteral("no such map"));
        keepPicture(&chooser, QStringLiteral("selecttemplate-nomatch"));
        // Cleared before moving to Installed so that picture shows the empty-category text, not
        // the no-match one.
        search->clear();
        categories->setCurrentRow(categories->count() - 1);
        keepPicture(&chooser, QStringLiteral("selecttemplate-installed"));
    }

    // The main-window pictures come last, after the chooser, on a new World document.
    QVERIFY(editor.newWorld());
    keepPicture(editor.window.get(), QStringLiteral("main-world-nothing-selected"));
    editor.document()->setSelection(Selection::region(kBrazil));
    keepPicture(editor.window.get(), QStringLiteral("main-world-region-selected"));
}

QTEST_MAIN(TestFirstHour)
#include "tst_firsthour.moc"
