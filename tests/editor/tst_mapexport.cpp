// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of a real map drawn by the engine in Qt WebEngine: "cartavo --export" in every
// format, the SVG shown in the browser against the photograph, and the two wizards.
#include "../project/fixtures.h"

#include "bridge/webpagehost.h"
#include "choosers/exportwizard.h"

#include "base/color.h"
#include "base/files.h"
#include "project/lifecycle.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// code stays -1 when the process did not exit normally. err holds everything the process wrote to
// stderr.
struct Run
{
    int code = -1;
    QByteArray err;
};

Run editor(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(EDITOR_PATH), args);
    // Waits at most 180000 ms, three minutes. A crash gives -1, not an exit code.
    process.waitForFinished(180000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

// Share of pixels whose colour differs from the first pixel's: a drawn map has many.
double variedShare(const QImage &image)
{
    // The reference pixel is at mid-width on row 2, inside the one-pixel border. Every 4th pixel
    // is sampled in each direction. For 602 x 502 that is 151 x 126 = 19026 samples, and the
    // denominator counts the same (602/4+1 by 502/4+1).
    const QRgb first = image.pixel(image.width() / 2, 2);
    int varied = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            varied += image.pixel(x, y) != first;
    return varied / double((image.width() / 4 + 1) * (image.height() / 4 + 1));
}

// The home and zoom buttons are drawn in this colour; no exported picture shows them.
const QRgb kButtonColour = qRgb(0, 0xFF, 0);

int buttonPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (kButtonColour & 0xFFFFFF);
    return count;
}

bool isRed(QRgb pixel)
{
    // A tolerant test, so the #FF0000 border still counts as red after drawing and format
    // conversion.
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

} // namespace

// initTestCase saves one project that every test uses. QtTest runs the slots in the order
// declared. svgShowsTheSameMap therefore relies on map.png and map.svg, which the commandLine rows
// write before it runs.
class TestMapExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void commandLine_data();
    void commandLine();
    void commandLineFailures_data();
    void commandLineFailures();
    void svgShowsTheSameMap();
    void exportWizard();
    void captureWizardCounts();

private:
    QString path(const QString &name) const { return mDir.filePath(name); }
    QImage browserPicture(const QString &file, QSize size);

    QTemporaryDir mDir;
    std::unique_ptr<ProjectFolders> mFolders;
    // The saved project's file name, taken from the save outcome rather than from the name asked
    // for.
    QString mProject;
};

void TestMapExport::initTestCase()
{
    QVERIFY(mDir.isValid());
    mFolders =
        std::make_unique<ProjectFolders>(QStringLiteral(PROGRAMDIR), path(QStringLiteral("work")));
    QVERIFY(mFolders->createWorkingFolders());
    ProjectOutcome made = NewProjectFromTemplate(*mFolders, 101, 3, true);
    QVERIFY(made);
    TcvUserMap &map = *made.project->UserMap;
    // A 600 x 500 map with a 1-pixel border exports as 602 x 502, one border pixel on each side.
    // The commandLine and wizard checks expect that size.
    map.div.style.width = 600;
    map.div.style.height = 500;
    map.div.style.borderWidth = 1;
    map.div.style.borderColor = ColorFromHex(QStringLiteral("#FF0000"));
    TcvZoomSettingStyle &buttons = map.map.zoom_setting.style;
    buttons.backgroundColor = buttons.borderColor = buttons.symbolColor =
        rgbColor(qRed(kButtonColour), qGreen(kButtonColour), qBlue(kButtonColour));
    TcvMarkerItem *marker = map.map.marker.GetOrAdd(1);
    marker->lat = 48.85;
    marker->lng = 2.35;
    marker->icon.path = QStringLiteral("mapicons/icon002.svg");
    marker->icon.width = 24;
    marker->icon.height = 24;
    // The boxes over the map: a title and a legend with an icon, a swatch and text.
    map.map.maptitle.text = QStringLiteral("Visitors 2024");
    TcvMapLegendItem *legend = map.map.maplegend.GetOrAdd(1);
    legend->name = QStringLiteral("Legend");
    legend->anchor = 7;
    TcvMapLegendKeyItem *icon = legend->items.GetOrAdd(1);
    icon->type = lkIcon;
    icon->text = QStringLiteral("Office");
    icon->image = QStringLiteral("mapicons/icon002.svg");
    TcvMapLegendKeyItem *swatch = legend->items.GetOrAdd(2);
    swatch->type = lkRectangle;
    swatch->text = QStringLiteral("Region");
    swatch->fill = ColorFromHex(QStringLiteral("#2060C0"));
    const ProjectOutcome saved =
        SaveProject(*made.project, *mFolders, path(QStringLiteral("world.cv5")));
    QVERIFY2(saved, qPrintable(saved.message));
    mProject = saved.fileName;
    // A file that is not an archive, for the "not an archive" failure row.
    ProjectFixtures::writeFile(path(QStringLiteral("text.cv5")), "not an archive");
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/publish"));
}

void TestMapExport::commandLine_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"map.png", "map.jpg", "map.bmp", "map.svg", "map.pdf"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMapExport::commandLine()
{
    QFETCH(QString, name);
    const QString out = path(name);
    const Run run = editor({QStringLiteral("--export"), out, mProject});
    QVERIFY2(run.code == 0, run.err.constData());
    const QString artefact = QStringLiteral(PROGRAMDIR "artefacts/publish/export-") + name;
    // QFile::copy does not overwrite, so the old artefact is removed first.
    QFile::remove(artefact);
    QFile::copy(out, artefact);
    const QByteArray bytes = ProjectFixtures::readAll(out);
    if (name.endsWith(QLatin1String(".svg"))) {
        QXmlStreamReader xml(bytes);
        int paths = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                // Only the first svg element seen before any path is checked, so icons embedded as
                // nested svg elements later do not count. The outer size must be 602 x 502.
                if (xml.name() == QLatin1String("svg") && paths == 0) {
                    QCOMPARE(xml.attributes().value(QStringLiteral("width")).toString(),
                             QStringLiteral("602"));
                    QCOMPARE(xml.attributes().value(QStringLiteral("height")).toString(),
                             QStringLiteral("502"));
                }
                paths += xml.name() == QLatin1String("path");
                QVERIFY(xml.name() != QLatin1String("foreignObject"));
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // There must be more than 100 paths and no foreignObject. Icons must be embedded as base64
        // data, not linked by file: URLs.
        QVERIFY(paths > 100);
        QVERIFY(!bytes.contains("file:"));
        QVERIFY(bytes.contains("xlink:href=\"data:image/svg+xml;base64,"));
        return;
    }
    if (name.endsWith(QLatin1String(".pdf"))) {
        QVERIFY(bytes.startsWith("%PDF-"));
        // The four endings of "/Type /Page" together count page objects only, leaving out "/Type
        // /Pages". Exactly one page must be found.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                     bytes.count("/Type /Page>>") + bytes.count("/Type /Page "),
                 1);
        // Drawn as vectors: no page-sized picture inside.
        QVERIFY(!bytes.contains("/Width 602"));
        return;
    }
    const QImage image(out);
    QCOMPARE(image.size(), QSize(602, 502));
    // JPEG smooths the one-pixel border into its neighbours; the lossless formats keep it.
    if (!name.endsWith(QLatin1String(".jpg"))) {
        // The corners and the top middle lie on the red border. Pixel (1,1) lies just inside it.
        QVERIFY(isRed(image.pixel(0, 0)) && isRed(image.pixel(601, 501)) &&
                isRed(image.pixel(300, 0)));
        QVERIFY(!isRed(image.pixel(1, 1)));
        QCOMPARE(buttonPixels(image), 0);
    }
    // More than 20% of the samples must differ from the reference pixel, which shows the map was
    // actually drawn.
    QVERIFY2(variedShare(image) > 0.2, qPrintable(QString::number(variedShare(image))));
}

void TestMapExport::commandLineFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("err");
    // Each failure has its own exit code and stderr text: 1 for a missing project, 4 for a damaged
    // archive, and 64 with the usage text for an output name that is not a picture format.
    QTest::newRow("missing project") << QStringList{"--export", path("a.png"), path("none.cv5")}
                                     << 1 << QByteArray("Project does not exist!");
    QTest::newRow("not an archive") << QStringList{"--export", path("a.png"), path("text.cv5")} << 4
                                    << QByteArray("This is not a valid project file or corrupted!");
    QTest::newRow("no picture format")
        << QStringList{"--export", path("a.txt"), mProject} << 64 << QByteArray("Usage:");
}

void TestMapExport::commandLineFailures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, err);
    const Run run = editor(args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(err), run.err.constData());
    // None of the failure rows may leave an output picture behind.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("a.png"))));
}

QImage TestMapExport::browserPicture(const QString &file, QSize size)
{
    BrowserView view;
    view.resize(size);
    view.show();
    bool loaded = false;
    // The loaded flag is captured by reference. A load that takes longer than 30 s gives a null
    // image, which the caller checks.
    connect(&view, &QWebEngineView::loadFinished, this, [&loaded] { loaded = true; });
    view.load(QUrl::fromLocalFile(file));
    if (!QTest::qWaitFor([&] { return loaded; }, 30000))
        return {};
    // Extra time after loadFinished lets the page finish drawing before the grab.
    QTest::qWait(800);
    // Converted to the same format as the photograph, so pixels compare by value.
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// map.png serves as the photograph. The page without margins puts the SVG at (0,0), so the two
// images line up pixel for pixel.
void TestMapExport::svgShowsTheSameMap()
{
    const QImage photo =
        QImage(path(QStringLiteral("map.png"))).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!photo.isNull());
    // The SVG alone in a page without margins, as a browser shows the file.
    ProjectFixtures::writeFile(path(QStringLiteral("svg.html")),
                               "<!DOCTYPE html><html><body style=\"margin:0\">"
                               "<img src=\"map.svg\" style=\"display:block\"></body></html>");
    const QImage drawn = browserPicture(path(QStringLiteral("svg.html")), photo.size());
    QVERIFY(!drawn.isNull());
    drawn.save(QStringLiteral(PROGRAMDIR "artefacts/publish/export-svg-in-browser.png"));
    qint64 difference = 0;
    int differing = 0;
    int compared = 0;
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            // The zoom buttons are for the live map; the vector file leaves them out.
            if (x < 45 && y < 110)
                continue;
            ++compared;
            const QRgb a = photo.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            // d is the sum of the three channel differences, from 0 to 765. Above 60 a pixel
            // counts as differing. The test passes when the mean stays below 4 and fewer than 0.5%
            // of pixels differ.
            const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
            difference += d;
            differing += d > 60;
        }
    }
    const double mean = difference / double(compared);
    const double share = differing / double(compared);
    // Edges are smoothed a little differently; the map is the same.
    QVERIFY2(mean < 4 && share < 0.005,
             qPrintable(QStringLiteral("mean %1, share %2").arg(mean).arg(share)));
}

void TestMapExport::exportWizard()
{
    const ProjectOutcome opened = OpenProject(*mFolders, mProject, true);
    QVERIFY(opened);
    // The export page is filled into the page folder before the wizard loads it from there.
    QVERIFY(opened.project->FillPageTemplate(
        mFolders->systemFolder() + QStringLiteral("ctv5_export.html"),
        mFolders->pageFolder() + QStringLiteral("ctv5_export.html")));
    TfrmExportMapWizard wizard(mFolders->pageFolder(), 600, 500, 1);
    QStringList messages;
    // The sink and the provider replace message boxes and the save dialog. The provider returns a
    // name without an extension, and the wizard adds ".png" to it.
    wizard.setMessageSink([&messages](const QString &text) { messages.append(text); });
    QString out = path(QStringLiteral("wizard"));
    wizard.setFileNameProvider([&out](const QString &) { return out; });
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QVERIFY(wizard.waitUntilDrawn());
    QCOMPARE(wizard.browser()->size(), QSize(618, 518));
    wizard.grab().save(QStringLiteral(PROGRAMDIR "artefacts/publish/exportwizard.png"));

    QTest::mouseClick(wizard.findChild<QPushButton *>(QStringLiteral("btnPng")), Qt::LeftButton);
    QCOMPARE(messages, QStringList{QStringLiteral("Map exported to %1.png.").arg(out)});
    QCOMPARE(QImage(out + QStringLiteral(".png")).size(), QSize(602, 502));
    QCOMPARE(buttonPixels(QImage(out + QStringLiteral(".png"))), 0);
    // The preview keeps its buttons for the user.
    QTRY_VERIFY(buttonPixels(wizard.browser()->grab().toImage()) > 50);
    QTest::mouseClick(wizard.findChild<QPushButton *>(QStringLiteral("btnClipboard")),
                      Qt::LeftButton);
    QCOMPARE(messages.last(), QStringLiteral("Map copied to clipboard"));
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(602, 502));
    QCOMPARE(buttonPixels(QApplication::clipboard()->image()), 0);
    // A cancelled save dialog makes nothing.
    out.clear();
    QTest::mouseClick(wizard.findChild<QPushButton *>(QStringLiteral("btnJpg")), Qt::LeftButton);
    QCOMPARE(messages.size(), 2);
}

void TestMapExport::captureWizardCounts()
{
    // Three earlier captures already exist. The wizard must take the next free number, 003, and
    // leave 002 as it was.
    const QString media = mFolders->pageFolder() + QStringLiteral("mapmedia/");
    for (const char *name :
         {"cartavohtml5-social.png", "cartavohtml5-social001.png", "cartavohtml5-social002.png"})
        ProjectFixtures::writeFile(media + QLatin1String(name), "taken");
    TfrmCaptureMapWizard wizard(mFolders->pageFolder(), 600, 500, 1);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QVERIFY(wizard.waitUntilDrawn());
    wizard.grab().save(QStringLiteral(PROGRAMDIR "artefacts/publish/capturewizard.png"));
    QTest::mouseClick(wizard.findChild<QPushButton *>(QStringLiteral("btnCapture")),
                      Qt::LeftButton);
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(wizard.imagePath(), media + QStringLiteral("cartavohtml5-social003.png"));
    QCOMPARE(QImage(wizard.imagePath()).size(), QSize(602, 502));
    QCOMPARE(buttonPixels(QImage(wizard.imagePath())), 0);
    QCOMPARE(ProjectFixtures::readAll(media + QStringLiteral("cartavohtml5-social002.png")),
             QByteArray("taken"));
}

QTEST_MAIN(TestMapExport)
#include "tst_mapexport.moc"
