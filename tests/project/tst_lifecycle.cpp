// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and Update Map in Project on a working folder of the test's own,
// with the built program folder's templates, engine and icons.
#include "fixtures.h"

#include "base/files.h"
#include "project/lifecycle.h"
#include "visualisation/colortheme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;

namespace {

// Template id that every test builds from or writes into archives; the expected file names such as
// ctv5map_201.js and ctv5mapdata_201.js follow from it.
const int kTemplate = 201;

// The files of an archive under folder/ (folder entries left out).
QStringList archiveFiles(const QString &archive, const QString &folder)
{
    // Collects the names below folder with the folder prefix cut off. For folder "mapicons/", the
    // key "mapicons/icon002.svg" gives "icon002.svg", and the bare "mapicons/" entry is dropped.
    QStringList files;
    const auto entries = readArchive(archive);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Keys ending in '/' are folder entries. Leaving them out keeps the result a list of files
        // only, so savedIcons can compare it with plain icon names.
        if (it.key().startsWith(folder) && !it.key().endsWith(QLatin1Char('/')))
            files.append(it.key().mid(folder.size()));
    }
    return files;
}

// Reads template 201's map data from the program's maps folder. Hand-written archives include it
// so that their user map has regions to open against.
QByteArray templateMapData()
{
    return readAll(MapDataFileName(QStringLiteral(PROGRAMDIR "maps/"), kTemplate, true));
}

// Serialises a fresh project's user map with the given id, the title "Archived" and template 201
// as its map. The optional edit runs before serialising, so a test can add markers or legend
// entries to the bytes that go into an archive.
QByteArray userMapBytes(int id, const std::function<void(TcvUserMap &)> &edit = {})
{
    TcvProject project;
    project.UserMap->id = id;
    project.UserMap->title = QStringLiteral("Archived");
    project.UserMap->map.id = kTemplate;
    if (edit)
        edit(*project.UserMap);
    return project.userMapFileContent();
}

} // namespace

// Each test slot works in its own temporary folder, because init() runs before every slot and
// replaces mDir and mFolders.
class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    // Called by QtTest before each test function. It gives every test an empty working folder
    // tree, so files left by one test never reach the next.
    void init();

    void workingFolders();
    void findUserMapId_data();
    void findUserMapId();
    void projectFileName_data();
    void projectFileName();

    void newProject_data();
    void newProject();
    void newFromMissingTemplate();

    void saveAndOpen();
    void saveFailureKeepsProjectFile();
    void savedIcons_data();
    void savedIcons();
    void savedMedia();
    void savedPagePictures();
    void saveAs();

    void openMissingFile();
    void openRefusedArchive_data();
    void openRefusedArchive();
    void openUnreadableUserMap_data();
    void openUnreadableUserMap();
    void openMovesOldIcons();
    void openTakesProgramFiles();
    void openCancelled();

    void updateMap();

private:
    // Builds a new project from template 201 with theme 0 and compact JSON. It returns null after
    // a warning when that fails, which is why every caller checks the pointer with QVERIFY first.
    std::unique_ptr<TcvProject> makeProject();
    QString page() const { return mFolders->pageFolder(); }

    // Owns the temporary folder. Replacing it in init() destroys the previous QTemporaryDir, which
    // by default removes that folder from disk.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<ProjectFolders> mFolders;
};

void TestLifecycle::init()
{
    // A fresh temporary folder per test; isValid() is false when it could not be created, and the
    // test stops there.
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    // Program files (templates, engine, icons) come from the built program folder. The working
    // folder lies inside the temporary folder, so tests never touch a user's real data.
    mFolders = std::make_unique<ProjectFolders>(
        QStringLiteral(PROGRAMDIR), mDir->filePath(QStringLiteral("data/Cartavo_HTML5")));
    // The page, save, sharing and archive folders must exist before any test writes into them.
    QVERIFY(mFolders->createWorkingFolders());
}

std::unique_ptr<TcvProject> TestLifecycle::makeProject()
{
    ProjectOutcome outcome = NewProjectFromTemplate(*mFolders, kTemplate, 0, true);
    if (!outcome)
        qWarning("%s", qPrintable(outcome.message));
    return std::move(outcome.project);
}

void TestLifecycle::workingFolders()
{
    const QString working = mFolders->workingFolder();
    // The working folder was given without a trailing slash, but it is reported with one; other
    // folders are built by appending names to it.
    QCOMPARE(working, mDir->filePath(QStringLiteral("data/Cartavo_HTML5/")));
    // Each staging and page folder must be a real directory nested in the working folder once
    // createWorkingFolders() has run.
    for (const QString &folder :
         {mFolders->pageFolder(), mFolders->installFolder(), mFolders->downloadFolder(),
          mFolders->sharingFolder() + QStringLiteral("mapicons/"),
          mFolders->sharingFolder() + QStringLiteral("mapmedia/"),
          mFolders->saveFolder() + QStringLiteral("mapicons/"),
          mFolders->saveFolder() + QStringLiteral("mapmedia/"), mFolders->archiveFolder()}) {
        QVERIFY2(folder.startsWith(working) && QFileInfo(folder).isDir(), qPrintable(folder));
    }
    QVERIFY(ProjectFolders::defaultWorkingFolder().endsWith(QStringLiteral("/Cartavo_HTML5/")));
    QCOMPARE(mFolders->systemFolder(), QStringLiteral(PROGRAMDIR "files/system/"));
}

void TestLifecycle::findUserMapId_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("id");
    // The id comes from the first ctv5usermap_<number>.js in name order. Both "ctv5usermap_10.js"
    // and "ctv5usermap_9.js" are present, and "10" sorts before "9" because '1' < '9', so the
    // expected id is 10, not 9.
    QTest::newRow("one") << QStringList{"ctv5usermap_41234567.js", "ctv5map_201.js"} << 41234567;
    QTest::newRow("first in name order")
        << QStringList{"ctv5usermap_9.js", "ctv5usermap_10.js"} << 10;
    QTest::newRow("none") << QStringList{"ctv5map_201.js"} << 0;
    QTest::newRow("not a number skipped")
        << QStringList{"ctv5usermap_abc.js", "ctv5usermap_5.js"} << 5;
    // "007" is not taken as 7, and with no other candidate the result is 0, the same as when no
    // user map file exists.
    QTest::newRow("leading zero skipped") << QStringList{"ctv5usermap_007.js"} << 0;
}

void TestLifecycle::findUserMapId()
{
    QFETCH(QStringList, files);
    QFETCH(int, id);
    for (const QString &file : files)
        writeFile(page() + file, "x");
    // Created for every row; in no row may it change the id found.
    QDir().mkpath(page() + QStringLiteral("ctv5usermap_3.js.d")); // a folder is no file
    QCOMPARE(FindUserMapId(page()), id);
}

void TestLifecycle::projectFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // Only the last suffix of the file name is replaced, or ".cv5" is added. "my.map.txt" becomes
    // "my.map.cv5", and the dot in the folder "u.v" is never taken as an extension.
    QTest::newRow("txt") << "/home/u/map.txt"
                         << "/home/u/map.cv5";
    QTest::newRow("cv5") << "/home/u/map.cv5"
                         << "/home/u/map.cv5";
    QTest::newRow("no extension") << "/home/u/map"
                                  << "/home/u/map.cv5";
    QTest::newRow("dots in name") << "/home/u/my.map.txt"
                                  << "/home/u/my.map.cv5";
    QTest::newRow("dot in folder") << "/home/u.v/map"
                                   << "/home/u.v/map.cv5";
    QTest::newRow("relative") << "map.txt"
                              << "map.cv5";
}

void TestLifecycle::projectFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(::projectFileName(chosen), written);
}

void TestLifecycle::newProject_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("compact");
    // Theme 7 must recolour the regions. Theme 0 keeps the template's own colours; the compact
    // flag decides the JSON layout of the user map file.
    QTest::newRow("theme 7, compact") << 7 << true;
    QTest::newRow("template colours, indented") << 0 << false;
}

void TestLifecycle::newProject()
{
    QFETCH(int, theme);
    QFETCH(bool, compact);
    // This file must be gone afterwards, since the final listing of the page folder has no
    // "stale.txt": a new project clears the page folder first.
    writeFile(page() + QStringLiteral("stale.txt"), "from the project before");

    QList<int> steps;
    Progress progress;
    // Records every reported percentage; the run must end with 100.
    progress.onProgress = [&steps](int percent) {
        steps.append(percent);
    };
    ProjectOutcome outcome = NewProjectFromTemplate(*mFolders, kTemplate, theme, compact, progress);
    QVERIFY2(outcome, qPrintable(outcome.message));
    QCOMPARE(steps.last(), 100);
    const TcvProject &project = *outcome.project;
    QCOMPARE(project.MapId, kTemplate);
    QCOMPARE(project.UserMap->id, project.UserMapId);
    // The new user map id must fall in the range 0 to 86399999, and UserMap->id must match
    // UserMapId.
    QVERIFY(project.UserMapId >= 0 && project.UserMapId < 86400000);
    // A new project has no file name yet and counts as unmodified until it is edited.
    QVERIFY(project.FileName.isEmpty());
    QVERIFY(!project.isModified());
    QCOMPARE(project.CompactJSON, compact);
    QCOMPARE(project.UserMap->title, QStringLiteral("United States"));
    QVERIFY(project.Regions->Count() > 40);

    const QString id = QString::number(project.UserMapId);
    // The page folder must hold exactly the page variants, the engine, the template's map and map
    // data files, the user map named after the new id, and the two subfolders. Folder names appear
    // with a trailing slash.
    QStringList expected = {"ctv5.html",
                            "ctv5_center.html",
                            "ctv5_left.html",
                            "ctv5_responsive.html",
                            "ctv5_right.html",
                            "ctv5core.js",
                            "ctv5map_201.js",
                            "ctv5mapdata_201.js",
                            "ctv5usermap_" + id + ".js",
                            "mapicons/",
                            "mapmedia/"};
    // The whole icon library is copied into mapicons/. Every library file is added to the expected
    // listing under that prefix.
    const QStringList icons = tree(mFolders->iconLibraryFolder());
    QVERIFY(icons.size() > 100);
    for (const QString &icon : icons)
        expected.append(QStringLiteral("mapicons/") + icon);
    // Sorted before comparing, so the listing must contain the same names and nothing else.
    expected.sort();
    QCOMPARE(tree(page()), expected);

    QCOMPARE(readAll(page() + QStringLiteral("ctv5usermap_") + id + QStringLiteral(".js")),
             project.userMapFileContent());
    // Indented output uses "\r\n" line ends and compact output has none, so this check ties the
    // file's layout to the compact flag.
    QCOMPARE(project.userMapFileContent().contains("\r\n"), !compact);
    // Every page variant must load the user map file that carries the new id.
    for (const QString &variant : ProjectFolders::kPageVariants)
        QVERIFY(readAll(page() + variant).contains("ctv5usermap_" + id.toUtf8() + ".js"));
    // The engine in the page folder is a byte-for-byte copy of the one in the system folder.
    QCOMPARE(readAll(page() + QStringLiteral("ctv5core.js")),
             readAll(mFolders->systemFolder() + QStringLiteral("ctv5core.js")));

    const TcvGeometryItem *region = project.UserMap->map.geometry.Items(0);
    // Theme 7 sets the first region's fill and mouse-over colours. With theme 0 the fill is
    // compared with a freshly loaded copy of the template's user map.
    if (theme == 7) {
        QCOMPARE(region->fill, ColorFromHex(QStringLiteral("#C1D74A")));
        QCOMPARE(region->fill_mouseover, ColorFromHex(QStringLiteral("#F76809")));
    } else {
        TcvProject start;
        QVERIFY(start.LoadUserMap(UserMapFileName(mFolders->templateFolder(), kTemplate, true)));
        QCOMPARE(region->fill, start.UserMap->map.geometry.Items(0)->fill);
    }
}

void TestLifecycle::newFromMissingTemplate()
{
    writeFile(page() + QStringLiteral("open.txt"), "the open project");
    // There is no template 999999, so copying fails. The error text must name the id, and the page
    // folder must still hold only the open project's file.
    const ProjectOutcome outcome = NewProjectFromTemplate(*mFolders, 999999, 1, true);
    QCOMPARE(outcome.error, ProjectError::CopyFailed);
    QVERIFY(!outcome.project);
    QVERIFY(outcome.text().contains(QStringLiteral("999999")));
    QCOMPARE(tree(page()), QStringList{"open.txt"});
}

void TestLifecycle::saveAndOpen()
{
    auto project = makeProject();
    QVERIFY(project);
    project->UserMap->title = QStringLiteral("Saved");
    // GetOrAdd(3) creates marker 3, so the saved user map carries an edit beyond the template.
    project->UserMap->map.marker.GetOrAdd(3)->name = QStringLiteral("Marker 3");
    // Marked modified so that the save is seen to clear the flag.
    project->setModified(true);

    // A name ending in ".txt" saves as ".cv5".
    const QString chosen = mDir->filePath(QStringLiteral("maps/first.txt"));
    // The target folder is created here because SaveProject does not create folders;
    // saveFailureKeepsProjectFile shows that a missing folder makes the save fail.
    QDir().mkpath(mDir->filePath(QStringLiteral("maps")));
    const QString file = mDir->filePath(QStringLiteral("maps/first.cv5"));
    QList<int> steps;
    Progress progress;
    progress.onProgress = [&steps](int percent) {
        steps.append(percent);
    };
    ProjectOutcome saved = SaveProject(*project, *mFolders, chosen, progress);
    QVERIFY2(saved, qPrintable(saved.message));
    QCOMPARE(saved.fileName, file);
    QCOMPARE(project->FileName, file);
    QVERIFY(!project->isModified());
    // Progress must never go backwards during a save.
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));
    QCOMPARE(steps.last(), 100);
    // Only the project file is left beside it: no temporary or backup file.
    QCOMPARE(QDir(mDir->filePath(QStringLiteral("maps"))).entryList(QDir::Files),
             QStringList{"first.cv5"});
    // The staging folders used to pack the archive are emptied once the save ends.
    QVERIFY(IsFolderEmpty(mFolders->saveFolder()));
    QVERIFY(IsFolderEmpty(mFolders->archiveFolder()));

    // Saving over it leaves no ".bak" and the new content.
    project->UserMap->title = QStringLiteral("Saved again");
    // Saving again to the same name replaces the file in place. The listing afterwards shows that
    // no ".bak" copy is left.
    QVERIFY(SaveProject(*project, *mFolders, file));
    QCOMPARE(QDir(mDir->filePath(QStringLiteral("maps"))).entryList(QDir::Files),
             QStringList{"first.cv5"});

    // Opened with false as the third argument, and the reopened project reports CompactJSON as
    // false.
    ProjectOutcome opened = OpenProject(*mFolders, file, false);
    QVERIFY2(opened, qPrintable(opened.message));
    TcvProject &reopened = *opened.project;
    QCOMPARE(reopened.UserMapId, project->UserMapId);
    QCOMPARE(reopened.MapId, kTemplate);
    QCOMPARE(reopened.FileName, file);
    QVERIFY(!reopened.CompactJSON);
    QVERIFY(reopened.Regions->Count() > 40);
    QCOMPARE(reopened.UserMap->title, QStringLiteral("Saved again"));
    // Setting CompactJSON to true matches the formatting of the original, which was built compact.
    // Equal bytes then show that the user map survives the round trip unchanged.
    reopened.CompactJSON = true;
    QCOMPARE(reopened.userMapFileContent(), project->userMapFileContent());
    // Opening recreates the media folder and copies the icon library into the page folder, even
    // though the save archived only referenced icons.
    QVERIFY(QFileInfo(page() + QStringLiteral("mapmedia")).isDir());
    QVERIFY(QFileInfo(page() + QStringLiteral("mapicons/icon001.svg")).isFile());
}

void TestLifecycle::saveFailureKeepsProjectFile()
{
    auto project = makeProject();
    QVERIFY(project);
    const QString file = mDir->filePath(QStringLiteral("kept.cv5"));
    QVERIFY(SaveProject(*project, *mFolders, file));
    const QByteArray before = readAll(file);

    // The archive cannot be packed where a file stands in for the staging folder.
    project->UserMap->title = QStringLiteral("Changed");
    project->setModified(true);
    // The archive staging folder is replaced by a plain file of the same name; chopped(1) drops
    // the trailing '/'. Packing therefore cannot write there, and the save must fail.
    QDir(mFolders->archiveFolder()).removeRecursively();
    writeFile(mFolders->archiveFolder().chopped(1), "in the way");
    const ProjectOutcome failed = SaveProject(*project, *mFolders, file);
    QCOMPARE(failed.error, ProjectError::SaveFailed);
    QCOMPARE(failed.text(), QStringLiteral("Unable to save project!"));
    // After the failed save the earlier file is untouched, no backup is left, and the project
    // stays modified under its old file name.
    QCOMPARE(readAll(file), before);
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bak")));
    QVERIFY(project->isModified());
    QCOMPARE(project->FileName, file);

    // A folder that does not exist: nothing written, the project keeps its file name.
    const ProjectOutcome nowhere =
        SaveProject(*project, *mFolders, mDir->filePath(QStringLiteral("none/x.cv5")));
    QCOMPARE(nowhere.error, ProjectError::SaveFailed);
    QCOMPARE(project->FileName, file);
}

void TestLifecycle::savedIcons_data()
{
    QTest::addColumn<QStringList>("markerIcons");
    QTest::addColumn<QStringList>("legendIcons");
    QTest::addColumn<QStringList>("otherLegendImages");
    QTest::addColumn<QStringList>("saved");
    // The image of a legend entry that is not an icon entry is never archived, even when it points
    // into mapicons/.
    QTest::newRow("no markers, no icon legend")
        << QStringList() << QStringList() << QStringList{"mapicons/icon009.svg"} << QStringList();
    // Two markers share icon002.svg, yet it is saved once. "none.svg" gives no entry, and the icon
    // legend entry adds icon005.svg.
    QTest::newRow("markers and legend")
        << QStringList{"mapicons/icon002.svg", "mapicons/icon002.svg", "mapicons/none.svg"}
        << QStringList{"mapicons/icon005.svg"} << QStringList{"mapicons/icon009.svg"}
        << QStringList{"icon002.svg", "icon005.svg"};
    QTest::newRow("legend only") << QStringList() << QStringList{"mapicons/icon003.svg"}
                                 << QStringList() << QStringList{"icon003.svg"};
    // Paths that resolve outside the page folder, relative or absolute, must not pull any file
    // into the archive.
    QTest::newRow("paths leaving the page folder")
        << QStringList{"../secret.txt", "mapicons/../../secret.txt"} << QStringList{"/etc/hostname"}
        << QStringList() << QStringList();
}

void TestLifecycle::savedIcons()
{
    QFETCH(QStringList, markerIcons);
    QFETCH(QStringList, legendIcons);
    QFETCH(QStringList, otherLegendImages);
    QFETCH(QStringList, saved);
    auto project = makeProject();
    QVERIFY(project);
    // A real file is placed in the working folder, so a path escaping the page folder would find
    // something to pack.
    writeFile(mFolders->workingFolder() + QStringLiteral("secret.txt"), "secret");
    TcvMap &map = project->UserMap->map;
    for (int i = 0; i < markerIcons.size(); ++i)
        map.marker.GetOrAdd(i + 1)->icon.path = markerIcons[i];
    TcvMapLegendItem *legend = map.maplegend.GetOrAdd(1);
    for (const QString &icon : legendIcons) {
        // maxId() + 1 appends each entry after those already in the legend, icon entries first,
        // then the others.
        TcvMapLegendKeyItem *entry = legend->items.GetOrAdd(legend->items.maxId() + 1);
        entry->type = lkIcon;
        entry->image = icon;
    }
    for (const QString &image : otherLegendImages) {
        TcvMapLegendKeyItem *entry = legend->items.GetOrAdd(legend->items.maxId() + 1);
        entry->type = lkRectangle;
        entry->image = image;
    }

    const QString file = mDir->filePath(QStringLiteral("icons.cv5"));
    QVERIFY(SaveProject(*project, *mFolders, file));
    // Only icons that markers or icon legend entries use are archived under mapicons/, without
    // duplicates.
    QCOMPARE(archiveFiles(file, QStringLiteral("mapicons/")), saved);
    const auto entries = readArchive(file);
    // The "mapicons/" folder entry is written only when at least one icon goes with it.
    QCOMPARE(entries.contains(QStringLiteral("mapicons/")), !saved.isEmpty());
    for (const QByteArray &bytes : entries)
        QVERIFY(bytes != "secret");
    // The page folder keeps the whole library.
    QVERIFY(QFileInfo(page() + QStringLiteral("mapicons/icon009.svg")).isFile());
}

void TestLifecycle::savedMedia()
{
    auto project = makeProject();
    QVERIFY(project);
    // Each file holds its own name, so any archive entry can be traced to its source.
    for (const char *name : {"a.png", "b.png", "c.png", "d.png", "share.png", "a.png.txt"})
        writeFile(page() + QStringLiteral("mapmedia/") + QLatin1String(name), name);
    TcvMap &map = project->UserMap->map;
    // Media referenced as "%_BASE_%mapmedia/..." in marker, polygon and region infoboxes are
    // archived. gone.png is referenced but has no file, so the save still succeeds without it.
    map.marker.GetOrAdd(1)->infobox = QStringLiteral(R"(<img src="%_BASE_%mapmedia/a.png">)");
    map.mappoly.GetOrAdd(1)->infobox = QStringLiteral(
        R"(<img src="%_BASE_%mapmedia/c.png"><img src="%_BASE_%mapmedia/gone.png">)");
    map.geometry.Items(0)->infobox = QStringLiteral(R"(<a href="%_BASE_%mapmedia/d.png">d</a>)");
    // Without the %_BASE_% prefix the reference does not count, so b.png stays out of the archive.
    map.mappath.GetOrAdd(1)->infobox = QStringLiteral("mapmedia/b.png without the base");
    // The share image is archived as well, even though no infobox names it.
    project->UserMap->sharesetting.imagepath = QStringLiteral("mapmedia/share.png");

    const QString file = mDir->filePath(QStringLiteral("media.cv5"));
    QVERIFY(SaveProject(*project, *mFolders, file));
    // a.png.txt and b.png are left out: only exact referenced names go along.
    QCOMPARE(archiveFiles(file, QStringLiteral("mapmedia/")),
             QStringList({"a.png", "c.png", "d.png", "share.png"}));
    QVERIFY(QFileInfo(page() + QStringLiteral("mapmedia/b.png")).isFile());

    // Without media files and share image nothing of "mapmedia/" is saved.
    QDir(page() + QStringLiteral("mapmedia")).removeRecursively();
    project->UserMap->sharesetting.imagepath.clear();
    QVERIFY(SaveProject(*project, *mFolders, file));
    QVERIFY(archiveFiles(file, QStringLiteral("mapmedia/")).isEmpty());
}

// A background picture that was replaced stays in the page folder (undo may bring it back)
// but is left out of the saved project; pictures in use go along.
void TestLifecycle::savedPagePictures()
{
    auto project = makeProject();
    QVERIFY(project);
    // notes.txt is no picture and is expected in the archive; among the pictures, only those in
    // use go along.
    for (const char *name : {"old.png", "new.JPG", "shown.gif", "notes.txt"})
        writeFile(page() + QLatin1String(name), name);
    // The background names new.JPG, so old.png counts as replaced. The upper-case extension is
    // still recognised as a picture.
    project->UserMap->div.style.backgroundImage = QStringLiteral("new.JPG");
    project->UserMap->map.marker.GetOrAdd(1)->infobox =
        QStringLiteral(R"(<img src="%_BASE_%shown.gif">)");

    const QString file = mDir->filePath(QStringLiteral("pictures.cv5"));
    QVERIFY(SaveProject(*project, *mFolders, file));
    const QStringList saved = readArchive(file).keys();
    for (const char *name : {"new.JPG", "shown.gif", "notes.txt"})
        QVERIFY2(saved.contains(QLatin1String(name)), name);
    QVERIFY(!saved.contains(QStringLiteral("old.png")));
    QVERIFY(QFileInfo(page() + QStringLiteral("old.png")).isFile());

    // An address is no file of the page folder.
    project->UserMap->div.style.backgroundImage = QStringLiteral("https://example.com/new.JPG");
    QVERIFY(SaveProject(*project, *mFolders, file));
    QVERIFY(!readArchive(file).contains(QStringLiteral("new.JPG")));
}

void TestLifecycle::saveAs()
{
    auto project = makeProject();
    QVERIFY(project);
    const QString first = mDir->filePath(QStringLiteral("first.cv5"));
    QVERIFY(SaveProject(*project, *mFolders, first));
    const int oldId = project->UserMapId;

    // Gives the project a new user map id. The user map file in the page folder is renamed, so
    // only the new one remains, and every page variant is rewritten to load it.
    QVERIFY(renewUserMapId(*project, *mFolders));
    const int newId = project->UserMapId;
    QVERIFY(newId != oldId);
    QCOMPARE(project->UserMap->id, newId);
    const QString newFile = QStringLiteral("ctv5usermap_%1.js").arg(newId);
    QCOMPARE(QDir(page()).entryList({"ctv5usermap_*"}), QStringList{newFile});
    for (const QString &variant : ProjectFolders::kPageVariants)
        QVERIFY(readAll(page() + variant).contains(newFile.toUtf8()));

    const QString second = mDir->filePath(QStringLiteral("second.cv5"));
    QVERIFY(SaveProject(*project, *mFolders, second));
    QCOMPARE(project->FileName, second);
    const QStringList files = readArchive(second).keys();
    // The second archive carries only the renamed user map.
    QCOMPARE(files.filter(QStringLiteral("ctv5usermap_")), QStringList{newFile});
    // Each archive reopens with its own id, so the renewal did not change the first saved file.
    QCOMPARE(OpenProject(*mFolders, second, true).project->UserMapId, newId);
    QCOMPARE(OpenProject(*mFolders, first, true).project->UserMapId, oldId);
}

void TestLifecycle::openMissingFile()
{
    // The page folder is filled first so that a failed open can be seen to leave it as it was.
    QVERIFY(makeProject());
    const QStringList before = tree(page());
    const ProjectOutcome outcome =
        OpenProject(*mFolders, mDir->filePath(QStringLiteral("missing.cv5")), true);
    QCOMPARE(outcome.error, ProjectError::ProjectMissing);
    QCOMPARE(outcome.text(), QStringLiteral("Project does not exist!"));
    QVERIFY(!outcome.project);
    // A missing project file changes nothing in the page folder. This contrasts with a refused
    // archive, which leaves the page folder empty.
    QCOMPARE(tree(page()), before);
}

void TestLifecycle::openRefusedArchive_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("link");
    // Each row packs one entry that would land outside the page folder, or a symbolic link with
    // "/" as its target. The last row is a file that starts with the ZIP local header signature
    // and holds nothing valid after it.
    QTest::newRow("parent folder") << QByteArray("../evil.txt") << false;
    QTest::newRow("deeper parent") << QByteArray("mapmedia/../../../evil.txt") << false;
    QTest::newRow("absolute") << QByteArray("ABSOLUTE") << false;
    QTest::newRow("symbolic link") << QByteArray("mapmedia") << true;
    QTest::newRow("not an archive") << QByteArray() << false;
}

void TestLifecycle::openRefusedArchive()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, link);
    const QString outside = mDir->filePath(QStringLiteral("evil.txt"));
    // The marker name is replaced by the absolute path of a file beside the working folder, inside
    // the temporary folder.
    if (name == "ABSOLUTE")
        name = QFile::encodeName(outside);
    QVERIFY(makeProject());
    const QString file = mDir->filePath(QStringLiteral("hostile.cv5"));
    if (name.isEmpty()) {
        writeFile(file, "PK\x03\x04 but nothing of an archive after it");
    } else {
        // Apart from the one refused entry, the archive holds a readable user map and map data, so
        // the refusal comes from that entry alone.
        QVERIFY(writeArchive(file, {{"ctv5usermap_5.js", userMapBytes(5)},
                                    {"ctv5mapdata_201.js", templateMapData()},
                                    {name, link ? QByteArray("/") : QByteArray("evil"), link}}));
    }
    const ProjectOutcome outcome = OpenProject(*mFolders, file, true);
    QCOMPARE(outcome.error, ProjectError::InvalidProject);
    QCOMPARE(outcome.text(), QStringLiteral("This is not a valid project file or corrupted!"));
    QVERIFY(!outcome.project);
    // No file may appear at the escaping targets. The page folder, filled by makeProject, is left
    // empty by the refused open.
    QVERIFY(!QFileInfo::exists(outside));
    QVERIFY(!QFileInfo::exists(mFolders->workingFolder() + QStringLiteral("evil.txt")));
    QVERIFY(IsFolderEmpty(page()));
}

void TestLifecycle::openUnreadableUserMap_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opens");
    QTest::newRow("readable") << QByteArray("ctv5usermap_5.js") << userMapBytes(5) << true;
    // A user map cut to its first 200 bytes, an empty one, one without JSON, and one whose anchor
    // is a string instead of a number must each be refused. So must an archive without any
    // ctv5usermap_ file.
    QTest::newRow("cut short") << QByteArray("ctv5usermap_5.js") << userMapBytes(5).left(200)
                               << false;
    QTest::newRow("empty") << QByteArray("ctv5usermap_5.js") << QByteArray() << false;
    QTest::newRow("no JSON") << QByteArray("ctv5usermap_5.js")
                             << QByteArray("ctv5.initUserMap(hello);") << false;
    QTest::newRow("wrong type")
        << QByteArray("ctv5usermap_5.js")
        << QByteArray("ctv5.initUserMap({\"map\":{\"maptitle\":{\"anchor\":\"2\"}}});") << false;
    QTest::newRow("no user map") << QByteArray("notes.txt") << userMapBytes(5) << false;
}

// A user map that does not read would open as a blank map that the next save writes over.
void TestLifecycle::openUnreadableUserMap()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    const QString file = mDir->filePath(QStringLiteral("project.cv5"));
    // Each archive pairs the row's entry with valid map data, so only the user map decides the
    // outcome.
    QVERIFY(writeArchive(file, {{name, content}, {"ctv5mapdata_201.js", templateMapData()}}));
    const ProjectOutcome outcome = OpenProject(*mFolders, file, true);
    QCOMPARE(outcome.isOk(), opens);
    if (opens) {
        QCOMPARE(outcome.project->UserMapId, 5);
        QCOMPARE(outcome.project->UserMap->title, QStringLiteral("Archived"));
    } else {
        QCOMPARE(outcome.error, ProjectError::InvalidProject);
        // A refused open leaves an empty page folder rather than a half-unpacked project.
        QVERIFY(IsFolderEmpty(page()));
    }
}

void TestLifecycle::openMovesOldIcons()
{
    // Marker 1 and the legend icon use the "icons/" folder. Marker 2 already points into mapicons/
    // and must stay as it is.
    const QByteArray userMap = userMapBytes(5, [](TcvUserMap &map) {
        map.map.marker.GetOrAdd(1)->icon.path = QStringLiteral("icons/old.png");
        map.map.marker.GetOrAdd(2)->icon.path = QStringLiteral("mapicons/icon001.svg");
        TcvMapLegendKeyItem *entry = map.map.maplegend.GetOrAdd(1)->items.GetOrAdd(1);
        entry->type = lkIcon;
        entry->image = QStringLiteral("icons/legend.png");
    });
    const QString file = mDir->filePath(QStringLiteral("old.cv5"));
    QVERIFY(writeArchive(file, {{"ctv5usermap_5.js", userMap},
                                {"ctv5mapdata_201.js", templateMapData()},
                                {"icons/", ""},
                                {"icons/old.png", "old"},
                                {"icons/legend.png", "legend"}}));
    const ProjectOutcome outcome = OpenProject(*mFolders, file, true);
    QVERIFY2(outcome, qPrintable(outcome.message));
    const TcvMap &map = outcome.project->UserMap->map;
    // Icons under "icons/" are moved into mapicons/ and their paths rewritten. The "icons" folder
    // is then removed from the page folder.
    QCOMPARE(map.marker.Find(1)->icon.path, QStringLiteral("mapicons/old.png"));
    QCOMPARE(map.marker.Find(2)->icon.path, QStringLiteral("mapicons/icon001.svg"));
    QCOMPARE(map.maplegend.Find(1)->items.Find(1)->image, QStringLiteral("mapicons/legend.png"));
    QVERIFY(!QFileInfo::exists(page() + QStringLiteral("icons")));
    QCOMPARE(readAll(page() + QStringLiteral("mapicons/old.png")), QByteArray("old"));
    QCOMPARE(readAll(page() + QStringLiteral("mapicons/legend.png")), QByteArray("legend"));
    // The rewritten path is also written back to the user map file on disk, where the JSON escapes
    // the slash as "\/".
    QVERIFY(readAll(page() + QStringLiteral("ctv5usermap_5.js")).contains(R"(mapicons\/old.png)"));
}

// The page folder runs the program's engine and pages, whatever the archive held.
void TestLifecycle::openTakesProgramFiles()
{
    const QString file = mDir->filePath(QStringLiteral("p.cv5"));
    // The archive carries its own engine and page, which must be replaced. The extra file must
    // survive in its subfolder.
    QVERIFY(writeArchive(file, {{"ctv5usermap_5.js", userMapBytes(5)},
                                {"ctv5mapdata_201.js", templateMapData()},
                                {"ctv5core.js", "stolen()"},
                                {"ctv5.html", "stale"},
                                {"extra/notes.txt", "kept"}}));
    const ProjectOutcome outcome = OpenProject(*mFolders, file, true);
    QVERIFY2(outcome, qPrintable(outcome.message));
    QCOMPARE(readAll(page() + QStringLiteral("ctv5core.js")),
             readAll(mFolders->systemFolder() + QStringLiteral("ctv5core.js")));
    // The page is regenerated from the program's copy and loads the archive's user map,
    // ctv5usermap_5.js.
    QVERIFY(readAll(page() + QStringLiteral("ctv5.html")).contains("ctv5usermap_5.js"));
    QCOMPARE(readAll(page() + QStringLiteral("extra/notes.txt")), QByteArray("kept"));
    QVERIFY(QFileInfo(page() + QStringLiteral("mapmedia")).isDir());
    QVERIFY(QFileInfo(page() + QStringLiteral("mapicons/icon001.svg")).isFile());
}

void TestLifecycle::openCancelled()
{
    auto project = makeProject();
    QVERIFY(project);
    const QString file = mDir->filePath(QStringLiteral("c.cv5"));
    QVERIFY(SaveProject(*project, *mFolders, file));
    Progress cancel;
    // Cancelling at the first check makes the open stop with Cancelled and leaves the page folder
    // empty.
    cancel.isCancelled = [] {
        return true;
    };
    const ProjectOutcome outcome = OpenProject(*mFolders, file, true, cancel);
    QCOMPARE(outcome.error, ProjectError::Cancelled);
    QVERIFY(IsFolderEmpty(page()));
}

void TestLifecycle::updateMap()
{
    auto project = makeProject();
    QVERIFY(project);
    // The page folder's map file is overwritten with bytes that differ from the template's.
    const QString mapFile = MapFileName(page(), kTemplate, false);
    writeFile(mapFile, "older map");
    // Updating copies the template folder's map file over the page folder's copy.
    QVERIFY(updateMapInProject(*project, *mFolders));
    QCOMPARE(readAll(mapFile), readAll(MapFileName(mFolders->templateFolder(), kTemplate, true)));

    // With a map id that has no template, the update reports failure.
    project->MapId = 999999;
    QVERIFY(!updateMapInProject(*project, *mFolders));
    QCOMPARE(projectErrorText(ProjectError::UpdateFailed), QStringLiteral("Update Failed!"));
}

// Runs the tests without a GUI application object, since none of them opens a window.
QTEST_GUILESS_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
