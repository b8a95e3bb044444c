// SPDX-License-Identifier: GPL-3.0-or-later
// The main window without a browser: command states, the project lifecycle with its questions,
// and undo through the window's own actions. The page is a recording double.
#include "bridge/recordingpagehost.h"
#include "choosers/colorthemedialog.h"
#include "context/editorcontext.h"
#include "editor/canvassizedialog.h"
#include "editor/elementaccordion.h"
#include "editor/mainwindow.h"
#include "editorwindow.h"
#include "templates/selecttemplate.h"
#include "templates/wizard.h"

#include "base/files.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Every test works on a fresh EditorWindow fixture. Message boxes and the save dialog are replaced
// by providers, so the window never waits for a user.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandStatesWithoutProject();
    void newProjectOpensInEditModeWithPointer();
    void previewModeDisablesEditToolsOnly();
    void saveCloseOpenKeepsTheDocument();
    void saveAsGivesNewIdAndOneUserMapFile();
    void saveUnderTxtWritesCv5();
    void undoAndRedoThroughTheWindow();
    void exitWithModifiedProject_data();
    void exitWithModifiedProject();
    void openOfMissingFileKeepsTheProject();
    void openOfBrokenArchiveLeavesNoProject();
    void installPackageIsRefusedWithAProject();
    void pageClickSelectsTheListEntry();
    void publishSize_data();
    void publishSize();
    void templateChooser();
    void themeDialog();
    void wizardRecentButtons();

private:
    bool newWorld();
    void addMarker(int id);

    // The shared main-window fixture; the pointers below are its parts.
    std::unique_ptr<EditorWindow> mEditor;
    // These four point into mEditor and are only valid until cleanup resets it.
    QTemporaryDir *mDir = nullptr;
    EditorContext *mContext = nullptr;
    RecordingPageHost *mHost = nullptr;
    TfrmMain *mWindow = nullptr;
    // Every text passed to the question provider, in order. Plain notices such as "Project does
    // not exist!" go through it as well, so this records errors as well as questions.
    QStringList mQuestions;
    // Returned for every question asked. It is No unless a test sets it.
    int mAnswer = QMessageBox::No;
    // Returned by the save-file provider. An empty string acts as a cancelled save dialog.
    QString mSaveName;
};

void TestMainWindow::init()
{
    mEditor = std::make_unique<EditorWindow>();
    mDir = &mEditor->dir;
    mContext = &mEditor->context;
    mHost = mEditor->host;
    mWindow = mEditor->window.get();
    mQuestions.clear();
    mAnswer = QMessageBox::No;
    mSaveName = mDir->filePath(QStringLiteral("map.cv5"));
    // The providers capture this and read mAnswer and mSaveName at call time, so a test may change
    // them after init.
    mWindow->setQuestionAnswerProvider([this](const QString &text) {
        mQuestions.append(text);
        return mAnswer;
    });
    mWindow->setSaveFileNameProvider([this] { return mSaveName; });
}

void TestMainWindow::cleanup()
{
    mEditor.reset();
}

bool TestMainWindow::newWorld()
{
    // A new project from template 101 with second argument 1. Success needs both a true result and
    // an open document. On failure the logged questions show which message the window gave.
    const bool made = mWindow->NewProjectFromTemplate(101, 1);
    if (!made)
        qWarning() << "New failed:" << mQuestions;
    return made && mWindow->document();
}

void TestMainWindow::addMarker(int id)
{
    // Sends the page message for a placed marker at lat 10, lng 20. The window names the marker
    // "Marker <id>", marks the document modified and adds an undo step.
    mHost->sendConsoleMessage(
        QStringLiteral(R"({"object":"marker","event":"newmarker","id":%1,"lat":10,"lng":20})")
            .arg(id));
}

void TestMainWindow::commandStatesWithoutProject()
{
    // These commands need no open project. The second list needs one, and the undo tool is
    // disabled too. QVERIFY2 names the action that fails.
    for (const char *name : {"acFileNew", "acFileOpen", "acFileShowWizard", "acFileExit",
                             "acOptionsPreferences", "acOptionsFtpSettings", "acHelpAbout"})
        QVERIFY2(mWindow->action(QLatin1String(name))->isEnabled(), name);
    for (const char *name : {"acFileSave", "acFileSaveAs", "acFilePublish", "acFileSharing",
                             "acFileExportMapToImage", "acViewRefresh", "acEditHeatMap",
                             "acImportWizard", "sbPointer", "sbMarker", "sbMapRect", "acEditUndo"})
        QVERIFY2(!mWindow->action(QLatin1String(name))->isEnabled(), name);
}

void TestMainWindow::newProjectOpensInEditModeWithPointer()
{
    QVERIFY(newWorld());
    QVERIFY(mWindow->action(QStringLiteral("acFileSave"))->isEnabled());
    QVERIFY(mWindow->action(QStringLiteral("sbMarker"))->isEnabled());
    QVERIFY(mWindow->action(QStringLiteral("sbPointer"))->isChecked());
    QVERIFY(mWindow->modes()->isEditMode());
    // A new project loads ctv5.html into the page. Its region list is filled from the template,
    // with more than 150 entries for the world map.
    QCOMPARE(QFileInfo(mHost->loads.last()).fileName(), QStringLiteral("ctv5.html"));
    QVERIFY(mWindow->windowTitle().contains(QStringLiteral("[ Untitled ]")));
    auto *regions = mWindow->findChild<QListWidget *>(QStringLiteral("listRegion"));
    QVERIFY(regions->count() > 150);
    QVERIFY(!mWindow->document()->isModified());
    // The mode is only sent once the page reports that loading finished. After finishLoad, the
    // last statement must be ctv5.setMode with the edit mode.
    mHost->finishLoad();
    QVERIFY(mHost->statements.last().startsWith(QStringLiteral("ctv5.setMode(")));
    QVERIFY(mHost->statements.last().endsWith(QStringLiteral("\"mode\":\"edit\"});")));
}

void TestMainWindow::previewModeDisablesEditToolsOnly()
{
    QVERIFY(newWorld());
    // Leaving edit mode disables the drawing tools, such as the marker, but keeps saving and
    // publishing.
    mWindow->modes()->setEditMode(false);
    QVERIFY(!mWindow->action(QStringLiteral("sbMarker"))->isEnabled());
    QVERIFY(mWindow->action(QStringLiteral("acFileSave"))->isEnabled());
    QVERIFY(mWindow->action(QStringLiteral("acFilePublish"))->isEnabled());
}

void TestMainWindow::saveCloseOpenKeepsTheDocument()
{
    QVERIFY(newWorld());
    addMarker(7);
    QVERIFY(mWindow->document()->isModified());
    // Saving writes to the provider's name, clears the modified flag, sets the document's file
    // name and puts the file first in the recent list.
    mWindow->action(QStringLiteral("acFileSave"))->trigger();
    QVERIFY(QFile::exists(mSaveName));
    QVERIFY(!mWindow->document()->isModified());
    QCOMPARE(mWindow->document()->fileName(), mSaveName);
    QCOMPARE(mContext->settings.RecentProject.Item(0), mSaveName);
    const int userMapId = mWindow->document()->userMapId();

    // Closing a saved project asks nothing and empties the page folder.
    mWindow->action(QStringLiteral("acFileClose"))->trigger();
    QVERIFY(!mWindow->document());
    QVERIFY(mQuestions.isEmpty()); // saved: nothing to ask
    QVERIFY(IsFolderEmpty(mContext->pageFolder()));

    // Opening again must bring back the same user map id, marker 7 with its name, one list entry
    // and an unmodified document.
    QVERIFY(mWindow->OpenProject(mSaveName));
    QCOMPARE(mWindow->document()->userMapId(), userMapId);
    QCOMPARE(mWindow->document()->userMap().map.marker.Find(7)->name, QStringLiteral("Marker 7"));
    auto *markers = mWindow->findChild<QListWidget *>(QStringLiteral("listMarker"));
    QCOMPARE(markers->count(), 1);
    QVERIFY(!mWindow->document()->isModified());
}

void TestMainWindow::saveAsGivesNewIdAndOneUserMapFile()
{
    QVERIFY(newWorld());
    const int before = mWindow->document()->userMapId();
    QTest::qWait(5); // ids are milliseconds since midnight
    // Save As gives the document a new id. The page folder must then hold exactly one user map
    // script, named after the new id, so the old id's script is gone.
    mWindow->action(QStringLiteral("acFileSaveAs"))->trigger();
    const int after = mWindow->document()->userMapId();
    QVERIFY(after != before);
    const QStringList userMaps =
        QDir(mContext->pageFolder()).entryList({QStringLiteral("ctv5usermap_*.js")}, QDir::Files);
    QCOMPARE(userMaps, QStringList{QStringLiteral("ctv5usermap_%1.js").arg(after)});
    // Clearing the recorded statements makes the first statement after addMarker the marker's own,
    // and it must carry the new id.
    mHost->takeStatements();
    addMarker(3);
    QVERIFY(mHost->statements.first().contains(QStringLiteral("{\"usermap\":%1,").arg(after)));
}

void TestMainWindow::saveUnderTxtWritesCv5()
{
    QVERIFY(newWorld());
    mSaveName = mDir->filePath(QStringLiteral("chosen.txt"));
    // The chosen ".txt" name is saved with a .cv5 extension instead. No .txt file and no .bak copy
    // are left behind.
    mWindow->action(QStringLiteral("acFileSave"))->trigger();
    QVERIFY(QFile::exists(mDir->filePath(QStringLiteral("chosen.cv5"))));
    QVERIFY(!QFile::exists(mSaveName));
    QVERIFY(!QFile::exists(mDir->filePath(QStringLiteral("chosen.cv5.bak"))));
}

void TestMainWindow::undoAndRedoThroughTheWindow()
{
    QVERIFY(newWorld());
    QAction *undo = mWindow->action(QStringLiteral("acEditUndo"));
    QAction *redo = mWindow->action(QStringLiteral("acEditRedo"));
    QVERIFY(!undo->isEnabled());
    // One page event makes one undo step. Undo removes the marker from the list, and redo brings
    // it back. The title ends in " *" because the project is still modified.
    addMarker(1);
    QVERIFY(undo->isEnabled());
    auto *markers = mWindow->findChild<QListWidget *>(QStringLiteral("listMarker"));
    QCOMPARE(markers->count(), 1);
    QCOMPARE(markers->currentItem()->text(), QStringLiteral("Marker 1"));
    undo->trigger();
    QCOMPARE(markers->count(), 0);
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(markers->count(), 1);
    QVERIFY(mWindow->windowTitle().endsWith(QStringLiteral(" *")));
}

void TestMainWindow::exitWithModifiedProject_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // Cancel keeps the window open and writes nothing. No closes without saving. Yes with a name
    // saves x.cv5 and closes. Yes with an empty name stays open.
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "x.cv5" << false << false;
    QTest::newRow("no") << int(QMessageBox::No) << "x.cv5" << true << false;
    QTest::newRow("yes, saved") << int(QMessageBox::Yes) << "x.cv5" << true << true;
    // The user meant to keep the work: a cancelled save dialog keeps the program open.
    QTest::newRow("yes, save dialog cancelled") << int(QMessageBox::Yes) << "" << false << false;
}

void TestMainWindow::exitWithModifiedProject()
{
    QFETCH(int, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QVERIFY(newWorld());
    addMarker(1);
    mAnswer = answer;
    // An empty row value becomes a null name, which the window treats as a cancelled save dialog.
    mSaveName = saveName.isEmpty() ? QString() : mDir->filePath(saveName);
    mWindow->show();
    // close() returns whether the window accepted closing. Every row must ask the same single
    // question.
    const bool wasClosed = mWindow->close();
    QCOMPARE(mQuestions, QStringList{QStringLiteral("Do you want to save current project?")});
    QCOMPARE(wasClosed, closed);
    QCOMPARE(mWindow->document() != nullptr, !closed);
    QCOMPARE(QFile::exists(mDir->filePath(QStringLiteral("x.cv5"))), saved);
    // If the window stays open, the project must still be modified, because nothing was saved.
    if (!closed)
        QVERIFY(mWindow->document()->isModified());
}

void TestMainWindow::openOfMissingFileKeepsTheProject()
{
    QVERIFY(newWorld());
    addMarker(1);
    // A missing file is refused with a message. The open, modified project stays as it was, and so
    // do its page files.
    QVERIFY(!mWindow->OpenProject(mDir->filePath(QStringLiteral("missing.cv5"))));
    QCOMPARE(mQuestions, QStringList{QStringLiteral("Project does not exist!")});
    QVERIFY(mWindow->document());
    QVERIFY(mWindow->document()->isModified());
    QVERIFY(QFile::exists(mContext->pageFolder() + QStringLiteral("ctv5.html")));
}

void TestMainWindow::openOfBrokenArchiveLeavesNoProject()
{
    // Written without any project open. A file that is not an archive is refused with a message,
    // and no project is left open.
    const QString broken = mDir->filePath(QStringLiteral("broken.cv5"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a zip archive");
    file.close();
    QVERIFY(!mWindow->OpenProject(broken));
    QCOMPARE(mQuestions,
             QStringList{QStringLiteral("This is not a valid project file or corrupted!")});
    QVERIFY(!mWindow->document());
    QVERIFY(!mWindow->action(QStringLiteral("acFileSave"))->isEnabled());
}

void TestMainWindow::installPackageIsRefusedWithAProject()
{
    QVERIFY(newWorld());
    // With a project open, installing a package is refused with one message.
    mWindow->action(QStringLiteral("acFileInstallMapPackage"))->trigger();
    QCOMPARE(mQuestions, QStringList{QStringLiteral(
                             "Please close any opened project before install map package!")});
}

void TestMainWindow::pageClickSelectsTheListEntry()
{
    QVERIFY(newWorld());
    auto *regions = mWindow->findChild<QListWidget *>(QStringLiteral("listRegion"));
    auto *accordion = mWindow->findChild<ElementAccordion *>(QStringLiteral("pnlRight"));
    // The page sends the region id as a string. The region list selects the entry whose UserRole
    // data is 840, and the side panel switches to the Regions page.
    mHost->sendConsoleMessage(R"({"object":"geometry","event":"click","id":"840"})");
    QVERIFY(regions->currentItem());
    QCOMPARE(regions->currentItem()->data(Qt::UserRole).toInt(), 840);
    QCOMPARE(accordion->currentIndex(), int(ElementAccordion::Regions));
}

void TestMainWindow::publishSize_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("refusal");
    // Only whole numbers pass, zero included. A non-number or an empty field is refused with a
    // message naming that field.
    QTest::newRow("whole numbers") << "800"
                                   << "600"
                                   << "";
    QTest::newRow("zero by zero") << "0"
                                  << "0"
                                  << "";
    QTest::newRow("width not a number") << "80o"
                                        << "600"
                                        << "Invalid width";
    QTest::newRow("height not a number") << "800"
                                         << "6.5"
                                         << "Invalid height";
    QTest::newRow("empty width") << ""
                                 << "600"
                                 << "Invalid width";
}

void TestMainWindow::publishSize()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, refusal);
    // The dialog starts at 960 by 508. accept validates the two fields, and the dialog result
    // follows the refusal: Accepted when it is empty, Rejected otherwise.
    TfrmCanvasSize dialog(960, 508);
    dialog.findChild<QLineEdit *>(QStringLiteral("edWidth"))->setText(width);
    dialog.findChild<QLineEdit *>(QStringLiteral("edHeight"))->setText(height);
    dialog.accept();
    QCOMPARE(dialog.refusal(), refusal);
    QCOMPARE(dialog.result(), refusal.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (!refusal.isEmpty())
        return;

    // Stored as an edit that can be undone; the caption shows the size; the page reloads.
    QVERIFY(newWorld());
    const int loads = mHost->loads.size();
    // For an accepted row, the size is applied to a new project. Width 800 is stored, the label
    // reads "800 x 600 pixels", and the page reloads once. Undo puts back the project's width of
    // 960.
    mWindow->setPublishSize(dialog.newWidth(), dialog.newHeight());
    QCOMPARE(mWindow->document()->userMap().div.style.width, width.toInt());
    QCOMPARE(mWindow->findChild<QLabel *>(QStringLiteral("lbMapSize"))->text(),
             QStringLiteral("%1 x %2 pixels").arg(width, height));
    QCOMPARE(mHost->loads.size(), loads + 1);
    mWindow->action(QStringLiteral("acEditUndo"))->trigger();
    QCOMPARE(mWindow->document()->userMap().div.style.width, 960);
}

// Pictures of each window go to the build's artefacts for a look by eye.
static void keepPicture(QWidget *window, const QString &name)
{
    // PROGRAMDIR comes from the build. The folder is made on every call, so any test may save a
    // picture first.
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/editor"));
    window->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/") + name);
}

void TestMainWindow::templateChooser()
{
    // -1 means no category has been stored. The chooser then opens on the second-to-last row, just
    // above "Installed".
    mContext->settings.SelectMapTemplate.CategoryIndex = -1;
    TfrmSelectTemplate chooser(*mContext, 0);
    auto *categories = chooser.findChild<QListWidget *>(QStringLiteral("listCategory"));
    // First use: the last category of the catalogue, just above "Installed".
    QCOMPARE(categories->currentRow(), categories->count() - 2);
    QCOMPARE(categories->item(categories->count() - 1)->text(), QStringLiteral("Installed"));
    auto *next = chooser.findChild<QPushButton *>(QStringLiteral("bbNext"));
    // The chooser starts with no template (id 0), so Next stays disabled until one is selected.
    QVERIFY(!next->isEnabled());

    // Every category lists its templates by caption, "Z" first.
    for (int row = 0; row < categories->count(); ++row) {
        categories->setCurrentRow(row);
        QStringList captions;
        auto *templates = chooser.findChild<QListWidget *>(QStringLiteral("listTemplate"));
        for (int i = 0; i < templates->count(); ++i)
            captions.append(templates->item(i)->text());
        QStringList sorted = captions;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            // Sorted descending and ignoring case, to match the order the list shows.
            return a.compare(b, Qt::CaseInsensitive) > 0;
        });
        QCOMPARE(captions, sorted);
    }

    // A preselected template is shown selected, with its id (in the first category when no
    // category from the third on lists it).
    TfrmSelectTemplate preselected(*mContext, 101);
    auto *templates = preselected.findChild<QListWidget *>(QStringLiteral("listTemplate"));
    QVERIFY(templates->currentItem());
    QVERIFY(templates->currentItem()->text().startsWith(QStringLiteral("World #101")));
    QCOMPARE(preselected.findChild<QLabel *>(QStringLiteral("lbMapId"))->text(),
             QStringLiteral("Map ID: 101"));
    QVERIFY(preselected.findChild<QPushButton *>(QStringLiteral("bbNext"))->isEnabled());
    // The search box narrows the list to matching titles: the three World maps of the category.
    preselected.findChild<QLineEdit *>(QStringLiteral("edSearch"))
        ->setText(QStringLiteral("world"));
    // shownTemplates follows the list's caption order, so it is sorted before the comparison.
    QList<int> found = preselected.shownTemplates();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, (QList<int>{101, 110, 111}));
    // The search is cleared before the picture is taken, so the picture shows the full list.
    preselected.findChild<QLineEdit *>(QStringLiteral("edSearch"))->clear();
    preselected.resize(860, 560);
    keepPicture(&preselected, QStringLiteral("selecttemplate.png"));

    // With a default theme stored, Next chooses without asking for one.
    mContext->settings.MapColorTheme.ThemeIndex = 4;
    preselected.findChild<QPushButton *>(QStringLiteral("bbNext"))->click();
    QCOMPARE(preselected.result(), int(QDialog::Accepted));
    QCOMPARE(preselected.templateId(), 101);
    QCOMPARE(preselected.themeIndex(), 4);
    QCOMPARE(mContext->settings.SelectMapTemplate.CategoryIndex,
             preselected.findChild<QListWidget *>(QStringLiteral("listCategory"))->currentRow());
}

void TestMainWindow::themeDialog()
{
    TfrmMapColorTheme dialog;
    // There is one thumbnail label for each of the twelve themes, named pnlThumb1 to pnlThumb12.
    for (int theme = 1; theme <= 12; ++theme)
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("pnlThumb%1").arg(theme)));
    keepPicture(&dialog, QStringLiteral("colortheme.png"));
    // chooseTheme sets the index and accepts, so the result is Accepted without exec.
    dialog.chooseTheme(7);
    QCOMPARE(dialog.themeIndex(), 7);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestMainWindow::wizardRecentButtons()
{
    QStringList files;
    // Two empty files are made and added to the recent list in order. The later one, newer.cv5,
    // must be shown first.
    for (const char *name : {"older.cv5", "newer.cv5"}) {
        QFile file(mDir->filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        files.append(file.fileName());
        mContext->settings.RecentProject.Add(file.fileName());
    }
    TfrmWizard wizard(*mContext);
    auto *first = wizard.findChild<QToolButton *>(QStringLiteral("sbRecent1"));
    QCOMPARE(first->text(), QStringLiteral("newer.cv5"));
    QVERIFY(wizard.findChild<QToolButton *>(QStringLiteral("sbRecent2"))->isEnabled());
    // With only two recent entries, the third button is disabled.
    QVERIFY(!wizard.findChild<QToolButton *>(QStringLiteral("sbRecent3"))->isEnabled());
    keepPicture(&wizard, QStringLiteral("wizard.png"));
    // Clicking the first button picks "open project" with newer.cv5, the last file added.
    first->click();
    QCOMPARE(wizard.mode(), TfrmWizard::OpenProject);
    QCOMPARE(wizard.projectFile(), files.last());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
