// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-cli import regions: a data table joined onto a project's regions.
#include "../project/fixtures.h"
#include "clirun.h"
#include "model/json.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The country table from the test data: 190 rows keyed by country name.
const QString kCountries = QStringLiteral(TESTDATA "import/countries_190.csv");

// The region settings of the project's user map, by id.
Json regionsOf(const QString &projectFile)
{
    // Scans every entry of the archive. The first entry whose name begins with ctv5usermap_ and
    // whose JSON has a "map" gives map.geometry, which holds each region's settings keyed by
    // region id.
    const QMap<QString, QByteArray> files = ProjectFixtures::readArchive(projectFile);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("ctv5usermap_"))) {
            const QByteArray &text = it.value();
            // The user map entry carries its JSON inside script text, so parsing starts at the
            // first '{'.
            const std::optional<Json> root = parseJson(text.mid(text.indexOf('{')));
            if (root && root->contains("map"))
                return (*root)["map"]["geometry"];
        }
    }
    // Returned when no entry matches, so the lookups in the caller find nothing.
    return Json();
}

} // namespace

// Runs "import regions" as a separate process on fresh projects made by "project new", then reads
// the saved archive back through regionsOf to check the region settings. All files go into one
// temporary folder.
class TestCliImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void countriesByName();
    void savesOverTheProject();
    void decimalComma();
    void unmatchedRegions_data();
    void unmatchedRegions();
    void exitCodes_data();
    void exitCodes();

private:
    QString newWorld(const QString &name);
    QString writeData(const QString &name, const QByteArray &bytes);

    QTemporaryDir mDir;
};

void TestCliImport::initTestCase()
{
    QVERIFY(mDir.isValid());
}

QString TestCliImport::newWorld(const QString &name)
{
    const QString file = mDir.filePath(name);
    // The project is made through the CLI itself. A failure stops the whole run with qFatal, since
    // no slot can go on without it.
    const Run made = cli({"project", "new", "101", "1", file});
    if (made.code != 0)
        qFatal("project new failed: %s", made.err.constData());
    return file;
}

QString TestCliImport::writeData(const QString &name, const QByteArray &bytes)
{
    const QString path = mDir.filePath(name);
    QFile file(path);
    // A failed open or a short write also ends the run, so no test reads a partial data file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestCliImport::countriesByName()
{
    const QString project = newWorld(QStringLiteral("world.cv5"));
    const QByteArray original = readAll(project);
    const QString out = mDir.filePath(QStringLiteral("joined.cv5"));
    // Matches rows to regions by country name and fills three fields from three columns. --out
    // keeps the source project unchanged.
    const Run run = cli({"import", "regions", project, kCountries, "--key", "Country", "--key-type",
                         "name", "--set", "heatvalue=Population (millions)", "--set", "fill=Colour",
                         "--set", "group=Region group", "--out", out});
    QCOMPARE(run.code, 0);
    QVERIFY(run.err.isEmpty());
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    // The output starts with the matched count, then lists unmatched rows and regions without
    // data, and ends with the count left out.
    QCOMPARE(lines.value(0), "matched\t185");
    QStringList unmatched;
    int noData = 0;
    // The map has 241 regions; 185 matched a row, so 241 - 185 = 56 were left out.
    QCOMPARE(lines.last(), QStringLiteral("left out: %1").arg(241 - 185));
    for (const QString &line : lines.mid(1, lines.size() - 2)) {
        const QStringList parts = line.split(u'\t');
        if (parts[0] == "unmatched") {
            QCOMPARE(parts.size(), 3);
            // An unmatched line holds the row's key and the closest region name, which is empty
            // when no name is close.
            unmatched.append(parts[1] + " -> " + parts[2]);
        } else {
            QCOMPARE(parts[0], "nodata");
            QCOMPARE(parts.size(), 2);
            ++noData;
        }
    }
    unmatched.sort();
    // Of the 190 rows, 185 matched, which leaves 190 - 185 = 5 unmatched.
    QCOMPARE(unmatched.size(), 5);
    QVERIFY(unmatched.contains("Germny -> Germany"));
    QVERIFY(unmatched.contains("Untied Kingdom -> United Kingdom"));
    QVERIFY(unmatched.contains("Atlantis -> ")); // nothing close
    QVERIFY(lines.contains("nodata\tGermany"));
    // Each region without a row gets one nodata line. Germany is among them because its row is
    // spelt "Germny".
    QCOMPARE(noData, 241 - 185);

    QCOMPARE(readAll(project), original); // --out leaves the project alone
    const Json regions = regionsOf(out);
    QCOMPARE(regions["203"]["heatvalue"].get<double>(), 106.5); // "Czech Republic"
    QCOMPARE(regions["203"]["fill"].get<std::string>(), "#A8C9D9");
    QCOMPARE(regions["384"]["group"].get<int>(), 4); // "Ivory Coast"
}

void TestCliImport::savesOverTheProject()
{
    const QString project = newWorld(QStringLiteral("inplace.cv5"));
    // Builds UTF-16LE by pairing each character with a zero high byte. This is exact only for
    // characters below 256, as in this text.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QStringLiteral("iso3\tlink\r\nFRA\thttps://example.org/fr\r\n"))
        utf16 += QByteArray(1, char(c.unicode())) + '\0';
    const QString data = writeData(QStringLiteral("codes.txt"), utf16);
    const Run run = cli({"import", "regions", project, data, "--key", "iso3", "--key-type", "iso3",
                         "--set", "link=link"});
    QCOMPARE(run.code, 0);
    // The only row, FRA, matched, and the regions without a row follow as nodata lines.
    QVERIFY(run.out.startsWith("matched\t1\nnodata\t"));
    QCOMPARE(regionsOf(project)["250"]["link"].get<std::string>(), "https://example.org/fr");
    // Saving over the project leaves no backup file next to it.
    QVERIFY(!QFileInfo::exists(project + QStringLiteral(".bak")));
}

void TestCliImport::decimalComma()
{
    const QString project = newWorld(QStringLiteral("comma.cv5"));
    // Semicolons separate the cells and the comma is the decimal mark, with the dot grouping
    // thousands: "1.234,5" reads as 1234.5 and "0,25" as 0.25.
    const QString data =
        writeData(QStringLiteral("comma.csv"), "Land;Wert\r\nGermany;1.234,5\r\nFrance;0,25\r\n");
    const Run run = cli({"import", "regions", project, data, "--key", "Land", "--key-type", "name",
                         "--set", "bubblevalue=Wert", "--decimal-comma"});
    QCOMPARE(run.code, 0);
    const Json regions = regionsOf(project);
    QCOMPARE(regions["276"]["bubblevalue"].get<double>(), 1234.5);
    QCOMPARE(regions["250"]["bubblevalue"].get<double>(), 0.25);

    // Without the switch the comma numbers are left out, each named on the error stream;
    // kept, the region keeps the value it had.
    const Run kept = cli({"import", "regions", project, data, "--key", "Land", "--key-type",
                          "name", "--set", "bubblevalue=Wert", "--unmatched", "keep"});
    QCOMPARE(kept.code, 0);
    // Without --decimal-comma, "1.234,5" is not a number. It is named on the error stream, and the
    // run still ends with 0.
    QVERIFY(kept.err.contains("\"1.234,5\" is no bubblevalue value"));
    // With keep, region 276 still has the 1234.5 from the first run.
    QCOMPARE(regionsOf(project)["276"]["bubblevalue"].get<double>(), 1234.5);
    // Left out (the default), a value that cannot be read is no value: no bubble.
    const Run pointed = cli({"import", "regions", project, data, "--key", "Land", "--key-type",
                             "name", "--set", "bubblevalue=Wert"});
    QCOMPARE(pointed.code, 0);
    QVERIFY(pointed.err.contains("\"1.234,5\" is no bubblevalue value"));
    // In the default mode the unreadable value counts as no value, so the bubble value becomes 0.
    QCOMPARE(regionsOf(project)["276"]["bubblevalue"].get<double>(), 0.0);
    // Neither row gives a readable number, so no region gets a value and all 241 are left out.
    QVERIFY(pointed.out.endsWith("left out: 241\n"));
}

void TestCliImport::unmatchedRegions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("leaveOut");
    // With no option, the import leaves out unmatched regions.
    QTest::newRow("leave out by default") << QStringList{} << true;
    QTest::newRow("--unmatched leave-out") << QStringList{"--unmatched", "leave-out"} << true;
    QTest::newRow("--unmatched keep") << QStringList{"--unmatched", "keep"} << false;
}

void TestCliImport::unmatchedRegions()
{
    QFETCH(QStringList, options);
    QFETCH(bool, leaveOut);
    const QString project = newWorld(QStringLiteral("unmatched.cv5"));
    const Json before = regionsOf(project);
    // Three rows, and Atlantis matches no region, so two are matched.
    const QString data = writeData(QStringLiteral("population.csv"),
                                   "Country,Population\nFrance,68\nSpain,48\nAtlantis,1\n");
    const Run run = cli(QStringList{"import", "regions", project, data, "--key", "Country",
                                    "--key-type", "name", "--set", "heatvalue=Population",
                                    "--set", "bubblevalue=Population"} +
                        options);
    QCOMPARE(run.code, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), "matched\t2");
    // Leaving out: 241 - 2 = 239 regions. Keeping them: none left out.
    QCOMPARE(lines.last(), leaveOut ? QStringLiteral("left out: 239") : QStringLiteral("left out: 0"));
    const Json regions = regionsOf(project);
    QCOMPARE(regions["250"]["heatvalue"].get<double>(), 68.0);
    // A region that matched takes part in the heat map.
    QCOMPARE(regions["250"]["disableHeatMap"].get<bool>(), false);
    // Italy has no row: out of the heat map and without a bubble, or as it was.
    const Json &italy = regions["380"];
    // Leaving out takes Italy off the heat map and sets its bubble to 0; keep leaves both as they
    // were before the import.
    QCOMPARE(italy["disableHeatMap"].get<bool>(), leaveOut);
    QCOMPARE(italy["bubblevalue"].get<double>(),
             leaveOut ? 0.0 : before["380"]["bubblevalue"].get<double>());
    QVERIFY(italy["pievalue"] == before["380"]["pievalue"]); // not imported: untouched
    QVERIFY(italy["fill"] == before["380"]["fill"]);
}

void TestCliImport::exitCodes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    const QByteArray table("Country,Value\nFrance,1\nSpain,2\n");
    const QStringList byName{"--key", "Country", "--key-type", "name", "--set", "heatvalue=Value"};
    // No row matching ends with 8: read as iso3 keys, the country names match nothing, and a table
    // with only a header matches nothing either.
    QTest::newRow("a row matched") << table << byName << 0;
    QTest::newRow("no row matched")
        << table
        << QStringList{"--key", "Country", "--key-type", "iso3", "--set", "heatvalue=Value"} << 8;
    QTest::newRow("only the header") << QByteArray("Country,Value\n") << byName << 8;
    // Twelve bytes of a PNG signature with NULs, so the length is given explicitly. Like an empty
    // file, it is no table and ends with 3.
    QTest::newRow("not a table") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\0", 12) << byName << 3;
    QTest::newRow("empty file") << QByteArray() << byName << 3;
    // The remaining rows are usage errors, 64: a missing key or value column, an unknown field,
    // key type or --unmatched choice, and no --set at all.
    QTest::newRow("no such key column")
        << table << QStringList{"--key", "Land", "--key-type", "name", "--set", "heatvalue=Value"}
        << 64;
    QTest::newRow("no such value column")
        << table << QStringList{"--key", "Country", "--key-type", "name", "--set", "heatvalue=Wert"}
        << 64;
    QTest::newRow("unknown field")
        << table << QStringList{"--key", "Country", "--key-type", "name", "--set", "infobox=Value"}
        << 64;
    QTest::newRow("unknown key type")
        << table
        << QStringList{"--key", "Country", "--key-type", "fips", "--set", "heatvalue=Value"} << 64;
    QTest::newRow("unknown unmatched choice")
        << table << (byName + QStringList{"--unmatched", "drop"}) << 64;
    QTest::newRow("nothing to set")
        << table << QStringList{"--key", "Country", "--key-type", "name"} << 64;
}

void TestCliImport::exitCodes()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, options);
    QFETCH(int, code);
    const QString project = newWorld(QStringLiteral("codes.cv5"));
    const QByteArray before = readAll(project);
    const QString dataFile = writeData(QStringLiteral("data.csv"), data);
    const Run run = cli(QStringList{"import", "regions", project, dataFile} + options);
    QCOMPARE(run.code, code);
    if (code != 0)
        QCOMPARE(readAll(project), before); // nothing written
    if (code == 8)
        QVERIFY(run.out.startsWith("matched\t0\n"));
}

QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cli_import.moc"
