// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/regionjoin.h"
#include "import/tablefile.h"

#include "base/color.h"
#include "model/project.h"

#include <QFile>
#include <QTest>

namespace {

// Folder of the map templates, relative to the test data folder; each template id has its own
// subfolder and file names that carry the id.
const QString kMaps = QStringLiteral(TESTDATA "../../data/maps/");

// Loads the join regions of template mapId; a failed load ends the whole test run with qFatal
// instead of failing a single test.
QList<JoinRegion> templateRegions(int mapId)
{
    QList<JoinRegion> regions;
    const Result read =
        loadJoinRegions(kMaps + QStringLiteral("%1/ctv5mapdata_%1.js").arg(mapId), regions);
    if (!read)
        qFatal("%s", qPrintable(read.message()));
    return regions;
}

// The template's own starting settings, as a new project has them.
TcvGeometryList templateSettings(int mapId)
{
    // Loads the template's user map into a fresh project, then copies every geometry item into a
    // list keyed by id via GetOrAdd, so the result outlives the project.
    TcvProject project;
    const Result read =
        project.LoadUserMap(kMaps + QStringLiteral("%1/ctv5usermap_%1.js").arg(mapId));
    if (!read)
        qFatal("%s", qPrintable(read.message()));
    TcvGeometryList list;
    const TcvGeometryList &geometry = project.UserMap->map.geometry;
    for (int i = 0; i < geometry.Count(); ++i)
        *list.GetOrAdd(geometry.Items(i)->id) = *geometry.Items(i);
    return list;
}

// Matcher for template 101, built on first use as a function-local static and shared by every test
// that calls it.
const RegionMatcher &world()
{
    static const RegionMatcher matcher(templateRegions(101));
    return matcher;
}

// find returns an index into regions(), not an id; this turns it into the region's id, or 0 when
// nothing matches.
int idOf(const RegionMatcher &matcher, const QString &key, JoinKeyType type)
{
    const std::optional<int> index = matcher.find(key, type);
    return index ? matcher.regions()[*index].id : 0;
}

} // namespace

class TestRegionJoin : public QObject
{
    Q_OBJECT

private slots:
    void comparable_data();
    void comparable();
    void findWorld_data();
    void findWorld();
    void findUnitedStates_data();
    void findUnitedStates();
    void countriesByName();
    void decimalComma();
    void values();
    void reportLines();
    void leaveOutOrKeep_data();
    void leaveOutOrKeep();
    void leftOutCellsAndRegionsBackIn();
};

// Pairs that must compare equal after comparableName: accents and apostrophes, "&" against "and",
// "St." against "Saint", a leading or trailing "The", letters such as Ø and ß, hyphens, extra
// spaces and letter case.
void TestRegionJoin::comparable_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("accents and apostrophe") << "Côte d'Ivoire"
                                            << "COTE DIVOIRE";
    QTest::newRow("ampersand") << "Trinidad & Tobago"
                               << "Trinidad and Tobago";
    QTest::newRow("saint") << "St. Lucia"
                           << "Saint Lucia";
    QTest::newRow("the") << "The Gambia"
                         << "Gambia, The";
    QTest::newRow("letters without decomposition") << "Øresund Straße"
                                                   << "oresund strasse";
    QTest::newRow("hyphen and spaces") << "Guinea-Bissau"
                                       << " guinea  bissau ";
}

void TestRegionJoin::comparable()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QCOMPARE(comparableName(a), comparableName(b));
}

// Expected ids in template 101 for name, two-letter, three-letter and numeric keys; 0 means no
// match. Name rows cover alternative and formal names and any letter case.
void TestRegionJoin::findWorld_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");
    const int byName = int(JoinKeyType::Name);
    QTest::newRow("template name") << "Germany" << byName << 276;
    QTest::newRow("Ivory Coast") << "Ivory Coast" << byName << 384;
    QTest::newRow("Cote d'Ivoire") << "Cote d'Ivoire" << byName << 384;
    QTest::newRow("Czech Republic") << "Czech Republic" << byName << 203;
    QTest::newRow("Czechia") << "czechia" << byName << 203;
    QTest::newRow("ISO formal name") << "Korea, Republic of" << byName << 410;
    QTest::newRow("World Bank name") << "Korea, Dem. People's Rep." << byName << 408;
    QTest::newRow("unknown") << "Atlantis" << byName << 0;
    QTest::newRow("iso2") << "de" << int(JoinKeyType::Iso2) << 276;
    QTest::newRow("iso2 Kosovo") << "XK" << int(JoinKeyType::Iso2) << 902;
    QTest::newRow("iso3") << "fra" << int(JoinKeyType::Iso3) << 250;
    // A three-letter code given as a two-letter key finds nothing, so each key type is looked up
    // only against its own codes.
    QTest::newRow("iso3 is no iso2") << "FRA" << int(JoinKeyType::Iso2) << 0;
    // Numeric keys are read as numbers, so "004" finds id 4 and "276.0" finds 276, while text such
    // as "DE" finds nothing.
    QTest::newRow("id with leading zeros") << "004" << int(JoinKeyType::Id) << 4;
    QTest::newRow("id as a decimal") << "276.0" << int(JoinKeyType::Id) << 276;
    QTest::newRow("id not on the map") << "999" << int(JoinKeyType::Id) << 0;
    QTest::newRow("id that is text") << "DE" << int(JoinKeyType::Id) << 0;
}

void TestRegionJoin::findWorld()
{
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(int, id);
    // The type column holds the enum as an int; it is cast back to JoinKeyType here.
    QCOMPARE(idOf(world(), key, JoinKeyType(type)), id);
}

// Templates 201 and 202: state codes with or without the "US-" prefix, state names, and county
// names with or without the word County and with the state's code or full name. A county name four
// states share matches nothing, and a numeric id with a leading zero still matches.
void TestRegionJoin::findUnitedStates_data()
{
    QTest::addColumn<int>("mapId");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");
    const int byName = int(JoinKeyType::Name);
    QTest::newRow("state code") << 201 << "ca" << int(JoinKeyType::Iso2) << 6;
    QTest::newRow("ISO 3166-2 code") << 201 << "US-TX" << int(JoinKeyType::Iso2) << 48;
    QTest::newRow("state name") << 201 << "california" << byName << 6;
    QTest::newRow("county as the template names it")
        << 202 << "Abbeville County, SC" << byName << 45001;
    QTest::newRow("county with the state's name")
        << 202 << "Abbeville County, South Carolina" << byName << 45001;
    QTest::newRow("county without the word") << 202 << "Adair, KY" << byName << 21001;
    QTest::newRow("a name four states share") << 202 << "Adair County" << byName << 0;
    QTest::newRow("FIPS with leading zero") << 202 << "01001" << int(JoinKeyType::Id) << 1001;
}

void TestRegionJoin::findUnitedStates()
{
    QFETCH(int, mapId);
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(int, id);
    // A new matcher per row, because the template changes from row to row.
    const RegionMatcher matcher(templateRegions(mapId));
    QCOMPARE(idOf(matcher, key, JoinKeyType(type)), id);
    // These templates must not offer three-letter keys.
    QVERIFY(!matcher.supports(JoinKeyType::Iso3));
}

void TestRegionJoin::countriesByName()
{
    // The file holds 191 rows including its header; 185 matched plus 5 unmatched makes 190, so the
    // header row takes no part in the join.
    QFile file(QStringLiteral(TESTDATA "import/countries_190.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<TableRead> table = readTableFile(file.readAll());
    QVERIFY(table);
    QCOMPARE(table->rows.size(), 191);
    JoinRequest request;
    request.keyColumn = 0;
    // Key in column 0; heat value from column 1, fill colour from column 2 and group from column
    // 3.
    request.values = {{JoinField::HeatValue, 1}, {JoinField::Fill, 2}, {JoinField::Group, 3}};
    // Keep mode: regions that no row names are not changed, so the changed list holds only matched
    // regions.
    request.unmatched = JoinUnmatched::Keep;
    const TcvGeometryList before = templateSettings(101);
    const JoinResult result = joinRegions(table->rows, request, world(), before);
    const JoinReport &report = result.report;

    QCOMPARE(report.matched, 185);
    QStringList unmatched;
    for (const JoinReport::Unmatched &row : report.unmatched)
        unmatched.append(row.key);
    unmatched.sort();
    QCOMPARE(unmatched,
             (QStringList{"Atlantis", "Channel Islands", "Germny", "Narnia", "Untied Kingdom"}));
    // Each unmatched entry's row indexes the table and its key is that row's key cell; suggestions
    // are region indexes, and the first one is checked for two misspellings.
    for (const JoinReport::Unmatched &row : report.unmatched) {
        QCOMPARE(table->rows[row.row][0], row.key);
        const QString first =
            row.suggestions.isEmpty() ? QString() : world().regions()[row.suggestions[0]].name;
        if (row.key == "Germny")
            QCOMPARE(first, "Germany");
        if (row.key == "Untied Kingdom")
            QCOMPARE(first, "United Kingdom");
    }
    QVERIFY(report.invalid.isEmpty());
    QVERIFY(report.repeatedRows.isEmpty());
    // One changed item per matched row, and every region of the template without a row is listed
    // in noData.
    QCOMPARE(result.changed.size(), 185);
    QCOMPARE(report.noData.size(), world().regions().size() - 185);

    // Ivory Coast is row 'x' of the file: its values land on Côte d'Ivoire, and regions no
    // row names keep what they had.
    const auto changed = [&result](int id) -> const TcvGeometryItem * {
        for (const TcvGeometryItem &item : result.changed)
            if (item.id == id)
                return &item;
        return nullptr;
    };
    for (const QStringList &row : table->rows) {
        if (row[0] == "Ivory Coast") {
            const TcvGeometryItem *item = changed(384);
            QVERIFY(item);
            QCOMPARE(item->heatvalue, row[1].toDouble());
            QCOMPARE(ColorToHex(item->fill), row[2]);
            QCOMPARE(item->group, row[3].toInt());
            // Title is not among the imported fields, so it keeps the template's value.
            QCOMPARE(item->title, before.Find(384)->title);
        }
    }
    // Germany appears in no changed item and is listed in noData because only the misspelt
    // "Germny" row names it.
    QVERIFY(!changed(276)); // Germany: only the misspelt row
    bool germanyWithoutData = false;
    for (const int index : report.noData)
        germanyWithoutData |= world().regions()[index].id == 276;
    QVERIFY(germanyWithoutData);
}

void TestRegionJoin::decimalComma()
{
    // Semicolon-separated text: "1.234,5" with a decimal comma reads as 1234.5 with the point as
    // thousands separator, "67,75" as 67.75, and ".." is no number.
    const std::optional<TableRead> table =
        readTableFile("Land;Wert;Gruppe\r\nGermany;1.234,5;2\r\nFrance;67,75;\r\nSpain;..;1\r\n");
    QVERIFY(table);
    QCOMPARE(table->format.separator, QChar(u';'));
    JoinRequest request;
    request.values = {{JoinField::HeatValue, 1}, {JoinField::Group, 2}};
    request.decimalComma = true;
    request.unmatched = JoinUnmatched::Keep;
    const TcvGeometryList before = templateSettings(101);
    const JoinResult result = joinRegions(table->rows, request, world(), before);
    // The changed items follow row order: Germany, France (250), then Spain (724).
    QCOMPARE(result.report.matched, 3);
    QCOMPARE(result.changed.size(), 3);
    QCOMPARE(result.changed[0].heatvalue, 1234.5);
    QCOMPARE(result.changed[0].group, 2);
    QCOMPARE(result.changed[1].heatvalue, 67.75);
    // An empty group cell is not reported as invalid; the field keeps its earlier value.
    QCOMPARE(result.changed[1].group, before.Find(250)->group);         // empty cell: kept
    QCOMPARE(result.changed[2].heatvalue, before.Find(724)->heatvalue); // ".." kept
    QCOMPARE(result.report.invalid.size(), 1);
    // The invalid entry records row 3, Spain's row counting the header as 0, and the cell's text.
    QCOMPARE(result.report.invalid[0].row, 3);
    QCOMPARE(result.report.invalid[0].text, "..");

    // The same file read with "." as the decimal mark takes no comma number for a value.
    request.decimalComma = false;
    const JoinResult pointed = joinRegions(table->rows, request, world(), before);
    // With a point as the decimal mark, "1.234,5", "67,75" and ".." are all rejected: three
    // invalid entries.
    QCOMPARE(pointed.report.invalid.size(), 3);
}

void TestRegionJoin::values()
{
    // Keys are two-letter codes matched without regard to case, so "FR" and "fr" both reach France
    // and row 2 becomes a repeated row.
    const Grid rows{{"code", "title", "fill", "over", "bubble", "link", "group"},
                    {"FR", "La France", "#aabbcc", "#0F0", "12.5", " https://example.org ", "3"},
                    {"fr", "Again", "", "", "", "", "2.5"},
                    {"DE", "Line\nbreak", "blue", "#12345", "", "", "x"}};
    JoinRequest request;
    request.keyType = JoinKeyType::Iso2;
    request.values = {{JoinField::Title, 1},         {JoinField::Fill, 2},
                      {JoinField::FillMouseover, 3}, {JoinField::BubbleValue, 4},
                      {JoinField::Link, 5},          {JoinField::Group, 6}};
    request.unmatched = JoinUnmatched::Keep;
    const JoinResult result = joinRegions(rows, request, world(), templateSettings(101));
    // matched counts rows, 3, while changed counts regions, 2: France's second row merges into the
    // same item.
    QCOMPARE(result.report.matched, 3);
    QCOMPARE(result.report.repeatedRows, QList<int>{2});
    QCOMPARE(result.changed.size(), 2);
    const TcvGeometryItem &france = result.changed[0];
    // The repeated row's non-empty cells override the first row's, so the title is "Again", while
    // its empty cells leave the first row's fill, colours, bubble value and link in place.
    QCOMPARE(france.title, "Again");
    // Colours come out as upper-case six-digit hex; "#0F0" expands to "#00FF00". "blue" and
    // "#12345" are rejected as invalid.
    QCOMPARE(ColorToHex(france.fill), "#AABBCC");
    QCOMPARE(ColorToHex(france.fill_mouseover), "#00FF00");
    QCOMPARE(france.bubblevalue, 12.5);
    // The link cell is trimmed of its surrounding blanks.
    QCOMPARE(france.link, "https://example.org");
    QCOMPARE(france.group, 3); // "2.5" is no group
    QCOMPARE(result.changed[1].title, "Line<br>break");
    QStringList invalid;
    for (const JoinReport::Invalid &bad : result.report.invalid)
        invalid.append(
            QStringLiteral("%1 %2 %3").arg(bad.row).arg(joinFieldName(bad.field), bad.text));
    QCOMPARE(invalid,
             (QStringList{"2 group 2.5", "3 fill blue", "3 fill_mouseover #12345", "3 group x"}));
}

void TestRegionJoin::reportLines()
{
    // The second data row's key contains a tab, which is why the report line shows it with a
    // space.
    const Grid rows{{"name"}, {"France"}, {"Fance\tx"}};
    const QList<JoinRegion> regions{{250, "France", "FRA"}, {380, "Italy", "ITA"}};
    const RegionMatcher matcher(regions);
    const JoinResult result = joinRegions(rows, JoinRequest{}, matcher, TcvGeometryList{});
    // Expected lines: the matched count, the unmatched key with its best suggestion, each region
    // without data by name, and the left-out count.
    QCOMPARE(joinReportLines(result.report, matcher),
             (QStringList{"matched\t1", "unmatched\tFance x\tFrance", "nodata\tItaly",
                          "left out: 0"}));
}

// Template 101 has 241 regions. With LeaveOut every region gets a changed item and the 237 without
// data are counted as left out; with Keep only the four with data change.
void TestRegionJoin::leaveOutOrKeep_data()
{
    QTest::addColumn<int>("unmatched");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<int>("changed");
    QTest::newRow("leave out") << int(JoinUnmatched::LeaveOut) << 241 - 4 << 241;
    QTest::newRow("keep") << int(JoinUnmatched::Keep) << 0 << 4;
}

// Five rows of population, one misspelt, which the user points at a region another row
// already names: four regions get data; the other 237 must not show the template's samples.
void TestRegionJoin::leaveOutOrKeep()
{
    QFETCH(int, unmatched);
    QFETCH(int, leftOut);
    QFETCH(int, changed);
    const std::optional<TableRead> table =
        readTableFile("Country,Population\nChina,1412\nIndia,1417\nUnited States,333\n"
                      "Germny,83\nGermany,84\n");
    QVERIFY(table);
    JoinRequest request;
    // Column 1 feeds both heat and bubble value, so every region with data must end with equal
    // values in both.
    request.values = {{JoinField::HeatValue, 1}, {JoinField::BubbleValue, 1}};
    request.unmatched = JoinUnmatched(unmatched);
    // chosenRegions maps table row 4, the misspelt "Germny" (counting the header as 0), to
    // Germany's region index; that is why all five rows match and rows 4 and 5 both land on
    // Germany.
    request.chosenRegions.insert(4, int(*world().find("Germany", JoinKeyType::Name)));
    const TcvGeometryList before = templateSettings(101);
    const JoinResult result = joinRegions(table->rows, request, world(), before);
    QCOMPARE(result.report.matched, 5);
    QCOMPARE(result.report.repeatedRows, QList<int>{5});
    QCOMPARE(result.report.leftOut, leftOut);
    QCOMPARE(result.changed.size(), changed);
    QCOMPARE(joinReportLines(result.report, world()).last(),
             QStringLiteral("left out: %1").arg(leftOut));
    int withData = 0;
    for (const TcvGeometryItem &item : result.changed) {
        const TcvGeometryItem &was = *before.Find(item.id);
        // The four regions that have rows; each one must stay in the heat map.
        if (item.id == 276 || item.id == 156 || item.id == 356 || item.id == 840) {
            ++withData;
            QVERIFY(!item.disableHeatMap);
            QCOMPARE(item.heatvalue, item.bubblevalue);
            continue;
        }
        // Left out of the fields being imported only: the colours and titles stay.
        QVERIFY(item.disableHeatMap);
        // Left-out regions have their bubble value set to 0, while group, pie value, fill and
        // title keep the template's values.
        QCOMPARE(item.bubblevalue, 0.0);
        QCOMPARE(item.group, was.group);
        QCOMPARE(item.pievalue, was.pievalue);
        QCOMPARE(item.fill, was.fill);
        QCOMPARE(item.title, was.title);
    }
    QCOMPARE(withData, 4);
    for (const TcvGeometryItem &item : result.changed) {
        if (item.id == 276)
            QCOMPARE(item.heatvalue, 84.0); // the later row counts
    }
    // The repeated report names Germany once, with both of its rows, 4 and 5, in order.
    QCOMPARE(result.report.repeated.size(), 1);
    QCOMPARE(world().regions()[result.report.repeated[0].region].id, 276);
    QCOMPARE(result.report.repeated[0].rows, (QList<int>{4, 5}));

    // The user picks the corrected row: the other one is set aside.
    request.skippedRows.insert(5);
    // With row 5 skipped only four rows match, nothing is repeated, and Germany takes 83 from the
    // corrected row.
    const JoinResult picked = joinRegions(table->rows, request, world(), before);
    QCOMPARE(picked.report.matched, 4);
    QVERIFY(picked.report.repeated.isEmpty());
    QVERIFY(picked.report.repeatedRows.isEmpty());
    for (const TcvGeometryItem &item : picked.changed) {
        if (item.id == 276)
            QCOMPARE(item.heatvalue, 83.0);
    }
}

void TestRegionJoin::leftOutCellsAndRegionsBackIn()
{
    // A row with an empty or wrong cell has no value for that field; a heat value puts a
    // region an earlier join left out back into the heat map.
    const Grid rows{{"name", "heat", "group"}, {"France", "", "2"}, {"Spain", "3", "x"}};
    const QList<JoinRegion> regions{{250, "France", "FRA"}, {724, "Spain", "ESP"}};
    // Both regions start out of the heat map, with heat value 7 and group 5.
    TcvGeometryList current;
    for (const int id : {250, 724}) {
        TcvGeometryItem *item = current.GetOrAdd(id);
        item->heatvalue = 7;
        item->group = 5;
        item->disableHeatMap = true;
    }
    JoinRequest request;
    request.values = {{JoinField::HeatValue, 1}, {JoinField::Group, 2}};
    // Left-out mode: France's empty heat cell leaves it out of the heat map, though its group
    // becomes 2; Spain's heat value of 3 puts it back in, and its invalid group cell gives 0.
    const JoinResult result = joinRegions(rows, request, RegionMatcher(regions), current);
    QCOMPARE(result.report.leftOut, 2);
    QCOMPARE(result.changed.size(), 2);
    QCOMPARE(result.changed[0].id, 250);
    QVERIFY(result.changed[0].disableHeatMap);
    QCOMPARE(result.changed[0].group, 2);
    QCOMPARE(result.changed[1].id, 724);
    QVERIFY(!result.changed[1].disableHeatMap);
    QCOMPARE(result.changed[1].heatvalue, 3.0);
    QCOMPARE(result.changed[1].group, 0);

    // Keep mode: nothing is counted as left out, France keeps heat value 7 and stays out of the
    // heat map, and Spain's invalid group keeps 5.
    request.unmatched = JoinUnmatched::Keep;
    const JoinResult kept = joinRegions(rows, request, RegionMatcher(regions), current);
    QCOMPARE(kept.report.leftOut, 0);
    QVERIFY(kept.changed[0].disableHeatMap);
    QCOMPARE(kept.changed[0].heatvalue, 7.0);
    QCOMPARE(kept.changed[1].group, 5);
}

QTEST_GUILESS_MAIN(TestRegionJoin)
#include "tst_regionjoin.moc"
