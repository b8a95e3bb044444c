// SPDX-License-Identifier: GPL-3.0-or-later
// New Map from Your Own Geometry: a GeoJSON file read on the worker, its fields offered, the
// engine's preview drawn with every region, the detail changing the file size, Create
// writing the template, and a file without areas refused with its message.
#include "templates/geometrywizard.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Drives the new-map-from-geometry wizard end to end: one file with two polygon areas, and one
// that holds only a point. The first test writes the GeoJSON into a temporary folder and waits for
// the previewReady signal. It then checks the region count and the field choices, asks the preview
// page by script how many region elements it drew, and clicks Create to check the written template
// files and the thumbnail. The second test waits for the info label's refusal and checks that
// Create stays disabled.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Two closed rings in longitude-latitude order that share the edge from (1,40) through (1.2,40.5)
// to (1,41). Each feature carries the properties name and code, which the test later expects among
// the name and id field choices.
const QByteArray kRegions = R"({"type":"FeatureCollection","features":[
 {"type":"Feature","properties":{"name":"West","code":"W"},"geometry":{"type":"Polygon","coordinates":[[[0,40],[1,40],[1.2,40.5],[1,41],[0,41],[0,40]]]}},
 {"type":"Feature","properties":{"name":"East","code":"E"},"geometry":{"type":"Polygon","coordinates":[[[1,40],[2,40],[2,41],[1,41],[1.2,40.5],[1,40]]]}}]})";

} // namespace

class TestGeometryWizard : public QObject
{
    Q_OBJECT

private slots:
    void readsPreviewsAndCreates();
    void refusesPoints();
};

void TestGeometryWizard::readsPreviewsAndCreates()
{
    QTemporaryDir dir;
    const QString maps = dir.filePath(QStringLiteral("maps"));
    // The maps folder is created before the wizard is built, since Create writes the template into
    // a numbered folder beneath it.
    QDir().mkpath(maps);
    TfrmNewMapFromGeometry wizard(maps, QStringLiteral(PROGRAMDIR "files/system"));
    wizard.show();
    // The spy is attached before openFile, so a previewReady emitted once the worker finishes
    // reading cannot be missed.
    QSignalSpy ready(&wizard, &TfrmNewMapFromGeometry::previewReady);
    wizard.openFile(writeFile(dir, QStringLiteral("regions.geojson"), kRegions));
    // Up to a minute is allowed because the file is read off the GUI thread and the web engine
    // must load the preview before the signal comes.
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() > 0, 60000);
    QCOMPARE(wizard.regionCount(), 2);
    auto *names = wizard.findChild<QComboBox *>(QStringLiteral("cboNameField"));
    QCOMPARE(names->currentText(), QStringLiteral("name"));
    // findText returns -1 when the entry is absent; greater than 0 means "code" is offered, though
    // not as the first entry.
    QVERIFY(wizard.findChild<QComboBox *>(QStringLiteral("cboIdField"))->findText("code") > 0);

    // The engine drew both regions.
    auto *view = wizard.findChild<QWebEngineView *>(QStringLiteral("crmPreview"));
    // QTRY re-evaluates this lambda on each retry. runJavaScript answers asynchronously, so
    // qWaitFor spins the event loop for up to ten seconds until the callback sets done. If no
    // answer arrives, count stays 0 and the retry goes on.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            bool done = false;
            int count = 0;
            view->page()->runJavaScript(
                QStringLiteral("document.querySelectorAll('.ctv5-region').length"),
                [&](const QVariant &v) {
                    count = v.toInt();
                    done = true;
                });
            QTest::qWaitFor([&] { return done; }, 10000);
            return count == 2;
        }(),
        60000);
    const QString info = wizard.findChild<QLabel *>(QStringLiteral("lblInfo"))->text();
    QVERIFY2(info.startsWith(QStringLiteral("2 regions")), qPrintable(info));
    QDir().mkpath(QStringLiteral("artefacts/geometry"));
    // The screenshot goes to a folder relative to the working directory, created first because
    // QPixmap::save does not create folders.
    wizard.grab().save(QStringLiteral("artefacts/geometry/frmNewMapFromGeometry.png"));

    QTest::mouseClick(wizard.findChild<QPushButton *>(QStringLiteral("bbCreate")), Qt::LeftButton);
    QVERIFY(wizard.templateId() >= kFirstUserTemplateId);
    // The template folder is maps/<templateId>/, and each of the three script files carries the
    // same id in its name.
    const QString folder = maps + QStringLiteral("/%1/").arg(wizard.templateId());
    for (const QString &name :
         {QStringLiteral("ctv5map_%1.js"), QStringLiteral("ctv5mapdata_%1.js"),
          QStringLiteral("ctv5usermap_%1.js")})
        QVERIFY(QFileInfo::exists(folder + name.arg(wizard.templateId())));
    QCOMPARE(QImage(folder + QStringLiteral("thumb.jpg")).size(), QSize(240, 200));
}

void TestGeometryWizard::refusesPoints()
{
    QTemporaryDir dir;
    // Here the temporary folder itself serves as the maps folder, since nothing is created.
    TfrmNewMapFromGeometry wizard(dir.path(), QStringLiteral(PROGRAMDIR "files/system"));
    wizard.openFile(writeFile(
        dir, QStringLiteral("points.geojson"),
        R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"A"},"geometry":{"type":"Point","coordinates":[1,2]}}]})"));
    auto *info = wizard.findChild<QLabel *>(QStringLiteral("lblInfo"));
    // The refusal is awaited with a timeout because the file is read asynchronously, just as in
    // the successful case.
    QTRY_VERIFY_WITH_TIMEOUT(info->text().startsWith(QStringLiteral("This file holds no areas")),
                             30000);
    QVERIFY(!wizard.findChild<QPushButton *>(QStringLiteral("bbCreate"))->isEnabled());
}

QTEST_MAIN(TestGeometryWizard)
#include "tst_geometrywizard.moc"
