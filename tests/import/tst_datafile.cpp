// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/datafile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the bytes of a UTF-16 little-endian file: the two-byte byte-order mark, then each QChar
// as its low byte followed by its high byte, so "A" becomes FF FE 41 00. Iterating a QString
// yields UTF-16 units, so a character outside the basic plane is written as its two surrogate
// units in turn.
QByteArray utf16File(const QString &text)
{
    // Written without an explicit length because neither mark byte is zero; the tests in
    // notUnicode show that leaving this mark out, or using another one, makes every reader reject
    // the bytes.
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// Line-count rule that accepts every count, for tests that only care about the encoding or the
// number of columns.
const LineCountRule kAnyLines = [](int) {
    return true;
};

} // namespace

// Qt Test fixture: each slot with a _data partner runs once per row added there, and QFETCH reads
// that row's columns by name and type.
class TestDataFile : public QObject
{
    Q_OBJECT

private slots:
    void notUnicode_data();
    void notUnicode();
    void decodeEnd_data();
    void decodeEnd();
    void split_data();
    void split();
    void cleanField_data();
    void cleanField();
    void check_data();
    void check();
    void readFixture();
    void encodeExample();
    void encodeRoundTrip();
    void clipboardText();
    void clipboardLines_data();
    void clipboardLines();
    void clipboardRowsAndCheck();
    void normalizeMultiLine_data();
    void normalizeMultiLine();
    void markerFileLimit();
    void sampleMarkerFiles();
    void cliShow();
};

// Every row here must be refused: a big-endian mark, little-endian text with no mark, a UTF-8
// mark, a single byte that is only half a mark, and no bytes at all.
void TestDataFile::notUnicode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The explicit length 8 is needed because the literal holds NUL bytes, where the
    // QByteArray(const char *) constructor would stop.
    QTest::newRow("big-endian mark") << QByteArray("\xFE\xFF\0A\0\t\0B", 8);
    QTest::newRow("no mark") << QByteArray("A\0\t\0B\0", 6);
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                              "A\tB");
    QTest::newRow("one byte") << QByteArray("\xFF");
    QTest::newRow("empty") << QByteArray();
}

// All three entry points must agree on the same bytes: decoding and reading give no value, and the
// check reports dfNotUnicode even with a rule that accepts every line count.
void TestDataFile::notUnicode()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(DecodeDataFile(bytes), std::nullopt);
    QCOMPARE(CheckDataFile(bytes, kAnyLines, 2), dfNotUnicode);
    QCOMPARE(readDataFile(bytes), std::nullopt);
}

// Expected decoding: a trailing LF goes but the CR before it stays, text without a final break
// loses nothing, a lone mark gives an empty string, a trailing odd byte is dropped and characters
// beyond Latin-1 come through intact.
void TestDataFile::decodeEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF end: the LF goes")
        << utf16File(QStringLiteral("A\tB\r\n")) << QStringLiteral("A\tB\r");
    QTest::newRow("no final break keeps the last character")
        << utf16File(QStringLiteral("A\tB")) << QStringLiteral("A\tB");
    QTest::newRow("only the mark") << QByteArray("\xFF\xFE") << QString();
    // "AB" encodes to six bytes with the mark; the appended 'C' makes seven, and that unpaired
    // last byte must not become a character.
    QTest::newRow("odd byte dropped")
        << (utf16File(QStringLiteral("AB")) + 'C') << QStringLiteral("AB");
    QTest::newRow("non-Latin") << utf16File(QStringLiteral("Zürich\t東京"))
                               << QStringLiteral("Zürich\t東京");
}

void TestDataFile::decodeEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeDataFile(bytes), std::optional<QString>(text));
}

// Splitting expectations: two adjacent tabs give an empty middle field, a trailing tab gives an
// empty last field, a final CR LF adds no empty row, and a lone LF does not end a line, so it
// stays inside the field.
void TestDataFile::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("two tabs") << QStringLiteral("a\t\tb") << QList<QStringList>{{"a", "", "b"}};
    QTest::newRow("trailing tab") << QStringLiteral("a\tb\t") << QList<QStringList>{{"a", "b", ""}};
    QTest::newRow("final CR LF") << QStringLiteral("a\tb\r\nc\td\r\n")
                                 << QList<QStringList>{{"a", "b"}, {"c", "d"}};
    QTest::newRow("lone LF stays in a field")
        << QStringLiteral("a\nb\tc") << QList<QStringList>{{"a\nb", "c"}};
}

// Splits the text into lines with dataFileLines and each line into fields, then compares the whole
// grid at once.
void TestDataFile::split()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    QList<QStringList> result;
    for (const QString &line : dataFileLines(text))
        result.append(dataFileFields(line));
    QCOMPARE(result, rows);
}

// Cleaning expectations: spreadsheet-style quoting is fully stripped, a doubled quote inside
// becomes one, a field of just two quotes gives one quote, trailing blanks, tabs and CR are
// removed while leading blanks stay, and an empty field stays empty.
void TestDataFile::cleanField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clean");
    QTest::newRow("spreadsheet-quoted word")
        << QStringLiteral("\"\"\"word\"\"\"") << QStringLiteral("word");
    QTest::newRow("doubled quote inside") << QStringLiteral("x\"\"y") << QStringLiteral("x\"y");
    QTest::newRow("quoted") << QStringLiteral("\"a b\"") << QStringLiteral("a b");
    QTest::newRow("trailing blanks and CR") << QStringLiteral("abc \t\r") << QStringLiteral("abc");
    QTest::newRow("leading blanks stay") << QStringLiteral("  abc") << QStringLiteral("  abc");
    QTest::newRow("two quotes") << QStringLiteral("\"\"") << QStringLiteral("\"");
    QTest::newRow("empty") << QString() << QString();
}

void TestDataFile::cleanField()
{
    QFETCH(QString, field);
    QFETCH(QString, clean);
    QCOMPARE(CleanField(field), clean);
}

// The result column holds the enum as an int so QCOMPARE in check() can compare plain ints.
void TestDataFile::check_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("requiredLines"); // 0: any number
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("result");
    // Three lines of two fields, each ended by CR LF; the header line counts as a line, so 3 is
    // the valid line count.
    const QByteArray threeLines = utf16File(QStringLiteral("A\tB\r\n1\t2\r\n3\t4\r\n"));
    QTest::newRow("valid") << threeLines << 3 << 2 << int(dfValid);
    QTest::newRow("valid, any lines") << threeLines << 0 << 2 << int(dfValid);
    QTest::newRow("wrong line count") << threeLines << 4 << 2 << int(dfWrongLineCount);
    QTest::newRow("wrong column count") << threeLines << 3 << 3 << int(dfWrongFieldCount);
    // Both counts are wrong in this row and dfWrongLineCount is expected, so the line-count check
    // must run before the field check.
    QTest::newRow("line count first") << threeLines << 4 << 3 << int(dfWrongLineCount);
    // A header of three fields against 2 columns fails, so the header's fields are checked like
    // any other line.
    QTest::newRow("header counted")
        << utf16File(QStringLiteral("A\tB\tC\r\n1\t2\r\n")) << 0 << 2 << int(dfWrongFieldCount);
    // The trailing tab makes an empty third field in the data row, which satisfies 3 columns.
    QTest::newRow("trailing tab is a column")
        << utf16File(QStringLiteral("A\tB\tC\r\n1\t2\t\r\n")) << 0 << 3 << int(dfValid);
    // A last line without a break still counts, giving the required two lines.
    QTest::newRow("no final break")
        << utf16File(QStringLiteral("A\tB\r\n1\t2")) << 2 << 2 << int(dfValid);
    // A big-endian mark is refused as dfNotUnicode before any line or column counting.
    QTest::newRow("big-endian") << QByteArray("\xFE\xFF\0A", 4) << 0 << 1 << int(dfNotUnicode);
}

void TestDataFile::check()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, requiredLines);
    QFETCH(int, columns);
    QFETCH(int, result);
    // Turns the row's number into a rule: 0 accepts any count, any other value demands exactly
    // that many lines.
    const LineCountRule rule = [requiredLines](int lines) {
        return requiredLines == 0 || lines == requiredLines;
    };
    QCOMPARE(int(CheckDataFile(bytes, rule, columns)), result);
}

// Reads a fixture file; the last expected row shows quote cleaning giving x"y and an empty
// trailing Color cell kept as an empty field.
void TestDataFile::readFixture()
{
    QFile file(QStringLiteral(TESTDATA "import/regions.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto grid = readDataFile(file.readAll());
    QVERIFY(grid);
    const Grid expected = {{"ID", "Name", "Color"},
                           {"US-CA", "California", "#FF0000"},
                           {"US-NY", "New York", "#00FF00"},
                           {"US-TX", "x\"y", ""}};
    QCOMPARE(*grid, expected);

    // A second fixture with no final line break must still read both rows.
    QFile last(QStringLiteral(TESTDATA "import/noendbreak.txt"));
    QVERIFY(last.open(QIODevice::ReadOnly));
    QCOMPARE(*readDataFile(last.readAll()), Grid({{"A", "B"}, {"1", "2"}}));
}

// Size worked out: the 2-byte mark plus the ten characters A, tab, B, CR, LF, 1, tab, 2, CR, LF at
// 2 bytes each gives 22, so every row, the last one included, ends in CR LF.
void TestDataFile::encodeExample()
{
    const QByteArray bytes = EncodeDataFile({{"A", "B"}, {"1", "2"}});
    QCOMPARE(bytes.size(), 22);
    QCOMPARE(bytes, QByteArray("\xFF\xFE"
                               "A\0\t\0B\0\r\0\n\0"
                               "1\0\t\0"
                               "2\0\r\0\n\0",
                               22));
}

void TestDataFile::encodeRoundTrip()
{
    // Cells are written unchanged, blanks included; reading cleans trailing blanks only.
    const Grid grid = {{"ID", "Infobox"}, {"FR", "<b>Paris</b> é  "}, {"DE", ""}};
    const QByteArray bytes = EncodeDataFile(grid);
    // The cell's two trailing spaces must be written before the row's CR: the bytes 20 00 20 00 0D
    // 00, given with length 6 because of the NULs.
    QVERIFY(bytes.contains(QByteArray("\x20\0\x20\0\r\0", 6)));
    QCOMPARE(CheckDataFile(bytes, kAnyLines, 2), dfValid);
    // Reading drops only the trailing blanks of "é  "; the markup and the accented letter stay.
    const Grid expected = {{"ID", "Infobox"}, {"FR", "<b>Paris</b> é"}, {"DE", ""}};
    QCOMPARE(*readDataFile(bytes), expected);
}

// Expected clipboard text: trailing blanks and tabs in cells are trimmed and leading blanks stay,
// fields are joined by a tab, and each row, the last one included, ends in CR LF; an empty grid
// gives an empty string.
void TestDataFile::clipboardText()
{
    QCOMPARE(GridToClipboardText({{"A ", "B\t"}, {" 1", "2  "}}),
             QStringLiteral("A\tB\r\n 1\t2\r\n"));
    QCOMPARE(GridToClipboardText({}), QString());
}

// Line splitting accepts CR LF, LF or a lone CR, keeps an empty line in the middle, adds no empty
// line after a final break, and reads LF followed by CR as two breaks with an empty line between.
void TestDataFile::clipboardLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CR") << QStringLiteral("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("empty line kept") << QStringLiteral("a\n\nb\n") << QStringList{"a", "", "b"};
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestDataFile::clipboardLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // The :: prefix reaches the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::clipboardLines(text), lines);
}

void TestDataFile::clipboardRowsAndCheck()
{
    // A header line of three fields and a data row of two, padded with blanks and with one field
    // in quotes.
    const QString text = QStringLiteral("ID\tName\textra\n US \t \"New York\" \n");
    // Fields are trimmed at both ends and keep their quotes.
    QCOMPARE(clipboardRows(text), Grid({{"ID", "Name", "extra"}, {"US", "\"New York\""}}));
    // The header line is not examined for its fields.
    QCOMPARE(checkClipboardText(text, kAnyLines, 2), dfValid);
    // Three columns fails because the data row has only two fields; unlike CheckDataFile, the
    // header's three fields do not satisfy or break this check.
    QCOMPARE(checkClipboardText(text, kAnyLines, 3), dfWrongFieldCount);
    // The text has two lines, so a rule that wants three reports dfWrongLineCount.
    QCOMPARE(checkClipboardText(
                 text, [](int lines) { return lines == 3; }, 2),
             dfWrongLineCount);
}

// Normalizing expectations: each line break becomes <br>, a tab becomes four spaces, blanks before
// a break and a final break are removed; a cell with no break comes back unchanged, blanks at both
// ends included.
void TestDataFile::normalizeMultiLine_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("LF") << QStringLiteral("A\nB") << QStringLiteral("A<br>B");
    QTest::newRow("CR LF and tab")
        << QStringLiteral("A\tB\r\nC  \r\n") << QStringLiteral("A    B<br>C");
    QTest::newRow("plain cell untouched") << QStringLiteral("  A  ") << QStringLiteral("  A  ");
}

void TestDataFile::normalizeMultiLine()
{
    QFETCH(QString, cell);
    QFETCH(QString, normalized);
    QCOMPARE(normalizeMultiLineText(cell), normalized);
    // The encoded size must be even, as the mark and each UTF-16 unit are two bytes; an odd size
    // would mean a broken character.
    QCOMPARE(EncodeDataFile({{normalizeMultiLineText(cell)}}).size() % 2, 0);
}

// A file of exactly kMarkerDataFileLimit bytes must not count as too large, one byte more must,
// and a file that does not exist must not.
void TestDataFile::markerFileLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("markers.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize grows the empty file to the limit without writing any content.
    QVERIFY(file.resize(kMarkerDataFileLimit));
    file.close();
    QVERIFY(!markerDataFileTooLarge(path));
    QVERIFY(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    QVERIFY(markerDataFileTooLarge(path));
    QVERIFY(!markerDataFileTooLarge(dir.filePath(QStringLiteral("missing.txt"))));
}

// Creates four empty files in a datafile subfolder; only the names ending in _marker.txt are
// expected back, as full paths with a_marker before cities_marker, while pie.txt and a bare
// marker.txt are left out.
void TestDataFile::sampleMarkerFiles()
{
    QTemporaryDir dir;
    for (const char *name : {"cities_marker.txt", "a_marker.txt", "pie.txt", "marker.txt"}) {
        QDir().mkpath(dir.filePath(QStringLiteral("datafile")));
        QFile file(dir.filePath(QStringLiteral("datafile/") + QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The trailing slash lets the folder and a file name be joined by plain concatenation.
    const QString folder = dir.filePath(QStringLiteral("datafile/"));
    QCOMPARE(sampleMarkerDataFiles(dir.path()),
             QStringList({folder + QStringLiteral("a_marker.txt"),
                          folder + QStringLiteral("cities_marker.txt")}));
    // A folder that does not exist gives an empty list rather than an error.
    QCOMPARE(sampleMarkerDataFiles(dir.filePath(QStringLiteral("none"))), QStringList());
}

void TestDataFile::cliShow()
{
    QProcess cli;
    cli.start(QStringLiteral(CLI_PATH), {QStringLiteral("datafile"), QStringLiteral("show"),
                                         QStringLiteral(TESTDATA "import/regions.txt")});
    // Waits with the default timeout; a run that has not finished by then fails the test here.
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    // Standard output is each row's cleaned fields joined by tabs, with LF line ends and a
    // trailing tab for the empty Color cell.
    QCOMPARE(cli.readAllStandardOutput(),
             QByteArray("ID\tName\tColor\nUS-CA\tCalifornia\t#FF0000\nUS-NY\tNew "
                        "York\t#00FF00\nUS-TX\tx\"y\t\n"));

    // A big-endian file and one with no mark must both exit with code 3, print nothing on standard
    // output and write the two-line message on standard error.
    for (const char *name : {"import/bigendian.txt", "import/nobom.txt"}) {
        const QString path = QStringLiteral(TESTDATA) + QString::fromLatin1(name);
        // The same QProcess is started again once the earlier run has finished.
        cli.start(QStringLiteral(CLI_PATH),
                  {QStringLiteral("datafile"), QStringLiteral("show"), path});
        QVERIFY(cli.waitForFinished());
        QCOMPARE(cli.exitCode(), 3);
        QCOMPARE(cli.readAllStandardOutput(), QByteArray());
        // The program's message, then which file and what to do about it.
        QCOMPARE(cli.readAllStandardError(),
                 "Fail to update! This is not a valid unicode text format file\n" + path.toUtf8() +
                     ": not UTF-16 text; save it as Unicode text (UTF-16 LE)\n");
    }

    cli.start(QStringLiteral(CLI_PATH), {QStringLiteral("datafile"), QStringLiteral("show"),
                                         QStringLiteral(TESTDATA "import/missing.txt")});
    QVERIFY(cli.waitForFinished());
    // A file that does not exist gives exit code 1, distinct from the code 3 used for text in the
    // wrong encoding.
    QCOMPARE(cli.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
