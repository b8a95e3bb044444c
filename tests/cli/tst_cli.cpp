// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-cli run as a separate process, as scripts use it.
#include "../project/fixtures.h"
#include "../project/zipbomb.h"
#include "clirun.h"
#include "model/json.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the command-line tool through cli() as a child process and checks its exit codes,
// standard output and standard error for the usermap, mapdata and project verbs. Most checks come
// in data-driven pairs: a _data slot fills rows of arguments, expected exit code and expected
// text, and the matching slot runs one process per row. Files a row writes usually go into mDir,
// one temporary folder that lives as long as the test object, so names are reused and overwritten
// between rows. Fixture paths come from the TESTDATA, PROGRAMDIR and SAMPLEDATA macros, and
// generated user maps are compared byte for byte with files shipped with the program.
const QString kFull = QStringLiteral(TESTDATA "model/full_usermap.js");
// Same user map as kFull laid out with indentation; formatRoundTrips expects formatting either
// file to reproduce the other byte for byte.
const QString kFullIndented = QStringLiteral(TESTDATA "model/full_usermap_indented.js");

} // namespace

// Each private slot is a QtTest case; for a slot with a matching _data slot, QtTest runs the _data
// slot first and then the case once per row, reading that row's columns with QFETCH.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void formatRoundTrips();
    void formatFailures_data();
    void formatFailures();
    void elements_data();
    void elements();
    void statements_data();
    void statements();
    void mapDataRegions();
    void projectNewAndInfo();
    void projectFailures_data();
    void projectFailures();
    void sampleMapNamesAShippedTemplate();
    void helpAndVersion();
    void everyListedFunctionIsKnown();
    void mapDataFailures_data();
    void mapDataFailures();
    void newUserMap();
    void newUserMapFailures_data();
    void newUserMapFailures();
    void shippedTemplates_data();
    void shippedTemplates();

private:
    // Scratch folder for files the cases write; it is created with the test object and removed
    // with it, so files left by one row stay visible to later rows and cases until then.
    QTemporaryDir mDir;
};

// Formatting is checked as a fixed point in both directions: compact output must equal kFull,
// --indented output must equal kFullIndented, and formatting the indented file without the option
// must give kFull again.
void TestCli::formatRoundTrips()
{
    Run compact = cli({QStringLiteral("usermap"), QStringLiteral("format"), kFull});
    QCOMPARE(compact.code, 0);
    QCOMPARE(compact.out, readAll(kFull));
    Run indented = cli(
        {QStringLiteral("usermap"), QStringLiteral("format"), QStringLiteral("--indented"), kFull});
    QCOMPARE(indented.code, 0);
    QCOMPARE(indented.out, readAll(kFullIndented));
    Run back = cli({QStringLiteral("usermap"), QStringLiteral("format"), kFullIndented});
    // No exit code check here: a failing run prints nothing or something else, so the byte
    // comparison with kFull fails anyway.
    QCOMPARE(back.out, readAll(kFull));
}

// Rows pair file content with the exit code and text to find: for code 0 the text is the expected
// start of standard output, otherwise a piece of standard error. An empty message, as in the
// root-not-an-object row, matches any error text, so that row checks only the exit code.
void TestCli::formatFailures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong type")
        << QByteArray("ctv5.initUserMap({\"map\":{\"maptitle\":{\"anchor\":\"2\"}}});") << 2
        << "map.maptitle.anchor";
    QTest::newRow("list id not a number")
        << QByteArray("ctv5.initUserMap({\"map\":{\"maplegend\":{\"1\":{\"items\":{\"a\":{}}}}}});")
        << 2 << "map.maplegend.1.items";
    QTest::newRow("root not an object") << QByteArray("ctv5.initUserMap(\"text\");") << 2 << "";
    QTest::newRow("truncated") << QByteArray("ctv5.initUserMap({\"title\":\"x") << 2
                               << "ctv5usermap_1.js: not a user map file";
    QTest::newRow("empty file") << QByteArray() << 2 << "ctv5usermap_1.js: not a user map file";
    // What browsers draw is read, not refused: the rest of the map stays.
    QTest::newRow("lone surrogate")
        << QByteArray("ctv5.initUserMap({\"id\":5,\"title\":\"a\\ud83d\"});") << 0
        << "ctv5.initUserMap({\"id\":5,\"title\":\"a\uFFFD\",";
    // Per this row, a number too large for the id is written back as 2147483647 rather than
    // refusing the whole file.
    QTest::newRow("number out of range")
        << QByteArray("ctv5.initUserMap({\"id\":1e400,\"title\":\"t\"});") << 0
        << "ctv5.initUserMap({\"id\":2147483647,\"title\":\"t\",";
    // The \xFF byte is not valid UTF-8; the expected output has U+FFFD in its place, as in the
    // lone surrogate row.
    QTest::newRow("invalid UTF-8") << QByteArray("ctv5.initUserMap({\"id\":5,\"title\":\"\xFF\"});")
                                   << 0 << "ctv5.initUserMap({\"id\":5,\"title\":\"\uFFFD\",";
}

void TestCli::formatFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Every row writes the same file name, and WriteOnly truncates it, so content from an earlier
    // row never survives into the next; the expected messages start with this name.
    const QString path = mDir.filePath(QStringLiteral("ctv5usermap_1.js"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const Run run = cli({QStringLiteral("usermap"), QStringLiteral("format"), path});
    QCOMPARE(run.code, code);
    if (code == 0) {
        // Only a prefix is compared, with the first 80 bytes of output shown on failure, because
        // the formatted map goes on past the fields the row cares about.
        QVERIFY2(run.out.startsWith(message.toUtf8()), run.out.left(80).constData());
    } else {
        // A refused file must leave standard output empty; the reason goes to standard error.
        QVERIFY(run.out.isEmpty());
        QVERIFY(QString::fromUtf8(run.err).contains(message));
    }

    // Run on every row although it does not depend on the row: a file that does not exist gives
    // exit code 1, not the 2 of a bad file, and the error names the file.
    const Run missing = cli({QStringLiteral("usermap"), QStringLiteral("format"),
                             mDir.filePath(QStringLiteral("none.js"))});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.out.isEmpty());
    QVERIFY(missing.err.contains("none.js"));
}

// Rows with an id expect output keyed by that id, like "-1" for the region; sections without an
// id, such as heatmap, are keyed by their name. Code 1 is an id absent from kFull, 64 a missing id
// or an unknown kind.
void TestCli::elements_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("start");
    QTest::newRow("region") << QStringList{"geometry", "-1"} << 0
                            << R"("-1":{"title":"Minus one","fill":"#A1B2C1",)";
    // The marker name is expected with \" and \/ escapes and é as a literal character, so the
    // output must keep exactly that escaping.
    QTest::newRow("marker")
        << QStringList{"marker", "12"} << 0
        << R"("12":{"categoryid":2,"lat":"53.5072","lng":"-2.1276","name":"Marker \"2\" \/ é",)";
    QTest::newRow("map label") << QStringList{"maplabel", "4"} << 0
                               << R"("4":{"categoryid":3,"lat":"-33.8688",)";
    QTest::newRow("path")
        << QStringList{"mappath", "1"} << 0
        << R"("1":{"categoryid":1,"name":"Path 1","points":"[[1.5,2],[3,4]] \"raw\"","style":{"stroke":"#C0392B","strokeWidth":"3.5",)";
    QTest::newRow("curve") << QStringList{"mapcurve", "5"} << 0
                           << R"("5":{"categoryid":5,"name":"Path 5",)";
    QTest::newRow("polygon")
        << QStringList{"mappoly", "2"} << 0
        << R"("2":{"categoryid":2,"name":"Poly 2","points":"10,20 30,40 50,2","fill":"#27AE60","fillOpacity":"0.35",)";
    QTest::newRow("rectangle") << QStringList{"maprect", "3"} << 0
                               << R"("3":{"categoryid":3,"name":"Poly 3",)";
    QTest::newRow("legend")
        << QStringList{"maplegend", "1"} << 0
        << R"("1":{"categoryid":3,"name":"Legend 1","style":{"backgroundColor":"#F0F0E2",)";
    QTest::newRow("heat map") << QStringList{"heatmap"} << 0
                              << R"("heatmap":{"enable":true,"heattype":"discrete",)";
    QTest::newRow("bubbles")
        << QStringList{"bubblemap"} << 0
        << R"("bubblemap":{"enable":true,"radius":30,"poscolor":"#00FF00","negcolor":"#FF00FF","opacity":0.75,)";
    QTest::newRow("pie")
        << QStringList{"piechart"} << 0
        << R"("piechart":{"enable":true,"series":3,"radius":15,"colorset":"#111111,#222222,#333333","opacity":0.8,)";
    QTest::newRow("category legend") << QStringList{"categorylegend"} << 0
                                     << R"("categorylegend":{"mode":1,"enable":true,"style":{)";
    QTest::newRow("title") << QStringList{"maptitle"} << 0 << R"("maptitle":{"text":"Title <b>",)";
    QTest::newRow("missing marker") << QStringList{"marker", "99"} << 1 << "";
    QTest::newRow("missing id") << QStringList{"marker"} << 64 << "";
    QTest::newRow("unknown kind") << QStringList{"bubble"} << 64 << "";
}

void TestCli::elements()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, start);
    // The row's arguments follow usermap element FILE, e.g. {"marker","12"} runs usermap element
    // kFull marker 12.
    const Run run =
        cli(QStringList{QStringLiteral("usermap"), QStringLiteral("element"), kFull} + args);
    QCOMPARE(run.code, code);
    if (code == 0) {
        QVERIFY2(QString::fromUtf8(run.out).startsWith(start), run.out.constData());
        // The entry must be a whole object on exactly one line: it ends with "}\n" and holds a
        // single newline.
        QVERIFY(run.out.endsWith("}\n"));
        QCOMPARE(run.out.count('\n'), 1);
    } else {
        // Failures only have to explain themselves on standard error; their exact text is not
        // fixed here.
        QVERIFY(!run.err.isEmpty());
    }
}

// Every successful statement is expected to carry "usermap":41234567 from kFull. The 64 rows are
// usage errors: an unaccepted zoom key, an unknown function and selecting markers.
void TestCli::statements_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected"); // whole statement, or its start when it ends with "..."
    QTest::newRow("all regions")
        << QStringList{"setGeometries"} << 0
        << R"(ctv5.setGeometries({"usermap":41234567,"geometry":{"6":{"title":"California",...)";
    QTest::newRow("one region") << QStringList{"setGeometries", "6"} << 0
                                << R"(ctv5.setGeometries({"usermap":41234567,"geometry":{"6":{...)";
    QTest::newRow("marker")
        << QStringList{"setMarkers", "1"} << 0
        << R"(ctv5.setMarkers({"usermap":41234567,"marker":{"1":{"categoryid":1,...)";
    QTest::newRow("legend") << QStringList{"setMapLegends", "1"} << 0
                            << R"(ctv5.setMapLegends({"usermap":41234567,"maplegend":{"1":{...)";
    QTest::newRow("delete") << QStringList{"delMapPolys", "2"} << 0
                            << R"(ctv5.delMapPolys({"usermap":41234567,"id":2});)";
    QTest::newRow("select") << QStringList{"selectMapCurves", "5"} << 0
                            << R"(ctv5.selectMapCurves({"usermap":41234567,"id":5});)";
    // A zoom key is given as key=value and becomes a one-key zoom_setting object; zoom=true is
    // refused with 64 in a later row, so only some keys are accepted.
    QTest::newRow("zoom key")
        << QStringList{"setZoomSetting", "homeControl=true"} << 0
        << R"(ctv5.setZoomSetting({"usermap":41234567,"zoom_setting":{"homeControl":true}});)";
    QTest::newRow("mode") << QStringList{"setMode", "normal"} << 0
                          << R"(ctv5.setMode({"usermap":41234567,"mode":"normal"});)";
    QTest::newRow("fade out")
        << QStringList{"setFadeOut"} << 0
        << R"(ctv5.setFadeOut({"usermap":41234567,"fadeout":{"enable":false}});)";
    QTest::newRow("group highlight")
        << QStringList{"setGroupHighlight"} << 0
        << R"(ctv5.setGroupHighlight({"usermap":41234567,"grouphighlight":{"enable":true}});)";
    QTest::newRow("heat map")
        << QStringList{"setHeatMap"} << 0
        << R"(ctv5.setHeatMap({"usermap":41234567,"heatmap":{"enable":true,...)";
    QTest::newRow("title") << QStringList{"setMapTitle"} << 0
                           << R"(ctv5.setMapTitle({"usermap":41234567,"maptitle":{...)";
    QTest::newRow("query") << QStringList{"getMinZoom"} << 0
                           << R"(ctv5.getMinZoom({"usermap":41234567});)";
    // Path 9 is not in kFull, so the statement cannot be built and the run exits with 1.
    QTest::newRow("missing element") << QStringList{"setMapPaths", "9"} << 1 << "";
    QTest::newRow("bad zoom key") << QStringList{"setZoomSetting", "zoom=true"} << 64 << "";
    QTest::newRow("unknown function") << QStringList{"setEverything"} << 64 << "";
    // A usage error, 64, although marker 1 exists: the test expects no select function for
    // markers.
    QTest::newRow("markers cannot be selected") << QStringList{"selectMarkers", "1"} << 64 << "";
}

void TestCli::statements()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, expected);
    const Run run =
        cli(QStringList{QStringLiteral("usermap"), QStringLiteral("statement"), kFull} + args);
    QCOMPARE(run.code, code);
    // Failures must print nothing on standard output; their standard error is not checked in this
    // case.
    if (code != 0) {
        QVERIFY(run.out.isEmpty());
        return;
    }
    const QString out = QString::fromUtf8(run.out);
    // Every statement is one JavaScript call ending in ");" and a newline.
    QVERIFY(out.endsWith(QStringLiteral(");\n")));
    // chopped(3) drops the dots, so the all regions row only has to start with the setGeometries
    // call up to "California",; the mode row, with no dots, must match whole plus the newline.
    if (expected.endsWith(QStringLiteral("...")))
        QVERIFY2(out.startsWith(expected.chopped(3)), qPrintable(out));
    else
        QCOMPARE(out, expected + QLatin1Char('\n'));
}

// Lists the regions of shipped template 201 as id, tab, name lines.
void TestCli::mapDataRegions()
{
    const Run run = cli({QStringLiteral("mapdata"), QStringLiteral("regions"),
                         QStringLiteral(PROGRAMDIR "maps/201/ctv5mapdata_201.js")});
    QCOMPARE(run.code, 0);
    // The first lines are checked in the order printed; id 60 sits between 2 and 4, so the order
    // is not by id.
    QVERIFY(run.out.startsWith("1\tAlabama\n2\tAlaska\n60\tAmerican Samoa\n4\tArizona\n"));
    // 56 newline characters means 56 region lines for this template.
    QCOMPARE(run.out.count('\n'), 56);
}

// Ties the sample user map to template 201: its summary must name that template, the template's
// map script must exist under PROGRAMDIR, and regions the sample uses must appear in that
// template's region list.
void TestCli::sampleMapNamesAShippedTemplate()
{
    const Run run = cli({QStringLiteral("usermap"), QStringLiteral("summary"),
                         QStringLiteral(SAMPLEDATA "ctv5usermap_41234567.js")});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith("Map \"Pacific Northwest\" (user map 41234567, template 201)"),
             run.out.constData());
    QVERIFY(QFile::exists(QStringLiteral(PROGRAMDIR "maps/201/ctv5map_201.js")));
    // Its regions are regions of that template.
    const QByteArray regions = cli({QStringLiteral("mapdata"), QStringLiteral("regions"),
                                    QStringLiteral(PROGRAMDIR "maps/201/ctv5mapdata_201.js")})
                                   .out;
    // Each needle holds id, tab, name and newline, so an id is only accepted beside its matching
    // name.
    for (const char *region :
         {"6\tCalifornia\n", "41\tOregon\n", "53\tWashington\n", "32\tNevada\n"})
        QVERIFY2(regions.contains(region), region);
}

// Help goes to standard output with exit code 0 and empty standard error; the listed pieces cover
// the usage line, several statement functions with their argument forms, element kinds and the
// theme range.
void TestCli::helpAndVersion()
{
    const Run help = cli({QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    QVERIFY(help.err.isEmpty());
    for (const char *part :
         {"cartavo-cli usermap statement FILE FUNCTION [ARG]", "setGeometries [ID]",
          "delMarkers ID", "selectMapCurves ID", "setMode edit|marker", "getMinZoom",
          "maplegend ID", "categorylegend", "colour theme from 1 to 12"})
        QVERIFY2(help.out.contains(part), part);

    const Run version = cli({QStringLiteral("--version")});
    QCOMPARE(version.code, 0);
    QVERIFY(version.out.startsWith("cartavo-cli "));
    // "cartavo-cli " is 12 bytes, so index 12 is the first byte after the prefix and must be a
    // digit.
    QVERIFY(QChar::fromLatin1(version.out.at(12)).isDigit());

    // Wrong arguments show the same text as an error.
    for (const QStringList &args : {QStringList(), QStringList{QStringLiteral("usermap")}}) {
        // No arguments, and a verb with no subcommand, are both usage errors with code 64.
        const Run wrong = cli(args);
        QCOMPARE(wrong.code, 64);
        QVERIFY(wrong.out.isEmpty());
        // Byte equality with the earlier help output means the error text is the complete help,
        // not a shortened form.
        QCOMPARE(wrong.err, help.out);
    }
}

// Parses the function list out of the help text and runs each function once against kFull, so a
// function named in help but refused by the statement command fails here.
void TestCli::everyListedFunctionIsKnown()
{
    const QString help = QString::fromUtf8(cli({QStringLiteral("--help")}).out);
    // The list is the text between the "FUNCTION of usermap statement:" heading and the line
    // starting "N of theme"; if the heading is missing, section returns an empty string.
    const QString section = help.section(QStringLiteral("FUNCTION of usermap statement:\n"), 1)
                                .section(QStringLiteral("\nN of theme"), 0, 0);
    // simplified() joins wrapped lines with single spaces before splitting on ", ", so entries
    // that wrap across lines still split cleanly.
    const QStringList functions = section.simplified().split(QStringLiteral(", "));
    // Guards the parsing: an empty section splits into one empty entry, so a changed heading fails
    // here instead of passing with nothing tested.
    QVERIFY(functions.size() > 20);
    for (const QString &function : functions) {
        const QString name = function.section(QLatin1Char(' '), 0, 0);
        QString arg = function.section(QLatin1Char(' '), 1);
        // Turns the help's argument form into a real argument: "delMarkers ID" gets "1", "setMode
        // edit|marker" gets "edit", a choice list containing '=' gets its first choice plus
        // "=true", and anything else, such as the optional "[ID]" of setGeometries, is dropped so
        // the function runs without an argument.
        if (arg == QStringLiteral("ID"))
            arg = QStringLiteral("1");
        else if (arg.contains(QLatin1Char('|')))
            arg = arg.section(QLatin1Char('|'), 0, 0) +
                  (arg.contains(QLatin1Char('=')) ? QStringLiteral("=true") : QString());
        else
            arg.clear();
        QStringList args = {QStringLiteral("usermap"), QStringLiteral("statement"), kFull, name};
        if (!arg.isEmpty())
            args.append(arg);
        const Run run = cli(args);
        // 1: the sample has no element with that id.
        QVERIFY2(run.code == 0 || run.code == 1,
                 qPrintable(function + QStringLiteral(": ") + QString::fromUtf8(run.err)));
    }
}

// Rows for mapdata regions failures; each expects empty standard output and an error containing
// message.
void TestCli::mapDataFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written to name unless null
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "x.js" << QByteArray() << 1 << "x.js";
    // An empty name makes the case pass the temporary folder itself; reading a folder fails like a
    // missing file, with code 1 and the folder path in the message.
    QTest::newRow("folder") << "" << QByteArray() << 1 << mDir.path();
    // QByteArray("") is empty but not null, so unlike the missing row a zero-byte file is written,
    // and it is refused with 2 rather than 1.
    QTest::newRow("empty file") << "empty.js" << QByteArray("") << 2
                                << "empty.js: not a map data file";
    QTest::newRow("garbage") << "garbage.js" << QByteArray("ctv5.loadMapData({});") << 2
                             << "garbage.js: not a map data file";
    // A geometry object whose ids include the non-numeric "B" is refused as bad content, code 2,
    // with a message about the geometry member.
    QTest::newRow("bad region id") << "bad.js" << QByteArray("{\"geometry\":{\"1\":{},\"B\":{}}};")
                                   << 2 << "bad.js: Member \"geometry\"";
}

void TestCli::mapDataFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString path = name.isEmpty() ? mDir.path() : mDir.filePath(name);
    // The inner block closes the QFile when it ends, so the content is flushed before the child
    // process reads the file.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const Run run = cli({QStringLiteral("mapdata"), QStringLiteral("regions"), path});
    QCOMPARE(run.code, code);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

// Creates a project from template 201 with colour theme 7, then reads it back with project info.
void TestCli::projectNewAndInfo()
{
    // The name given ends in ".txt": the project is written as ".cv5".
    const QString chosen = mDir.filePath(QStringLiteral("usa.txt"));
    const QString file = mDir.filePath(QStringLiteral("usa.cv5"));
    const Run made = cli({"project", "new", "201", "7", chosen});
    QCOMPARE(made.code, 0);
    // The tool prints the path it actually wrote, with ".cv5" in place of the ".txt" given,
    // followed by a newline.
    QCOMPARE(made.out, file.toUtf8() + '\n');
    QVERIFY(QFileInfo(file).isFile());
    // No file is left under the name that was passed.
    QVERIFY(!QFileInfo::exists(chosen));

    const Run info = cli({"project", "info", file});
    QCOMPARE(info.code, 0);
    QVERIFY(info.err.isEmpty());
    const QStringList lines =
        QString::fromUtf8(info.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList keys;
    QMap<QString, QString> values;
    // Each info line must be exactly key, tab, value; keys keeps their order while values allows
    // lookup by key.
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        QCOMPARE(parts.size(), 2);
        keys.append(parts[0]);
        values.insert(parts[0], parts[1]);
    }
    // The set and order of keys is fixed, so adding, removing or reordering an info line breaks
    // this comparison.
    QCOMPARE(keys, QStringList({"usermap", "template", "title", "regions", "markers", "maplabels",
                                "mappaths", "mappolys", "maprects", "mapcurves", "maplegends"}));
    const int id = values.value("usermap").toInt();
    // toInt() returns 0 for text that is not a number, so 0 is only accepted when the value is
    // literally "0".
    QVERIFY(id > 0 || values.value("usermap") == "0");
    // The archive must hold the user map script named after that id.
    QVERIFY(
        ProjectFixtures::readArchive(file).contains(QStringLiteral("ctv5usermap_%1.js").arg(id)));
    QCOMPARE(values.value("template"), "201");
    QCOMPARE(values.value("title"), "United States");
    QVERIFY(values.value("regions").toInt() > 40);
    QCOMPARE(values.value("markers"), "0");
    // Colour theme 7 gave every region its fill.
    QVERIFY(ProjectFixtures::readArchive(file)
                .value(QStringLiteral("ctv5usermap_%1.js").arg(id))
                .contains("\"fill\":\"#C1D74A\""));
}

// Rows for project failures; mDir.path() is read here in the data slot, and the files these paths
// name are created by projectFailures before each run.
void TestCli::projectFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("err"); // whole standard error, or empty to only see some
    const QString dir = mDir.path() + QLatin1Char('/');
    QTest::newRow("missing project") << QStringList{"project", "info", dir + "none.cv5"} << 1
                                     << QByteArray("Project does not exist!\n");
    // A refused project: the program's message, then the reason on a line of its own.
    QTest::newRow("not an archive")
        << QStringList{"project", "info", dir + "text.cv5"} << 4
        << QByteArray("This is not a valid project file or corrupted!\nArchive \"" +
                      QFile::encodeName(dir) + "text.cv5\": Not a zip archive\n");
    // QFile::encodeName turns the folder path into local 8-bit file name bytes so it can be joined
    // with the byte message the tool prints.
    QTest::newRow("escaping entry")
        << QStringList{"project", "info", dir + "evil.cv5"} << 4
        << QByteArray("This is not a valid project file or corrupted!\nArchive \"" +
                      QFile::encodeName(dir) +
                      "evil.cv5\": the entry \"../evil.txt\" leaves the folder\n");
    // This expected text has no final newline, so only the start of standard error is compared;
    // the rest of the line is not fixed by this row.
    QTest::newRow("zip bomb")
        << QStringList{"project", "info", dir + "bomb.cv5"} << 4
        << QByteArray("This is not a valid project file or corrupted!\nArchive \"" +
                      QFile::encodeName(dir) +
                      "bomb.cv5\": the entry \"ctv5core.js\" unpacks to 1073741824 from ");
    // A template id with no data fails with 1; the case then also checks that x.cv5 was not
    // created.
    QTest::newRow("unknown template")
        << QStringList{"project", "new", "999999", "1", dir + "x.cv5"} << 1 << QByteArray();
    // Theme 13 is one past the 12 named in the help text and is a usage error, 64.
    QTest::newRow("theme out of range")
        << QStringList{"project", "new", "201", "13", dir + "x.cv5"} << 64 << QByteArray();
    QTest::newRow("no output") << QStringList{"project", "new", "201", "1"} << 64 << QByteArray();
    // A target inside a folder that does not exist gives 5, and again no file may be written.
    QTest::newRow("folder missing")
        << QStringList{"project", "new", "201", "1", dir + "none/x.cv5"} << 5 << QByteArray();
    QTest::newRow("info without file") << QStringList{"project", "info"} << 64 << QByteArray();
}

void TestCli::projectFailures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, err);
    // The three bad archives are written again before every row, so each row finds them whichever
    // one it tests and whatever earlier rows left.
    QFile text(mDir.filePath(QStringLiteral("text.cv5")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not an archive");
    text.close();
    // An archive whose second entry names "../evil.txt", a path leading out of the folder it would
    // unpack into.
    QVERIFY(ProjectFixtures::writeArchive(
        mDir.filePath(QStringLiteral("evil.cv5")),
        {{"ctv5usermap_5.js", "ctv5.initUserMap({});"}, {"../evil.txt", "evil"}}));

    QVERIFY(ZipBomb::write(mDir.filePath(QStringLiteral("bomb.cv5")), "ctv5core.js", 1024));

    const Run run = cli(args);
    QCOMPARE(run.code, code);
    QVERIFY(run.out.isEmpty());
    // err decides the check: empty only requires some error text, ending in a newline means the
    // whole of standard error, otherwise a prefix.
    if (err.isEmpty())
        QVERIFY(!run.err.isEmpty());
    else if (err.endsWith('\n'))
        QCOMPARE(run.err, err);
    else
        QVERIFY2(run.err.startsWith(err), run.err.constData());
    // Failed project new runs must leave no x.cv5 behind.
    QVERIFY(!QFileInfo::exists(mDir.filePath(QStringLiteral("x.cv5"))));
    // The ".." entry of evil.cv5 would land in the parent of mDir, so evil.txt must not exist
    // there after any row.
    QVERIFY(
        !QFileInfo::exists(QFileInfo(mDir.path()).absolutePath() + QStringLiteral("/evil.txt")));
}

namespace {

// Writes content to name inside dir and returns the path even if the file could not be opened,
// leaving the CLI call to report the missing file.
QString writeMapData(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// Builds the usermap new command line: --mapdata with its file comes first and the row's options
// follow.
QStringList newArgs(const QString &mapData, const QStringList &rest)
{
    return QStringList{QStringLiteral("usermap"), QStringLiteral("new"),
                       QStringLiteral("--mapdata"), mapData} +
           rest;
}

} // namespace

void TestCli::newUserMap()
{
    // Regions in file order, not by id; each process starts the demo values afresh.
    const QString mapData =
        writeMapData(mDir, QStringLiteral("ctv5mapdata_12.js"),
                     R"({"id":12,"geometry":{"7":{"name":"Seven"},"3":{"name":"Three \"3\""}}})");
    // --view is zoom,lat,lng: "2.5,-12.25,100" is expected as zoom 2.5, lat -12.25 and lng 100,
    // and --size 300x200 as a 300px by 200px div.
    const QStringList args = newArgs(mapData, {"--title", "Two", "--subtitle", "Regions", "--size",
                                               "300x200", "--view", "2.5,-12.25,100"});
    // The loop runs two separate processes with the same arguments and applies every check to
    // each.
    for (int i = 0; i < 2; ++i) {
        const Run run = cli(args);
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.startsWith(
            R"(ctv5.initUserMap({"id":12,"title":"Two","subtitle":"Regions","deprecated":false,)"));
        QVERIFY(run.out.endsWith("});"));
        // mid(17, size - 19) strips the 17 characters of "ctv5.initUserMap(" and the 2 of the
        // trailing ");", leaving the JSON object for parseJson.
        const std::optional<Json> doc = parseJson(run.out.mid(17, run.out.size() - 19));
        QVERIFY(doc);
        const Json &map = doc->at("map");
        QVERIFY(map.at("id") == 12);
        QVERIFY(map.at("zoom") == 2.5);
        QVERIFY(map.at("lat") == -12.25);
        QVERIFY(map.at("lng") == 100);
        QCOMPARE(QByteArray::fromStdString(map.at("zoom_setting").at("init").dump()),
                 QByteArray(R"({"zoom":2.5,"lat":-12.25,"lng":100})"));
        QVERIFY(map.at("geometry_default").at("stroke") == "#FFFFFF");
        // Region names become title, with the escaped quotes kept; fill, group and the value
        // fields are the generated values, and group differs between the two regions.
        QCOMPARE(
            QByteArray::fromStdString(map.at("geometry").dump()),
            QByteArray(
                R"({"7":{"title":"Seven","fill":"#6C98CE","fill_mouseover":"#1D508D","group":0,"heatvalue":0,"bubblevalue":8,"pievalue":"2,1,6,1,1,1,4,0","hideAbbreviation":false,"disableHeatMap":false,"hidden":false},)"
                R"("3":{"title":"Three \"3\"","fill":"#6C98CE","fill_mouseover":"#1D508D","group":4,"heatvalue":0,"bubblevalue":8,"pievalue":"0,1,9,1,7,1,6,4","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}})"));
        QVERIFY(doc->at("div").at("style").at("width") == "300px");
        QVERIFY(doc->at("div").at("style").at("height") == "200px");
        QVERIFY(doc->at("div").at("style").at("backgroundColor") == "#EEEEEE");

        // What the verb writes is a user map the reader takes as it is.
        const QString path = mDir.filePath(QStringLiteral("ctv5usermap_12.js"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(run.out);
        file.close();
        // Formatting the written file must give back the same bytes, so the generated map is
        // already in the formatter's compact form.
        QCOMPARE(cli({QStringLiteral("usermap"), QStringLiteral("format"), path}).out, run.out);
    }
}

// Every row breaks exactly one thing and uses good, name, view, size and title for all the rest,
// so the expected code points at that one cause.
void TestCli::newUserMapFailures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    const QByteArray good = R"({"geometry":{"1":{"name":"One"}}})";
    const QString name = QStringLiteral("ctv5mapdata_5.js");
    const QStringList view = {"--view", "1,0,0"};
    const QStringList size = {"--size", "100x80"};
    const QStringList title = {"--title", "T"};
    QTest::newRow("no title") << name << good << size + view << 64;
    QTest::newRow("empty title") << name << good << QStringList{"--title", ""} + size + view << 64;
    QTest::newRow("no size") << name << good << title + view << 64;
    QTest::newRow("size without height")
        << name << good << title + QStringList{"--size", "100"} + view << 64;
    QTest::newRow("zero width") << name << good << title + QStringList{"--size", "0x80"} + view
                                << 64;
    QTest::newRow("no view") << name << good << title + size << 64;
    QTest::newRow("zoom below 1") << name << good << title + size + QStringList{"--view", "0.5,0,0"}
                                  << 64;
    QTest::newRow("latitude beyond the pole")
        << name << good << title + size + QStringList{"--view", "1,91,0"} << 64;
    QTest::newRow("not a number") << name << good << title + size + QStringList{"--view", "1,nan,0"}
                                  << 64;
    QTest::newRow("unknown option")
        << name << good << title + size + view + QStringList{"--theme", "2"} << 64;
    QTest::newRow("option twice") << name << good << title + title + size + view << 64;
    QTest::newRow("option without value")
        << name << good << title + size + view + QStringList{"--subtitle"} << 64;
    // The map data file name must carry a template id, as ctv5mapdata_5.js does; regions.js is a
    // usage error even with valid content.
    QTest::newRow("file not named by a template id")
        << QStringLiteral("regions.js") << good << title + size + view << 64;
    // The only row with code 1, which the case uses to skip writing the file.
    QTest::newRow("missing file") << QStringLiteral("ctv5mapdata_6.js") << QByteArray()
                                  << title + size + view << 1;
    // Files that exist but hold no usable regions give 2.
    QTest::newRow("not JSON") << name << QByteArray("garbage") << title + size + view << 2;
    QTest::newRow("no regions") << name << QByteArray(R"({"geometry":{}})") << title + size + view
                                << 2;
    QTest::newRow("regions not an object")
        << name << QByteArray(R"({"geometry":[]})") << title + size + view << 2;
}

void TestCli::newUserMapFailures()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, code);
    // A fresh folder per row, so a file written by one row is never seen by another.
    QTemporaryDir dir;
    // Code 1 marks the missing file row: only the path is built and nothing is written.
    const QString path = code == 1 ? dir.filePath(fileName) : writeMapData(dir, fileName, content);
    const Run run = cli(newArgs(path, options));
    QCOMPARE(run.code, code);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

// The starting user maps we ship are exactly what the core makes of their templates.
void TestCli::shippedTemplates_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("options");
    // These options must reproduce each shipped starting map; changing a value here or in the
    // shipped file breaks the byte comparison.
    QTest::newRow("World") << 101 << QStringList{"--title", "World",   "--subtitle", "Countries",
                                                 "--size",  "960x508", "--view",     "1,-1.2549,0"};
    QTest::newRow("United States")
        << 201 << QStringList{"--title", "United States", "--subtitle", "States",
                              "--size",  "960x562",       "--view",     "1,38.472,-98.2868"};
}

void TestCli::shippedTemplates()
{
    QFETCH(int, id);
    QFETCH(QStringList, options);
    // SAMPLEDATA plus "../maps/<id>/" is the template's folder, holding both the map data read
    // here and the shipped user map compared below.
    const QString folder = QStringLiteral(SAMPLEDATA "../maps/%1/").arg(id);
    const Run run = cli(newArgs(folder + QStringLiteral("ctv5mapdata_%1.js").arg(id), options));
    QCOMPARE(run.code, 0);
    // The output must equal the shipped ctv5usermap_<id>.js byte for byte.
    QCOMPARE(run.out, readAll(folder + QStringLiteral("ctv5usermap_%1.js").arg(id)));
}

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
