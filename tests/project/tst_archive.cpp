// SPDX-License-Identifier: GPL-3.0-or-later
// Project archives: packing and unpacking a folder, and archives that must be refused.
#include "fixtures.h"
#include "zipbomb.h"

#include "project/archive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;

// init() gives each test a new temporary directory. mTarget lies two levels down and does not
// exist yet, so extraction must create its parent folders.
class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // reset deletes the previous test's directory before making the new one.
        mDir.reset(new QTemporaryDir);
        QVERIFY(mDir->isValid());
        mTarget = mDir->filePath(QStringLiteral("outer/target"));
    }

    void packAndUnpack();
    void unpackOverwritesAndKeepsOthers();
    void refusedEntries_data();
    void refusedEntries();
    void windowsSeparators();
    void linkAlreadyInTarget();
    void damagedArchives_data();
    void damagedArchives();
    void cancelled();
    void beyondLimits_data();
    void beyondLimits();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    QString mTarget;
};

void TestArchive::packAndUnpack()
{
    // The trailing slash lets file names be appended directly.
    const QString source = mDir->filePath(QStringLiteral("source/"));
    // 5000 identical bytes compress well, which the later comp_size check relies on.
    writeFile(source + QStringLiteral("ctv5.html"), QByteArray(5000, 'h'));
    writeFile(source + QStringLiteral("mapicons/icon001.svg"), "<svg/>");
    // A non-ASCII name checks that names survive in UTF-8, since readArchive decodes them with
    // fromUtf8. The PNG bytes contain a NUL, so the length 5 is given explicitly.
    writeFile(source + QStringLiteral("mapmedia/Straße 1.png"), QByteArray("\x89PNG\0", 5));
    // An empty folder can reach the archive only as a folder entry of its own.
    QDir().mkpath(source + QStringLiteral("empty"));

    const QString archive = mDir->filePath(QStringLiteral("project.cv5"));
    QList<int> steps;
    Progress progress;
    progress.onProgress = [&steps](int percent) {
        steps.append(percent);
    };
    const Result packed = CreateProjectArchive(source, archive, 3, progress);
    QVERIFY2(packed, qPrintable(packed.message()));
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.last(), 100);
    // Percentages never go down and end at exactly 100.
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));

    // Paths relative to the folder, folder names stored, deflated.
    const QStringList expected = {"ctv5.html", "empty/",
                                  "mapicons/", "mapicons/icon001.svg",
                                  "mapmedia/", "mapmedia/Straße 1.png"};
    QCOMPARE(readArchive(archive).keys(), expected);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    QVERIFY(zip);
    zip_stat_t stat;
    QCOMPARE(zip_stat(zip, "ctv5.html", 0, &stat), 0);
    QCOMPARE(stat.comp_method, zip_uint16_t(ZIP_CM_DEFLATE));
    // 5000 bytes stored in under 200 shows the entry was really compressed.
    QVERIFY(stat.comp_size < 200);
    zip_discard(zip);

    // The same Progress object is reused, so the list is cleared to check only the unpacking
    // steps.
    steps.clear();
    const Result unpacked = ExtractProjectArchive(archive, mTarget, progress);
    QVERIFY2(unpacked, qPrintable(unpacked.message()));
    QCOMPARE(tree(mTarget), expected);
    QCOMPARE(readAll(mTarget + QStringLiteral("/mapmedia/Straße 1.png")),
             QByteArray("\x89PNG\0", 5));
    QCOMPARE(readAll(mTarget + QStringLiteral("/ctv5.html")), QByteArray(5000, 'h'));
    QCOMPARE(steps.last(), 100);
}

void TestArchive::unpackOverwritesAndKeepsOthers()
{
    writeFile(mTarget + QStringLiteral("/a.txt"), "old");
    writeFile(mTarget + QStringLiteral("/other.txt"), "other");
    const QString archive = mDir->filePath(QStringLiteral("a.zip"));
    // Built with writeArchive so the archive holds just the one entry.
    QVERIFY(writeArchive(archive, {{"a.txt", "new"}}));
    QVERIFY(ExtractProjectArchive(archive, mTarget));
    QCOMPARE(readAll(mTarget + QStringLiteral("/a.txt")), QByteArray("new"));
    QCOMPARE(readAll(mTarget + QStringLiteral("/other.txt")), QByteArray("other"));
}

void TestArchive::refusedEntries_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("link");
    QTest::newRow("parent folder") << QByteArray("../evil.txt") << false;
    QTest::newRow("parent inside a path") << QByteArray("mapicons/../../evil.txt") << false;
    QTest::newRow("backslash parent") << QByteArray("mapicons\\..\\..\\evil.txt") << false;
    QTest::newRow("absolute") << QByteArray("ABSOLUTE") << false;
    QTest::newRow("drive letter") << QByteArray("C:/evil.txt") << false;
    QTest::newRow("symbolic link") << QByteArray("mapicons") << true;
}

// A bad entry after good ones: nothing at all is written, inside the target or outside.
void TestArchive::refusedEntries()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, link);
    const QString outside = mDir->filePath(QStringLiteral("outer/evil.txt"));
    // The absolute name points to outer/evil.txt, beside the target, and can only be formed once
    // mDir exists.
    if (name == "ABSOLUTE")
        name = QFile::encodeName(outside);
    const QString archive = mDir->filePath(QStringLiteral("hostile.cv5"));
    // Good entries come before and after the bad one. The empty target afterwards shows that every
    // entry is checked before any is written.
    QVERIFY(writeArchive(archive, {{"ctv5usermap_1.js", "ctv5.initUserMap({});"},
                                   {"sub/", ""},
                                   {name, link ? QFile::encodeName(mDir->path()) : "evil", link},
                                   {"mapicons/x.svg", "<svg/>"}}));
    const Result result = ExtractProjectArchive(archive, mTarget);
    QVERIFY(!result);
    QCOMPARE(result.kind(), Result::ReadError);
    QVERIFY(!QFileInfo::exists(outside));
    // One level above the target is outer/, two levels above is mDir itself; both are checked for
    // a file that escaped.
    QVERIFY(!QFileInfo::exists(mDir->filePath(QStringLiteral("evil.txt"))));
    QVERIFY(tree(mTarget).isEmpty());
}

// Archives made on Windows may use backslashes between folders.
void TestArchive::windowsSeparators()
{
    const QString archive = mDir->filePath(QStringLiteral("windows.cv5"));
    QVERIFY(writeArchive(archive, {{"mapicons\\icon001.svg", "<svg/>"}}));
    QVERIFY(ExtractProjectArchive(archive, mTarget));
    // The folder is created even though the archive has no folder entry for it.
    QCOMPARE(tree(mTarget), QStringList({"mapicons/", "mapicons/icon001.svg"}));
}

// A link that was in the target before does not lead the archive out of it.
void TestArchive::linkAlreadyInTarget()
{
    const QString outside = mDir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QDir().mkpath(mTarget));
    QVERIFY(QFile::link(outside, mTarget + QStringLiteral("/linked")));
    const QString archive = mDir->filePath(QStringLiteral("through.cv5"));
    QVERIFY(writeArchive(archive, {{"linked/sub/evil.txt", "evil"}}));
    // Extraction fails instead of writing through the link, and nothing lands in the folder it
    // points to.
    QVERIFY(!ExtractProjectArchive(archive, mTarget));
    QVERIFY(tree(outside).isEmpty());
}

void TestArchive::damagedArchives_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("not an archive") << "text";
    QTest::newRow("cut short") << "truncate";
    QTest::newRow("damaged content") << "flip";
    QTest::newRow("empty file") << "empty";
}

void TestArchive::damagedArchives()
{
    QFETCH(QString, damage);
    const QString archive = mDir->filePath(QStringLiteral("damaged.cv5"));
    // Letters that do not compress away, so that byte 200 lies in the packed data.
    QRandomGenerator random(7);
    QByteArray content(20000, '\0');
    for (char &c : content)
        c = char('a' + random.bounded(26));
    QVERIFY(writeArchive(archive, {{"page.html", content}}));
    QByteArray bytes = readAll(archive);
    if (damage == QStringLiteral("text"))
        bytes = "This is a text file, not an archive.";
    else if (damage == QStringLiteral("truncate"))
        bytes.truncate(bytes.size() / 2);
    else if (damage == QStringLiteral("flip"))
        bytes[200] = char(bytes[200] ^ 0x55); // inside the deflated data
    else
        bytes.clear();
    writeFile(archive, bytes);
    const Result result = ExtractProjectArchive(archive, mTarget);
    QVERIFY(!result);
    // Every kind of damage is a ReadError, not a FileError, because the file itself opens.
    QCOMPARE(result.kind(), Result::ReadError);
}

void TestArchive::cancelled()
{
    const QString source = mDir->filePath(QStringLiteral("source/"));
    // Twenty files of 100000 bytes give enough work for the cancel check to be reached.
    for (int i = 0; i < 20; ++i)
        writeFile(source + QStringLiteral("f%1.txt").arg(i), QByteArray(100000, char('a' + i)));
    const QString archive = mDir->filePath(QStringLiteral("p.cv5"));
    QVERIFY(CreateProjectArchive(source, archive, 3));
    const QByteArray complete = readAll(archive);

    Progress cancel;
    // Cancelled from the very first check.
    cancel.isCancelled = [] {
        return true;
    };
    QVERIFY(!ExtractProjectArchive(archive, mTarget, cancel));
    QVERIFY(tree(mTarget).isEmpty());
    // A cancelled pack leaves the archive that was there.
    writeFile(source + QStringLiteral("new.txt"), "new");
    QVERIFY(!CreateProjectArchive(source, archive, 3, cancel));
    QCOMPARE(readAll(archive), complete);
    // Besides the old bytes being kept, no temporary file matching p.cv5* is left beside the
    // archive.
    QCOMPARE(QDir(mDir->path()).entryList({"p.cv5*"}, QDir::Files), QStringList{"p.cv5"});
}

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"

void TestArchive::beyondLimits_data()
{
    // The reason column is a substring of the refusal message: a ratio of 100, a stated size of
    // 1000 bytes, an entry count, or a 512 MiB total.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("1 MB that unpacks to 1 GiB") << "bomb"
                                                << "more than 100 times";
    QTest::newRow("stated size a lie") << "lying"
                                       << "more than the 1000 bytes";
    QTest::newRow("2 MiB of zeros, 1000 to 1") << "ratio"
                                               << "more than 100 times";
    QTest::newRow("too many entries") << "entries"
                                      << "10001 entries";
    QTest::newRow("too many bytes in all") << "total"
                                           << "more than the 512 MiB";
}

// Refused with the reason, before or while unpacking, and nothing big left on the disk.
void TestArchive::beyondLimits()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString archive = mDir->filePath(QStringLiteral("bomb.cv5"));
    if (kind == QStringLiteral("bomb")) {
        QVERIFY(ZipBomb::write(archive, "ctv5core.js", 1024));
        // The archive stays under 1200 KiB while it would unpack to 1 GiB, well beyond the ratio
        // of 100.
        QVERIFY(QFileInfo(archive).size() < 1200 * 1024);
    } else if (kind == QStringLiteral("lying")) {
        QVERIFY(ZipBomb::write(archive, "ctv5core.js", 64, 1000));
    } else if (kind == QStringLiteral("ratio")) {
        QVERIFY(ZipBomb::write(archive, "ctv5core.js", 2));
    } else if (kind == QStringLiteral("entries")) {
        QList<ArchiveEntry> entries;
        // The loop runs from 0 through kMaxEntries inclusive, making kMaxEntries + 1 entries; the
        // expected "10001 entries" thus matches a limit of 10000.
        for (int i = 0; i <= UnpackLimits::kMaxEntries; ++i)
            entries.append({QByteArray("f") + QByteArray::number(i) + ".txt", QByteArray()});
        QVERIFY(writeArchive(archive, entries));
    } else {
        // 600 entries of 1 MiB each: none beyond the ratio, together beyond the total.
        QVERIFY(ZipBomb::write(archive, "media", 1, 0, 600));
    }
    const Result result = ExtractProjectArchive(archive, mTarget);
    QVERIFY(!result);
    QCOMPARE(result.kind(), Result::ReadError);
    QVERIFY2(result.message().contains(reason), qPrintable(result.message()));
    qint64 unpacked = 0;
    QDirIterator it(mTarget, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        unpacked += it.nextFileInfo().size();
    // Less than 1 MiB written in all shows the refusal came before or early in unpacking, not
    // after writing the whole content.
    QVERIFY(unpacked < (1 << 20));
}
