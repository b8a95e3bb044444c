// SPDX-License-Identifier: GPL-3.0-or-later
// The user map file and the page templates.
#include "model/project.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing output shows up as a failed
// comparison instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY here only returns from this helper; the calling test goes on with whatever was
// or was not written.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Both rows of everyFieldRoundTrips read this same input; only the expected output differs between
// the rows.
const QString kFullUserMap = QStringLiteral(TESTDATA "model/full_usermap.js");

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, but mDir is created once per test object, so files from earlier tests
    // stay; writeAll opens with WriteOnly, which truncates, so reused names start fresh.
    void init() { QVERIFY(mDir.isValid()); }

    void compactFileIsOneLine();
    void everyFieldRoundTrips_data();
    void everyFieldRoundTrips();
    void trailingLineBreakStillReads();
    void unparsableContentKeepsDocument_data();
    void unparsableContentKeepsDocument();
    void readErrorKeepsWhatWasRead();
    void missingFileIsAFileError();
    void pageTemplates();
    void sharePage();
    void sharePageWithoutPicture();
    void regionsFromMapData();
    void regionsFromBadMapData_data();
    void regionsFromBadMapData();

private:
    QTemporaryDir mDir;
};

void TestProject::compactFileIsOneLine()
{
    TcvProject project;
    // A real newline in the title checks that compact output escapes it as \n instead of breaking
    // the line.
    project.UserMap->title = QStringLiteral("Line\nbreak");
    const QString path = mDir.filePath(QStringLiteral("ctv5usermap_1.js"));
    QVERIFY(project.SaveUserMap(path));
    const QByteArray bytes = readAll(path);
    // The prefix shows the layout: the JSON object is wrapped in a ctv5.initUserMap( ... ); call,
    // and "id" comes first even when it is 0.
    QVERIFY(bytes.startsWith("ctv5.initUserMap({\"id\":0,\"title\":\"Line\\nbreak\","));
    QVERIFY(bytes.endsWith("}});"));
    // No CR or LF anywhere, so compact mode writes no line ending after the call either.
    QVERIFY(!bytes.contains("\r") && !bytes.contains("\n"));
}

void TestProject::everyFieldRoundTrips_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("golden");
    QTest::newRow("compact") << true << QStringLiteral(TESTDATA "model/full_usermap.js");
    QTest::newRow("indented") << false << QStringLiteral(TESTDATA "model/full_usermap_indented.js");
}

// The fixture sets every field of every class to a value other than its default. Reading it
// and writing it again gives the same bytes, in both layouts.
void TestProject::everyFieldRoundTrips()
{
    QFETCH(bool, compact);
    QFETCH(QString, golden);
    TcvProject project;
    project.CompactJSON = compact;
    QVERIFY(project.LoadUserMap(kFullUserMap));
    const QString written = mDir.filePath(QStringLiteral("written.js"));
    QVERIFY(project.SaveUserMap(written));
    // A byte comparison, so key order, number formatting and indentation must all match the golden
    // file exactly.
    QCOMPARE(readAll(written), readAll(golden));

    // A fresh project reads back what was just written, proving the output is itself a readable
    // user map file.
    TcvProject reread;
    reread.CompactJSON = compact;
    QVERIFY(reread.LoadUserMap(written));
    // Compared with the golden bytes, so userMapFileContent yields the same serialization that
    // SaveUserMap writes to disk.
    QCOMPARE(reread.userMapFileContent(), readAll(golden));
}

void TestProject::trailingLineBreakStillReads()
{
    const QString path = mDir.filePath(QStringLiteral("ctv5usermap_2.js"));
    // A CRLF after the call must not break parsing.
    writeAll(path, "ctv5.initUserMap({\"title\":\"ok\"});\r\n");
    TcvProject project;
    QVERIFY(project.LoadUserMap(path));
    QCOMPARE(project.UserMap->title, QStringLiteral("ok"));

    // The prefix is skipped by its length, not compared.
    writeAll(path, "XXXXXXXXXXXXXXXXX{\"title\":\"other\"}..");
    // The 17 X's have the length of "ctv5.initUserMap(", and the last two bytes are dropped
    // whatever they are, as ");" would be.
    QVERIFY(project.LoadUserMap(path));
    QCOMPARE(project.UserMap->title, QStringLiteral("other"));
}

void TestProject::unparsableContentKeepsDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut short") << QByteArray("ctv5.initUserMap({\"title\":\"new\",\"map\":{\"zoom\":");
    QTest::newRow("empty file") << QByteArray();
    // "ctv5.init" has 9 bytes, fewer than the 17-byte prefix plus the 2-byte suffix, so nothing is
    // left to parse; the empty file fails the same way.
    QTest::newRow("shorter than prefix and suffix") << QByteArray("ctv5.init");
    // Prefix and suffix are in place, but the middle is not JSON.
    QTest::newRow("not JSON") << QByteArray("ctv5.initUserMap(hello);");
}

void TestProject::unparsableContentKeepsDocument()
{
    QFETCH(QByteArray, bytes);
    const QString path = mDir.filePath(QStringLiteral("ctv5usermap_3.js"));
    writeAll(path, bytes);
    TcvProject project;
    // A non-default title lets the last check tell a kept document from one reset to defaults.
    project.UserMap->title = QStringLiteral("before");
    const QByteArray before = project.userMapFileContent();
    // Reported, so that nobody saves the defaults over a file they could not read.
    const Result result = project.LoadUserMap(path);
    // FormatError is kept apart from ReadError (JSON that parses but has a wrong member) and
    // FileError (the file cannot be opened).
    QCOMPARE(result.kind(), Result::FormatError);
    QCOMPARE(result.message(), path + QStringLiteral(": not a user map file"));
    QCOMPARE(project.userMapFileContent(), before);
}

void TestProject::readErrorKeepsWhatWasRead()
{
    const QString path = mDir.filePath(QStringLiteral("ctv5usermap_4.js"));
    // Members are read in the document's own order: "sharesetting" comes after "map".
    writeAll(path, "ctv5.initUserMap({\"sharesetting\":{\"desc\":\"not read\"},\"title\":\"read\",\"map\":{\"marker\":{\"one\":{}}}});");
    TcvProject project;
    // Unlike a FormatError, a ReadError leaves the members read before the bad one. Although
    // sharesetting comes first in the text, its desc stays empty, so members are taken in the
    // reader's own order: title before map, and sharesetting after it.
    const Result result = project.LoadUserMap(path);
    QCOMPARE(result.kind(), Result::ReadError);
    QVERIFY(result.message().contains(QStringLiteral("map.marker")));
    QVERIFY(result.message().contains(path));
    QCOMPARE(project.UserMap->title, QStringLiteral("read"));
    QCOMPARE(project.UserMap->sharesetting.desc, QString());

    // A top-level array parses as JSON but is no object, which counts as a ReadError, not a
    // FormatError.
    writeAll(path, "ctv5.initUserMap([1,2]);");
    QCOMPARE(project.LoadUserMap(path).kind(), Result::ReadError);
}

void TestProject::missingFileIsAFileError()
{
    TcvProject project;
    // The folder "none" does not exist, so reading and writing both fail to open; saving does not
    // create the missing folder.
    const QString missing = mDir.filePath(QStringLiteral("none/ctv5usermap_5.js"));
    const Result read = project.LoadUserMap(missing);
    QCOMPARE(read.kind(), Result::FileError);
    QVERIFY(read.message().contains(missing));
    QCOMPARE(project.SaveUserMap(missing).kind(), Result::FileError);
    QCOMPARE(project.FillPageTemplate(missing, mDir.filePath(QStringLiteral("out.html"))).kind(),
             Result::FileError);
}

void TestProject::pageTemplates()
{
    const QString templ = mDir.filePath(QStringLiteral("ctv5.html"));
    const QString page = mDir.filePath(QStringLiteral("page.html"));
    // Placeholders match only in upper case, so %_project_id_% is left as it is. %_BASE_% is
    // replaced with nothing on this page, and the non-ASCII é passes through unchanged.
    writeAll(templ, "<script src=\"%_BASE_%ctv5usermap_%_PROJECT_ID_%.js\"></script>%_project_id_% é");
    TcvProject project;
    project.UserMapId = 41234567;
    QVERIFY(project.FillPageTemplate(templ, page));
    // The page gains a three-byte marker at its start that the template lacked.
    QCOMPARE(readAll(page), QByteArray("\xEF\xBB\xBF<script src=\"ctv5usermap_41234567.js\"></script>%_project_id_% é"));

    // A template that already starts with the marker gets no second copy.
    writeAll(templ, "\xEF\xBB\xBFplain");
    QVERIFY(project.FillPageTemplate(templ, page));
    QCOMPARE(readAll(page), QByteArray("\xEF\xBB\xBFplain"));
}

void TestProject::sharePage()
{
    const QString templ = mDir.filePath(QStringLiteral("share.html"));
    writeAll(templ, "%_SHARE_TITLE_%|%_SHARE_DESC_%|%_SHARE_URL_%|%_SHARE_IMAGE_%|"
                    "%_SHARE_IMAGE_WIDTH_%x%_SHARE_IMAGE_HEIGHT_%|%_PROJECT_ID_%");
    TcvProject project;
    project.UserMapId = 7;
    // The title and description contain &, <, > and " to check HTML escaping; the apostrophe is
    // left as it is.
    project.UserMap->sharesetting.title = QStringLiteral("Tom & Jerry <2>");
    project.UserMap->sharesetting.desc = QStringLiteral("It's \"fine\"");
    project.UserMap->sharesetting.imagepath = QStringLiteral("mapmedia/pic.png");
    project.UserMap->sharesetting.width = 640;
    project.UserMap->sharesetting.height = 480;
    const QString page = mDir.filePath(QStringLiteral("ctv5.html"));
    // The base URL ends with a slash. The page URL is the base plus the output file name
    // (ctv5.html), and the image URL is the base plus imagepath.
    QVERIFY(project.FillSharePageTemplate(templ, page, QStringLiteral("https://share.example/m/12/")));
    QCOMPARE(readAll(page).left(3), QByteArray("\xEF\xBB\xBF"));
    // mid(3) skips the marker before decoding the rest as UTF-8.
    QCOMPARE(QString::fromUtf8(readAll(page).mid(3)),
             QStringLiteral("Tom &amp; Jerry &lt;2&gt;|It's &quot;fine&quot;|https://share.example/m/12/ctv5.html|"
                            "https://share.example/m/12/mapmedia/pic.png|640x480|7"));
}

void TestProject::sharePageWithoutPicture()
{
    const QString templ = mDir.filePath(QStringLiteral("share.html"));
    // With no imagepath, the image is empty, and width and height are written as 0 even though 640
    // and 480 are set.
    writeAll(templ, "[%_SHARE_IMAGE_%]%_SHARE_IMAGE_WIDTH_%x%_SHARE_IMAGE_HEIGHT_%");
    TcvProject project;
    project.UserMap->sharesetting.width = 640;
    project.UserMap->sharesetting.height = 480;
    const QString page = mDir.filePath(QStringLiteral("ctv5_responsive.html"));
    QVERIFY(project.FillSharePageTemplate(templ, page, QStringLiteral("https://s/")));
    QCOMPARE(readAll(page), QByteArray("\xEF\xBB\xBF[]0x0"));
}

void TestProject::regionsFromMapData()
{
    const QString path = mDir.filePath(QStringLiteral("ctv5mapdata_1.js"));
    // A marker, a space, an object, then ";" and more script: the reader must find the object
    // inside the surrounding text. The geometry keys are not in numeric order.
    writeAll(path, "\xEF\xBB\xBF {\"geometry\":{\"5\":{\"name\":\"Five\"},\"3\":{},\"9\":{\"name\":\"Nine\"}},\"other\":1};\nvar x;");
    TcvRegionList regions;
    QVERIFY(regions.LoadFromMapData(path));
    // Regions keep the order of the file (5, 3, 9) instead of being sorted by id.
    QCOMPARE(regions.Count(), 3);
    QCOMPARE(regions.Items(0)->id, 5);
    QCOMPARE(regions.Items(1)->id, 3);
    QCOMPARE(regions.Items(1)->name, QString());
    QCOMPARE(regions.Items(2)->name, QStringLiteral("Nine"));

    // A missing file and a folder path both give FileError, and the three regions loaded before
    // are kept.
    QCOMPARE(regions.LoadFromMapData(mDir.filePath(QStringLiteral("missing.js"))).kind(),
             Result::FileError);
    QCOMPARE(regions.LoadFromMapData(mDir.path()).kind(), Result::FileError);
    QCOMPARE(regions.Count(), 3);
    for (const QByteArray &content :
         {QByteArray("ctv5.loadMapData({});"), QByteArray(), QByteArray("[1]")}) {
        writeAll(path, content);
        const Result result = regions.LoadFromMapData(path);
        QCOMPARE(result.kind(), Result::FormatError);
        QCOMPARE(result.message(), path + QStringLiteral(": not a map data file"));
        QCOMPARE(regions.Count(), 3);
    }
}

void TestProject::regionsFromBadMapData_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("regionsRead");
    // Reading stops at the non-numeric key "B", after region 1, so region 2 is never reached; the
    // error names "geometry" and not the key.
    QTest::newRow("id not a number") << QByteArray("{\"geometry\":{\"1\":{\"name\":\"One\"},\"B\":{\"name\":\"Bad\"},\"2\":{}}}")
                                     << "geometry" << 1;
    // A geometry that is an array yields no regions at all.
    QTest::newRow("list not an object") << QByteArray("{\"geometry\":[1]}") << "geometry" << 0;
    QTest::newRow("region not an object") << QByteArray("{\"geometry\":{\"4\":{},\"1\":5}}") << "geometry.1" << 1;
    // The count of 1 shows that region 1 is added to the list before its name is checked.
    QTest::newRow("name not a string") << QByteArray("{\"geometry\":{\"1\":{\"name\":2},\"3\":{}}}") << "geometry.1.name" << 1;
}

void TestProject::regionsFromBadMapData()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, member);
    QFETCH(int, regionsRead);
    const QString path = mDir.filePath(QStringLiteral("ctv5mapdata_2.js"));
    writeAll(path, content);
    TcvRegionList regions;
    const Result result = regions.LoadFromMapData(path);
    QCOMPARE(result.kind(), Result::ReadError);
    QCOMPARE(result.member(), member);
    // The message starts with the path and then the dotted member path in quotes.
    QVERIFY(result.message().startsWith(path + QStringLiteral(": Member \"%1\"").arg(member)));
    // A fresh list keeps the regions read before the error.
    QCOMPARE(regions.Count(), regionsRead);
}

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
