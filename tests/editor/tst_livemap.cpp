// SPDX-License-Identifier: GPL-3.0-or-later
// End to end in the real engine, in Qt WebEngine: a new World map, a click on a region, a
// marker drawn with the marker tool, and undo and redo putting the page back. Real mouse
// input goes to the browser widget.
#include "bridge/webpagehost.h"
#include "editor/editorcontext.h"
#include "editor/mainwindow.h"
#include "visualisation/heatmapdialog.h"
#include "visualisation/heatmapdiscretedialog.h"
#include "whenopen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

class TestLiveMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickDrawDragUndo();
    void discreteHeatMapWithSuggestedClasses();

private:
    QVariant evaluate(const QString &script);
    bool waitForEngine();
    QPoint centreOf(const QString &selector);
    void clickAt(const QPoint &point);
    int markersInPage();
    QString regionFill(int id);

    QTemporaryDir *mDir = nullptr;
    EditorContext *mContext = nullptr;
    TfrmMain *mWindow = nullptr;
    BrowserView *mView = nullptr;
};

void TestLiveMap::initTestCase()
{
    mDir = new QTemporaryDir;
    mContext =
        new EditorContext(QStringLiteral(PROGRAMDIR), mDir->filePath(QStringLiteral("work")));
    mContext->setSettingsFile(mDir->filePath(QStringLiteral("CartavoHTML5.ini")));
    mContext->loadCatalogue();
    mWindow = new TfrmMain(*mContext);
    mWindow->setStartWizardShown(true);
    mWindow->setQuestionAnswerProvider([](const QString &) { return int(QMessageBox::No); });
    mWindow->resize(1280, 860);
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow));
    mView = mWindow->findChild<BrowserView *>(QStringLiteral("crm"));
    QVERIFY(mView);
}

void TestLiveMap::cleanupTestCase()
{
    if (mWindow)
        mWindow->document()->markSaved();
    delete mWindow;
    delete mContext;
    delete mDir;
}

QVariant TestLiveMap::evaluate(const QString &script)
{
    QVariant result;
    bool done = false;
    mView->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return {};
    return result;
}

// The engine has drawn the map and been told the current tool.
bool TestLiveMap::waitForEngine()
{
    return QTest::qWaitFor(
        [this] {
            return evaluate(QStringLiteral(
                                "!!document.querySelector('.ctv5-root[data-mode] .ctv5-region')"))
                .toBool();
        },
        60000);
}

QPoint TestLiveMap::centreOf(const QString &selector)
{
    const QString script =
        QStringLiteral("(function(){const r=document.querySelector('%1').getBoundingClientRect();"
                       "return JSON.stringify({x:r.left+r.width/2,y:r.top+r.height/2});})()")
            .arg(selector);
    const QJsonObject box = QJsonDocument::fromJson(evaluate(script).toString().toUtf8()).object();
    return QPoint(qRound(box.value(QStringLiteral("x")).toDouble()),
                  qRound(box.value(QStringLiteral("y")).toDouble()));
}

void TestLiveMap::clickAt(const QPoint &point)
{
    QWidget *target = mView->focusProxy();
    QTest::mouseMove(target, point);
    QTest::mousePress(target, Qt::LeftButton, {}, point);
    QTest::qWait(60);
    QTest::mouseRelease(target, Qt::LeftButton, {}, point);
}

int TestLiveMap::markersInPage()
{
    return evaluate(QStringLiteral("document.querySelectorAll('.ctv5-marker').length")).toInt();
}

void TestLiveMap::clickDrawDragUndo()
{
    QVERIFY(mWindow->NewProjectFromTemplate(101, 1));
    QVERIFY(waitForEngine());
    MapDocument *document = mWindow->document();

    // A click on Brazil selects it in the region list.
    clickAt(centreOf(QStringLiteral(".ctv5-region[data-id=\"76\"]")));
    QTRY_COMPARE_WITH_TIMEOUT(document->selection(), Selection::region(76), 10000);

    // The marker tool reloads the page; a click on the map adds Marker 1.
    mWindow->action(QStringLiteral("sbMarker"))->trigger();
    QVERIFY(waitForEngine());
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.querySelector('.ctv5-root').dataset.mode")).toString() ==
            QLatin1String("marker"),
        10000);
    clickAt(centreOf(QStringLiteral(".ctv5-region[data-id=\"180\"]")));
    QTRY_COMPARE_WITH_TIMEOUT(document->userMap().map.marker.Count(), 1, 10000);
    const TcvMarkerItem *marker = document->userMap().map.marker.Items(0);
    QCOMPARE(marker->name, QStringLiteral("Marker %1").arg(marker->id));
    QTRY_COMPARE_WITH_TIMEOUT(markersInPage(), 1, 10000);
    QVERIFY(marker->lat != 0 || marker->lng != 0);

    // Back to the pointer: the page reloads from the user map file with the marker in it.
    mWindow->action(QStringLiteral("sbPointer"))->trigger();
    QVERIFY(waitForEngine());
    QTRY_COMPARE_WITH_TIMEOUT(markersInPage(), 1, 10000);

    // Undo removes it from the document and the page; redo brings it back.
    document->undoStack()->undo();
    QCOMPARE(document->userMap().map.marker.Count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(markersInPage(), 0, 10000);
    document->undoStack()->redo();
    QTRY_COMPARE_WITH_TIMEOUT(markersInPage(), 1, 10000);

    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/editor"));
    mWindow->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/livemap.png"));
}

QString TestLiveMap::regionFill(int id)
{
    return evaluate(QStringLiteral("document.querySelector('.ctv5-region[data-id=\"%1\"]')"
                                   ".getAttribute('fill')")
                        .arg(id))
        .toString()
        .toUpper();
}

void TestLiveMap::discreteHeatMapWithSuggestedClasses()
{
    QVERIFY(mWindow->NewProjectFromTemplate(101, 1));
    QVERIFY(waitForEngine());
    MapDocument *document = mWindow->document();
    // The World template comes with sample heat values 0 to 4.
    int lowest = 0, highest = 0;
    for (const auto &region : document->userMap().map.geometry) {
        if (region->disableHeatMap)
            continue;
        if (region->heatvalue == 0 && !lowest)
            lowest = region->id;
        if (region->heatvalue == 4 && !highest)
            highest = region->id;
    }
    QVERIFY(lowest && highest);
    const QString ownFill = ColorToHex(document->userMap().map.geometry.Find(highest)->fill);
    QCOMPARE(regionFill(highest), ownFill);

    // A discrete heat map of five quantile classes in a ColorBrewer scheme.
    whenOpen<TfrmHeatMap>([](TfrmHeatMap *dialog) {
        dialog->findChild<QToolButton *>(QStringLiteral("sbOn"))->click();
        dialog->findChild<QRadioButton *>(QStringLiteral("rbDiscreteType"))->click();
        whenOpen<TfrmHeatMapDiscrete>([](TfrmHeatMapDiscrete *editor) {
            auto *method = editor->findChild<QComboBox *>(QStringLiteral("cboClassMethod"));
            method->setCurrentIndex(method->findText(QStringLiteral("Quantile")));
            editor->findChild<QSpinBox *>(QStringLiteral("spnClasses"))->setValue(5);
            editor->findChild<QPushButton *>(QStringLiteral("bbSuggest"))->click();
            auto *palette = editor->findChild<QComboBox *>(QStringLiteral("cboPalette"));
            palette->setCurrentIndex(palette->findData(QStringLiteral("YlOrRd")));
            editor->applyPalette();
            editor->accept();
        });
        dialog->findChild<QPushButton *>(QStringLiteral("bbDiscreteTypeSetting"))->click();
        dialog->accept();
    });
    mWindow->action(QStringLiteral("acEditHeatMap"))->trigger();
    QCOMPARE(document->userMap().map.heatmap.discrete.rangeset, QStringLiteral("1,2,3,4"));
    QCOMPARE(document->userMap().map.heatmap.discrete.colorset,
             QStringLiteral("#FFFFB2,#FECC5C,#FD8D3C,#F03B20,#BD0026"));

    // The regions take their class colours; undo gives them their own back.
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(highest), QStringLiteral("#BD0026"), 10000);
    QCOMPARE(regionFill(lowest), QStringLiteral("#FFFFB2"));
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/editor"));
    mWindow->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/liveheatmap.png"));
    document->undoStack()->undo();
    QTRY_COMPARE_WITH_TIMEOUT(regionFill(highest), ownFill, 10000);
}

QTEST_MAIN(TestLiveMap)
#include "tst_livemap.moc"
