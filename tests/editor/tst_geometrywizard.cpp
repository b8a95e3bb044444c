// SPDX-License-Identifier: GPL-3.0-or-later
// New Map from Your Own Geometry: a GeoJSON file read on the worker, its fields offered, the
// engine's preview drawn with every region, projection and detail redrawing it, Create
// writing the template; bad files refused with their message and nothing written; and the
// whole road from the File menu through the template chooser into a new project.
#include "templates/geometrywizard.h"

#include "child.h"
#include "editorwindow.h"
#include "modal.h"
#include "templates/selecttemplate.h"

#include "document/mapdocument.h"
#include "model/project.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Two neighbours with a bent common border, in the Pyrenees' latitudes.
const QByteArray kRegions = R"({"type":"FeatureCollection","features":[
 {"type":"Feature","properties":{"name":"West","code":"W"},"geometry":{"type":"Polygon","coordinates":[[[0,40],[1,40],[1.2,40.5],[1,41],[0,41],[0,40]]]}},
 {"type":"Feature","properties":{"name":"East","code":"E"},"geometry":{"type":"Polygon","coordinates":[[[1,40],[2,40],[2,41],[1,41],[1.2,40.5],[1,40]]]}}]})";

void keepPicture(QWidget *window, const QString &name)
{
    const QString folder = QStringLiteral(PROGRAMDIR "artefacts/geometry/");
    QDir().mkpath(folder);
    window->grab().save(folder + name + QStringLiteral(".png"));
}

int drawnRegions(QWebEngineView *view)
{
    bool done = false;
    int count = -1;
    view->page()->runJavaScript(QStringLiteral("document.querySelectorAll('.ctv5-region').length"),
                                [&](const QVariant &v) {
                                    count = v.toInt();
                                    done = true;
                                });
    QTest::qWaitFor([&] { return done; }, 10000);
    return count;
}

QStringList folders(const QString &path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestGeometryWizard : public QObject
{
    Q_OBJECT

private slots:
    void readsPreviewsAndCreates();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void newMapFromTheFileMenu();
};

void TestGeometryWizard::readsPreviewsAndCreates()
{
    QTemporaryDir dir;
    const QString maps = dir.filePath(QStringLiteral("maps"));
    QDir().mkpath(maps);
    TfrmNewMapFromGeometry wizard(maps, QStringLiteral(PROGRAMDIR "files/system"));
    wizard.show();
    keepPicture(&wizard, QStringLiteral("1-empty"));
    QVERIFY(!child<QPushButton>(&wizard, "bbCreate")->isEnabled());
    QSignalSpy ready(&wizard, &TfrmNewMapFromGeometry::previewReady);
    wizard.openFile(writeFile(dir, QStringLiteral("regions.geojson"), kRegions));
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() > 0, 60000);
    QCOMPARE(wizard.regionCount(), 2);
    auto *names = child<QComboBox>(&wizard, "cboNameField");
    QCOMPARE(names->currentText(), QStringLiteral("name"));
    QVERIFY(child<QComboBox>(&wizard, "cboIdField")->findText("code") > 0);
    QCOMPARE(child<QLineEdit>(&wizard, "edTitle")->text(), QStringLiteral("regions"));

    // The engine drew both regions.
    auto *view = child<QWebEngineView>(&wizard, "crmPreview");
    QTRY_COMPARE_WITH_TIMEOUT(drawnRegions(view), 2, 60000);
    auto *info = child<QLabel>(&wizard, "lblInfo");
    QVERIFY2(info->text().startsWith(QStringLiteral("2 regions")), qPrintable(info->text()));
    keepPicture(&wizard, QStringLiteral("2-preview"));

    // Another projection: the preview is drawn again under it, and Create waits for it.
    auto *projection = child<QComboBox>(&wizard, "cboProjection");
    const int mercator = projection->findData(QStringLiteral("geoMercator"));
    QVERIFY(mercator > 0);
    ready.clear();
    projection->setCurrentIndex(mercator);
    QVERIFY(!child<QPushButton>(&wizard, "bbCreate")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() > 0, 60000);
    QVERIFY2(info->text().contains(QStringLiteral("geoMercator")), qPrintable(info->text()));
    QTRY_COMPARE_WITH_TIMEOUT(drawnRegions(view), 2, 60000);

    QVERIFY(child<QPushButton>(&wizard, "bbCreate")->isEnabled());
    child<QPushButton>(&wizard, "bbCreate")->click();
    QVERIFY(wizard.templateId() >= kFirstUserTemplateId);
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const QString folder = maps + QStringLiteral("/%1/").arg(wizard.templateId());
    for (const QString &name :
         {QStringLiteral("ctv5map_%1.js"), QStringLiteral("ctv5mapdata_%1.js"),
          QStringLiteral("ctv5usermap_%1.js")})
        QVERIFY(QFileInfo::exists(folder + name.arg(wizard.templateId())));
    // The thumbnail is the preview's drawing, not an empty picture.
    const QImage thumb(folder + QStringLiteral("thumb.jpg"));
    QCOMPARE(thumb.size(), QSize(240, 200));
    QSet<QRgb> colours;
    for (int y = 0; y < thumb.height(); y += 4)
        for (int x = 0; x < thumb.width(); x += 4)
            colours.insert(thumb.pixel(x, y) & 0xF0F0F0);
    QVERIFY2(colours.size() > 3, "the thumbnail is blank");
    QCOMPARE(folders(maps), QStringList{QString::number(wizard.templateId())});
}

void TestGeometryWizard::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("unreadable"); // GDAL cannot open it at all
    QTest::newRow("points")
        << QByteArray(
               R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"A"},"geometry":{"type":"Point","coordinates":[1,2]}}]})")
        << "This file holds no areas" << false;
    QTest::newRow("lines")
        << QByteArray(
               R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"A"},"geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]}}]})")
        << "This file holds no areas" << false;
    QTest::newRow("corrupt") << QByteArray(
                                    "{\"type\":\"FeatureCollection\",\"features\":[{\x01\xff")
                             << "not a geometry file" << true;
}

// A clear message in the window, Create off, and nothing written into the maps folder.
void TestGeometryWizard::refusesBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(bool, unreadable);
    QTemporaryDir dir;
    const QString maps = dir.filePath(QStringLiteral("maps"));
    QDir().mkpath(maps);
    TfrmNewMapFromGeometry wizard(maps, QStringLiteral(PROGRAMDIR "files/system"));
    wizard.show();
    // A file GDAL cannot open at all is also said in a message box.
    bool boxSeen = false;
    if (unreadable)
        whenOpen<QMessageBox>([&](QMessageBox *box) {
            boxSeen = box->text().contains(message);
            box->accept();
        });
    wizard.openFile(writeFile(dir, QStringLiteral("bad.geojson"), content));
    auto *info = child<QLabel>(&wizard, "lblInfo");
    QTRY_VERIFY2_WITH_TIMEOUT(info->text().contains(message), qPrintable(info->text()), 30000);
    QTRY_VERIFY(!wizard.isBusy());
    keepPicture(&wizard,
                QStringLiteral("3-refused-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(!child<QPushButton>(&wizard, "bbCreate")->isEnabled());
    QVERIFY(folders(maps).isEmpty());
    QCOMPARE(boxSeen, unreadable);
}

// File > New Map from Your Own Geometry..., Create, the chooser showing the new template
// under "My Maps", Next: a project on the new template is open.
void TestGeometryWizard::newMapFromTheFileMenu()
{
    EditorWindow editor;
    editor.context.settings.MapColorTheme.ThemeIndex = 1; // Next does not ask for a theme
    QTemporaryDir dir;
    const QString file = writeFile(dir, QStringLiteral("Two Halves.geojson"), kRegions);
    int created = 0;
    QString category;
    bool chooserSeen = false;
    whenOpen<TfrmNewMapFromGeometry>([&](TfrmNewMapFromGeometry *wizard) {
        QSignalSpy ready(wizard, &TfrmNewMapFromGeometry::previewReady);
        wizard->openFile(file);
        QTRY_VERIFY_WITH_TIMEOUT(ready.count() > 0, 60000);
        whenOpen<TfrmSelectTemplate>([&](TfrmSelectTemplate *chooser) {
            chooserSeen = true;
            category = child<QListWidget>(chooser, "listCategory")->currentItem()->text();
            keepPicture(chooser, QStringLiteral("4-chooser"));
            child<QPushButton>(chooser, "bbNext")->click();
        });
        child<QPushButton>(wizard, "bbCreate")->click();
        created = wizard->templateId();
    });
    editor.window->action(ActionId::FileNewFromGeometry)->trigger();
    // The program folder is the build's: the template made here goes again.
    const QString folder = editor.context.folders.templateFolder() + QString::number(created);
    const auto cleanup = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    QVERIFY(created >= kFirstUserTemplateId);
    QVERIFY(chooserSeen);
    QCOMPARE(category, QStringLiteral("My Maps"));
    QVERIFY(editor.document());
    QCOMPARE(editor.document()->project().MapId, created);
}

QTEST_MAIN(TestGeometryWizard)
#include "tst_geometrywizard.moc"
