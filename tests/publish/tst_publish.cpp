// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing a project made from a built template into folders of the test's own, and the
// embed code.
#include "../project/fixtures.h"

#include "base/files.h"
#include "project/lifecycle.h"
#include "publish/publish.h"

#include <QTemporaryDir>
#include <QTest>


using namespace ProjectFixtures;

namespace {

// Builds a project from template 201 in a fresh temporary working folder before each test,
// publishes it with publishProject, or with publishJob and publishFiles, into out/, and checks the
// resulting tree against the page folder. A publish copies only the files the map uses, fills in
// the page title and drops the editing view, while the page folder keeps the whole icon library
// and the preview layouts. Further tests cover when a target needs confirmation, the lines listing
// written files, symbolic links already in the target, failure on a short write, embed-code
// filling and free capture names. kTemplate is the template every project here starts from.
const int kTemplate = 201;

// A page of the page folder as a publish writes it: with the map's title.
QByteArray withTitle(QByteArray page, const QString &title)
{
    // Fills the page's empty title element with the HTML-escaped title, as layout and
    // otherFilesStay expect; the page is a local copy, so the caller's bytes stay as they are.
    return page.replace("<title></title>",
                        "<title>" + TcvProject::HtmlEscape(title).toUtf8() + "</title>");
}

} // namespace

// Each slot runs after init, so every test gets its own temporary folder, working folders and new
// project.
class TestPublish : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void layout_data();
    void layout();
    void media();
    void editingViewLeftOut();
    void twiceGivesTheSameLayout();
    void otherFilesStay();
    void refusesThePageFolder();
    void pageTitle_data();
    void pageTitle();
    void askBeforeWriting_data();
    void askBeforeWriting();
    void listOfWrittenFiles();
    void linksInTargetNotFollowed_data();
    void linksInTargetNotFollowed();
    void fullDiskFails();
    void embedCode_data();
    void embedCode();
    void shippedCodeTemplate();
    void captureNames_data();
    void captureNames();

private:
    QString page() const { return mFolders->pageFolder(); }
    // The publish target lies inside the temporary folder, so it is fresh for every test because
    // init replaces mDir.
    QString out() const { return mDir->filePath(QStringLiteral("out/")); }

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<ProjectFolders> mFolders;
    // Owned by the test once moved out of the outcome; tests edit its UserMap before publishing.
    std::unique_ptr<TcvProject> mProject;
};

void TestPublish::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    // Uses the real program folder together with a working folder inside the temporary folder.
    mFolders = std::make_unique<ProjectFolders>(QStringLiteral(PROGRAMDIR),
                                                mDir->filePath(QStringLiteral("work")));
    QVERIFY(mFolders->createWorkingFolders());
    // Creates the project from template 201; on failure, QVERIFY2 prints the outcome's message.
    ProjectOutcome outcome = NewProjectFromTemplate(*mFolders, kTemplate, 0, true);
    QVERIFY2(outcome, qPrintable(outcome.message));
    mProject = std::move(outcome.project);
}

void TestPublish::layout_data()
{
    QTest::addColumn<QStringList>("markerIcons");
    QTest::addColumn<QStringList>("legendIcons");
    QTest::addColumn<QStringList>("icons");
    // icons is the expected mapicons content: each distinct icon once, from markers and legend
    // together; an empty list means no mapicons folder at all.
    QTest::newRow("no markers, no icon legend") << QStringList() << QStringList() << QStringList();
    QTest::newRow("markers and legend")
        << QStringList{"mapicons/icon002.svg", "mapicons/icon002.svg"}
        << QStringList{"mapicons/icon005.svg"}
        << QStringList{"mapicons/icon002.svg", "mapicons/icon005.svg"};
    QTest::newRow("legend only") << QStringList() << QStringList{"mapicons/icon003.svg"}
                                 << QStringList{"mapicons/icon003.svg"};
    // Icon paths outside the page folder are not copied, so no mapicons folder appears either.
    QTest::newRow("icons leaving the page folder")
        << QStringList{"../secret.txt", "/etc/hostname"} << QStringList() << QStringList();
}

void TestPublish::layout()
{
    QFETCH(QStringList, markerIcons);
    QFETCH(QStringList, legendIcons);
    QFETCH(QStringList, icons);
    TcvMap &map = mProject->UserMap->map;
    for (int i = 0; i < markerIcons.size(); ++i)
        map.marker.GetOrAdd(i + 1)->icon.path = markerIcons[i];
    TcvMapLegendItem *legend = map.maplegend.GetOrAdd(1);
    for (const QString &icon : legendIcons) {
        // maxId()+1 appends a new key item on each pass.
        TcvMapLegendKeyItem *entry = legend->items.GetOrAdd(legend->items.maxId() + 1);
        entry->type = lkIcon;
        entry->image = icon;
    }
    // Puts secret.txt in the working folder, where the ../secret.txt icon path aims; the tree
    // check proves it is not copied.
    writeFile(mFolders->workingFolder() + QStringLiteral("secret.txt"), "secret");
    // The capture page of an earlier image export is not part of a published map.
    writeFile(page() + QStringLiteral("ctv5_export.html"), "capture");

    QVERIFY(publishProject(*mProject, page(), out()));
    const QString id = QString::number(mProject->UserMapId);
    // The exact set of published files; the capture page and the preview layouts must not be among
    // them.
    QStringList expected = {"ctv5.html",      "ctv5_responsive.html", "ctv5core.js",
                            "ctv5map_201.js", "ctv5mapdata_201.js",   "ctv5usermap_" + id + ".js"};
    if (!icons.isEmpty())
        expected.append(QStringLiteral("mapicons/"));
    expected += icons;
    expected.sort();
    QCOMPARE(tree(out()), expected);
    // The engine and map files are copied unchanged.
    for (const QString &file : {QStringLiteral("ctv5core.js"), QStringLiteral("ctv5map_201.js")})
        QCOMPARE(readAll(out() + file), readAll(page() + file));
    QCOMPARE(readAll(out() + QStringLiteral("ctv5.html")),
             withTitle(readAll(page() + QStringLiteral("ctv5.html")), mProject->UserMap->title));
    // The page folder keeps the whole icon library and its preview layouts.
    QVERIFY(QFileInfo(page() + QStringLiteral("mapicons/icon009.svg")).isFile());
    QVERIFY(QFileInfo(page() + QStringLiteral("ctv5_left.html")).isFile());
}

void TestPublish::media()
{
    for (const char *name : {"a.png", "b.png", "share.png", "a.png.txt"})
        writeFile(page() + QStringLiteral("mapmedia/") + QLatin1String(name), name);
    writeFile(page() + QStringLiteral("extra/logo.png"), "logo");
    TcvMap &map = mProject->UserMap->map;
    map.maprect.GetOrAdd(1)->infobox = QStringLiteral(R"(<img src="%_BASE_%mapmedia/a.png">)");
    // Without the %_BASE_% prefix the text is not a media reference, so b.png is not copied.
    map.mapcurve.GetOrAdd(1)->infobox = QStringLiteral("mapmedia/b.png without the base");
    mProject->UserMap->sharesetting.imagepath = QStringLiteral("mapmedia/share.png");

    QVERIFY(publishProject(*mProject, page(), out()));
    // Only a.png, referenced through %_BASE_%, and the share image are copied.
    QCOMPARE(tree(out() + QStringLiteral("mapmedia")), QStringList({"a.png", "share.png"}));
    // Files of the page folder beside the map's own go along.
    QCOMPARE(readAll(out() + QStringLiteral("extra/logo.png")), QByteArray("logo"));

    // Without media in use "mapmedia/" goes, and so does what an earlier publish put there.
    map.maprect.GetOrAdd(1)->infobox.clear();
    mProject->UserMap->sharesetting.imagepath.clear();
    QVERIFY(publishProject(*mProject, page(), out()));
    QVERIFY(!QFileInfo::exists(out() + QStringLiteral("mapmedia")));
}

void TestPublish::editingViewLeftOut()
{
    TcvZoomSettingEditing &editing = mProject->UserMap->map.zoom_setting.editing;
    // Sets an editing view that is marked as captured in this session.
    editing.zoom = 3;
    editing.x = 40;
    editing.y = -12;
    editing.captured = true;
    // Writes the user map into the page folder first, so the editing block is present there.
    QVERIFY(WriteUserMapFile(*mProject, *mFolders));
    const QString file = QFileInfo(UserMapFileName(page(), mProject->UserMapId, false)).fileName();
    QVERIFY(readAll(page() + file).contains("\"editing\""));

    QVERIFY(publishProject(*mProject, page(), out()));
    // The published copy drops the editing block, while the page-folder copy, the view in memory
    // and the modified flag all stay as they were.
    const QByteArray published = readAll(out() + file);
    QVERIFY(published.startsWith("ctv5.initUserMap("));
    QVERIFY(!published.contains("\"editing\""));
    QVERIFY(readAll(page() + file).contains("\"editing\""));
    QVERIFY(editing.captured);
    QVERIFY(mProject->isModified());

    // A view read from the file (not captured in this session) is written again afterwards.
    editing.captured = false;
    // Even when not captured, the published file has no editing block, and the page copy keeps it.
    QVERIFY(publishProject(*mProject, page(), out()));
    QVERIFY(!readAll(out() + file).contains("\"editing\""));
    QVERIFY(readAll(page() + file).contains("\"editing\""));
}

void TestPublish::twiceGivesTheSameLayout()
{
    // The icon makes the publish create mapicons, so a second run must neither add files there nor
    // drop any.
    mProject->UserMap->map.marker.GetOrAdd(1)->icon.path = QStringLiteral("mapicons/icon002.svg");
    QVERIFY(publishProject(*mProject, page(), out()));
    const QStringList once = tree(out());
    QVERIFY(publishProject(*mProject, page(), out()));
    QCOMPARE(tree(out()), once);
}

void TestPublish::otherFilesStay()
{
    // index.html is not a publish file and must survive; ctv5.html is overwritten; the preview and
    // the old mapicons and mapmedia go, since this map uses neither folder.
    writeFile(out() + QStringLiteral("index.html"), "the site's own page");
    writeFile(out() + QStringLiteral("ctv5.html"), "an old publish");
    writeFile(out() + QStringLiteral("ctv5_left.html"), "an old preview");
    writeFile(out() + QStringLiteral("mapicons/old.svg"), "an old icon");
    writeFile(out() + QStringLiteral("mapmedia/old.png"), "an old picture");
    QVERIFY(publishProject(*mProject, page(), out()));
    QCOMPARE(readAll(out() + QStringLiteral("index.html")), QByteArray("the site's own page"));
    QCOMPARE(readAll(out() + QStringLiteral("ctv5.html")),
             withTitle(readAll(page() + QStringLiteral("ctv5.html")), mProject->UserMap->title));
    for (const char *gone : {"ctv5_left.html", "mapicons", "mapmedia"})
        QVERIFY2(!QFileInfo::exists(out() + QLatin1String(gone)), gone);
}

void TestPublish::refusesThePageFolder()
{
    writeFile(page() + QStringLiteral("mapmedia/a.png"), "a");
    // Publishing into the page folder itself, a folder inside it, or a new folder inside it all
    // fail, and nothing there changes or gets created.
    QVERIFY(!publishProject(*mProject, page(), page()));
    QVERIFY(!publishProject(*mProject, page(), page() + QStringLiteral("mapmedia")));
    QVERIFY(!publishProject(*mProject, page(), page() + QStringLiteral("site")));
    QVERIFY(!QFileInfo::exists(page() + QStringLiteral("site")));
    QCOMPARE(readAll(page() + QStringLiteral("mapmedia/a.png")), QByteArray("a"));
    QVERIFY(QFileInfo(page() + QStringLiteral("mapicons/icon009.svg")).isFile());
}

void TestPublish::pageTitle_data()
{
    QTest::addColumn<QString>("mapTitle");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("title");
    // The map title is used when set; a title of only a space falls back to the map's name; both
    // are HTML-escaped.
    QTest::newRow("the map title, escaped")
        << "Population & <growth>" << "USA" << QByteArray("Population &amp; &lt;growth&gt;");
    QTest::newRow("no map title: the map's name") << " " << "United \"States\""
                                                  << QByteArray("United &quot;States&quot;");
    QTest::newRow("a script stays text") << "</title><script>alert(1)</script>" << ""
                                         << QByteArray("&lt;/title&gt;&lt;script&gt;alert(1)"
                                                       "&lt;/script&gt;");
}

void TestPublish::pageTitle()
{
    QFETCH(QString, mapTitle);
    QFETCH(QString, name);
    QFETCH(QByteArray, title);
    mProject->UserMap->map.maptitle.text = mapTitle;
    mProject->UserMap->title = name;
    QVERIFY(publishProject(*mProject, page(), out()));
    for (const char *file : {"ctv5.html", "ctv5_responsive.html"}) {
        const QByteArray published = readAll(out() + QLatin1String(file));
        QVERIFY2(published.contains("<title>" + title + "</title>"), published.constData());
        // Exactly one title element per page, so escaped text cannot close the element early.
        QCOMPARE(published.count("<title>"), 1);
    }
    // The working page is not the published one.
    QVERIFY(readAll(page() + QStringLiteral("ctv5.html")).contains("<title></title>"));
}

void TestPublish::askBeforeWriting_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("ask");
    QTest::newRow("a folder that does not exist") << QStringList() << false;
    // An empty string means the folder is made, but no file is written into it.
    QTest::newRow("an empty folder") << QStringList{""} << false;
    QTest::newRow("a folder of other files") << QStringList{"index.html", "photo.jpg"} << true;
    QTest::newRow("a hidden file only") << QStringList{".htaccess"} << true;
    // A target that already holds a publish of this map needs no question, while a ctv5.html
    // loading another id's user map does.
    QTest::newRow("an earlier publish of this map") << QStringList{"this map"} << false;
    QTest::newRow("a publish of another map") << QStringList{"another map"} << true;
}

void TestPublish::askBeforeWriting()
{
    QFETCH(QStringList, files);
    QFETCH(bool, ask);
    const QString folder = mDir->filePath(QStringLiteral("site/"));
    for (const QString &file : files) {
        if (file.isEmpty())
            QDir().mkpath(folder);
        else if (file == QLatin1String("this map"))
            QVERIFY(publishProject(*mProject, page(), folder));
        else if (file == QLatin1String("another map"))
            writeFile(folder + QStringLiteral("ctv5.html"),
                      "<script src=\"ctv5usermap_" +
                          QByteArray::number(mProject->UserMapId + 1) + ".js\"></script>");
        else
            writeFile(folder + file, "x");
    }
    QCOMPARE(publishFolderNeedsConfirmation(folder, mProject->UserMapId), ask);
    // A folder that does not exist is made.
    QVERIFY(publishProject(*mProject, page(), folder + QStringLiteral("new/deeper")));
    QVERIFY(QFileInfo(folder + QStringLiteral("new/deeper/ctv5.html")).isFile());
}

void TestPublish::listOfWrittenFiles()
{
    const QString id = QString::number(mProject->UserMapId);
    // The expected lines in this order, with the responsive page annotated.
    const QStringList core = {"- ctv5.html",
                              "- ctv5_responsive.html (For Responsive Map)",
                              "- ctv5core.js",
                              "- ctv5usermap_" + id + ".js",
                              "- ctv5map_201.js",
                              "- ctv5mapdata_201.js"};
    PublishJob job = publishJob(*mProject, page(), out());
    // publishedFileLines reads the job after publishFiles has run.
    QVERIFY(publishFiles(job));
    QCOMPARE(publishedFileLines(job), core);

    writeFile(page() + QStringLiteral("mapmedia/a.png"), "a");
    writeFile(page() + QStringLiteral("extra/logo.png"), "logo");
    mProject->UserMap->map.marker.GetOrAdd(1)->icon.path = QStringLiteral("mapicons/icon002.svg");
    mProject->UserMap->map.maprect.GetOrAdd(1)->infobox =
        QStringLiteral(R"(<img src="%_BASE_%mapmedia/a.png">)");
    job = publishJob(*mProject, page(), out());
    QVERIFY(publishFiles(job));
    // Icons, media and other page files add folder lines after the core list.
    QCOMPARE(publishedFileLines(job),
             (core + QStringList{"- mapicons (folder)", "- mapmedia (folder)",
                                 "- other resource files (e.g. image)"}));
}

void TestPublish::linksInTargetNotFollowed_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("mapmedia") << "mapmedia";
    QTest::newRow("mapicons") << "mapicons";
    QTest::newRow("a folder of the page") << "extra";
    QTest::newRow("the user map file") << "USERMAP";
    QTest::newRow("the engine") << "ctv5core.js";
}

// A link in the target where the publish clears or writes is replaced: the folder or file it
// points to stays as it was.
void TestPublish::linksInTargetNotFollowed()
{
    QFETCH(QString, link);
    // USERMAP stands for the user map file name, which depends on the project id and is known only
    // at run time.
    if (link == QStringLiteral("USERMAP"))
        link = QFileInfo(UserMapFileName(page(), mProject->UserMapId, false)).fileName();
    writeFile(page() + QStringLiteral("mapmedia/a.png"), "picture");
    writeFile(page() + QStringLiteral("extra/logo.txt"), "logo");
    mProject->UserMap->map.maprect.GetOrAdd(1)->infobox =
        QStringLiteral(R"(<img src="%_BASE_%mapmedia/a.png">)");
    mProject->UserMap->map.marker.GetOrAdd(1)->icon.path = QStringLiteral("mapicons/icon002.svg");

    const QString elsewhere = mDir->filePath(QStringLiteral("elsewhere/"));
    writeFile(elsewhere + QStringLiteral("precious.txt"), "keep me");
    // A .js link points to a file, the others to the elsewhere folder itself; chopped drops the
    // trailing slash.
    const QString pointedTo = link.endsWith(QLatin1String(".js"))
                                  ? elsewhere + QStringLiteral("precious.txt")
                                  : elsewhere.chopped(1);
    QVERIFY(QDir().mkpath(out()));
    QVERIFY(QFile::link(pointedTo, out() + link));

    QVERIFY(publishProject(*mProject, page(), out()));
    // The publish replaced the link instead of writing through it: elsewhere still holds only
    // precious.txt with its content, and the target entry holds the published content itself.
    QCOMPARE(tree(elsewhere), QStringList{"precious.txt"});
    QCOMPARE(readAll(elsewhere + QStringLiteral("precious.txt")), QByteArray("keep me"));
    QVERIFY(!QFileInfo(out() + link).isSymLink());
    QCOMPARE(readAll(out() + QStringLiteral("mapmedia/a.png")), QByteArray("picture"));
    QVERIFY(QFileInfo(out() + QStringLiteral("mapicons/icon002.svg")).isFile());
    QCOMPARE(readAll(out() + QStringLiteral("extra/logo.txt")), QByteArray("logo"));
}

// A disk that fills up during the publish: a picture that is cut short fails the publish. The
// file size limit makes writes beyond it fail as a full disk does.
void TestPublish::fullDiskFails()
{
    // The limit leaves 64 KiB above the largest page-folder file, and the photo is 256 KiB over
    // the limit; with a largest file of 100000 bytes, the limit is 165536 and the photo 427680
    // bytes.
    const qint64 limit = largestFile(page()) + (64 << 10);
    writeFile(page() + QStringLiteral("mapmedia/photo.png"), QByteArray(limit + (256 << 10), 'p'));
    mProject->UserMap->map.maprect.GetOrAdd(1)->infobox =
        QStringLiteral(R"(<img src="%_BASE_%mapmedia/photo.png">)");
    // The job is built before the limit is set, so only the writes run under it.
    const PublishJob job = publishJob(*mProject, page(), out());

    bool published = true;
    {
        // The scope lifts the limit at the closing brace, before the checks read any files.
        const FileSizeLimit limited(limit);
        QVERIFY(limited.isSet());
        published = publishFiles(job);
    }
    QVERIFY(!published);
    // ctv5.html was still written with content, so the limit did not stop every write.
    QVERIFY(readAll(out() + QStringLiteral("ctv5.html")).size() > 0);
}

void TestPublish::embedCode_data()
{
    QTest::addColumn<QByteArray>("codeTemplate");
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("responsive");
    QTest::addColumn<QString>("code");
    // A template with CRLF line ends and all three placeholders; the expected results use plain LF
    // and drop the final break.
    const QByteArray code = "<div id=\"m%_PROJECT_ID_%\" r=\"%_RESPONSIVEMAP_%\"></div>\r\n"
                            "<script src=\"%_BASE_%ctv5usermap_%_PROJECT_ID_%.js\"></script>\r\n";
    // In relative mode the address is ignored and %_BASE_% becomes empty.
    QTest::newRow("relative") << code << false << "http://example.org/maps" << false
                              << "<div id=\"m42\" r=\"false\"></div>\n"
                                 "<script src=\"ctv5usermap_42.js\"></script>";
    // In full-path mode the surrounding spaces are trimmed and a missing trailing slash is added.
    QTest::newRow("full path gains a slash")
        << code << true << "  http://example.org/maps " << true
        << "<div id=\"m42\" r=\"true\"></div>\n"
           "<script src=\"http://example.org/maps/ctv5usermap_42.js\"></script>";
    QTest::newRow("full path with its slash")
        << code << true << "https://example.org/" << false
        << "<div id=\"m42\" r=\"false\"></div>\n"
           "<script src=\"https://example.org/ctv5usermap_42.js\"></script>";
    // The leading byte-order mark is dropped and the rest read as UTF-8; an empty full-path
    // address gives a base of a single slash.
    QTest::newRow("byte-order mark, UTF-8, no final break")
        << QByteArray("\xEF\xBB\xBF<!-- Karte \xC3\xBC -->\n%_BASE_%") << true << "" << false
        << QString::fromUtf8("<!-- Karte \xC3\xBC -->\n/");
}

void TestPublish::embedCode()
{
    QFETCH(QByteArray, codeTemplate);
    QFETCH(bool, fullPath);
    QFETCH(QString, address);
    QFETCH(bool, responsive);
    QFETCH(QString, code);
    // Id 42 fills %_PROJECT_ID_%, and responsive fills %_RESPONSIVEMAP_% as true or false.
    QCOMPARE(::embedCode(codeTemplate, 42, embedBaseAddress(fullPath, address), responsive), code);
}

void TestPublish::shippedCodeTemplate()
{
    // Uses the code.txt shipped in the system folder; no placeholder may remain once it is filled.
    const QString code = embedCodeFromFile(mFolders->systemFolder() + QStringLiteral("code.txt"), 7,
                                           embedBaseAddress(true, "http://x.org/m"), true);
    QVERIFY(code.contains(QStringLiteral("http://x.org/m/ctv5usermap_7.js")));
    QVERIFY(code.contains(QStringLiteral("\"true\"")));
    QVERIFY(!code.contains(QStringLiteral("%_")));
    // A template file that does not exist gives empty code.
    QVERIFY(embedCodeFromFile(mDir->filePath(QStringLiteral("none.txt")), 7, {}, false).isEmpty());
}

void TestPublish::captureNames_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("next");
    // Names go plain first, then with 001, 002 and so on; the lowest free one is taken, so a gap
    // is filled before the end of the series.
    QTest::newRow("empty folder") << QStringList() << "cartavohtml5-social.png";
    QTest::newRow("plain taken") << QStringList{"cartavohtml5-social.png"}
                                 << "cartavohtml5-social001.png";
    QTest::newRow("plain, 001 and 002 taken")
        << QStringList{"cartavohtml5-social.png", "cartavohtml5-social001.png",
                       "cartavohtml5-social002.png"}
        << "cartavohtml5-social003.png";
    QTest::newRow("a gap is filled")
        << QStringList{"cartavohtml5-social.png", "cartavohtml5-social002.png"}
        << "cartavohtml5-social001.png";
}

void TestPublish::captureNames()
{
    QFETCH(QStringList, present);
    QFETCH(QString, next);
    const QString media = mDir->filePath(QStringLiteral("media/"));
    // The media folder is made even when no files are present, which the empty-folder row needs.
    QDir().mkpath(media);
    for (const QString &name : present)
        writeFile(media + name, "png");
    QCOMPARE(freeCaptureName(media), next);
}

QTEST_GUILESS_MAIN(TestPublish)
#include "tst_publish.moc"
