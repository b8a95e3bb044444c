// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/files.h"
#include "base/pagefiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty array when the file cannot be opened, so a check on a missing or unwritten file
// fails as a comparison and does not stop the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void userMapEnvelope_data();
    void userMapEnvelope();
    void pageTemplate_data();
    void pageTemplate();
    void safeWriting();

private:
    // One temporary directory serves every slot for the life of the test object. The files written
    // in it stay between data rows, so each pageTemplate row overwrites the template.html and
    // page.html left by the row before.
    QTemporaryDir mDir;
};

void TestFiles::userMapEnvelope_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("as written") << QByteArray("ctv5.initUserMap({\"id\":1});")
                                << QByteArray("{\"id\":1}");
    // Neither end is compared: only their lengths count.
    QTest::newRow("other prefix") << QByteArray("xxxxxxxxxxxxxxxxx[1]);") << QByteArray("[1]");
    // Editors and our own template files end the file with a line break.
    QTest::newRow("line break after")
        << QByteArray("ctv5.initUserMap({});\r\n") << QByteArray("{}");
    // A leading UTF-8 byte-order mark is expected to be dropped before the ends are cut off, so
    // the JSON text is just "{}".
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "ctv5.initUserMap({});")
                                     << QByteArray("{}");
    // With nothing between the two ends the text is empty. A file shorter than the two ends
    // together also gives an empty array rather than a negative length.
    QTest::newRow("just the ends") << QByteArray("ctv5.initUserMap();") << QByteArray();
    QTest::newRow("shorter than the ends") << QByteArray("ctv5.init") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestFiles::userMapEnvelope()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, json);
    QCOMPARE(userMapJsonText(file), json);
    // The reverse direction does not depend on the row: userMapFileBytes wraps JSON in the same
    // prefix and suffix that userMapJsonText removes.
    QCOMPARE(userMapFileBytes("{\"a\":[]}"), QByteArray("ctv5.initUserMap({\"a\":[]});"));
}

void TestFiles::pageTemplate_data()
{
    QTest::addColumn<QByteArray>("templateBytes");
    QTest::addColumn<QByteArray>("page");
    // Every filled page starts with the UTF-8 byte-order mark, even when the template is empty
    // (the "empty" row gives only the mark).
    const QByteArray mark("\xEF\xBB\xBF");
    QTest::newRow("every occurrence") << QByteArray("%_A_%-%_A_%") << mark + "1-1";
    // Placeholders match case-sensitively, so %_a_% is left as it stands.
    QTest::newRow("case matters") << QByteArray("%_a_%%_A_%") << mark + "%_a_%1";
    // Each placeholder is replaced over the result of the one before: %_B_% brings in %_C_%.
    QTest::newRow("in order") << QByteArray("%_B_%%_A_%") << mark + "21";
    // A template that already starts with the mark does not get a second one, and its UTF-8 bytes
    // (é as C3 A9) pass through unchanged.
    QTest::newRow("template's own mark") << mark + "é %_B_%" << mark + "\xC3\xA9 2";
    QTest::newRow("no placeholders") << QByteArray("<p>") << mark + "<p>";
    QTest::newRow("empty") << QByteArray() << mark;
}

void TestFiles::pageTemplate()
{
    QFETCH(QByteArray, templateBytes);
    QFETCH(QByteArray, page);
    // The order of this list matters: %_B_% becomes %_C_%, which the later %_C_% entry then turns
    // into 2. That is how the "in order" row gets "21".
    const PagePlaceholders values = {{QStringLiteral("%_A_%"), QStringLiteral("1")},
                                     {QStringLiteral("%_B_%"), QStringLiteral("%_C_%")},
                                     {QStringLiteral("%_C_%"), QStringLiteral("2")}};
    QCOMPARE(fillPageTemplate(templateBytes, values), page);

    const QString source = mDir.filePath(QStringLiteral("template.html"));
    const QString target = mDir.filePath(QStringLiteral("page.html"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(templateBytes);
    file.close();
    QVERIFY(writePageFromTemplate(source, target, values));
    QCOMPARE(readAll(target), page);
    // The source is missing, so the call must fail with a FileError naming it, and the target must
    // keep the page written just before.
    const Result missing =
        writePageFromTemplate(mDir.filePath(QStringLiteral("none.html")), target, values);
    QCOMPARE(missing.kind(), Result::FileError);
    QVERIFY(missing.message().contains(QStringLiteral("none.html")));
    QCOMPARE(readAll(target), page);
}

void TestFiles::safeWriting()
{
    const QString path = mDir.filePath(QStringLiteral("file.txt"));
    QVERIFY(writeFileSafely(path, "first"));
    // A second write to the same path replaces the first content completely.
    QVERIFY(writeFileSafely(path, "second"));
    QCOMPARE(readAll(path), QByteArray("second"));
    QByteArray bytes;
    QVERIFY(readWholeFile(path, bytes));
    QCOMPARE(bytes, QByteArray("second"));

    // Its parent directory does not exist, so both writing and reading must report FileError, and
    // the write's message must name the path.
    const QString nowhere = mDir.filePath(QStringLiteral("missing/file.txt"));
    const Result failed = writeFileSafely(nowhere, "x");
    QCOMPARE(failed.kind(), Result::FileError);
    QVERIFY(failed.message().contains(nowhere));
    QCOMPARE(readWholeFile(nowhere, bytes).kind(), Result::FileError);

    // A copy replaces the target only when the source could be read.
    const QString copy = mDir.filePath(QStringLiteral("copy.txt"));
    QVERIFY(copyFileSafely(path, copy));
    QCOMPARE(readAll(copy), QByteArray("second"));
    // The source cannot be read, so the copy fails and copy.txt still holds "second".
    QCOMPARE(copyFileSafely(nowhere, copy).kind(), Result::FileError);
    QCOMPARE(readAll(copy), QByteArray("second"));
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
