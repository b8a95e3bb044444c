// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json.h"
#include "base/color.h"
#include "base/files.h"
#include "base/links.h"
#include "base/text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void hexToInt_data();
    void hexToInt();
    void jsonEscape();
    void numberText_data();
    void numberText();
    void splitText_data();
    void splitText();
    void unquote_data();
    void unquote();
    void smallTextHelpers();
    void engineFileNames();
    void folders();
    void pathInsideFolder_data();
    void pathInsideFolder();
    void newUserMapIdIsMillisecondsOfTheDay();
};

// Rows give hex text, the TColor value ColorFromHex must give, and ColorToHex's text for that
// value. The value keeps the first colour byte lowest, so "#ff8040" becomes 0x4080FF, and writing
// uses upper-case digits.
void TestHelpers::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("written");
    QTest::newRow("lower case") << "#ff8040" << uint(0x4080FF) << "#FF8040";
    QTest::newRow("upper case") << "#4080FF" << uint(0xFF8040) << "#4080FF";
    QTest::newRow("empty is black") << "" << uint(0) << "#000000";
    // Short text reads only what is there: "#ABC" gives AB, then a lone C as 0C, then 00, so the
    // value is 0xCAB and it is written as "#AB0C00".
    QTest::newRow("short text") << "#ABC" << uint(0xCAB) << "#AB0C00";
    // The first character is skipped whatever it is, so "X112233" reads like "#112233".
    QTest::newRow("first character ignored") << "X112233" << uint(0x332211) << "#112233";
    // A non-hex character counts as digit 0, so "zz" gives the byte 00.
    QTest::newRow("non-hex counts 0") << "#zz8040" << uint(0x408000) << "#008040";
    QTest::newRow("extra characters ignored") << "#11223344" << uint(0x332211) << "#112233";
}

void TestHelpers::colours()
{
    QFETCH(QString, text);
    QFETCH(uint, color);
    QFETCH(QString, written);
    QCOMPARE(ColorFromHex(text), TColor(color));
    QCOMPARE(ColorToHex(ColorFromHex(text)), written);
}

void TestHelpers::hexToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "1F" << 31;
    QTest::newRow("lower") << "ff" << 255;
    // G counts as digit 0 but still takes a place, so the 1 moves into the sixteens: 1×16 + 0 =
    // 16.
    QTest::newRow("other characters keep their place") << "1G" << 16;
    // Nine digits need 33 bits; the leading 1 is shifted out, leaving only the final 1.
    QTest::newRow("wraps at 32 bits") << "100000001" << 1;
    QTest::newRow("empty") << "" << 0;
}

void TestHelpers::hexToInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(HexToInt(text), value);
}

void TestHelpers::jsonEscape()
{
    QCOMPARE(JsonEscape(QStringLiteral("a/b")), QStringLiteral("a\\/b"));
    QCOMPARE(JsonEscape(QStringLiteral("say \"hi\"")), QStringLiteral("say \\\"hi\\\""));
    QCOMPARE(JsonEscape(QStringLiteral("\t\b\f\n\r\\")), QStringLiteral("\\t\\b\\f\\n\\r\\\\"));
    QCOMPARE(JsonEscape(QString(QChar(1)) + QChar(0x1F)), QStringLiteral("\\u0001\\u001F"));
    QCOMPARE(JsonEscape(QStringLiteral("é€")), QStringLiteral("é€"));
}

// numberText gives at most 15 significant digits, enough that 0.1 + 0.2 prints as 0.3. It drops
// trailing zeros and the sign of negative zero.
void TestHelpers::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 16.0 << "16";
    QTest::newRow("negative") << -8.0 << "-8";
    QTest::newRow("fraction") << 0.7 << "0.7";
    QTest::newRow("one and a half") << 1.5 << "1.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("15 digits") << 51.123456789012345 << "51.1234567890123";
    QTest::newRow("binary fraction rounding") << 0.1 + 0.2 << "0.3";
    QTest::newRow("large whole") << 123456789012345.0 << "123456789012345";
}

void TestHelpers::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::numberText(value), text);
}

void TestHelpers::splitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("comma") << "a,b" << "," << QStringList{"a", "b"};
    QTest::newRow("empty item") << "a,,b" << "," << QStringList{"a", "", "b"};
    // A trailing comma gives no final empty item, but a trailing tab does, so a tab-separated line
    // keeps its blank last cell.
    QTest::newRow("trailing comma dropped") << "a,b," << "," << QStringList{"a", "b"};
    QTest::newRow("trailing tab kept") << "a\tb\t" << "\t" << QStringList{"a", "b", ""};
    // Empty text gives an empty list, not one empty item.
    QTest::newRow("empty text") << "" << "," << QStringList{};
    QTest::newRow("leading separator") << ",a" << "," << QStringList{"", "a"};
    // The separator may be longer than one character.
    QTest::newRow("long separator") << "a<>b<>c" << "<>" << QStringList{"a", "b", "c"};
}

void TestHelpers::splitText()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, items);
    QCOMPARE(SplitText(text, separator), items);
}

void TestHelpers::unquote_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Unquote strips the outer pair of quotes and turns each doubled quote inside into one.
    QTest::newRow("quoted") << "\"abc\"" << "abc";
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\"" << "say \"hi\"";
    QTest::newRow("two characters stay") << "\"\"" << "\"";
    QTest::newRow("nested quotes") << "\"\"\"x\"\"\"" << "x";
    QTest::newRow("plain") << "abc" << "abc";
    // A quote at only one end leaves the field unchanged.
    QTest::newRow("only at one end") << "\"abc" << "\"abc";
}

void TestHelpers::unquote()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QCOMPARE(Unquote(field), text);
}

void TestHelpers::smallTextHelpers()
{
    // StripPx removes every "px" in any letter case, wherever it appears.
    QCOMPARE(StripPx(QStringLiteral("12PX")), QStringLiteral("12"));
    QCOMPARE(StripPx(QStringLiteral("1px2pX")), QStringLiteral("12"));
    QCOMPARE(StripEnds(QStringLiteral("[abc]")), QStringLiteral("abc"));
    // StripEnds drops the first and last characters, so a single character gives empty text.
    QCOMPARE(StripEnds(QStringLiteral("a")), QString());
    const QStringList table = {QStringLiteral("none"), QStringLiteral("dashed")};
    // IndexOfText ignores case and gives -1 when the text is not in the table.
    QCOMPARE(IndexOfText(QStringLiteral("Dashed"), table), 1);
    QCOMPARE(IndexOfText(QStringLiteral("double"), table), -1);
    // IncludeTrailingBackslash appends a forward slash only when one is missing, and leaves empty
    // text empty.
    QCOMPARE(IncludeTrailingBackslash(QString()), QString());
    QCOMPARE(IncludeTrailingBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
    QCOMPARE(IncludeTrailingBackslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
    QCOMPARE(LinkForStorage(QStringLiteral(" http:// ")), QString());
    QCOMPARE(LinkForStorage(QStringLiteral(" http://a.org ")), QStringLiteral("http://a.org"));
    QCOMPARE(LinkForDisplay(QStringLiteral("  ")), QStringLiteral("http://"));
    // TextToUtf16Bytes writes little-endian UTF-16 with no byte-order mark.
    QCOMPARE(TextToUtf16Bytes(QStringLiteral("Aé")), QByteArray("A\0\xE9\0", 4));
}

void TestHelpers::engineFileNames()
{
    // The flag chooses a sub-folder per id: true puts map 12 under maps/12/, false puts the data
    // file straight into the folder.
    QCOMPARE(MapFileName(QStringLiteral("/p/maps/"), 12, true), QStringLiteral("/p/maps/12/ctv5map_12.js"));
    QCOMPARE(MapDataFileName(QStringLiteral("/p/"), 12, false), QStringLiteral("/p/ctv5mapdata_12.js"));
    QCOMPARE(UserMapFileName(QStringLiteral("/p/"), 41234567, false),
             QStringLiteral("/p/ctv5usermap_41234567.js"));
}

// Builds Source with a.txt, sub/b.txt and sub/deeper/c.txt, each file holding its own relative
// name, then checks sizes, listing, copying and clearing.
void TestHelpers::folders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.path() + QStringLiteral("/Source/");
    QVERIFY(QDir().mkpath(source + QStringLiteral("sub/deeper")));
    QVERIFY(IsFolderEmpty(source + QStringLiteral("sub/deeper")));
    // A folder that does not exist counts as empty.
    QVERIFY(IsFolderEmpty(dir.path() + QStringLiteral("/missing")));
    for (const char *name : {"a.txt", "sub/b.txt", "sub/deeper/c.txt"}) {
        QFile file(source + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    // a.txt holds the five bytes "a.txt"; a missing file gives -1.
    QCOMPARE(GetFileSize64(source + QStringLiteral("a.txt")), qint64(5));
    QCOMPARE(GetFileSize64(source + QStringLiteral("none.txt")), qint64(-1));

    QStringList entries;
    ListFolder(source, entries, true);
    // The recursive listing gives five entries, a.txt, sub/, b.txt, deeper/ and c.txt, and the
    // sub-folder entry ends in a slash.
    QCOMPARE(entries.size(), 5);
    // A sub-folder's own entries follow right after it.
    const qsizetype sub = entries.indexOf(source + QStringLiteral("sub/"));
    QVERIFY(sub >= 0);
    // Joining the entries after sub/ and checking only the start proves that the next entry lies
    // inside sub/.
    QVERIFY(entries.mid(sub + 1).join(QLatin1Char('|')).startsWith(source + QStringLiteral("sub/")));
    QStringList flat;
    ListFolder(source, flat, false);
    // Without recursion only a.txt and sub/ are listed.
    QCOMPARE(flat.size(), 2);

    const QString target = dir.path() + QStringLiteral("/target");
    QVERIFY(CopyFolder(source, target));
    QFile copied(target + QStringLiteral("/sub/deeper/c.txt"));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("sub/deeper/c.txt"));
    // CopyFolder returns false when the target folder cannot be written.
    QVERIFY(!CopyFolder(source, QStringLiteral("/proc/cannot-write-here")));

    // ClearFolder removes the contents but keeps the folder itself.
    ClearFolder(target);
    QVERIFY(QDir(target).exists());
    QVERIFY(IsFolderEmpty(target));
}

// Each relative path is resolved inside /page; an empty expected path means pathInsideFolder
// refused it.
void TestHelpers::pathInsideFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("path"); // empty: refused
    QTest::newRow("file") << "mapicons/icon001.svg"
                          << "/page/mapicons/icon001.svg";
    // "." parts and doubled slashes are collapsed.
    QTest::newRow("dot parts") << "./mapicons//a.svg"
                               << "/page/mapicons/a.svg";
    QTest::newRow("parent") << "../a.svg"
                            << "";
    // Any ".." part is refused, even when the result would still lie inside the folder.
    QTest::newRow("parent inside") << "mapicons/../a.svg"
                                   << "";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "";
    QTest::newRow("drive") << "C:/a.svg"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
    // The folder itself is not a path inside it, so "." is refused like empty text.
    QTest::newRow("the folder itself") << "."
                                       << "";
    // Two dots inside a file name are not a parent part and are accepted.
    QTest::newRow("dots in a name") << "a..b.svg"
                                    << "/page/a..b.svg";
}

void TestHelpers::pathInsideFolder()
{
    QFETCH(QString, relative);
    QFETCH(QString, path);
    QCOMPARE(::pathInsideFolder(QStringLiteral("/page/"), relative), path);
    // The folder gives the same result with or without a trailing slash.
    QCOMPARE(::pathInsideFolder(QStringLiteral("/page"), relative), path);
}

void TestHelpers::newUserMapIdIsMillisecondsOfTheDay()
{
    const int id = NewUserMapId();
    // The bound is the number of milliseconds in a day, 86,400 seconds × 1,000.
    QVERIFY(id >= 0 && id < 86400000);
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
