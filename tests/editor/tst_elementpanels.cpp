// SPDX-License-Identifier: GPL-3.0-or-later
// The element pages, their lists and dialogs in the main window without a browser: what each
// control stores and sends, the filling flag, typing runs as one undo step, the templates of
// new elements, deleting, legends, categories and the icon chooser. The page is a recording
// double; dialogs are answered as a user would, through their controls.
#include "bridge/recordingpagehost.h"
#include "choosers/categoryitemdialog.h"
#include "choosers/categorylegenddialog.h"
#include "choosers/markericondialog.h"
#include "context/editorcontext.h"
#include "editor/elementaccordion.h"
#include "editor/elementblock.h"
#include "editor/elementcontroller.h"
#include "editor/mainwindow.h"
#include "editorwindow.h"
#include "import/legendimport.h"
#include "modal.h"
#include "panels/latlngdialog.h"
#include "panels/maplegendpage.h"
#include "panels/propertypages.h"
#include "widgets/categorycombo.h"
#include "widgets/colorbutton.h"
#include "widgets/iconpreview.h"
#include "widgets/strokecombos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

// Qt Test runs each private slot as a case; init gives every case a fresh main window holding a
// new project, and cleanup discards it.
class TestElementPanels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void markerPageFillsWithoutSending();
    void typingInOneFieldIsOneUndoStep();
    void plainFieldsStayText();
    void iconSizeKeepsIconsSquare_data();
    void iconSizeKeepsIconsSquare();
    void nextMarkerTakesTheLastEdit();
    void latLngDialogLimits_data();
    void latLngDialogLimits();
    void latLngDialogStoresThePlace();
    void linkAndTarget_data();
    void linkAndTarget();
    void strokeControls_data();
    void strokeControls();
    void shapeShowsStoredValues();
    void areaFillAndTemplate();
    void lineTemplateLeavesArrows();
    void shapesAreSelectedInThePageOnlyInEditMode();
    void deleteSelected_data();
    void deleteSelected();
    void deleteAllIsOneStep();
    void addNewCategoryFromTheCombo_data();
    void addNewCategoryFromTheCombo();
    void categoryDialog();
    void categoryLegendDialog();
    void categoryLegendNeedsCategories();
    void legendToolAddsALegend();
    void legendEntries();
    void legendEntrySymbols();
    void iconChooserEntries();
    void iconChooserImportsAndChooses();
    void markerIconFromThePreview();
    void screenshots();

private:
    // Opens a new project from the template; init fails the case if it cannot.
    bool newWorld();
    // Feeds a page message to the window as if the page had created an element.
    void addElement(const QString &json);
    void addMarker(int id, double lat = 10, double lng = 20);
    void addShape(const QString &kind, int id);
    // Finds a control by object name anywhere in the main window.
    template<class T>
    T *find(const QString &name) const;
    QWidget *currentPage() const;
    // Runs action() while answer(dialog) handles the modal dialog it opens.
    void withModal(const std::function<void()> &action,
                   const std::function<void(QWidget *)> &answer);
    // The recorded statements that begin with the prefix, in the order they were sent.
    QStringList statementsStarting(const QString &prefix) const;

    // The shared main-window fixture; the pointers below are its parts.
    std::unique_ptr<EditorWindow> mEditor;
    // Not owned: these point into mEditor and are set again in each init.
    QTemporaryDir *mDir = nullptr;
    EditorContext *mContext = nullptr;
    RecordingPageHost *mHost = nullptr;
    TfrmMain *mWindow = nullptr;
    // Every question the window asked, in order, so its exact wording can be checked.
    QStringList mQuestions;
    // What the next question gets; it is read when the question is asked, so a case can change it
    // between clicks.
    int mAnswer = QMessageBox::Yes;
};

void TestElementPanels::init()
{
    // A new fixture per case, so undo stacks, element templates, recorded statements and answers
    // never carry over.
    mEditor = std::make_unique<EditorWindow>();
    mDir = &mEditor->dir;
    mContext = &mEditor->context;
    mHost = mEditor->host;
    mWindow = mEditor->window.get();
    mQuestions.clear();
    mAnswer = QMessageBox::Yes;
    // Questions are recorded and answered from mAnswer without showing a box, so each case can
    // steer the delete and category prompts.
    mWindow->setQuestionAnswerProvider([this](const QString &text) {
        mQuestions.append(text);
        return mAnswer;
    });
    // Every case starts with a project open; QVERIFY here fails the case before its body runs.
    QVERIFY(newWorld());
}

void TestElementPanels::cleanup()
{
    mEditor.reset();
}

bool TestElementPanels::newWorld()
{
    // Succeeds only when the creation call reports success and a document exists.
    return mWindow->NewProjectFromTemplate(101, 1) && mWindow->document();
}

void TestElementPanels::addElement(const QString &json)
{
    // The recording host hands the message to the window as the page's console would, so the
    // window takes the same path as for an element drawn on the map.
    mHost->sendConsoleMessage(json);
}

void TestElementPanels::addMarker(int id, double lat, double lng)
{
    // Builds the page's newmarker event; arg(double) writes the coordinates in the short general
    // form, such as 51.5 and -0.12.
    addElement(
        QStringLiteral(R"({"object":"marker","event":"newmarker","id":%1,"lat":%2,"lng":%3})")
            .arg(id)
            .arg(lat)
            .arg(lng));
}

void TestElementPanels::addShape(const QString &kind, int id)
{
    // The kind word fills both the object and the event, so mappath gives "newmappath"; every
    // shape gets the same two points.
    addElement(QStringLiteral(R"({"object":"%1","event":"new%1","id":%2,"points":"10,20 30,40"})")
                   .arg(kind)
                   .arg(id));
}

template<class T>
T *TestElementPanels::find(const QString &name) const
{
    // findChild searches all descendants of the main window, so controls on hidden pages and
    // accordion blocks are found too.
    T *found = mWindow->findChild<T *>(name);
    // A missing control is named in the log before the null pointer is returned.
    if (!found)
        qWarning() << "no control" << name;
    return found;
}

QWidget *TestElementPanels::currentPage() const
{
    // The property page stack's current page; its object name tells which element page is showing.
    return mWindow->propertyPages()->currentWidget();
}

void TestElementPanels::withModal(const std::function<void()> &action,
                                  const std::function<void(QWidget *)> &answer)
{
    // Set by the answer, so a case that never opened a dialog fails at the check below.
    bool answered = false;
    // A zero-delay timer fires only once an event loop runs, here the modal dialog's own loop
    // started by action, so the dialog is open and active when answer is called.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // QVERIFY inside the lambda returns from the lambda only; a missing dialog is then caught
        // by the check after action.
        QVERIFY(modal);
        answer(modal);
        answered = true;
    });
    // Returns only after answer has closed the dialog.
    action();
    QVERIFY(answered);
}

QStringList TestElementPanels::statementsStarting(const QString &prefix) const
{
    QStringList found;
    for (const QString &statement : mHost->statements) {
        // startsWith on the call's opening, such as "ctv5.setMarkers", leaves out selects and
        // deletes of the same kind.
        if (statement.startsWith(prefix))
            found.append(statement);
    }
    return found;
}

void TestElementPanels::markerPageFillsWithoutSending()
{
    // Shows the marker page, filled from the new marker's defaults.
    addMarker(7, 51.5, -0.12);
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sboxMarker"));
    QCOMPARE(find<QLineEdit>("edMarkerName")->text(), QStringLiteral("Marker 7"));
    // Latitude and longitude as the label shows them, separated by " ,".
    QCOMPARE(find<QLabel>("lbMarkerLatLng")->text(), QStringLiteral("51.5 ,-0.12"));
    QCOMPARE(find<QComboBox>("cboMarkerIconW")->currentText(), QStringLiteral("16"));
    QCOMPARE(find<QComboBox>("cboMarkerLabelPos")->currentText(), QStringLiteral("right"));
    QCOMPARE(find<QComboBox>("cboMarkerLink")->currentText(), QStringLiteral("http://"));
    QCOMPARE(find<CategoryCombo>("cboMarkerCategory")->currentText(),
             QStringLiteral("No Category"));
    // Showing another marker sends nothing and pushes nothing.
    addMarker(8);
    // Drops everything recorded so far, so only what the selection below sends is counted.
    mHost->takeStatements();
    const int steps = mWindow->document()->undoStack()->count();
    // Row 0 is marker 7; filling the page from it must send no setMarkers and push no step.
    mWindow->accordion()->elementList(ElementKind::Marker)->setCurrentRow(0);
    QCOMPARE(find<QLineEdit>("edMarkerName")->text(), QStringLiteral("Marker 7"));
    QCOMPARE(statementsStarting("ctv5.setMarkers").size(), 0);
    QCOMPARE(mWindow->document()->undoStack()->count(), steps);
}

void TestElementPanels::typingInOneFieldIsOneUndoStep()
{
    addMarker(3);
    QUndoStack *stack = mWindow->document()->undoStack();
    const int before = stack->count();
    auto *name = find<QLineEdit>("edMarkerName");
    // Selecting first makes the first typed key replace the default name.
    name->selectAll();
    // Each of the seven keys is an edit; all of them merge into one undo step.
    QTest::keyClicks(name, "Harbour");
    const TcvMarkerItem *marker = mWindow->document()->userMap().map.marker.Find(3);
    QCOMPARE(marker->name, QStringLiteral("Harbour"));
    // The element list follows the name as it is typed.
    QCOMPARE(mWindow->accordion()->elementList(ElementKind::Marker)->item(0)->text(),
             QStringLiteral("Harbour"));
    QVERIFY(mHost->statements.last().contains(QStringLiteral("\"name\":\"Harbour\"")));
    QCOMPARE(stack->count(), before + 1);
    // Another field is another step; back in the name after it, a new run starts.
    QTest::keyClicks(find<QLineEdit>("edMarkerLabel"), "Port");
    QTest::keyClicks(name, "s");
    QCOMPARE(stack->count(), before + 3);
    QCOMPARE(marker->label.text, QStringLiteral("Port"));

    // Cleared so that the statement each undo sends can be counted.
    mHost->takeStatements();
    // The first undo removes only the "s" typed in the second run in the name.
    stack->undo();
    QCOMPARE(marker->name, QStringLiteral("Harbour"));
    QCOMPARE(name->text(), QStringLiteral("Harbour"));
    stack->undo();
    QCOMPARE(marker->label.text, QString());
    QCOMPARE(find<QLineEdit>("edMarkerLabel")->text(), QString());
    // The third undo takes the name back to its default.
    stack->undo();
    QCOMPARE(marker->name, QStringLiteral("Marker 3"));
    QCOMPARE(name->text(), QStringLiteral("Marker 3"));
    // Undo sends the same statement as an edit would.
    QCOMPARE(statementsStarting("ctv5.setMarkers").size(), 3);
    // Redo brings back the first run in the name and sends it again.
    stack->redo();
    QCOMPARE(marker->name, QStringLiteral("Harbour"));
    QVERIFY(mHost->statements.last().contains(QStringLiteral("\"name\":\"Harbour\"")));
}

void TestElementPanels::plainFieldsStayText()
{
    addMarker(1);
    // Markup with quotes, a closing tag and an image, typed as plain text.
    const QString markup = QStringLiteral("<b>\"x\"</b><img src=a>");
    auto *name = find<QLineEdit>("edMarkerName");
    name->clear();
    QTest::keyClicks(name, markup);
    QTest::keyClicks(find<QLineEdit>("edMarkerLabel"), markup);
    // The statement carries the text as a JSON string; the page inserts it as text.
    const QString statement = mHost->statements.last();
    // The label, typed last, gives the last statement; in its JSON the quotes become \" and the /
    // of the closing tag becomes \/, so the page receives characters, not tags.
    const QString escaped = QStringLiteral("\"text\":\"<b>\\\"x\\\"<\\/b><img src=a>\"");
    QVERIFY2(statement.contains(escaped), qPrintable(statement));
    // The hint shows the name as typed, not as markup.
    QCOMPARE(name->toolTip(), QStringLiteral("<qt>&lt;b&gt;&quot;x&quot;&lt;/b&gt;&lt;img "
                                             "src=a&gt;</qt>"));
    // The list shows the raw text; the tooltip above writes each markup character as an entity
    // inside <qt>, so it too shows the text as typed.
    QCOMPARE(mWindow->accordion()->elementList(ElementKind::Marker)->item(0)->text(), markup);
}

void TestElementPanels::iconSizeKeepsIconsSquare_data()
{
    // Each row gives the text typed into the width box and the size stored for both width and
    // height.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("size");
    QTest::newRow("twenty") << "20" << 20.0;
    // The box refuses the letter, leaving "2".
    QTest::newRow("letters are not typed") << "2a" << 2.0;
    // An empty box stores zero.
    QTest::newRow("nothing") << "" << 0.0;
}

void TestElementPanels::iconSizeKeepsIconsSquare()
{
    QFETCH(QString, typed);
    QFETCH(double, size);
    addMarker(1);
    auto *width = find<QComboBox>("cboMarkerIconW");
    // Clears the default width, so the typed text is the whole entry.
    width->lineEdit()->clear();
    QTest::keyClicks(width->lineEdit(), typed);
    const TcvMarkerIcon &icon = mWindow->document()->userMap().map.marker.Find(1)->icon;
    QCOMPARE(icon.width, size);
    QCOMPARE(icon.height, size);
    // The anchor sits at minus half the size, centring the icon on its point: a size of 20 gives
    // -10.
    QCOMPARE(icon.anchorx, -size / 2);
    QCOMPARE(icon.anchory, -size / 2);
    // The height box follows the width; QString::number writes 20.0 as "20".
    QCOMPARE(find<QComboBox>("cboMarkerIconH")->currentText(), QString::number(size));
    // The preview is square at the same size.
    QCOMPARE(find<IconPreview>("crmIcon")->iconSize(), QSizeF(size, size));
}

void TestElementPanels::nextMarkerTakesTheLastEdit()
{
    addMarker(1);
    auto *width = find<QComboBox>("cboMarkerIconW");
    // setCurrentIndex alone is enough for the width box to store 24.
    width->setCurrentIndex(width->findText(QStringLiteral("24")));
    auto *position = find<QComboBox>("cboMarkerLabelPos");
    // Index 0 is "top", as the check at the end shows.
    position->setCurrentIndex(0);
    // activated is emitted by hand because Qt emits it only for user choices, not for
    // setCurrentIndex.
    emit position->activated(0);
    // The new marker starts from the last edited one: width, height and anchor follow the 24 and
    // the label position follows top, but the name is its own.
    addMarker(2);
    const TcvMarkerItem *next = mWindow->document()->userMap().map.marker.Find(2);
    QCOMPARE(next->icon.width, 24.0);
    QCOMPARE(next->icon.height, 24.0);
    QCOMPARE(next->icon.anchorx, -12.0);
    QCOMPARE(next->label.position, int(lpTop));
    QCOMPARE(next->name, QStringLiteral("Marker 2"));
    // The page, now showing marker 2, shows the inherited position.
    QCOMPARE(find<QComboBox>("cboMarkerLabelPos")->currentText(), QStringLiteral("top"));
}

void TestElementPanels::latLngDialogLimits_data()
{
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lng");
    QTest::addColumn<double>("storedLat");
    QTest::addColumn<double>("storedLng");
    // Inside the limits both values are kept.
    QTest::newRow("inside") << "56.25"
                            << "112.35" << 56.25 << 112.35;
    // Latitude is clamped to ±89.5; longitude wraps by whole turns, so 200 - 360 = -160.
    QTest::newRow("north of the limit") << "95"
                                        << "200" << 89.5 << -160.0;
    // -90 clamps to -89.5, and -190 + 360 = 170.
    QTest::newRow("south of the limit") << "-90"
                                        << "-190" << -89.5 << 170.0;
    // 540 ends at -180 while -540 ends at 180, and 180 itself is kept as it is.
    QTest::newRow("one and a half turns") << "0"
                                          << "540" << 0.0 << -180.0;
    QTest::newRow("a turn and a bit west") << "0"
                                           << "-540" << 0.0 << 180.0;
    QTest::newRow("the date line") << "0"
                                   << "180" << 0.0 << 180.0;
    // Text that is not a number, including one with a comma as the decimal mark, stores 0.
    QTest::newRow("not numbers") << "north"
                                 << "12,5" << 0.0 << 0.0;
    // Infinities are not stored either; both become 0.
    QTest::newRow("infinite") << "inf"
                              << "-inf" << 0.0 << 0.0;
}

void TestElementPanels::latLngDialogLimits()
{
    QFETCH(QString, lat);
    QFETCH(QString, lng);
    QFETCH(double, storedLat);
    QFETCH(double, storedLng);
    TfrmLatLng dialog(1.5, 2.25);
    // The dialog opens showing the values it was given, in short form.
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edLat"))->text(), QStringLiteral("1.5"));
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edLng"))->text(),
             QStringLiteral("2.25"));
    dialog.findChild<QLineEdit *>(QStringLiteral("edLat"))->setText(lat);
    dialog.findChild<QLineEdit *>(QStringLiteral("edLng"))->setText(lng);
    // latitude and longitude are read from the current texts with the limits applied.
    QCOMPARE(dialog.latitude(), storedLat);
    QCOMPARE(dialog.longitude(), storedLng);
}

void TestElementPanels::latLngDialogStoresThePlace()
{
    // Adds a map label through the page path, which also opens its page.
    addElement(R"({"object":"maplabel","event":"newmaplabel","id":4,"lat":1,"lng":2})");
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sboxMapLabel"));
    QCOMPARE(find<QLineEdit>("edMapLabel")->text(), QStringLiteral("Label 4"));
    // Cleared so that only the statement from the dialog's OK is counted.
    mHost->takeStatements();
    // The button opens the place dialog modally; the answer types values beyond the limits and
    // accepts.
    withModal([&] { find<QToolButton>("sbMapLabelLatLng")->click(); },
              [](QWidget *dialog) {
                  dialog->findChild<QLineEdit *>(QStringLiteral("edLat"))->setText("95");
                  dialog->findChild<QLineEdit *>(QStringLiteral("edLng"))->setText("200");
                  qobject_cast<QDialog *>(dialog)->accept();
              });
    const TcvMapLabelItem *label = mWindow->document()->userMap().map.maplabel.Find(4);
    // 95 is stored clamped to 89.5 and 200 wrapped to -160, as in the dialog rows above.
    QCOMPARE(label->lat, 89.5);
    QCOMPARE(label->lng, -160.0);
    // The page's place label shows the stored values.
    QCOMPARE(find<QLabel>("lbMapLabelLatLng")->text(), QStringLiteral("89.5 ,-160"));
    // Exactly one statement for the OK.
    QCOMPARE(statementsStarting("ctv5.setMapLabels").size(), 1);
    // Cancel changes nothing.
    withModal([&] { find<QToolButton>("sbMapLabelLatLng")->click(); },
              [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
    QCOMPARE(label->lat, 89.5);
    QCOMPARE(statementsStarting("ctv5.setMapLabels").size(), 1);
}

void TestElementPanels::linkAndTarget_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("targetEntry");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    // A link that is only the placeholder, padded with spaces, stores an empty link; -1 leaves the
    // target combo untouched.
    QTest::newRow("placeholder only") << "  http://  " << -1 << ""
                                      << "";
    // The address is stored trimmed.
    QTest::newRow("address trimmed") << " http://example.org/a " << -1 << "http://example.org/a"
                                     << "";
    // Entry 3 of the target list stores _top, and entry 0 stores _blank.
    QTest::newRow("root frame") << "http://example.org" << 3 << "http://example.org"
                                << "_top";
    QTest::newRow("new window") << "http://example.org" << 0 << "http://example.org"
                                << "_blank";
}

void TestElementPanels::linkAndTarget()
{
    QFETCH(QString, typed);
    QFETCH(int, targetEntry);
    QFETCH(QString, link);
    QFETCH(QString, target);
    addShape(QStringLiteral("mappath"), 2);
    auto *box = find<QComboBox>("cboMapPathLink");
    // Selecting the default text makes the typing replace it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), typed);
    if (targetEntry >= 0) {
        auto *targets = find<QComboBox>("cboMapPathLinkTarget");
        targets->setCurrentIndex(targetEntry);
        // activated is emitted by hand, as for a user's choice.
        emit targets->activated(targetEntry);
        // Polls, spinning the event loop, until the combo shows the stored target; the row fails
        // at the timeout.
        QTRY_COMPARE(targets->currentText(), target);
    }
    const TcvMapPathItem *path = mWindow->document()->userMap().map.mappath.Find(2);
    QCOMPARE(path->link, link);
    QCOMPARE(path->link_target, target);
}

void TestElementPanels::strokeControls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stem");
    // The kind word adds the element; the stem is the middle part of each control's object name on
    // its page.
    QTest::newRow("path") << "mappath"
                          << "MapPath";
    QTest::newRow("polygon") << "mappoly"
                             << "MapPoly";
    QTest::newRow("rectangle") << "maprect"
                               << "MapRect";
    QTest::newRow("curve") << "mapcurve"
                           << "MapCurve";
}

void TestElementPanels::strokeControls()
{
    QFETCH(QString, kind);
    QFETCH(QString, stem);
    addShape(kind, 5);
    // Each kind has its own page, named sbox plus the stem.
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sbox") + stem);
    // Dereferenced directly, since each row's word names a kind.
    const ElementKind elementKind = *elementKindFromWord(kind);
    QUndoStack *stack = mWindow->document()->undoStack();
    // Reads element 5's stroke fresh from the document on each call, so the checks after each undo
    // see the current values.
    auto style = [&] {
        TcvMapPathStyle result;
        // visitElementList calls the generic lambda with the list of the right item type for the
        // kind.
        visitElementList(mWindow->document()->userMap(), elementKind, [&](const auto &list) {
            const auto &item = *list.Find(5);
            // Only item types whose style has a dash array copy their stroke; for any other, the
            // result keeps TcvMapPathStyle's defaults.
            if constexpr (requires { item.style.strokeDasharray; }) {
                result.stroke = item.style.stroke;
                result.strokeWidth = item.style.strokeWidth;
                result.strokeOpacity = item.style.strokeOpacity;
                result.strokeDasharray = item.style.strokeDasharray;
            }
        });
        return result;
    };
    mHost->takeStatements();
    auto *width = find<StrokeWidthCombo>("cbo" + stem + "StrokeWidth");
    // Index 4 is width 5; activated is emitted by hand, as for a user's choice.
    width->setCurrentIndex(4);
    emit width->activated(4);
    QCOMPARE(style().strokeWidth, 5.0);
    // The statement carries the width as a string, "5".
    QVERIFY(mHost->statements.last().contains(QStringLiteral("\"strokeWidth\":\"5\"")));
    auto *dash = find<DashArrayCombo>("cbo" + stem + "StrokeDashArray");
    // Index 3 of the dash list is "8,8".
    dash->setCurrentIndex(3);
    emit dash->activated(3);
    QCOMPARE(style().strokeDasharray, QStringLiteral("8,8"));
    // Emitting colorChosen is how a pick from the colour button reaches the element.
    emit find<ColorButton>("pnl" + stem + "Stroke")->colorChosen(QColor(0x12, 0x34, 0x56));
    QCOMPARE(style().stroke, rgbColor(0x12, 0x34, 0x56));
    auto *opacity = find<QSpinBox>("ed" + stem + "StrokeOpacity");
    // Counted just before typing, to show that the two keys make one step.
    const int before = stack->count();
    // Selecting the current 100 lets the typed keys replace it; after "3" and "5" the box holds
    // 35, stored as 0.35.
    opacity->selectAll();
    QTest::keyClicks(opacity, "35");
    QCOMPARE(style().strokeOpacity, 0.35);
    QCOMPARE(stack->count(), before + 1); // "3" and "35": one typing run
    // Each step undoes alone, and the page hears the element again each time.
    const int sent = mHost->statements.size();
    stack->undo();
    // The opacity step is undone: 1.0 is stored and 100 shown.
    QCOMPARE(style().strokeOpacity, 1.0);
    QCOMPARE(opacity->value(), 100);
    stack->undo();
    // The colour step is undone: the stroke is back to 0.
    QCOMPARE(style().stroke, TColor(0));
    stack->undo();
    // The dash step is undone, back to "none" in both the document and the combo; the width step
    // stays.
    QCOMPARE(style().strokeDasharray, QStringLiteral("none"));
    QCOMPARE(dash->currentText(), QStringLiteral("none"));
    QCOMPARE(mHost->statements.size(), sent + 3);
}

void TestElementPanels::shapeShowsStoredValues()
{
    // Values from a file that no entry names: no width or dash entry is selected.
    addShape(QStringLiteral("mappath"), 1);
    // A copy of the stored path, changed to values such as a file might hold.
    TcvMapPathItem changed = *mWindow->document()->userMap().map.mappath.Find(1);
    changed.style.strokeWidth = 2.6;
    changed.style.strokeOpacity = 0.444;
    changed.style.strokeDasharray = QStringLiteral("3,1");
    changed.style.arrowEndType = 2;
    // Pushing the command changes the element outside the page, and the page refills from the
    // document.
    mWindow->document()->undoStack()->push(new ChangeElementCommand<TcvMapPathItem>(
        mWindow->document(), ElementKind::MapPath, changed));
    // Width 2.6 leaves index 2, opacity 0.444 shows as 44, the dash "3,1" matches no entry, and
    // arrow end type 2 shows as twoline.
    QCOMPARE(find<QComboBox>("cboMapPathStrokeWidth")->currentIndex(), 2);
    QCOMPARE(find<QSpinBox>("edMapPathStrokeOpacity")->value(), 44);
    QCOMPARE(find<QComboBox>("cboMapPathStrokeDashArray")->currentIndex(), -1);
    QCOMPARE(find<QComboBox>("cboMapPathArrowEndType")->currentText(), QStringLiteral("twoline"));
    // Width 14 matches no entry, so no width is selected.
    changed.style.strokeWidth = 14;
    mWindow->document()->undoStack()->push(new ChangeElementCommand<TcvMapPathItem>(
        mWindow->document(), ElementKind::MapPath, changed));
    QCOMPARE(find<QComboBox>("cboMapPathStrokeWidth")->currentIndex(), -1);
}

void TestElementPanels::areaFillAndTemplate()
{
    addShape(QStringLiteral("mappoly"), 1);
    // The fill and highlight colours arrive through the colour buttons' signal, and the opacities
    // by setting the spin boxes to 20 and 80 percent.
    emit find<ColorButton>("pnlMapPolyFillColor")->colorChosen(QColor(Qt::red));
    emit find<ColorButton>("pnlMapPolyFillHighlightColor")->colorChosen(QColor(Qt::blue));
    find<QSpinBox>("edMapPolyFillOpacity")->setValue(20);
    find<QSpinBox>("edMapPolyFillHighlightOpacity")->setValue(80);
    const TcvMapPolyItem *poly = mWindow->document()->userMap().map.mappoly.Find(1);
    QCOMPARE(poly->fill, rgbColor(255, 0, 0));
    QCOMPARE(poly->fillHighlight, rgbColor(0, 0, 255));
    // The spin box's percent is stored as a fraction: 20 gives 0.2.
    QCOMPARE(poly->fillOpacity, 0.2);
    QCOMPARE(poly->fillHighlightOpacity, 0.8);
    // Every fill change sends the polygons again.
    QVERIFY(mHost->statements.last().startsWith(QStringLiteral("ctv5.setMapPolys(")));
    // The next polygon looks alike; rectangles keep their own template.
    addShape(QStringLiteral("mappoly"), 2);
    const TcvMapPolyItem *next = mWindow->document()->userMap().map.mappoly.Find(2);
    // The second polygon takes the first one's fill and opacities.
    QCOMPARE(next->fill, rgbColor(255, 0, 0));
    QCOMPARE(next->fillOpacity, 0.2);
    QCOMPARE(next->fillHighlightOpacity, 0.8);
    addShape(QStringLiteral("maprect"), 1);
    const TcvMapRectItem *rect = mWindow->document()->userMap().map.maprect.Find(1);
    // A rectangle added afterwards keeps its own defaults: fill 0, opacity 0.5 and a white
    // highlight.
    QCOMPARE(rect->fill, TColor(0));
    QCOMPARE(rect->fillOpacity, 0.5);
    QCOMPARE(rect->fillHighlight, rgbColor(255, 255, 255));
}

void TestElementPanels::lineTemplateLeavesArrows()
{
    addShape(QStringLiteral("mapcurve"), 1);
    // Both edits go through activated, as a user's choices do.
    auto *end = find<QComboBox>("cboMapCurveArrowEndType");
    end->setCurrentIndex(1);
    emit end->activated(1);
    auto *width = find<QComboBox>("cboMapCurveStrokeWidth");
    width->setCurrentIndex(5);
    // Index 5 is width 6.
    emit width->activated(5);
    QCOMPARE(mWindow->document()->userMap().map.mapcurve.Find(1)->style.arrowEndType, 1);
    addShape(QStringLiteral("mapcurve"), 2);
    const TcvMapCurveItem *next = mWindow->document()->userMap().map.mapcurve.Find(2);
    // The next curve takes the width but not the arrow, so the arrow type is not part of the
    // template.
    QCOMPARE(next->style.strokeWidth, 6.0);
    QCOMPARE(next->style.arrowEndType, 0);
    addShape(QStringLiteral("mappath"), 1);
    // A path keeps its own template width of 2.
    QCOMPARE(mWindow->document()->userMap().map.mappath.Find(1)->style.strokeWidth, 2.0);
}

void TestElementPanels::shapesAreSelectedInThePageOnlyInEditMode()
{
    addShape(QStringLiteral("mappath"), 1);
    addShape(QStringLiteral("mappath"), 2);
    QListWidget *list = mWindow->accordion()->elementList(ElementKind::MapPath);
    // Cleared before the selection, so only its statements count.
    mHost->takeStatements();
    list->setCurrentRow(0);
    // In edit mode, selecting in the list also selects the path in the page, by user map and id.
    QCOMPARE(statementsStarting("ctv5.selectMapPaths"),
             QStringList{QStringLiteral("ctv5.selectMapPaths({\"usermap\":%1,\"id\":1});")
                             .arg(mWindow->document()->userMapId())});
    // Out of edit mode the list still drives the property page, but no select is sent.
    mWindow->modes()->setEditMode(false);
    mHost->takeStatements();
    list->setCurrentRow(1);
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sboxMapPath"));
    QCOMPARE(find<QLineEdit>("edMapPathName")->text(), QStringLiteral("Path 2"));
    QVERIFY(statementsStarting("ctv5.selectMapPaths").isEmpty());
}

void TestElementPanels::deleteSelected_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("question");
    // Each row names a kind and the exact question asked before one element of it is deleted.
    QTest::newRow("marker") << "marker"
                            << "Are you sure to delete this marker?";
    QTest::newRow("map label") << "maplabel"
                               << "Are you sure to delete this map label?";
    QTest::newRow("path") << "mappath"
                          << "Are you sure to delete this map path?";
    QTest::newRow("polygon") << "mappoly"
                             << "Are you sure to delete this polygon?";
    QTest::newRow("rectangle") << "maprect"
                               << "Are you sure to delete this rectangle?";
    QTest::newRow("curve") << "mapcurve"
                           << "Are you sure to delete this curve?";
}

void TestElementPanels::deleteSelected()
{
    QFETCH(QString, kind);
    QFETCH(QString, question);
    const ElementKind elementKind = *elementKindFromWord(kind);
    // Kinds with a place are added with lat and lng, the others as shapes with points.
    auto add = [&](int id) {
        if (hasLatLng(elementKind))
            addElement(QStringLiteral(R"({"object":"%1","event":"new%1","id":%2,"lat":1,"lng":2})")
                           .arg(kind)
                           .arg(id));
        else
            addShape(kind, id);
    };
    for (int id : {1, 2, 3})
        add(id);
    // The kind's function suffix without its last character: "Markers" gives "Marker", as in
    // sbDeleteMarker.
    const QString stem = elementKindInfo(elementKind).functionSuffix.chopped(1);
    QListWidget *list = mWindow->accordion()->elementList(elementKind);
    auto *remove = find<QToolButton>("sbDelete" + stem);
    // Row 0 is element 1.
    list->setCurrentRow(0);
    QVERIFY(remove->isEnabled());
    // No keeps it.
    mAnswer = QMessageBox::No;
    remove->click();
    // The exact question is asked once, and No leaves all three.
    QCOMPARE(mQuestions, QStringList{question});
    QCOMPARE(list->count(), 3);
    // Yes: gone from list and page; the last entry is shown next.
    mAnswer = QMessageBox::Yes;
    mHost->takeStatements();
    remove->click();
    QCOMPARE(list->count(), 2);
    // The first statement after Yes deletes element 1 in the page.
    QCOMPARE(mHost->statements.first(), QStringLiteral("ctv5.del%1({\"usermap\":%2,\"id\":1});")
                                            .arg(elementKindInfo(elementKind).functionSuffix)
                                            .arg(mWindow->document()->userMapId()));
    // The selection goes to the last element, id 3, at row 1 of the two left.
    QCOMPARE(mWindow->document()->selection(), Selection::element(elementKind, 3));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sbox") + stem);
    // Deleting the remaining ones ends on the blank page and the hint.
    remove->click();
    // Each click deletes without a new answer, because Yes is still in mAnswer.
    remove->click();
    QCOMPARE(list->count(), 0);
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sboxBlank"));
    // isVisibleTo checks visibility relative to the block, whether or not the window is on screen.
    QCOMPARE(mWindow->findChild<QWidget *>("pnl" + stem + "Hint")
                 ->isVisibleTo(mWindow->accordion()->elementBlock(elementKind)),
             true);
    // With nothing left, delete-all is disabled.
    QVERIFY(!find<QToolButton>("sbDeleteAll" + stem)->isEnabled());
}

void TestElementPanels::deleteAllIsOneStep()
{
    for (int id : {1, 2, 3})
        addMarker(id);
    QUndoStack *stack = mWindow->document()->undoStack();
    const int before = stack->count();
    mHost->takeStatements();
    // One question for all three, answered Yes by init's default.
    find<QToolButton>("sbDeleteAllMarker")->click();
    QCOMPARE(mQuestions, QStringList{QStringLiteral("Are you sure to delete all marker(s)?")});
    QCOMPARE(mWindow->document()->userMap().map.marker.Count(), 0);
    // The page gets one delete per marker.
    QCOMPARE(statementsStarting("ctv5.delMarkers").size(), 3);
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sboxBlank"));
    // The three deletions are one undo step.
    QCOMPARE(stack->count(), before + 1);
    stack->undo();
    QCOMPARE(mWindow->document()->userMap().map.marker.Count(), 3);
    // Undo puts the markers back in their order, id 1 first, and refills the list.
    QCOMPARE(mWindow->document()->userMap().map.marker.Items(0)->id, 1);
    QCOMPARE(mWindow->accordion()->elementList(ElementKind::Marker)->count(), 3);
}

void TestElementPanels::addNewCategoryFromTheCombo_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("categoryAfter");
    // Confirming the category dialog leaves the marker with no category, 0; cancelling keeps
    // category 1.
    QTest::newRow("confirmed: no category") << true << 0;
    QTest::newRow("cancelled: the category stays") << false << 1;
}

void TestElementPanels::addNewCategoryFromTheCombo()
{
    QFETCH(bool, confirm);
    QFETCH(int, categoryAfter);
    // One category exists and the marker has it.
    TcvCategoryLegend legend = mWindow->document()->userMap().map.categorylegend;
    // The edited copy of the legend is pushed as its own undo step, before the marker exists.
    legend.categoryitems.GetOrAdd(1)->name = QStringLiteral("Shops");
    mWindow->document()->undoStack()->push(
        categoryLegendCommand(mWindow->document(), QStringLiteral("test"), legend));
    addMarker(1);
    auto *combo = find<CategoryCombo>("cboMarkerCategory");
    // Three entries: no category, Shops, and the entry at index 2 that opens the category dialog.
    QCOMPARE(combo->count(), 3);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCOMPARE(mWindow->document()->userMap().map.marker.Find(1)->categoryid, 1);

    QUndoStack *stack = mWindow->document()->undoStack();
    const int before = stack->count();
    mHost->takeStatements();
    // Activating the last entry opens the category dialog modally.
    withModal(
        [&] {
            combo->setCurrentIndex(2);
            emit combo->activated(2);
        },
        [&](QWidget *dialog) {
            // The title is checked as the window spells it.
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Categeory"));
            dialog->findChild<QToolButton *>(QStringLiteral("sbItemAdd"))->click();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("edCategoryName"));
            // The name is typed with spaces and stored trimmed.
            name->setText(QStringLiteral("  Parks "));
            confirm ? qobject_cast<QDialog *>(dialog)->accept()
                    : qobject_cast<QDialog *>(dialog)->reject();
        });
    const TcvMap &map = mWindow->document()->userMap().map;
    QCOMPARE(map.marker.Find(1)->categoryid, categoryAfter);
    // In both cases the combo shows the marker's category afterwards.
    QCOMPARE(combo->categoryId(), categoryAfter);
    if (confirm) {
        QCOMPARE(map.categorylegend.categoryitems.Count(), 2);
        QCOMPARE(map.categorylegend.categoryitems.Find(2)->name, QStringLiteral("Parks"));
        // The new category is listed before the entry that opens the dialog, making four entries.
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(2), QStringLiteral("Parks"));
        QCOMPARE(statementsStarting("ctv5.setCategoryLegend").size(), 1);
        // The new category and the marker's change are one undo step; undoing it restores both.
        QCOMPARE(stack->count(), before + 1);
        stack->undo();
        QCOMPARE(map.categorylegend.categoryitems.Count(), 1);
        QCOMPARE(map.marker.Find(1)->categoryid, 1);
        QCOMPARE(combo->currentText(), QStringLiteral("Shops"));
    } else {
        QCOMPARE(combo->currentText(), QStringLiteral("Shops"));
        QCOMPARE(stack->count(), before);
        // Cancel sends nothing and pushes nothing.
        QVERIFY(mHost->statements.isEmpty());
    }
}

void TestElementPanels::categoryDialog()
{
    // A bare map: categories 1 and 3, marker 5 using 3, and a legend entry using 1.
    TcvMap map;
    map.categorylegend.categoryitems.GetOrAdd(1)->name = QStringLiteral("One");
    map.categorylegend.categoryitems.GetOrAdd(3)->name = QStringLiteral("Three");
    map.marker.GetOrAdd(5)->categoryid = 3;
    TcvCategoryLegendKeyItem *key = map.categorylegend.items.GetOrAdd(1);
    key->type = ckCategory;
    key->categoryid = 1;
    TfrmCategoryItem dialog(map.categorylegend, map);
    QStringList messages;
    // Messages are recorded and answered Ok without a box.
    dialog.setPrompt([&](const QString &text, bool) {
        messages.append(text);
        return int(QMessageBox::Ok);
    });
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("listCategory"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("edCategoryName"));
    auto *remove = dialog.findChild<QToolButton *>(QStringLiteral("sbItemDelete"));
    QCOMPARE(list->count(), 2);
    // The first category is selected and its name shown.
    QCOMPARE(name->text(), QStringLiteral("One"));
    // Both are in use: by a legend entry and by a marker.
    remove->click();
    list->setCurrentRow(1);
    remove->click();
    // Deleting One is refused because the legend entry uses it, and Three because marker 5 does;
    // each refusal gives one message.
    QCOMPARE(messages,
             QStringList({QStringLiteral("Some category legend items already applied this "
                                         "category, deletion is not allowed!"),
                          QStringLiteral("Some overlay objects aleady applied this category, "
                                         "deletion is not allowed!")}));
    // A new one takes the largest id plus one and can be renamed and deleted.
    dialog.findChild<QToolButton *>(QStringLiteral("sbItemAdd"))->click();
    // The largest id is 3, so the new category gets 4 and a default name built from it.
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Category 4"));
    QCOMPARE(name->text(), QStringLiteral("Category 4"));
    // Renaming trims the name, in the list and in the result.
    name->setText(QStringLiteral("Four "));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Four"));
    TcvCategoryLegend result = dialog.categoryLegend();
    QCOMPARE(result.categoryitems.Count(), 3);
    // Items(2) is the third category by position, here id 4.
    QCOMPARE(result.categoryitems.Items(2)->id, 4);
    QCOMPARE(result.categoryitems.Items(2)->name, QStringLiteral("Four"));
    // The unused new category is deleted without a message, and the selection moves to row 1.
    remove->click();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 1);
    // Once the marker has no category, its category can go.
    map.marker.Find(5)->categoryid = 0;
    // With marker 5 cleared, Three, now selected, goes without a message.
    remove->click();
    QCOMPARE(list->count(), 1);
    QCOMPARE(messages.size(), 2);
}

void TestElementPanels::categoryLegendDialog()
{
    TcvCategoryLegend legend;
    legend.categoryitems.GetOrAdd(1)->name = QStringLiteral("Shops");
    legend.categoryitems.GetOrAdd(2)->name = QStringLiteral("Parks");
    // A style value to tell apart from the padding set further down.
    legend.style.padding = 9;
    QStringList prompts;
    int answer = QMessageBox::Yes;
    {
        // On without entries: the message, then off.
        TfrmCategoryLegend dialog(legend);
        // Every prompt is recorded and answered from answer, which is Yes here.
        dialog.setPrompt([&](const QString &text, bool) {
            prompts.append(text);
            return answer;
        });
        // Switching on with no entries and accepting gives one message and leaves the legend off.
        dialog.findChild<QToolButton *>(QStringLiteral("sbOn"))->click();
        dialog.accept();
        QCOMPARE(prompts, QStringList{QStringLiteral(
                              "No category legend items in the list, category legend will be "
                              "disabled")});
        QVERIFY(!dialog.categoryLegend().enable);
    }
    // A second dialog from the same legend, for the list.
    prompts.clear();
    TfrmCategoryLegend dialog(legend);
    dialog.setPrompt([&](const QString &text, bool) {
        prompts.append(text);
        return answer;
    });
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("listCategoryLegend"));
    // The first add asks whether to load all categories; Yes loads both as entries.
    dialog.findChild<QToolButton *>(QStringLiteral("sbItemAdd"))->click();
    QCOMPARE(prompts, QStringList{QStringLiteral("Do you want to load all existing categories?")});
    QCOMPARE(list->count(), 2);
    // A later add appends a plain numbered entry.
    dialog.findChild<QToolButton *>(QStringLiteral("sbItemAdd"))->click();
    QCOMPARE(list->item(2)->text(), QStringLiteral("Item 3"));
    // A title has no category controls.
    dialog.findChild<QRadioButton *>(QStringLiteral("rbTitle"))->setChecked(true);
    QVERIFY(dialog.findChild<QComboBox *>(QStringLiteral("cboCategory"))->isHidden());
    // On a title entry the category combo is hidden; the description is stored trimmed.
    dialog.findChild<QLineEdit *>(QStringLiteral("edCategoryDesc"))->setText(" Where ");
    // Moved to the top, then single selection (no start-up status to choose).
    dialog.findChild<QToolButton *>(QStringLiteral("sbItemMoveUp"))->click();
    dialog.findChild<QToolButton *>(QStringLiteral("sbItemMoveUp"))->click();
    // Two moves take the entry from row 2 to the top, where move-up is disabled.
    QVERIFY(!dialog.findChild<QToolButton *>(QStringLiteral("sbItemMoveUp"))->isEnabled());
    // Single selection has no start-up checked state, so that box is disabled.
    dialog.findChild<QRadioButton *>(QStringLiteral("rbSingle"))->setChecked(true);
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("cbStartupChecked"))->isEnabled());
    dialog.findChild<QToolButton *>(QStringLiteral("sbOn"))->click();
    dialog.accept();
    const TcvCategoryLegend result = dialog.categoryLegend();
    QVERIFY(result.enable);
    // Single selection is stored as mode 1.
    QCOMPARE(result.mode, 1);
    QCOMPARE(result.items.Count(), 3);
    // Ids follow positions after the move: the title, once Item 3, now has id 1, and Shops has id
    // 2.
    QCOMPARE(result.items.Items(0)->id, 1);
    QCOMPARE(result.items.Items(0)->type, int(ckTitle));
    QCOMPARE(result.items.Items(0)->text, QStringLiteral("Where"));
    QCOMPARE(result.items.Items(1)->text, QStringLiteral("Shops"));
    QCOMPARE(result.items.Items(1)->id, 2);
    QCOMPARE(result.items.Items(2)->categoryid, 2);
    // The style edited meanwhile in its own dialog is kept.
    TcvCategoryLegend current = legend;
    current.style.padding = 3;
    // merged takes the style from current and the entries from the result.
    QCOMPARE(TfrmCategoryLegend::merged(current, result).style.padding, 3);
    QCOMPARE(TfrmCategoryLegend::merged(current, result).items.Count(), 3);
}

void TestElementPanels::categoryLegendNeedsCategories()
{
    // No category exists yet, so the command asks first; No ends it there.
    mAnswer = QMessageBox::No;
    mWindow->action(QStringLiteral("acEditCategoryLegend"))->trigger();
    QCOMPARE(mQuestions, QStringList{QStringLiteral(
                             "Category is required to create Category Legend, do you want to "
                             "create now?")});
    // Yes, then the category dialog cancelled: no legend dialog either.
    mAnswer = QMessageBox::Yes;
    // Yes opens the category dialog; cancelling it opens no legend dialog, since withModal answers
    // only one.
    withModal([&] { mWindow->action(QStringLiteral("acEditCategoryLegend"))->trigger(); },
              [](QWidget *dialog) {
                  QCOMPARE(dialog->objectName(), QStringLiteral("frmCategoryItem"));
                  qobject_cast<QDialog *>(dialog)->reject();
              });
    QCOMPARE(mWindow->document()->userMap().map.categorylegend.categoryitems.Count(), 0);
    // "Add Category..." on its own.
    withModal([&] { mWindow->action(QStringLiteral("acEditAddCategory"))->trigger(); },
              [](QWidget *dialog) {
                  // Adding one category and accepting stores it as Category 1 and sends the
                  // category legend.
                  dialog->findChild<QToolButton *>(QStringLiteral("sbItemAdd"))->click();
                  qobject_cast<QDialog *>(dialog)->accept();
              });
    QCOMPARE(mWindow->document()->userMap().map.categorylegend.categoryitems.Find(1)->name,
             QStringLiteral("Category 1"));
    QVERIFY(mHost->statements.last().startsWith(QStringLiteral("ctv5.setCategoryLegend(")));
}

void TestElementPanels::legendToolAddsALegend()
{
    // Legends 1 and 4 exist: the new one is 5.
    for (int id : {1, 4}) {
        // Two legends with a gap in the ids, each pushed as its own add.
        auto legend = std::make_unique<TcvMapLegendItem>();
        legend->id = id;
        legend->name = QStringLiteral("L%1").arg(id);
        mWindow->document()->undoStack()->push(
            new AddElementCommand(mWindow->document(), ElementKind::MapLegend, std::move(legend)));
    }
    auto *controller = mWindow->findChild<ElementController *>();
    // Records each request for the import wizard that the element controller makes.
    QSignalSpy wizard(controller, &ElementController::legendImportRequested);
    mHost->takeStatements();
    // Page loads recorded before are dropped too, so the one reload after the add can be counted.
    mHost->loads.clear();
    // A new legend opens the legend generation window; Close adds nothing.
    whenOpen<TfrmMapLegendImport>([](TfrmMapLegendImport *window) { window->reject(); });
    mWindow->action(QStringLiteral("sbMapLegend"))->trigger();
    // The new legend takes the largest id, 4, plus one.
    const TcvMapLegendItem *legend = mWindow->document()->userMap().map.maplegend.Find(5);
    QVERIFY(legend);
    QCOMPARE(legend->name, QStringLiteral("Legend 5"));
    // It starts with one text entry reading Map Legend.
    QCOMPARE(legend->items.Count(), 1);
    QCOMPARE(legend->items.Items(0)->text, QStringLiteral("Map Legend"));
    QCOMPARE(legend->items.Items(0)->type, int(lkText));
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sboxMapLegend"));
    QCOMPARE(find<QLineEdit>("edMapLegendName")->text(), QStringLiteral("Legend 5"));
    // The accordion moves to the legends block, and the legend page is shown.
    QCOMPARE(mWindow->accordion()->currentIndex(), int(ElementAccordion::MapLegends));
    // Sent, then the page reloads with it; the import wizard is asked for afterwards.
    QVERIFY(mHost->statements.first().startsWith(QStringLiteral("ctv5.setMapLegends(")));
    QCOMPARE(mHost->loads.size(), 1);
    // The request comes after the add, so the spy is polled; its argument is the new legend's id.
    QTRY_COMPARE(wizard.size(), 1);
    QCOMPARE(wizard.first().first().toInt(), 5);
}

void TestElementPanels::legendEntries()
{
    // A new legend opens the legend generation window; Close adds nothing.
    whenOpen<TfrmMapLegendImport>([](TfrmMapLegendImport *window) { window->reject(); });
    // With no legend before it, the new one has id 1.
    mWindow->action(QStringLiteral("sbMapLegend"))->trigger();
    auto *page = find<MapLegendPage>("sboxMapLegend");
    auto *entries = find<QListWidget>("listMapLegendItem");
    auto *add = find<QToolButton>("sbMapLegendItemAdd");
    // Three adds after the title entry make four entries, the last one selected.
    for (int i = 0; i < 3; ++i)
        add->click();
    QCOMPARE(entries->count(), 4);
    QCOMPARE(entries->currentRow(), 3);
    const TcvMapLegendItem *legend = mWindow->document()->userMap().map.maplegend.Find(1);
    QCOMPARE(legend->items.Items(3)->text, QStringLiteral("Item 4"));
    QCOMPARE(legend->items.Items(3)->type, int(lkIcon));
    // New entries are icons showing the default icon.
    QCOMPARE(legend->items.Items(3)->image, QStringLiteral("mapicons/icon001.svg"));
    // Deleting the second renumbers the third and fourth to 2 and 3.
    page->selectEntry(1);
    QCOMPARE(find<QLineEdit>("edMapLegendItemText")->text(), QStringLiteral("Item 2"));
    // Deleting entry 2 renumbers the entries after it.
    find<QToolButton>("sbMapLegendItemDelete")->click();
    QCOMPARE(legend->items.Count(), 3);
    QCOMPARE(legend->items.Items(1)->id, 2);
    QCOMPARE(legend->items.Items(1)->text, QStringLiteral("Item 3"));
    QCOMPARE(legend->items.Items(2)->id, 3);
    // The selection stays at row 1, now the old third entry.
    QCOMPARE(entries->currentRow(), 1);
    // Moving up exchanges contents; the ids stay in place.
    find<QToolButton>("sbMapLegendItemMoveUp")->click();
    QCOMPARE(legend->items.Items(0)->text, QStringLiteral("Item 3"));
    QCOMPARE(legend->items.Items(0)->id, 1);
    QCOMPARE(legend->items.Items(1)->text, QStringLiteral("Map Legend"));
    // The selection follows the moved entry to row 0, where move-up is disabled.
    QCOMPARE(entries->currentRow(), 0);
    QVERIFY(!find<QToolButton>("sbMapLegendItemMoveUp")->isEnabled());
    // The description is stored trimmed, in the list too.
    auto *text = find<QLineEdit>("edMapLegendItemText");
    // Clearing and typing form one run, so one undo below takes the text back to Item 3.
    text->clear();
    QTest::keyClicks(text, " Wells ");
    QCOMPARE(legend->items.Items(0)->text, QStringLiteral("Wells"));
    // The list shows the trimmed text too.
    QCOMPARE(entries->item(0)->text(), QStringLiteral("Wells"));
    QVERIFY(mHost->statements.last().contains(QStringLiteral("\"text\":\"Wells\"")));
    // Undo walks back through the edits with the page following.
    mWindow->document()->undoStack()->undo();
    QCOMPARE(entries->item(0)->text(), QStringLiteral("Item 3"));
    // Deleting the last legend asks its own question.
    find<QToolButton>("sbDeleteMapLegend")->click();
    QCOMPARE(mQuestions.last(), QStringLiteral("Are you sure to delete this legend?"));
    // With the only legend gone, the blank page shows.
    QCOMPARE(currentPage()->objectName(), QStringLiteral("sboxBlank"));
}

void TestElementPanels::legendEntrySymbols()
{
    // A new legend opens the legend generation window; Close adds nothing.
    whenOpen<TfrmMapLegendImport>([](TfrmMapLegendImport *window) { window->reject(); });
    mWindow->action(QStringLiteral("sbMapLegend"))->trigger();
    // One icon entry, at row 1 after the title.
    find<QToolButton>("sbMapLegendItemAdd")->click();
    auto *icon = find<IconPreview>("crmLegendIcon");
    auto *line = find<ColorButton>("pnlMapLegendColorLine");
    auto *box = find<ColorButton>("pnlMapLegendColorBox");
    auto *opacity = find<QSpinBox>("edMapLegendTypeOpacity");
    // An icon entry shows the icon preview with its image and hides the line colour and opacity.
    QVERIFY(icon->isVisibleTo(currentPage()));
    QVERIFY(icon->hasImage());
    QVERIFY(!line->isVisibleTo(currentPage()));
    QVERIFY(!opacity->isVisibleTo(currentPage()));
    // Switching to a line shows the line colour and opacity and hides the icon and the box colour.
    find<QRadioButton>("rbMapLegendItemLine")->click();
    QVERIFY(!icon->isVisibleTo(currentPage()));
    QVERIFY(line->isVisibleTo(currentPage()));
    QVERIFY(!box->isVisibleTo(currentPage()));
    QVERIFY(opacity->isVisibleTo(currentPage()));
    emit line->colorChosen(QColor(Qt::green));
    // 40 percent is stored as 0.4.
    opacity->setValue(40);
    // Items(1) is the entry added above.
    const TcvMapLegendKeyItem *entry =
        mWindow->document()->userMap().map.maplegend.Find(1)->items.Items(1);
    QCOMPARE(entry->type, int(lkLine));
    QCOMPARE(entry->stroke, rgbColor(0, 255, 0));
    QCOMPARE(entry->opacity, 0.4);
    QVERIFY(mHost->statements.last().contains(QStringLiteral("\"stroke\":\"#00FF00\"")));
    // The icon waits in memory for the switch back.
    find<QRadioButton>("rbMapLegendItemIcon")->click();
    // Back to an icon, the entry's image is the default icon again.
    QCOMPARE(entry->image, QStringLiteral("mapicons/icon001.svg"));
}

void TestElementPanels::iconChooserEntries()
{
    // An empty recent list and a remembered index of 1 set up the check below.
    mContext->settings.RecentlyUsedIcon.Clear();
    mContext->settings.MarkerIcon.CategoryIndex = 1;
    TfrmMarkerIcon chooser(*mContext);
    auto *list = chooser.findChild<QListWidget *>(QStringLiteral("listCategory"));
    QCOMPARE(list->item(0)->text(), QStringLiteral("( All Icons )"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("( Recent )"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("( Custom Icons )"));
    // Three fixed entries, then one per icon category.
    QCOMPARE(list->count(), 3 + mContext->iconCategories.Count());
    // Remembered index 1: the recent icons, none yet.
    QCOMPARE(chooser.categoryIndex(), 1);
    QVERIFY(chooser.shownIcons().isEmpty());
    // An icon category lists its icons in its order, and the page names each.
    list->setCurrentRow(3);
    // Row 3 is the first icon category, Items(0).
    QCOMPARE(chooser.shownIcons(), mContext->iconCategories.Items(0)->iconNames());
    // The chooser writes a page file listing the shown icons.
    QFile page(chooser.pageFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Each icon is an li element whose id is the icon name; the first is checked.
    QVERIFY(html.contains(QStringLiteral("<li id=\"%1\"").arg(chooser.shownIcons().first())));
    // The list placeholder is replaced in the written page.
    QVERIFY(!html.contains(QStringLiteral("%_ICON_LIST_%")));
}

void TestElementPanels::iconChooserImportsAndChooses()
{
    // Source pictures go in the temporary folder; one name has a space in it.
    const QString source = mDir->filePath(QStringLiteral("mine"));
    QDir().mkpath(source);
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(source + QStringLiteral("/pin one.png")));
    QVERIFY(picture.save(source + QStringLiteral("/flag.jpg")));
    // A program folder of our own, as the import writes into it.
    TfrmMarkerIcon chooser(*mContext);
    QString message;
    // The chooser's message goes to this sink instead of a box.
    chooser.setMessageSink([&](const QString &text) { message = text; });
    chooser.importIcons(
        {source + QStringLiteral("/pin one.png"), source + QStringLiteral("/flag.jpg")});
    QCOMPARE(message, QStringLiteral("2 icon(s) added to [Custom Icons] category!"));
    // Entry 2, the custom icons, lists both imported files.
    chooser.showEntry(2);
    QVERIFY(chooser.shownIcons().contains(QStringLiteral("pin one.png")));
    QVERIFY(chooser.shownIcons().contains(QStringLiteral("flag.jpg")));
    // Entry 0, all icons, lists them as well.
    chooser.showEntry(0);
    QVERIFY(chooser.shownIcons().contains(QStringLiteral("flag.jpg")));
    // The copies are removed from the icon library folder after the checks.
    QFile::remove(mContext->folders.iconLibraryFolder() + QStringLiteral("pin one.png"));
    QFile::remove(mContext->folders.iconLibraryFolder() + QStringLiteral("flag.jpg"));
    // Text the page writes that names no icon is not a choice.
    chooser.choose(QStringLiteral("not an icon"));
    // A text that names no icon leaves the chooser unaccepted.
    QVERIFY(chooser.result() != QDialog::Accepted);
    // A shown icon's name accepts the chooser and becomes its icon name.
    chooser.choose(QStringLiteral("flag.jpg"));
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.iconName(), QStringLiteral("flag.jpg"));
}

void TestElementPanels::markerIconFromThePreview()
{
    addMarker(1);
    auto *preview = find<IconPreview>("crmIcon");
    QVERIFY(preview->hasImage()); // the default pin, copied into the page folder if missing
    // The preview's click opens the chooser without blocking, so it can be found straight after.
    emit preview->clicked();
    auto *chooser = mWindow->findChild<TfrmMarkerIcon *>();
    QVERIFY(chooser);
    // Entry 3 is the first icon category; its fifth icon is chosen.
    chooser->showEntry(3);
    const QString icon = chooser->shownIcons().at(4);
    mHost->takeStatements();
    chooser->choose(icon);
    // The chooser is deleted later; processing the deferred deletes here lets the check below see
    // it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!mWindow->findChild<TfrmMarkerIcon *>());
    const TcvMarkerItem *marker = mWindow->document()->userMap().map.marker.Find(1);
    // The marker's icon path is relative to the page folder, under mapicons.
    QCOMPARE(marker->icon.path, QStringLiteral("mapicons/") + icon);
    QCOMPARE(preview->iconFile(), mContext->pageFolder() + QStringLiteral("mapicons/") + icon);
    // In the statement the path's / is written \/, as JSON allows.
    QVERIFY(mHost->statements.last().contains(QStringLiteral("mapicons\\/") + icon));
    // The chosen icon heads the recent list, and its category entry is remembered.
    QCOMPARE(mContext->settings.RecentlyUsedIcon.Item(0), icon);
    QCOMPARE(mContext->settings.MarkerIcon.CategoryIndex, 3);
    // The next marker takes the same icon.
    addMarker(2);
    QCOMPARE(mWindow->document()->userMap().map.marker.Find(2)->icon.path,
             QStringLiteral("mapicons/") + icon);
    // The marker tool asks for the next icon; Close keeps it.
    mWindow->action(QStringLiteral("sbMarker"))->trigger();
    chooser = nullptr;
    // The marker tool opens the chooser later, so the check polls for it.
    QTRY_VERIFY((chooser = mWindow->findChild<TfrmMarkerIcon *>()));
    chooser->reject();
    // Rejecting keeps the icon for new markers as it was.
    QCOMPARE(mContext->elementTemplates.newMarkerIcon, QStringLiteral("mapicons/") + icon);
}

// Each page and dialog as the user sees it, for a look at 100 % and 200 %.
void TestElementPanels::screenshots()
{
    // Pictures go to a folder under the program folder, named by page and scale.
    const QString folder = QStringLiteral(PROGRAMDIR "artefacts/elements/");
    QDir().mkpath(folder);
    // The scale comes from the window's device pixel ratio: 1.0 gives "100" and 2.0 gives "200".
    const QString scale = QStringLiteral("%1").arg(qRound(mWindow->devicePixelRatioF() * 100));
    mWindow->resize(1280, 860);
    mWindow->show();
    // The window must be exposed before a grab shows it drawn.
    QVERIFY(QTest::qWaitForWindowExposed(mWindow));
    auto grab = [&](QWidget *widget, const QString &name) {
        // A short wait lets pending paints finish before each grab.
        QTest::qWait(30);
        widget->grab().save(folder + name + QLatin1Char('-') + scale + QStringLiteral(".png"));
    };
    addMarker(1, 51.5, -0.12);
    find<QLineEdit>("edMarkerLabel")->setText(QStringLiteral("Harbour"));
    grab(mWindow, QStringLiteral("window-marker"));
    grab(currentPage(), QStringLiteral("sboxMarker"));
    addElement(R"({"object":"maplabel","event":"newmaplabel","id":1,"lat":1,"lng":2})");
    grab(currentPage(), QStringLiteral("sboxMapLabel"));
    // Each shape kind shows its own page, and each picture is named after that page's object name.
    for (const char *kind : {"mappath", "mappoly", "maprect", "mapcurve"}) {
        addShape(QLatin1String(kind), 1);
        grab(currentPage(), currentPage()->objectName());
    }
    // Opens the width list's popup so it can be pictured.
    find<QComboBox>("cboMapCurveStrokeWidth")->showPopup();
    QTest::qWait(50);
    // The popup is a separate top-level widget of Qt's private container class, so it is found by
    // class name.
    for (QWidget *popup : QApplication::topLevelWidgets()) {
        if (popup->isVisible() && popup->inherits("QComboBoxPrivateContainer"))
            grab(popup, QStringLiteral("widthlist"));
    }
    find<QComboBox>("cboMapCurveStrokeWidth")->hidePopup();
    // A new legend opens the legend generation window; Close adds nothing.
    whenOpen<TfrmMapLegendImport>([](TfrmMapLegendImport *window) { window->reject(); });
    mWindow->action(QStringLiteral("sbMapLegend"))->trigger();
    find<QToolButton>("sbMapLegendItemAdd")->click();
    grab(currentPage(), QStringLiteral("sboxMapLegend"));
    find<QRadioButton>("rbMapLegendItemBox")->click();
    grab(currentPage(), QStringLiteral("sboxMapLegend-rectangle"));
    grab(mWindow->accordion(), QStringLiteral("accordion-legends"));
    // openBlock takes a block index; MapLabels + 1 is the block after the map labels.
    mWindow->accordion()->openBlock(ElementAccordion::MapLabels + 1);
    grab(mWindow->accordion(), QStringLiteral("accordion-paths"));
    mWindow->accordion()->openBlock(ElementAccordion::MapCurves);
    // Deleting all curves, answered Yes by default, leaves the block's hint for the picture.
    find<QToolButton>("sbDeleteAllMapCurve")->click();
    grab(mWindow->accordion(), QStringLiteral("accordion-hint"));

    // Dialogs are shown without exec, so the case keeps running while they are on screen.
    TfrmLatLng latLng(51.5, -0.12, mWindow);
    latLng.show();
    grab(&latLng, QStringLiteral("frmLatLng"));
    TcvCategoryLegend legend;
    legend.categoryitems.GetOrAdd(1)->name = QStringLiteral("Shops");
    TcvCategoryLegendKeyItem *key = legend.items.GetOrAdd(1);
    key->type = ckCategory;
    key->text = QStringLiteral("Shops");
    key->categoryid = 1;
    TfrmCategoryItem categories(legend, mWindow->document()->userMap().map, mWindow);
    categories.show();
    grab(&categories, QStringLiteral("frmCategoryItem"));
    TfrmCategoryLegend categoryLegend(legend, mWindow);
    categoryLegend.show();
    grab(&categoryLegend, QStringLiteral("frmCategoryLegend"));
    TfrmMarkerIcon chooser(*mContext, mWindow);
    chooser.show();
    chooser.showEntry(3);
    QTest::qWait(1500); // the icon page loads in its browser
    grab(&chooser, QStringLiteral("frmMarkerIcon"));
}

// Creates the application and runs every private slot as a case.
QTEST_MAIN(TestElementPanels)
#include "tst_elementpanels.moc"
