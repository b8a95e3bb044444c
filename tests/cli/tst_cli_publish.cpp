// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-cli publish and package install, run as separate processes.
#include "../publish/packagefixtures.h"
#include "clirun.h"

#include "base/files.h"
#include "project/lifecycle.h"

#include <QTemporaryDir>
#include <QTest>

using namespace PackageFixtures;

// Runs publish and package install through cli(). initTestCase prepares the inputs: a project with
// one marker that uses one icon and one picture, an unused picture beside it, a text file named
// like a project, and a plain file where an output folder is expected.
class TestCliPublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void publish();
    void publishFailures_data();
    void publishFailures();
    void packageInstall();
    void packageRefused_data();
    void packageRefused();

private:
    QString path(const QString &name) const { return mDir.filePath(name); }

    QTemporaryDir mDir;
    QString mProjectFile;
    int mUserMapId = 0;
};

void TestCliPublish::initTestCase()
{
    QVERIFY(mDir.isValid());
    // A project with one marker and one picture in use, and one picture unused.
    const ProjectFolders folders(QStringLiteral(PROGRAMDIR), path(QStringLiteral("work")));
    QVERIFY(folders.createWorkingFolders());
    ProjectOutcome made = NewProjectFromTemplate(folders, 201, 0, true);
    QVERIFY(made);
    TcvMap &map = made.project->UserMap->map;
    // The infobox points at used.png through the %_BASE_% placeholder, which publish has to
    // resolve.
    map.marker.GetOrAdd(1)->icon.path = QStringLiteral("mapicons/icon002.svg");
    map.marker.GetOrAdd(1)->infobox = QStringLiteral(R"(<img src="%_BASE_%mapmedia/used.png">)");
    ProjectFixtures::writeFile(folders.pageFolder() + QStringLiteral("mapmedia/used.png"), "used");
    // unused.png is written but referenced nowhere, so publish has to leave it out of the site.
    ProjectFixtures::writeFile(folders.pageFolder() + QStringLiteral("mapmedia/unused.png"), "x");
    const ProjectOutcome saved =
        SaveProject(*made.project, folders, path(QStringLiteral("map.cv5")));
    QVERIFY(saved);
    mProjectFile = saved.fileName;
    // The user map id names the published ctv5usermap_ script.
    mUserMapId = made.project->UserMapId;
    ProjectFixtures::writeFile(path(QStringLiteral("text.cv5")), "not an archive");
    ProjectFixtures::writeFile(path(QStringLiteral("afile")), "in the way");
}

void TestCliPublish::publish()
{
    const QString out = path(QStringLiteral("site/"));
    // The base is given with a leading space. The script address shows it trimmed and joined to
    // the file name with '/'.
    const Run run = cli({"publish", mProjectFile, out, "--base", " https://maps.example.org/world",
                         "--responsive"});
    QCOMPARE(run.code, 0);
    QVERIFY(run.err.isEmpty());
    const QByteArray id = QByteArray::number(mUserMapId);
    QVERIFY(run.out.contains("<script src=\"https://maps.example.org/world/ctv5usermap_" + id +
                             ".js\"></script>"));
    QVERIFY(run.out.contains("data-ctv5-responsive=\"true\""));
    // No %_ placeholder may be left in the printed page code.
    QVERIFY(!run.out.contains("%_"));
    // Folders end with '/'. Only the used icon and picture are copied; unused.png is not.
    QStringList expected = {"ctv5.html",        "ctv5_responsive.html", "ctv5core.js",
                            "ctv5map_201.js",   "ctv5mapdata_201.js",   "ctv5usermap_" + id + ".js",
                            "mapicons/",        "mapicons/icon002.svg", "mapmedia/",
                            "mapmedia/used.png"};
    QCOMPARE(ProjectFixtures::tree(out), expected);

    // Without options the addresses are relative and the map has a fixed size.
    const Run plain = cli({"publish", mProjectFile, out});
    QCOMPARE(plain.code, 0);
    QVERIFY(plain.out.contains("<script src=\"ctv5usermap_" + id + ".js\"></script>"));
    QVERIFY(plain.out.contains("data-ctv5-responsive=\"false\""));
    // Publishing again into the filled folder gives the same tree.
    QCOMPARE(ProjectFixtures::tree(out), expected);
}

void TestCliPublish::publishFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("err");
    // Each failure has its own code: 1 for a missing project, 4 for a file that is not an archive,
    // 5 when the target folder is a file, and 64 without a folder. An empty err column means the
    // message is not compared.
    QTest::newRow("missing project") << QStringList{"publish", path("none.cv5"), path("o")} << 1
                                     << QByteArray("Project does not exist!\n");
    QTest::newRow("not an archive")
        << QStringList{"publish", path("text.cv5"), path("o")} << 4
        << QByteArray("This is not a valid project file or corrupted!\nArchive \"") +
               QFile::encodeName(path("text.cv5")) + "\": Not a zip archive\n";
    QTest::newRow("folder is a file") << QStringList{"publish", mProjectFile, path("afile")} << 5
                                      << QByteArray("Unable to publish map!\n");
    QTest::newRow("no folder") << QStringList{"publish", mProjectFile} << 64 << QByteArray();
}

void TestCliPublish::publishFailures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, err);
    const Run run = cli(args);
    QCOMPARE(run.code, code);
    QVERIFY(run.out.isEmpty());
    if (!err.isEmpty())
        QCOMPARE(run.err, err);
}

void TestCliPublish::packageInstall()
{
    const QString program = path(QStringLiteral("program1/"));
    // installedmap.js lists the installed template ids as comma-separated text; 7 is there before
    // the install.
    ProjectFixtures::writeFile(program + QStringLiteral("installedmap.js"),
                               "{\"installedmap\":\"7\"};");
    const QString package = path(QStringLiteral("two.cvt"));
    QVERIFY(ProjectFixtures::writeArchive(package, templateEntries(301) + templateEntries(302)));
    // Installed once, the same templates are replaced only with --replace.
    for (int round = 0; round < 2; ++round) {
        QStringList args{"package", "install", package, program};
        if (round == 1)
            args.append("--replace");
        const Run run = cli(args);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QByteArray("301\n302\n"));
        QCOMPARE(run.err, QByteArray("Template package installed successfully\n"));
        QCOMPARE(ProjectFixtures::readAll(program + QStringLiteral("installedmap.js")),
                 QByteArray("{\"installedmap\":\"7,301,302\"};"));
    }
    const Run listed = cli({"templates", program});
    QVERIFY(listed.out.contains("301\tTiny 301\t"));

    // A package that holds a template already there, as a hijacking one would.
    QList<ProjectFixtures::ArchiveEntry> hijack = templateEntries(301);
    // The second entry of template 301 is swapped for a user map with another title. Without
    // --replace the install is refused with 4, naming 301 and the switch, and the installed file
    // keeps its content.
    hijack[1].data = "ctv5.initUserMap({\"id\":301,\"title\":\"HIJACKED\",\"map\":{\"id\":301}});";
    QVERIFY(ProjectFixtures::writeArchive(package, hijack));
    const Run refused = cli({"package", "install", package, program});
    QCOMPARE(refused.code, 4);
    QVERIFY(refused.out.isEmpty());
    QVERIFY(refused.err.contains("would replace the installed map template(s) 301"));
    QVERIFY(refused.err.contains("--replace"));
    QVERIFY(!ProjectFixtures::readAll(program + QStringLiteral("maps/301/ctv5usermap_301.js"))
                 .contains("HIJACKED"));
}

void TestCliPublish::packageRefused_data()
{
    QTest::addColumn<QList<ProjectFixtures::ArchiveEntry>>("entries");
    QTest::addColumn<int>("code");
    // Refused packages: an entry that climbs out with "..", a folder that is not a number, a shell
    // script, a template with only a script, and a package holding only an empty folder.
    QTest::newRow("escaping entry")
        << templateEntries(301) + QList<ProjectFixtures::ArchiveEntry>{{"../evil.txt", "x"}} << 4;
    QTest::newRow("non-numeric folder")
        << templateEntries(301) + QList<ProjectFixtures::ArchiveEntry>{{"maps/a.txt", "x"}} << 4;
    QTest::newRow("executable") << templateEntries(301) +
                                       QList<ProjectFixtures::ArchiveEntry>{{"301/a.sh", "ls"}}
                                << 4;
    QTest::newRow("script") << QList<ProjectFixtures::ArchiveEntry>{{"301/ctv5map_301.js",
                                                                     "alert(1);"}}
                            << 4;
    QTest::newRow("only an empty folder")
        << QList<ProjectFixtures::ArchiveEntry>{{"301/", {}}} << 4;
}

void TestCliPublish::packageRefused()
{
    QFETCH(QList<ProjectFixtures::ArchiveEntry>, entries);
    QFETCH(int, code);
    // A program folder separate from packageInstall's, with template 7 already installed.
    const QString program = path(QStringLiteral("program2/"));
    ProjectFixtures::writeFile(program + QStringLiteral("installedmap.js"),
                               "{\"installedmap\":\"7\"};");
    ProjectFixtures::writeFile(program + QStringLiteral("maps/7/ctv5usermap_7.js"), userMap(7));
    const QString package = path(QStringLiteral("bad.cvt"));
    QVERIFY(ProjectFixtures::writeArchive(package, entries));
    const Run run = cli({"package", "install", package, program});
    QCOMPARE(run.code, code);
    QVERIFY(run.out.isEmpty());
    // The first line is the general error, and the reason follows.
    QVERIFY(run.err.startsWith("This is not a valid project file or corrupted!\n"));
    // The reason follows on a line of its own.
    QVERIFY(run.err.count('\n') >= 2);
    // Only the empty-folder row has its reason compared.
    if (entries.size() == 1 && entries.first().name == "301/")
        QVERIFY(run.err.contains("holds no map template"));
    // A refused package changes neither the list of installed ids nor the maps folder.
    QCOMPARE(ProjectFixtures::readAll(program + QStringLiteral("installedmap.js")),
             QByteArray("{\"installedmap\":\"7\"};"));
    QCOMPARE(ProjectFixtures::tree(program + QStringLiteral("maps")),
             QStringList({"7/", "7/ctv5usermap_7.js"}));
}

QTEST_GUILESS_MAIN(TestCliPublish)
#include "tst_cli_publish.moc"
