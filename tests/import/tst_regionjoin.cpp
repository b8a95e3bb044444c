// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/regionjoin.h"
#include "import/tablefile.h"

#include "base/color.h"
#include "model/project.h"

#include <QFile>
#include <QTest>

namespace {

const QString kMaps = QStringLiteral(TESTDATA "../../data/maps/");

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

const RegionMatcher &world()
{
    static const RegionMatcher matcher(templateRegions(101));
    return matcher;
}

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
};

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
    QTest::newRow("iso3 is no iso2") << "FRA" << int(JoinKeyType::Iso2) << 0;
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
    QCOMPARE(idOf(world(), key, JoinKeyType(type)), id);
}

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
    const RegionMatcher matcher(templateRegions(mapId));
    QCOMPARE(idOf(matcher, key, JoinKeyType(type)), id);
    QVERIFY(!matcher.supports(JoinKeyType::Iso3));
}

void TestRegionJoin::countriesByName()
{
    QFile file(QStringLiteral(TESTDATA "import/countries_190.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<TableRead> table = readTableFile(file.readAll());
    QVERIFY(table);
    QCOMPARE(table->rows.size(), 191);
    JoinRequest request;
    request.keyColumn = 0;
    request.values = {{JoinField::HeatValue, 1}, {JoinField::Fill, 2}, {JoinField::Group, 3}};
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
            QCOMPARE(item->title, before.Find(384)->title);
        }
    }
    QVERIFY(!changed(276)); // Germany: only the misspelt row
    bool germanyWithoutData = false;
    for (const int index : report.noData)
        germanyWithoutData |= world().regions()[index].id == 276;
    QVERIFY(germanyWithoutData);
}

void TestRegionJoin::decimalComma()
{
    const std::optional<TableRead> table =
        readTableFile("Land;Wert;Gruppe\r\nGermany;1.234,5;2\r\nFrance;67,75;\r\nSpain;..;1\r\n");
    QVERIFY(table);
    QCOMPARE(table->format.separator, QChar(u';'));
    JoinRequest request;
    request.values = {{JoinField::HeatValue, 1}, {JoinField::Group, 2}};
    request.decimalComma = true;
    const TcvGeometryList before = templateSettings(101);
    const JoinResult result = joinRegions(table->rows, request, world(), before);
    QCOMPARE(result.report.matched, 3);
    QCOMPARE(result.changed.size(), 3);
    QCOMPARE(result.changed[0].heatvalue, 1234.5);
    QCOMPARE(result.changed[0].group, 2);
    QCOMPARE(result.changed[1].heatvalue, 67.75);
    QCOMPARE(result.changed[1].group, before.Find(250)->group);         // empty cell: kept
    QCOMPARE(result.changed[2].heatvalue, before.Find(724)->heatvalue); // ".." kept
    QCOMPARE(result.report.invalid.size(), 1);
    QCOMPARE(result.report.invalid[0].row, 3);
    QCOMPARE(result.report.invalid[0].text, "..");

    // The same file read with "." as the decimal mark takes no comma number for a value.
    request.decimalComma = false;
    const JoinResult pointed = joinRegions(table->rows, request, world(), before);
    QCOMPARE(pointed.report.invalid.size(), 3);
}

void TestRegionJoin::values()
{
    const Grid rows{{"code", "title", "fill", "over", "bubble", "link", "group"},
                    {"FR", "La France", "#aabbcc", "#0F0", "12.5", " https://example.org ", "3"},
                    {"fr", "Again", "", "", "", "", "2.5"},
                    {"DE", "Line\nbreak", "blue", "#12345", "", "", "x"}};
    JoinRequest request;
    request.keyType = JoinKeyType::Iso2;
    request.values = {{JoinField::Title, 1},         {JoinField::Fill, 2},
                      {JoinField::FillMouseover, 3}, {JoinField::BubbleValue, 4},
                      {JoinField::Link, 5},          {JoinField::Group, 6}};
    const JoinResult result = joinRegions(rows, request, world(), templateSettings(101));
    QCOMPARE(result.report.matched, 3);
    QCOMPARE(result.report.repeatedRows, QList<int>{2});
    QCOMPARE(result.changed.size(), 2);
    const TcvGeometryItem &france = result.changed[0];
    QCOMPARE(france.title, "Again");
    QCOMPARE(ColorToHex(france.fill), "#AABBCC");
    QCOMPARE(ColorToHex(france.fill_mouseover), "#00FF00");
    QCOMPARE(france.bubblevalue, 12.5);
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
    const Grid rows{{"name"}, {"France"}, {"Fance\tx"}};
    const QList<JoinRegion> regions{{250, "France", "FRA"}, {380, "Italy", "ITA"}};
    const RegionMatcher matcher(regions);
    const JoinResult result = joinRegions(rows, JoinRequest{}, matcher, TcvGeometryList{});
    QCOMPARE(joinReportLines(result.report, matcher),
             (QStringList{"matched\t1", "unmatched\tFance x\tFrance", "nodata\tItaly"}));
}

QTEST_GUILESS_MAIN(TestRegionJoin)
#include "tst_regionjoin.moc"
