// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-cli given what a careless or hostile user gives it: numbers out of range, files
// that do not exist, texts with control characters and tables that are not what they claim.
#include "../project/fixtures.h"
#include "clirun.h"

#include "project/lifecycle.h"

#include <QTemporaryDir>
#include <QTest>

// Runs cartavo-cli through cli() against one project that initTestCase saves with a title holding
// a NUL, a line separator (U+2028) and a tab. Every slot reads mProject and mDir, so initTestCase
// has to succeed first.
class TestCliHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void controlCharactersStayOnTheirLine();
    void tableWarnings_data();
    void tableWarnings();

private:
    // Every file of these tests lives in the one temporary folder, which is removed together with
    // the object.
    QString path(const QString &name) const { return mDir.filePath(name); }
    // Encodes text as UTF-16 little-endian behind the byte order mark FF FE, low byte before high
    // byte for each code unit: 'A' (0x0041) becomes 41 00 and U+2028 becomes 28 20.
    static QByteArray utf16(const QString &text)
    {
        QByteArray bytes("\xFF\xFE");
        for (const QChar c : text)
            bytes += QByteArray(1, char(c.unicode() & 0xFF)) + char(c.unicode() >> 8);
        return bytes;
    }

    QTemporaryDir mDir;
    // The file name that SaveProject reports, which the slots pass to the CLI.
    QString mProject;
};

void TestCliHostile::initTestCase()
{
    QVERIFY(mDir.isValid());
    // A title with a NUL, a line separator and a tab, as a hostile project could carry.
    const ProjectFolders folders(QStringLiteral(PROGRAMDIR), path(QStringLiteral("work")));
    QVERIFY(folders.createWorkingFolders());
    ProjectOutcome made = NewProjectFromTemplate(folders, 101, 1, true);
    QVERIFY(made);
    // The NUL, U+2028 and tab have to survive the save, so that the output checks below have
    // something to escape.
    made.project->UserMap->title = QStringLiteral("A") + QChar(0) + QStringLiteral("B") +
                                   QChar(0x2028) + QStringLiteral("C\tD");
    const ProjectOutcome saved = SaveProject(*made.project, folders, path("world.cv5"));
    QVERIFY(saved);
    mProject = saved.fileName;
}

void TestCliHostile::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    const QString usermap = QStringLiteral(SAMPLEDATA "ctv5usermap_41234567.js");
    const QString dir = mDir.path();
    // Theme numbers are checked: 12 is taken with 0, while 0, 13 and 99999 are refused with the
    // usage code 64.
    QTest::newRow("theme 13") << QStringList{"theme", "13", usermap} << 64;
    QTest::newRow("theme 99999") << QStringList{"theme", "99999", usermap} << 64;
    QTest::newRow("theme 0") << QStringList{"theme", "0", usermap} << 64;
    QTest::newRow("theme 12") << QStringList{"theme", "12", usermap} << 0;
    // A port that is not a number, 0, or as high as 99999 is refused with 64.
    QTest::newRow("ftp port text")
        << QStringList{"ftp", "upload", dir, "--host", "127.0.0.1", "--port", "abc"} << 64;
    QTest::newRow("ftp port too high")
        << QStringList{"ftp", "upload", dir, "--host", "127.0.0.1", "--port", "99999"} << 64;
    QTest::newRow("ftp port 0") << QStringList{"ftp",       "upload", dir, "--host",
                                               "127.0.0.1", "--port", "0"}
                                << 64;
    // A data file that does not exist is a failure of the run, code 1, unlike the usage errors
    // above. PROJECT is a placeholder that exitCodes swaps for the saved project.
    QTest::newRow("import data that does not exist")
        << QStringList{"import", "regions",    "PROJECT", dir + "/none.csv", "--key",
                       "iso3",   "--key-type", "iso3",    "--set",           "link=link"}
        << 1;
}

void TestCliHostile::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    // replaceInStrings swaps the placeholder in every argument, including any that only contains
    // it.
    args.replaceInStrings(QStringLiteral("PROJECT"), mProject);
    const Run run = cli(args);
    QCOMPARE(run.code, code);
    // Any failing run must leave standard output empty and say something on the error stream.
    if (code != 0) {
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }
}

// Line-based output: a NUL or a line separator in a text must not end or split its record.
void TestCliHostile::controlCharactersStayOnTheirLine()
{
    const Run info = cli({"project", "info", mProject});
    QCOMPARE(info.code, 0);
    // Neither a raw NUL nor the UTF-8 bytes of U+2028 (E2 80 A8) may reach the output.
    QVERIFY(!info.out.contains('\0'));
    QVERIFY(!info.out.contains("\xE2\x80\xA8"));
    QVERIFY2(info.out.contains("\ntitle\tA\\u0000B\\u2028C D\n"), info.out.constData());
    // Eleven newlines in all: the title's characters added no line of their own.
    QCOMPARE(info.out.count('\n'), 11);

    const QString data = path(QStringLiteral("cells.txt"));
    // The cell file is UTF-16 with a BOM and CRLF line ends. Its second row holds a NUL, U+2028
    // and an ESC followed by an escape sequence.
    ProjectFixtures::writeFile(
        data, utf16(QStringLiteral("Name\tNote\r\nx") + QChar(0) + QStringLiteral("y\tp") +
                    QChar(0x2028) + QStringLiteral("q") + QChar(0x1B) + QStringLiteral("[2J\r\n")));
    const Run shown = cli({"datafile", "show", data});
    QCOMPARE(shown.code, 0);
    QCOMPARE(shown.out, QByteArray("Name\tNote\nx\\u0000y\tp\\u2028q\\u001B[2J\n"));
}

void TestCliHostile::tableWarnings_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("warning");
    QTest::newRow("unclosed quote")
        << QByteArray("iso3,link\r\nFRA,\"https://example.org/fr\r\nDEU,https://example.org/de\r\n")
        << QByteArray("line 2: a quote opens a cell and is never closed");
    QTest::newRow("row longer than the header")
        << QByteArray("iso3,link\r\nDEU,https://example.org/de\r\n\r\nFRA,https://example.org/"
                      "fr,surplus,more\r\n")
        << QByteArray("line 4 has more cells than the header; the extra cells were left out");
}

// The reader's surprises are reported, with the line of the file they are on.
void TestCliHostile::tableWarnings()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, warning);
    const QString data = path(QStringLiteral("table.csv"));
    ProjectFixtures::writeFile(data, table);
    const QString out = path(QStringLiteral("joined.cv5"));
    // --out writes to a separate file, so mProject stays as saved for the other slots.
    const Run run = cli({"import", "regions", mProject, data, "--key", "iso3", "--key-type", "iso3",
                         "--set", "link=link", "--out", out});
    QCOMPARE(run.code, 0);
    // A table the reader had to guess at does not fail the import. The run still exits 0 and the
    // warning is on the error stream, which the failure message prints.
    QVERIFY2(run.err.contains(warning), run.err.constData());
}

QTEST_GUILESS_MAIN(TestCliHostile)
#include "tst_cli_hostile.moc"
