// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project.h"
#include "visualisation/colortheme.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Turns a hex literal such as "#123456" into a TColor through ColorFromHex, so every expected
// colour in the tests can be written as text.
TColor hex(const char *text)
{
    return ColorFromHex(QString::fromLatin1(text));
}

// A map whose regions were added in the order 30, 10, 20, ... so that document order and
// id order differ.
void addRegions(TcvUserMap &map, int count)
{
    for (int i = 0; i < count; ++i) {
        // For a count of 6 the ids come 60, 50, 40, 30, 20, 10 in that order, so the order of
        // adding runs opposite to rising id order.
        TcvGeometryItem *region = map.map.geometry.GetOrAdd((count - i) * 10);
        // Every region starts with the same non-theme fill and hover colour, so any different
        // value read later can only come from the applied theme.
        region->fill = hex("#123456");
        region->fill_mouseover = hex("#654321");
    }
}

} // namespace

// Each slot ending in _data fills a QtTest table, and QtTest then runs the slot of the same name
// once per row with that row's values fetched by QFETCH.
class TestColorTheme : public QObject
{
    Q_OBJECT

private slots:
    void cyclingThemes_data();
    void cyclingThemes();
    void singleColourThemes_data();
    void singleColourThemes();
    void numbersOutsideChangeNothing_data();
    void numbersOutsideChangeNothing();
    void cliTheme();
};

// Themes 11 and 12 cycle four fills over the regions: with six regions the fifth and sixth
// expected fills repeat the first and second.
void TestColorTheme::cyclingThemes_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QStringList>("fills");
    QTest::newRow("11") << 11 << QStringList{"#F1A7A7", "#F1EAA7", "#DAEEAA",
                                             "#A7C5F1", "#F1A7A7", "#F1EAA7"};
    QTest::newRow("12") << 12 << QStringList{"#83C453", "#FBD78F", "#F9BB59",
                                             "#DCE092", "#83C453", "#FBD78F"};
}

void TestColorTheme::cyclingThemes()
{
    QFETCH(int, theme);
    QFETCH(QStringList, fills);
    TcvUserMap map;
    addRegions(map, 6);
    // The result tests as true for a known theme and its fill is the first cycle colour;
    // numbersOutsideChangeNothing checks that an unknown number gives a false result.
    const auto pickers = ApplyColorTheme(map, theme);
    QVERIFY(pickers);
    QStringList result;
    // The expected list is matched position by position against the order in which
    // map.map.geometry yields its regions, not against id order.
    for (const auto &region : map.map.geometry) {
        result.append(ColorToHex(region->fill));
        // Cycling themes give every region a white hover colour, unlike the single-colour themes,
        // which have their own highlight.
        QCOMPARE(ColorToHex(region->fill_mouseover), QStringLiteral("#FFFFFF"));
    }
    QCOMPARE(result, fills);
    QCOMPARE(ColorToHex(map.div.style.backgroundColor), QStringLiteral("#EEEEEE"));
    QCOMPARE(ColorToHex(map.map.geometry_default.stroke), QStringLiteral("#666666"));
    QCOMPARE(ColorToHex(pickers->fill), fills.first());
}

void TestColorTheme::singleColourThemes_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QStringList>("colours"); // fill, highlight, background, border
    QTest::newRow("1") << 1 << QStringList{"#6C98CE", "#1D508D", "#EEEEEE", "#FFFFFF"};
    QTest::newRow("7") << 7 << QStringList{"#C1D74A", "#F76809", "#58AAB8", "#F5F8D3"};
    QTest::newRow("8") << 8 << QStringList{"#DFD097", "#F98639", "#1F5E9C", "#AA8855"};
    QTest::newRow("10") << 10 << QStringList{"#CCCCCC", "#FFB300", "#444444", "#FFFFFF"};
}

// One fill and one hover colour go to every region whatever its id; background and border go to
// the map's div style and default geometry stroke.
void TestColorTheme::singleColourThemes()
{
    QFETCH(int, theme);
    QFETCH(QStringList, colours);
    TcvUserMap map;
    addRegions(map, 3);
    const auto pickers = ApplyColorTheme(map, theme);
    QVERIFY(pickers);
    for (const auto &region : map.map.geometry) {
        QCOMPARE(ColorToHex(region->fill), colours[0]);
        QCOMPARE(ColorToHex(region->fill_mouseover), colours[1]);
    }
    QCOMPARE(ColorToHex(map.div.style.backgroundColor), colours[2]);
    QCOMPARE(ColorToHex(map.map.geometry_default.stroke), colours[3]);
    // The pickers above the map show the colours given to the map.
    QCOMPARE(QStringList({ColorToHex(pickers->fill), ColorToHex(pickers->highlight),
                          ColorToHex(pickers->background), ColorToHex(pickers->border)}),
             colours);
}

// Theme numbers below 1 and above 12 are rejected.
void TestColorTheme::numbersOutsideChangeNothing_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("13") << 13;
}

void TestColorTheme::numbersOutsideChangeNothing()
{
    QFETCH(int, theme);
    TcvProject project;
    addRegions(*project.UserMap, 2);
    // The whole serialised user map is captured, so the later comparison catches a change to any
    // region, style or default, not only to fills.
    const QByteArray before = project.userMapFileContent();
    // A rejected theme must both return a false result and leave the file content byte for byte as
    // it was.
    QVERIFY(!ApplyColorTheme(*project.UserMap, theme));
    QCOMPARE(project.userMapFileContent(), before);
}

void TestColorTheme::cliTheme()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ctv5usermap_5.js"));
    TcvProject project;
    project.UserMap->id = 5;
    addRegions(*project.UserMap, 5);
    // The expected output is built from the file as loaded back, so anything the save and load
    // round trip changes applies to both sides of the comparison.
    project.CompactJSON = false;
    QVERIFY(project.SaveUserMap(path));

    // What the command should print: the file as read back, with the theme applied.
    TcvProject expected;
    QVERIFY(expected.LoadUserMap(path));
    ApplyColorTheme(*expected.UserMap, 11);
    QProcess cli;
    cli.start(QStringLiteral(CLI_PATH), {QStringLiteral("theme"), QStringLiteral("11"), path});
    // waitForFinished returns false if the process has not ended within its default 30 second
    // timeout, failing the test instead of hanging.
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    const QByteArray output = cli.readAllStandardOutput();
    QCOMPARE(output, expected.userMapFileContent());
    // Matches the first cycle colour with no space after the colon.
    QVERIFY(output.contains("\"fill\":\"#F1A7A7\""));

    // The same QProcess object is started again after the previous run has finished.
    cli.start(QStringLiteral(CLI_PATH), {QStringLiteral("theme"), QStringLiteral("x"), path});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 64);
    cli.start(QStringLiteral(CLI_PATH), {QStringLiteral("theme"), QStringLiteral("1"),
                                         dir.filePath(QStringLiteral("none.js"))});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 1);
}

// Builds a main that creates a QCoreApplication without a GUI and runs every private slot.
QTEST_GUILESS_MAIN(TestColorTheme)
#include "tst_colortheme.moc"
