// SPDX-License-Identifier: GPL-3.0-or-later
// Map package installation into a program folder of the test's own: packages that install,
// packages that must install nothing, and the download from a local HTTP server.
#include "packagefixtures.h"

#include "base/files.h"
#include "project/archive.h"
#include "templates/catalogue.h"
#include "templates/package.h"
#include "templates/packagedownload.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;
using namespace PackageFixtures;

// Exercises installPackage, PackageDownload and fileNameFromContentDisposition inside a throwaway
// temporary folder, checking which packages add templates, which are refused with every folder
// left unchanged, and how downloads end. Before each test, init builds a fresh temporary folder
// and ProjectFolders and seeds template 101 as an existing map folder, so every test starts from
// the same state. package writes the given entries to one fixed archive path, so each call
// overwrites the package made before it. Download tests start a helper server through startServer,
// which learns the port the server prints, and cleanup stops that process after each test.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void installsTwoTemplates();
    void installingTwiceListsOnce();
    void folderWithoutUserMapIsCopiedNotListed();
    void replacingNeedsConfirmation();
    void programsOwnTemplateFolders();
    void refused_data();
    void refused();
    void missingFile();
    void contentDisposition_data();
    void contentDisposition();
    void download_data();
    void download();
    void downloadTimesOut();

private:
    QString package(const QList<ArchiveEntry> &entries);
    QString maps() const { return mFolders->templateFolder(); }
    void startServer(const QString &packageFile);

    // Replaced by init before each test; destroying it removes every file the previous test wrote.
    std::unique_ptr<QTemporaryDir> mDir;
    // Program folder is program/ and working folder work/, both inside mDir; maps() and the
    // download and install folders come from it.
    std::unique_ptr<ProjectFolders> mFolders;
    // Null unless the test called startServer; cleanup depends on that to skip stopping a server.
    std::unique_ptr<QProcess> mServer;
    // Port read from the server's first output line; meaningful only after startServer succeeded.
    int mPort = 0;
};

void TestPackage::init()
{
    // Ensures cleanup finds a server only when this test starts one.
    mServer.reset();
    mDir = std::make_unique<QTemporaryDir>();
    // A failed QVERIFY here returns from init, and Qt Test reports that as a failure of the test
    // about to run.
    QVERIFY(mDir->isValid());
    mFolders = std::make_unique<ProjectFolders>(mDir->filePath(QStringLiteral("program")),
                                                mDir->filePath(QStringLiteral("work")));
    QVERIFY(mFolders->createWorkingFolders());
    // Seeds template 101 with its user map, so tests can check that an existing template is not
    // replaced silently and that it survives other installs.
    writeFile(maps() + QStringLiteral("101/ctv5usermap_101.js"), userMap(101));
}

void TestPackage::cleanup()
{
    if (!mServer)
        return;
    mServer->closeWriteChannel(); // the server ends when its input closes
    // Allows five seconds for a normal exit before killing, so a hung server cannot hold up the
    // next test.
    if (!mServer->waitForFinished(5000))
        mServer->kill();
    mServer.reset();
}

QString TestPackage::package(const QList<ArchiveEntry> &entries)
{
    // The same path is used on every call, so a second package overwrites the first, as
    // installingTwiceListsOnce expects.
    const QString path = mDir->filePath(QStringLiteral("maps.cvt"));
    // A write failure only warns; the install that follows then fails on that file and shows up in
    // the test's own checks.
    if (!writeArchive(path, entries))
        qWarning("cannot write the package");
    return path;
}

void TestPackage::installsTwoTemplates()
{
    // Id 7 is listed first, so the result 7,301,302 shows that new ids are appended after the
    // existing entries.
    TcvInstalledList installed;
    installed.Add(7);
    QList<int> steps;
    Progress progress;
    // Records each reported percentage; only the last one is checked, and it must be 100.
    progress.onProgress = [&steps](int percent) {
        steps.append(percent);
    };
    const PackageOutcome outcome = installPackage(
        package(templateEntries(302) + templateEntries(301)), *mFolders, installed, progress);
    QVERIFY2(outcome, qPrintable(outcome.message));
    QCOMPARE(outcome.added, QList<int>({301, 302}));
    QCOMPARE(installed.fileContent(), QByteArray("{\"installedmap\":\"7,301,302\"};"));
    QCOMPARE(steps.last(), 100);
    // All four template files must arrive, thumb.jpg included, compared as a sorted list of names.
    QCOMPARE(
        tree(maps() + QStringLiteral("301")),
        QStringList({"ctv5map_301.js", "ctv5mapdata_301.js", "ctv5usermap_301.js", "thumb.jpg"}));
    QCOMPARE(readAll(maps() + QStringLiteral("302/ctv5usermap_302.js")), userMap(302));
    // The package stays in download/, install/ is emptied.
    QVERIFY(QFileInfo(mFolders->downloadFolder() + QStringLiteral("maps.cvt")).isFile());
    QVERIFY(tree(mFolders->installFolder()).isEmpty());

    // Reloading the map folder from disk finds the new templates next to the seeded 101, so the
    // installed files load as templates and 101 was left in place.
    TcvTemplateList templates;
    templates.LoadFromFolder(maps());
    QVERIFY(templates.FindById(301) && templates.FindById(302) && templates.FindById(101));
}

void TestPackage::installingTwiceListsOnce()
{
    TcvInstalledList installed;
    // The first install adds 301 and 302 without a confirmation callback, since nothing collides
    // with the seeded 101.
    QVERIFY(
        installPackage(package(templateEntries(301) + templateEntries(302)), *mFolders, installed));
    // The second time replaces the installed templates once the user says so.
    QList<int> asked;
    // Entries built with "2" carry different content; the callback records the ids it is asked
    // about and returns true to allow the replacement.
    QVERIFY(installPackage(package(templateEntries(301, "2") + templateEntries(302, "2")),
                           *mFolders, installed, {}, [&asked](const QList<int> &ids) {
                               asked = ids;
                               return true;
                           }));
    QCOMPARE(asked, QList<int>({301, 302}));
    // After the reinstall, each id is still listed only once.
    QCOMPARE(installed.fileContent(), QByteArray("{\"installedmap\":\"301,302\"};"));
    // The "v2" marker proves the folder content was replaced and not just kept.
    QVERIFY(readAll(maps() + QStringLiteral("301/ctv5map_301.js")).contains("\"v2\""));
}

void TestPackage::folderWithoutUserMapIsCopiedNotListed()
{
    TcvInstalledList installed;
    // The package holds a 101 folder without a user map next to a full 301; a callback that always
    // agrees is passed.
    const PackageOutcome outcome = installPackage(
        package(templateEntries(301) + QList<ArchiveEntry>{{"101/thumb.jpg", "new thumb"}}),
        *mFolders, installed, {}, [](const QList<int> &) { return true; });
    QVERIFY(outcome);
    // Only 301 counts as added, yet 101's thumbnail is overwritten with the packaged one.
    QCOMPARE(outcome.added, QList<int>{301});
    QCOMPARE(readAll(maps() + QStringLiteral("101/thumb.jpg")), QByteArray("new thumb"));
}

// A package holding the folder of a template that is already there (shipped or installed)
// would silently take its place: it is refused unless the user confirms.
void TestPackage::replacingNeedsConfirmation()
{
    // Kept to prove that the refused attempts leave 101's user map unchanged byte for byte.
    const QByteArray shipped = readAll(maps() + QStringLiteral("101/ctv5usermap_101.js"));
    QList<ArchiveEntry> hijack = templateEntries(101) + templateEntries(301);
    // Overwrites the second entry's data, which ends up as 101's user map file as the final check
    // shows, so a later confirmed replace can be detected by its title.
    hijack[1].data = "ctv5.initUserMap({\"id\":101,\"title\":\"HIJACKED\",\"map\":{\"id\":101}});";
    const QString file = package(hijack);
    TcvInstalledList installed;
    QList<int> asked;
    // Builds a confirmation callback that records the ids it was asked about and gives a fixed
    // answer.
    const auto answer = [&asked](bool yes) {
        return [&asked, yes](const QList<int> &ids) {
            asked = ids;
            return yes;
        };
    };

    // Both without a callback and with one that declines, the install must stop with WouldReplace
    // before touching anything: no 301 folder, nothing listed and install/ left empty.
    for (const bool withQuestion : {false, true}) {
        const PackageOutcome outcome =
            withQuestion ? installPackage(file, *mFolders, installed, {}, answer(false))
                         : installPackage(file, *mFolders, installed);
        QCOMPARE(outcome.error, PackageError::WouldReplace);
        // Only 101 is reported as replaced, since 301 is new.
        QCOMPARE(outcome.replaced, QList<int>{101});
        QVERIFY(outcome.message.contains(QStringLiteral("101")));
        QCOMPARE(readAll(maps() + QStringLiteral("101/ctv5usermap_101.js")), shipped);
        QVERIFY(!QFileInfo::exists(maps() + QStringLiteral("301")));
        QCOMPARE(installed.Count(), 0);
        QVERIFY(tree(mFolders->installFolder()).isEmpty());
    }
    // Only the declining callback ran, and it was asked about 101 alone.
    QCOMPARE(asked, QList<int>{101});

    const PackageOutcome replaced = installPackage(file, *mFolders, installed, {}, answer(true));
    QVERIFY2(replaced, qPrintable(replaced.message));
    QVERIFY(readAll(maps() + QStringLiteral("101/ctv5usermap_101.js")).contains("HIJACKED"));
    // Once the user confirms, both templates count as added, 101 included.
    QCOMPARE(replaced.added, QList<int>({101, 301}));
}

// A package made from the program's own template folders, as they are shipped: their map
// files end with a line break.
void TestPackage::programsOwnTemplateFolders()
{
    const QString source = mDir->filePath(QStringLiteral("source/"));
    // Copies two template folders from the program's own maps folder, so the check uses the
    // shipped files rather than fixtures.
    for (const char *id : {"102", "201"})
        QVERIFY(CopyFolder(QStringLiteral(PROGRAMDIR "maps/") + QLatin1String(id),
                           source + QLatin1String(id)));
    // Confirms the premise: a shipped map file ends with ");" and a line break, which the package
    // checks must accept.
    QVERIFY(readAll(source + QStringLiteral("102/ctv5map_102.js")).endsWith(");\n"));
    const QString file = mDir->filePath(QStringLiteral("shipped.cvt"));
    // Packs the copies the same way project archives are made.
    QVERIFY(CreateProjectArchive(source, file, 3));
    TcvInstalledList installed;
    const PackageOutcome outcome = installPackage(file, *mFolders, installed);
    QVERIFY2(outcome, qPrintable(outcome.message));
    QCOMPARE(outcome.added, QList<int>({102, 201}));
    // The installed map file matches the shipped one exactly, trailing line break included.
    QCOMPARE(readAll(maps() + QStringLiteral("201/ctv5map_201.js")),
             readAll(QStringLiteral(PROGRAMDIR "maps/201/ctv5map_201.js")));
}

void TestPackage::refused_data()
{
    QTest::addColumn<QList<ArchiveEntry>>("entries");
    // Adds the extra entries to a valid template 301, so each such row is refused because of its
    // extra entry and not for lacking a template.
    const auto with = [](QList<ArchiveEntry> extra) {
        return templateEntries(301) + extra;
    };
    QTest::newRow("escaping entry") << with({{"../../program/maps/evil.txt", "x"}});
    QTest::newRow("escaping inside a folder") << with({{"301/../../evil.txt", "x"}});
    QTest::newRow("absolute entry") << with({{"/tmp/evil.txt", "x"}});
    // The true third value is what sets this row apart from a plain file entry with the same text.
    QTest::newRow("link") << with({{"301/link.txt", "/etc/passwd", true}});
    QTest::newRow("non-numeric top folder") << with({{"abc/ctv5usermap_abc.js", userMap(1)}});
    // Built without with(): template 301 plus a folder named 0301, whose number has a leading
    // zero.
    QTest::newRow("leading zero") << templateEntries(301) +
                                         QList<ArchiveEntry>{{"0301/a.txt", "x"}};
    QTest::newRow("top-level file") << with({{"readme.txt", "x"}});
    QTest::newRow("executable") << with({{"301/run.sh", "#!/bin/sh\nrm -rf ~\n"}});
    QTest::newRow("program") << with({{"301/setup.exe", "MZ"}});
    QTest::newRow("page") << with({{"301/index.html", "<script>alert(1)</script>"}});
    QTest::newRow("script beside the data") << with({{"301/extra.js", "alert(1);"}});
    QTest::newRow("data file in a subfolder")
        << with({{"301/old/ctv5map_301.js", "ctv5.registerMap({});"}});
    QTest::newRow("another template's file")
        << with({{"301/ctv5map_302.js", "ctv5.registerMap({});"}});
    // Uses 302 as the valid template, so the malformed map file is the only 301 entry.
    QTest::newRow("map with code after it")
        << templateEntries(302) +
               QList<ArchiveEntry>{
                   {"301/ctv5map_301.js",
                    "ctv5.registerMap({});fetch('http://x.org/');ctv5.registerMap({});"}};
    // From here on the rows hold only the faulty 301 data file, with no user map beside it.
    QTest::newRow("map calling something else")
        << QList<ArchiveEntry>{{"301/ctv5map_301.js", "alert({});"}};
    QTest::newRow("map with a comment")
        << QList<ArchiveEntry>{{"301/ctv5map_301.js", "ctv5.registerMap({}/*x*/);"}};
    QTest::newRow("user map with code") << QList<ArchiveEntry>{
        {"301/ctv5usermap_301.js", "ctv5.initUserMap({\"id\":1});alert(1);ctv5.initUserMap({});"}};
    QTest::newRow("user map of the wrong type")
        << QList<ArchiveEntry>{{"301/ctv5usermap_301.js",
                                "ctv5.initUserMap({\"map\":{\"maptitle\":{\"anchor\":\"2\"}}});"}};
    QTest::newRow("map data as a script")
        << QList<ArchiveEntry>{{"301/ctv5mapdata_301.js", "alert(1)"}};
    QTest::newRow("map data with code after it")
        << QList<ArchiveEntry>{{"301/ctv5mapdata_301.js", "{\"id\":301};alert(1)"}};
    // A package holding only the entry for its own root folder.
    QTest::newRow("no template at all") << QList<ArchiveEntry>{{"./", {}}};
    QTest::newRow("only an empty folder") << QList<ArchiveEntry>{{"301/", {}}};
    // Folders exist but none has a user map, so the package names no template.
    QTest::newRow("folders without a user map")
        << QList<ArchiveEntry>{{"301/", {}}, {"302/thumb.jpg", "\xFF\xD8\xFF"}};
}

void TestPackage::refused()
{
    QFETCH(QList<ArchiveEntry>, entries);
    // Snapshot of the map folder to prove that a refused package changes nothing in it.
    const QStringList before = tree(maps());
    TcvInstalledList installed;
    // The listed id 5 must still be the only entry afterwards.
    installed.Add(5);
    const PackageOutcome outcome = installPackage(package(entries), *mFolders, installed);
    QCOMPARE(outcome.error, PackageError::InvalidPackage);
    QCOMPARE(outcome.text(), QStringLiteral("This is not a valid project file or corrupted!"));
    QVERIFY(outcome.added.isEmpty());
    QCOMPARE(tree(maps()), before);
    QCOMPARE(installed.fileContent(), QByteArray("{\"installedmap\":\"5\"};"));
    QVERIFY(tree(mFolders->installFolder()).isEmpty());
    // Checks both places the escaping rows aim at: the temporary root and the program's maps
    // folder.
    QVERIFY(!QFileInfo::exists(mDir->filePath(QStringLiteral("evil.txt"))));
    QVERIFY(!QFileInfo::exists(mDir->filePath(QStringLiteral("program/maps/evil.txt"))));
}

void TestPackage::missingFile()
{
    TcvInstalledList installed;
    const QString none = mDir->filePath(QStringLiteral("none.cvt"));
    // A path that does not exist gives MissingFile and the prompt to pick a package.
    PackageOutcome outcome = installPackage(none, *mFolders, installed);
    QCOMPARE(outcome.error, PackageError::MissingFile);
    QCOMPARE(outcome.text(), QStringLiteral("Please select the map template package file (.cvt)"));

    // The same path holding non-archive bytes gives InvalidPackage instead, and nothing gets
    // listed.
    writeFile(none, "not a zip archive");
    outcome = installPackage(none, *mFolders, installed);
    QCOMPARE(outcome.error, PackageError::InvalidPackage);
    QCOMPARE(installed.Count(), 0);
}

void TestPackage::contentDisposition_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    // Rows cover quoted and unquoted names, a mixed-case parameter and trailing spaces; an empty
    // expected name means the header must give no name.
    QTest::newRow("quoted") << "attachment; filename=\"maps.cvt\""
                            << "maps.cvt";
    QTest::newRow("plain") << "attachment;filename=world.cvt.zip"
                           << "world.cvt.zip";
    QTest::newRow("any case") << "attachment; FileName=\"Big Maps.cvt\"  "
                              << "Big Maps.cvt";
    // Without a filename parameter there is no name.
    QTest::newRow("no semicolon") << "attachment"
                                  << "";
    // Names that would leave the download folder through a parent step, an absolute path, a
    // backslash or a bare ".." all give an empty name.
    QTest::newRow("parent folder") << "attachment; filename=\"../maps.cvt\""
                                   << "";
    QTest::newRow("absolute") << "attachment; filename=\"/etc/cron.d/x\""
                              << "";
    QTest::newRow("backslash") << "attachment; filename=\"..\\\\maps.cvt\""
                               << "";
    QTest::newRow("dot dot") << "attachment; filename=\"..\""
                             << "";
}

void TestPackage::contentDisposition()
{
    QFETCH(QString, value);
    QFETCH(QString, name);
    QCOMPARE(fileNameFromContentDisposition(value), name);
}

void TestPackage::startServer(const QString &packageFile)
{
    mServer = std::make_unique<QProcess>();
    // Runs the helper script with python3 and the package path, so python3 must be found on the
    // path.
    mServer->start(QStringLiteral("python3"),
                   {QStringLiteral(SRCDIR "package_server.py"), packageFile});
    QVERIFY(mServer->waitForStarted());
    // The script prints its port as its first line, and it gets ten seconds to do so.
    QVERIFY(mServer->waitForReadyRead(10000));
    mPort = mServer->readLine().trimmed().toInt();
    // Output that is not a number parses as 0 and fails here.
    QVERIFY(mPort > 0);
}

void TestPackage::download_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    // Each error is stored as an int so it fits a column; the rows fetch a package directly,
    // through the /moved and /found redirects, and from routes that answer with a page, an
    // escaping name, no name, or a missing file.
    QTest::newRow("package") << "/package" << int(PackageDownload::None);
    QTest::newRow("301") << "/moved" << int(PackageDownload::None);
    QTest::newRow("302") << "/found" << int(PackageDownload::None);
    // Answers that give no usable package count as an expired link, while the not-found route
    // counts as Network.
    QTest::newRow("web page") << "/page" << int(PackageDownload::Expired);
    QTest::newRow("escaping name") << "/escaping" << int(PackageDownload::Expired);
    QTest::newRow("no name") << "/unnamed" << int(PackageDownload::Expired);
    QTest::newRow("not found") << "/gone" << int(PackageDownload::Network);
}

void TestPackage::download()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    const QString file = package(templateEntries(301));
    startServer(file);
    PackageDownload download(mFolders->downloadFolder());
    QSignalSpy finished(&download, &PackageDownload::finished);
    // The starting values differ from each other and from any real size, so the final equality
    // check fails if progress never fires.
    qint64 lastReceived = -1;
    qint64 total = -2;
    // Keeps only the most recent progress report.
    connect(&download, &PackageDownload::progress, this, [&](qint64 received, qint64 of) {
        lastReceived = received;
        total = of;
    });
    // Builds the URL from the loopback address, the server's port and the row's path.
    download.start(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(mPort).arg(path)));
    // Waits up to 20 seconds; wait returns false if finished never arrives.
    QVERIFY(finished.wait(20000));
    QVERIFY2(int(download.error()) == error, qPrintable(download.errorText()));
    if (error == PackageDownload::None) {
        // On success the file is saved in the download folder as maps.cvt, with the same bytes as
        // the served package.
        QCOMPARE(download.filePath(), mFolders->downloadFolder() + QStringLiteral("maps.cvt"));
        QCOMPARE(readAll(download.filePath()), readAll(file));
        // total equals the package size and the last report reaches it, so progress ends complete.
        QCOMPARE(total, QFileInfo(file).size());
        QCOMPARE(lastReceived, total);
        TcvInstalledList installed;
        // The downloaded file installs just as a local one does.
        QVERIFY(installPackage(download.filePath(), *mFolders, installed));
        QCOMPARE(installed.fileContent(), QByteArray("{\"installedmap\":\"301\"};"));
    } else {
        QVERIFY(download.filePath().isEmpty());
        QVERIFY(!download.errorText().isEmpty());
        // After any failure, no escaped.cvt may exist at the temporary root and the download
        // folder must stay empty.
        QVERIFY(!QFileInfo::exists(mDir->filePath(QStringLiteral("escaped.cvt"))));
        QVERIFY(tree(mFolders->downloadFolder()).isEmpty());
    }
    // Expired is the only error whose exact text this test fixes.
    if (error == PackageDownload::Expired)
        QCOMPARE(download.errorText(),
                 QStringLiteral("The link is expired or incomplete, please get the latest "
                                "download link"));
}

void TestPackage::downloadTimesOut()
{
    startServer(package(templateEntries(301)));
    PackageDownload download(mFolders->downloadFolder());
    // The /silent route with a 500 ms timeout must end in Network, with a text that states the
    // limit as 0.5 seconds.
    download.setTimeout(500);
    QSignalSpy finished(&download, &PackageDownload::finished);
    download.start(QUrl(QStringLiteral("http://127.0.0.1:%1/silent").arg(mPort)));
    // Ten seconds leave ample margin over the half-second timeout.
    QVERIFY(finished.wait(10000));
    QCOMPARE(download.error(), PackageDownload::Network);
    QVERIFY2(download.errorText().contains(QStringLiteral("0.5 seconds")),
             qPrintable(download.errorText()));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
