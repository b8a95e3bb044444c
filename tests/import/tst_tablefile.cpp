// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/tablefile.h"

#include <QTest>

namespace {

// Builds UTF-16 little-endian bytes by hand, low byte then high byte of each code unit, so the
// test input does not depend on the codec under test. With mark it prepends the FF FE byte-order
// mark, and with false it gives a file the reader must recognise as UTF-16 from the bytes alone.
QByteArray utf16le(const QString &text, bool mark = true)
{
    QByteArray bytes = mark ? QByteArray("\xFF\xFE") : QByteArray();
    // Iterating a QString gives UTF-16 code units, so a character outside the basic plane would
    // come out as two surrogate units; all test text here stays inside that plane.
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// Works like utf16le but puts the high byte of each unit first and always prepends the FE FF mark.
QByteArray utf16be(const QString &text)
{
    QByteArray bytes("\xFE\xFF");
    for (QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return bytes;
}

} // namespace

class TestTableFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void notText();
    void roundTrip_data();
    void roundTrip();
    void number_data();
    void number();
    void formulasExportedAsText_data();
    void formulasExportedAsText();
    void readerReports_data();
    void readerReports();
};

// Each row gives raw file bytes and what readTableFile must detect from them alone: the separator,
// the encoding as the enum's int, and the cell grid. Most rows decode to the same plain grid, so
// only detection differs between them.
void TestTableFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<Grid>("rows");

    const Grid plain{{"Name", "Value"}, {"Côte d'Ivoire", "1.5"}};
    QTest::newRow("utf-16 le tab, the grids' own format")
        << utf16le("Name\tValue\r\nCôte d'Ivoire\t1.5\r\n") << "\t" << int(TableEncoding::Utf16Le)
        << plain;
    QTest::newRow("utf-16 be") << utf16be("Name\tValue\r\nCôte d'Ivoire\t1.5\r\n") << "\t"
                               << int(TableEncoding::Utf16Be) << plain;
    // With no mark, UTF-16 has to be inferred from the bytes themselves, and the comma must still
    // be found as the separator.
    QTest::newRow("utf-16 le without mark") << utf16le("Name,Value\nCôte d'Ivoire,1.5\n", false)
                                            << "," << int(TableEncoding::Utf16Le) << plain;
    QTest::newRow("utf-8 with mark, comma")
        << QByteArray("\xEF\xBB\xBFName,Value\r\nC\xC3\xB4te d'Ivoire,1.5\r\n") << ","
        << int(TableEncoding::Utf8) << plain;
    QTest::newRow("utf-8 without mark, semicolon, LF, no final break")
        << QByteArray("Name;Value\nC\xC3\xB4te d'Ivoire;1.5") << ";" << int(TableEncoding::Utf8)
        << plain;
    // Byte F4 alone is not valid UTF-8, so the reader falls back to Latin-1, where it decodes to
    // the same ô as the UTF-8 rows and the grid still matches plain.
    QTest::newRow("latin-1 when not utf-8") << QByteArray("Name;Value\r\nC\xF4te d'Ivoire;1.5\r\n")
                                            << ";" << int(TableEncoding::Latin1) << plain;
    // The leading sep= line names the separator and is not kept as a row.
    QTest::newRow("excel's sep= line")
        << QByteArray("sep=;\r\nName;Value\r\nC\xC3\xB4te d'Ivoire;1.5\r\n") << ";"
        << int(TableEncoding::Utf8) << plain;
    // Inside quotes the comma, the doubled quote and the CRLF all belong to the cell, so the
    // second row has exactly two cells and the line break inside stays as \r\n.
    QTest::newRow("quoted separators, quotes and line breaks")
        << QByteArray("Name,Note\r\n\"Korea, Rep.\",\"said \"\"hi\"\"\r\nline 2\"\r\n") << ","
        << int(TableEncoding::Utf8)
        << Grid{{"Name", "Note"}, {"Korea, Rep.", "said \"hi\"\r\nline 2"}};
    // Commas inside numbers of a semicolon file must not make the comma the separator.
    QTest::newRow("semicolon file with decimal commas")
        << QByteArray("Country;Value;Share\nGermany;1.234,5;0,25\nFrance;67,8;0,3\n") << ";"
        << int(TableEncoding::Utf8)
        << Grid{{"Country", "Value", "Share"},
                {"Germany", "1.234,5", "0,25"},
                {"France", "67,8", "0,3"}};
    // The empty line and the line of only separators are both dropped, " 1 " is trimmed to "1",
    // and the empty middle cell stays as empty text, so cells keep their columns.
    QTest::newRow("blank cells kept, blank lines dropped, cells trimmed")
        << QByteArray("a,b,c\n\n 1 ,,3\n,,\n") << "," << int(TableEncoding::Utf8)
        << Grid{{"a", "b", "c"}, {"1", "", "3"}};
    // The text has no separator character at all, yet the reader still returns one row per line
    // and reports tab.
    QTest::newRow("one column") << QByteArray("Name\nFrance\n") << "\t" << int(TableEncoding::Utf8)
                                << Grid{{"Name"}, {"France"}};
}

// The separator is compared as a one-character QString, and the encoding as an int, to match the
// data columns.
void TestTableFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, separator);
    QFETCH(int, encoding);
    QFETCH(Grid, rows);
    const std::optional<TableRead> read = readTableFile(bytes);
    QVERIFY(read);
    QCOMPARE(QString(read->format.separator), separator);
    QCOMPARE(int(read->format.encoding), encoding);
    QCOMPARE(read->rows, rows);
}

// readTableFile gives no value for input that is not a table: binary bytes with NUL characters, no
// bytes at all, and text of only line breaks, which leaves no rows once blank lines are dropped.
void TestTableFile::notText()
{
    // The length 16 is passed explicitly because the literal holds NUL bytes, which would
    // otherwise end the QByteArray at the first one.
    QVERIFY(!readTableFile(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0", 16)));
    QVERIFY(!readTableFile(QByteArray()));
    QVERIFY(!readTableFile(QByteArray("\n\r\n")));
}

void TestTableFile::roundTrip_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::newRow("utf-16 tab") << int(TableEncoding::Utf16Le) << "\t";
    QTest::newRow("utf-8 comma") << int(TableEncoding::Utf8) << ",";
    QTest::newRow("utf-8 semicolon") << int(TableEncoding::Utf8) << ";";
}

// Encodes a grid with encodeTableFile and reads it back with readTableFile, which must give the
// same cells and detect the same separator without being told either.
void TestTableFile::roundTrip()
{
    QFETCH(int, encoding);
    QFETCH(QString, separator);
    TableFormat format;
    format.encoding = TableEncoding(encoding);
    format.separator = separator[0];
    const bool tab = separator == "\t";
    // For the comma and semicolon runs the note holds a semicolon, quotes and a line break, so the
    // writer has to quote it; "Åland" checks non-ASCII text and the final empty cell must survive
    // the round trip.
    const Grid grid{
        {"Name", "Note"}, {"Korea, Rep.", tab ? "a \"b\"" : "x;y \"q\"\nz"}, {"Åland", ""}};
    const std::optional<TableRead> read = readTableFile(encodeTableFile(grid, format));
    QVERIFY(read);
    QCOMPARE(read->rows, grid);
    QCOMPARE(read->format.separator, format.separator);
}

// Each row gives the text, whether the comma is the decimal mark, whether parseDataNumber must
// accept the text, and the value it must give.
void TestTableFile::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("point") << "1.5" << false << true << 1.5;
    QTest::newRow("groups and point") << "1,234,567.25" << false << true << 1234567.25;
    // With decimalComma false, "1,5" is refused outright rather than read as 1.5 or as 15.
    QTest::newRow("comma under point is no number") << "1,5" << false << false << 0.0;
    QTest::newRow("comma") << "1,5" << true << true << 1.5;
    QTest::newRow("groups and comma") << "1.234.567,25" << true << true << 1234567.25;
    QTest::newRow("spaced groups") << "1 234 567,25" << true << true << 1234567.25;
    QTest::newRow("no-break space groups") << "12\u00A0345" << false << true << 12345.0;
    // A trailing percent sign is dropped, not divided out: "-12.5%" gives -12.5.
    QTest::newRow("negative, percent") << "-12.5%" << false << true << -12.5;
    QTest::newRow("exponent") << "1.5e3" << false << true << 1500.0;
    QTest::newRow("short group") << "1,23" << true << true << 1.23;
    // With a decimal comma the point groups digits, but here only two digits follow it, so the
    // text is refused.
    QTest::newRow("bad group") << "1.23,5" << true << false << 0.0;
    // "..", like "n/a" and empty text, is refused rather than read as zero.
    QTest::newRow("statistics gap") << ".." << false << false << 0.0;
    QTest::newRow("n/a") << "n/a" << false << false << 0.0;
    QTest::newRow("empty") << "" << false << false << 0.0;
}

void TestTableFile::number()
{
    QFETCH(QString, text);
    QFETCH(bool, decimalComma);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> parsed = parseDataNumber(text, decimalComma);
    // The value is compared only when the text is accepted.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// Each row pairs a cell with what exportedCell must make of it: a leading =, +, - or @ that starts
// a formula gets an apostrophe in front, while signed numbers, plain text, an = inside the text,
// empty text and a lone dash stay as they are.
void TestTableFile::formulasExportedAsText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("exported");
    QTest::newRow("formula") << "=HYPERLINK(\"http://x.org\",\"a\")"
                             << "'=HYPERLINK(\"http://x.org\",\"a\")";
    QTest::newRow("command") << "+cmd|' /C calc'!A0"
                             << "'+cmd|' /C calc'!A0";
    QTest::newRow("minus formula") << "-2+3+cmd|' /C calc'!A0"
                                   << "'-2+3+cmd|' /C calc'!A0";
    QTest::newRow("at") << "@SUM(1+1)"
                        << "'@SUM(1+1)";
    QTest::newRow("negative number stays") << "-12.5"
                                           << "-12.5";
    QTest::newRow("signed number stays") << "+3"
                                         << "+3";
    QTest::newRow("decimal comma stays") << "-1,5"
                                         << "-1,5";
    QTest::newRow("plain text") << "France"
                                << "France";
    QTest::newRow("inside is fine") << "a=b"
                                    << "a=b";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("a lone dash for no data") << "-"
                                             << "-";
}

// Cells a spreadsheet would run are written as text, in both export formats; reading keeps
// cells as they are.
void TestTableFile::formulasExportedAsText()
{
    QFETCH(QString, cell);
    QFETCH(QString, exported);
    QCOMPARE(exportedCell(cell), exported);
    TableFormat csv;
    csv.encoding = TableEncoding::Utf8;
    csv.separator = u';';
    const std::optional<TableRead> read = readTableFile(encodeTableFile({{"Name"}, {cell}}, csv));
    QVERIFY(read);
    // The apostrophe survives a CSV round trip, so the file holds the protected form and reading
    // does not strip it.
    QCOMPARE(read->rows.value(1).value(0), exported);
    // EncodeDataFile writes the UTF-16 little-endian format with CRLF line ends; the file must end
    // with the exported cell, compared without a mark because it is the file's tail.
    QVERIFY(EncodeDataFile({{"Name"}, {cell}}).endsWith(utf16le(exported + "\r\n", false)));
    // A plain UTF-16 file read back gives the cell as typed, only trimmed, so the apostrophe is
    // added on export alone. value(0, "") gives empty text when the row has no cell.
    QCOMPARE(readTableFile(utf16le("Name\r\n" + cell + "\r\n"))->rows.value(1).value(0, ""),
             cell.trimmed());
}

// Each row gives bytes and the reader's reports: the line of a quote left open, 0 when none is,
// the indexes of rows cut to the header's width, and the 1-based line each kept row starts on.
void TestTableFile::readerReports_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("unclosedQuoteLine");
    QTest::addColumn<QList<int>>("trimmedRows");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("clean") << QByteArray("a,b\r\n1,2\r\n3,4\r\n") << 0 << QList<int>{}
                           << QList<int>{1, 2, 3};
    QTest::newRow("unclosed quote on line 3") << QByteArray("a,b\r\n1,2\r\n3,\"4\r\n5,6\r\n7,8\r\n")
                                              << 3 << QList<int>{} << QList<int>{1, 2, 3};
    QTest::newRow("closed quote over two lines")
        << QByteArray("a,b\n1,\"x\ny\"\n3,4\n") << 0 << QList<int>{} << QList<int>{1, 2, 4};
    QTest::newRow("long rows after a blank line")
        << QByteArray("a,b\r\n1,2,3\r\n\r\n4,5\r\n6,7,8,9\r\n") << 0 << QList<int>{1, 3}
        << QList<int>{1, 2, 4, 5};
}

// What the reader had to make of a table: a quote that took the rest of the file, rows cut to
// the header's cells, and the line each row starts on for the messages.
void TestTableFile::readerReports()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, unclosedQuoteLine);
    QFETCH(QList<int>, trimmedRows);
    QFETCH(QList<int>, lines);
    const std::optional<TableRead> read = readTableFile(bytes);
    QVERIFY(read);
    QCOMPARE(read->unclosedQuoteLine, unclosedQuoteLine);
    QCOMPARE(read->trimmedRows, trimmedRows);
    QCOMPARE(read->lines, lines);
    // Whatever the input, no row may be longer than the header row.
    for (const QStringList &row : read->rows)
        QVERIFY(row.size() <= read->rows[0].size());
}

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
