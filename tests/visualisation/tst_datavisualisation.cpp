// SPDX-License-Identifier: GPL-3.0-or-later
// The data behind the heat map's range editor: suggested classes against the published
// results of a reference classification tool, the range list rules, the gradient, the
// ColorBrewer palettes, the legend of the ranges and the bubble and pie sample pictures.
#include "model/geometry.h"
#include "model/json.h"
#include "model/visualisation.h"
#include "visualisation/brewerpalettes.h"
#include "visualisation/classification.h"
#include "visualisation/discreteranges.h"
#include "visualisation/samplepictures.h"
#include "visualisation/samplevalues.h"
#include "model/usermap.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Employment density of the 58 California counties, the example of the mapclassify tool.
QList<double> calemp()
{
    // TESTDATA is the test data directory; a file that cannot be opened yields an empty list,
    // which the size check of 58 in publishedReferenceClasses then catches.
    QFile file(QStringLiteral(TESTDATA "visualisation/calempdensity.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<double> values;
    // One value per line: blank lines and lines starting with # are skipped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            values.append(line.toDouble());
    }
    return values;
}

// How many values fall in each band of the limits (a value equal to a limit goes above it).
QList<int> bandCounts(const QList<double> &values, const QStringList &limits)
{
    // limits.size()+1 bands: band 0 lies below the first limit and the last band lies at or above
    // the last limit; with limits {10, 20}, 9.9 goes to band 0, 10 to band 1 and 20 to band 2.
    QList<int> counts(limits.size() + 1, 0);
    for (double v : values) {
        int band = 0;
        // Assumes the limits are in rising order: the scan stops at the first limit the value
        // falls below, and each limit text is converted anew for every value.
        while (band < limits.size() && v >= limits[band].toDouble())
            ++band;
        ++counts[band];
    }
    return counts;
}

// Both ends are included, so range(1, 100) has 100 values.
QList<double> range(int from, int to)
{
    QList<double> values;
    for (int v = from; v <= to; ++v)
        values.append(v);
    return values;
}

} // namespace

class TestDataVisualisation : public QObject
{
    Q_OBJECT

private slots:
    void publishedReferenceClasses_data();
    void publishedReferenceClasses();
    void naturalBreaksOfClearGroups();
    void quantilesHoldEqualCounts_data();
    void quantilesHoldEqualCounts();
    void classesOfFewOrEqualValues_data();
    void classesOfFewOrEqualValues();
    void heatValuesSkipDisabledRegions();
    void roundestBetween_data();
    void roundestBetween();
    void parseLimits_data();
    void parseLimits();
    void addingLimits();
    void deletingLimits();
    void rowTexts_data();
    void rowTexts();
    void gradients_data();
    void gradients();
    void legendOfRanges_data();
    void legendOfRanges();
    void legendOfRangesNamesNoData();
    void sampleValuesOnShow_data();
    void sampleValuesOnShow();
    void clearingSampleValues();
    void clearingOnlyTheTemplatesValues();
    void palettes();
    void samplePictures();
};

// The method is stored as int for the data column; an empty upperBounds list skips the bound
// check, and each counts row adds up to the 58 data values, for example 49+3+4+1+1.
void TestDataVisualisation::publishedReferenceClasses_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QList<double>>("upperBounds"); // the reference tool's class bounds
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<QList<int>>("counts");
    // mapclassify.NaturalBreaks(y, k=5) and FisherJenks(y, k=5) on the same data.
    QTest::newRow("natural breaks")
        << int(ClassMethod::NaturalBreaks) << QList<double>{75.29, 192.05, 370.5, 722.85, 4111.45}
        << QStringList{"100", "200", "400", "1000"} << QList<int>{49, 3, 4, 1, 1};
    // mapclassify.EqualInterval(y): bounds 822.39, 1644.66, 2466.92, 3289.19, 4111.45.
    QTest::newRow("equal interval")
        << int(ClassMethod::EqualInterval) << QList<double>{}
        << QStringList{"820", "1640", "2470", "3290"} << QList<int>{57, 0, 0, 0, 1};
}

void TestDataVisualisation::publishedReferenceClasses()
{
    QFETCH(int, method);
    QFETCH(QList<double>, upperBounds);
    QFETCH(QStringList, limits);
    QFETCH(QList<int>, counts);
    QList<double> values = calemp();
    QCOMPARE(values.size(), 58);
    if (!upperBounds.isEmpty()) {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // classStarts needs the values sorted and gives the index where each of the 5 classes
        // begins; classUpperBounds turns those into bounds that are compared exactly, element by
        // element, with the reference tool's.
        const QList<int> starts = classStarts(sorted, 5, ClassMethod(method));
        QCOMPARE(classUpperBounds(sorted, starts), upperBounds);
    }
    // suggestedLimits takes the unsorted values and returns rounded limit texts; with equal
    // interval the 57, 0, 0, 0, 1 counts show one outlier above 3290.
    QCOMPARE(suggestedLimits(values, 5, ClassMethod(method)), limits);
    QCOMPARE(bandCounts(values, limits), counts);
}

void TestDataVisualisation::naturalBreaksOfClearGroups()
{
    // Three groups, shuffled: the breaks fall between them, never inside one.
    const QList<double> values{21, 2, 11.5, 1, 26, 12, 3, 20, 11};
    // Sorted, the values form 1, 2, 3 | 11, 11.5, 12 | 20, 21, 26: 10 lies between 3 and 11, and
    // 20 equals the third group's lowest value, which bandCounts puts above the limit, so it stays
    // in the third band.
    QCOMPARE(suggestedLimits(values, 3, ClassMethod::NaturalBreaks), (QStringList{"10", "20"}));
    // A fourth class takes the outlier of the widest group.
    const QStringList four = suggestedLimits(values, 4, ClassMethod::NaturalBreaks);
    // The fourth limit, 22, splits 26 off from 20 and 21, giving bands of 3, 3, 2 and 1.
    QCOMPARE(four, (QStringList{"10", "20", "22"}));
    QCOMPARE(bandCounts(values, four), (QList<int>{3, 3, 2, 1}));
}

// 58 values in 5 classes split as 12, 11, 12, 11, 12; QList<int>(9, 10) is nine counts of 10, as
// 90 values in 9 classes give.
void TestDataVisualisation::quantilesHoldEqualCounts_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("classes");
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("reference data, 5 classes") << calemp() << 5 << QList<int>{12, 11, 12, 11, 12};
    QTest::newRow("reference data, 2 classes") << calemp() << 2 << QList<int>{29, 29};
    QTest::newRow("1 to 100, 4 classes") << range(1, 100) << 4 << QList<int>{25, 25, 25, 25};
    QTest::newRow("1 to 90, 9 classes") << range(1, 90) << 9 << QList<int>(9, 10);
    // A run of equal values is never cut: it goes whole into the nearest class.
    QTest::newRow("ties") << QList<double>{1, 2, 5, 5, 5, 5, 8, 9} << 2 << QList<int>{6, 2};
}

void TestDataVisualisation::quantilesHoldEqualCounts()
{
    QFETCH(QList<double>, values);
    QFETCH(int, classes);
    QFETCH(QList<int>, counts);
    QCOMPARE(bandCounts(values, suggestedLimits(values, classes, ClassMethod::Quantile)), counts);
}

// Each row asks for 5 classes: no values and all-equal values give no limits; two distinct values
// give one limit; four distinct values give three.
void TestDataVisualisation::classesOfFewOrEqualValues_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("limits");
    const int jenks = int(ClassMethod::NaturalBreaks);
    const int quantile = int(ClassMethod::Quantile);
    QTest::newRow("no values") << QList<double>{} << jenks << QStringList{};
    QTest::newRow("all equal") << QList<double>{4, 4, 4} << quantile << QStringList{};
    QTest::newRow("two distinct, five asked")
        << QList<double>{0, 0, 0, 7, 7} << jenks << QStringList{"1"};
    QTest::newRow("negative and fractional")
        << QList<double>{-2.4, -2.35, 0.012, 0.013} << jenks << QStringList{"-2.39", "0", "0.013"};
    QTest::newRow("equal interval of small values")
        << QList<double>{0.1, 0.2, 0.5} << int(ClassMethod::EqualInterval)
        << QStringList{"0.18", "0.26", "0.34", "0.42"};
}

void TestDataVisualisation::classesOfFewOrEqualValues()
{
    QFETCH(QList<double>, values);
    QFETCH(int, method);
    QFETCH(QStringList, limits);
    QCOMPARE(suggestedLimits(values, 5, ClassMethod(method)), limits);
}

// heatValues collects heat values in list order and skips regions with disableHeatMap set: region
// 7 is left out, so only 3 and -1.5 remain.
void TestDataVisualisation::heatValuesSkipDisabledRegions()
{
    TcvGeometryList regions;
    regions.GetOrAdd(5)->heatvalue = 3;
    regions.GetOrAdd(7)->heatvalue = 9;
    // GetOrAdd(7) returns the item already added under id 7, so the heat value set before stays on
    // it.
    regions.GetOrAdd(7)->disableHeatMap = true;
    regions.GetOrAdd(9)->heatvalue = -1.5;
    QCOMPARE(heatValues(regions), (QList<double>{3, -1.5}));
}

// Worked cases: 100 is the roundest number from 75.29 to 110.74; high itself may be chosen (4); a
// range across zero gives 0; -380 to -210 gives -300; 0.1234 to 0.1236 gives 0.1235; and 0.3 must
// be written without floating-point noise.
void TestDataVisualisation::roundestBetween_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a power of ten fits") << 75.29 << 110.74 << "100";
    QTest::newRow("high itself") << 3.0 << 4.0 << "4";
    QTest::newRow("across zero") << -3.5 << 2.0 << "0";
    QTest::newRow("negatives") << -380.0 << -210.0 << "-300";
    QTest::newRow("decimals") << 0.1234 << 0.1236 << "0.1235";
    QTest::newRow("tenths, not 0.30000000000000004") << 0.25 << 0.31 << "0.3";
    QTest::newRow("large") << 1234567.0 << 1300000.0 << "1300000";
}

void TestDataVisualisation::roundestBetween()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, expected);
    // The :: prefix calls the free function, which the slot of the same name would otherwise hide
    // inside the class.
    QCOMPARE(::roundestBetween(low, high), expected);
}

void TestDataVisualisation::parseLimits_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("parts");
    // Spaces around parts are dropped and the typed order is kept; one bad part, an empty part or
    // a non-number such as "inf" makes the whole input invalid.
    QTest::newRow("list") << " 30, 10 ,20" << true << QStringList{"30", "10", "20"};
    QTest::newRow("decimal and negative") << "-10.25" << true << QStringList{"-10.25"};
    QTest::newRow("comma as decimal separator") << "1,5x" << false << QStringList{};
    QTest::newRow("empty part") << "10,,20" << false << QStringList{};
    QTest::newRow("word") << "ten" << false << QStringList{};
    QTest::newRow("infinity") << "inf" << false << QStringList{};
}

void TestDataVisualisation::parseLimits()
{
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(QStringList, parts);
    const auto parsed = parseRangeLimits(input);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, parts);
}

void TestDataVisualisation::addingLimits()
{
    QStringList limits, colors;
    // Limits are sorted by value, and the colour list grows to one more entry than the limits, new
    // colours being #000000.
    addRangeLimits(limits, colors, {"30", "10", "20"});
    QCOMPARE(limits, (QStringList{"10", "20", "30"}));
    QCOMPARE(colors, QStringList(4, "#000000"));
    // The same text (any letter case) is skipped; the same value written otherwise is not,
    // and limits stay as typed.
    colors = {"#111111", "#222222", "#333333", "#444444"};
    addRangeLimits(limits, colors, {"20", "1E1", "1e1", "10.0", "-5"});
    // "20" is skipped as already present, and "1e1" as the same text as "1E1" apart from case,
    // while "1E1" and "10.0" are added next to "10"; three new limits give 7 colours for 6 limits,
    // and the existing colours keep their places.
    QCOMPARE(limits, (QStringList{"-5", "10", "1E1", "10.0", "20", "30"}));
    QCOMPARE(colors.size(), 7);
    QCOMPARE(colors.first(), "#111111");
}

void TestDataVisualisation::deletingLimits()
{
    QStringList limits{"10", "20", "30"};
    QStringList colors{"#000001", "#000002", "#000003", "#000004"};
    // Trace: 3 limits and 4 colours become 2 and 3; two more deletions at index 0 give 1 and 2,
    // then 0 and 0, so no lone colour is left.
    deleteRangeLimit(limits, colors, 1);
    QCOMPARE(limits, (QStringList{"10", "30"}));
    // The last colour goes, not the middle one.
    QCOMPARE(colors, (QStringList{"#000001", "#000002", "#000003"}));
    deleteRangeLimit(limits, colors, 0);
    deleteRangeLimit(limits, colors, 0);
    QVERIFY(limits.isEmpty());
    QVERIFY(colors.isEmpty());
}

void TestDataVisualisation::rowTexts_data()
{
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<QStringList>("texts");
    // For n limits, rows 0 to n name the bands and row n+1 is "N/A"; with no limits, rows 0 and 1
    // are both "N/A".
    QTest::newRow("three limits") << QStringList{"10", "20", "30"}
                                  << QStringList{"< 10", "10 to 20", "20 to 30", ">= 30", "N/A"};
    QTest::newRow("one limit") << QStringList{"-0.5"} << QStringList{"< -0.5", ">= -0.5", "N/A"};
    QTest::newRow("none") << QStringList{} << QStringList{"N/A", "N/A"};
}

void TestDataVisualisation::rowTexts()
{
    QFETCH(QStringList, limits);
    QFETCH(QStringList, texts);
    for (int row = 0; row < texts.size(); ++row)
        QCOMPARE(rangeRowText(limits, row), texts[row]);
}

void TestDataVisualisation::gradients_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("colors");
    // Each channel steps by (end - start)/(count - 1), truncated: 255/2 = 127.5 gives 0x7F, and
    // 255/3 = 85 gives 0x55 and 0xAA.
    QTest::newRow("three rows") << "#000000"
                                << "#FFFFFF" << QStringList{"#000000", "#7F7F7F", "#FFFFFF"};
    QTest::newRow("four rows") << "#000000"
                               << "#FFFFFF"
                               << QStringList{"#000000", "#555555", "#AAAAAA", "#FFFFFF"};
    // 255/4 = 63.75 truncates to 63, giving 0x3F, 0x7E, 0xBD; the last row is the end colour 0xFF,
    // not 4×63 = 252.
    QTest::newRow("five rows, truncated step")
        << "#000000"
        << "#FFFFFF" << QStringList{"#000000", "#3F3F3F", "#7E7E7E", "#BDBDBD", "#FFFFFF"};
    // Downwards, each channel's negative step is truncated toward zero.
    QTest::newRow("lighter to darker")
        << "#C0C0C0"
        << "#800000" << QStringList{"#C0C0C0", "#B09090", "#A06060", "#903030", "#800000"};
    // -255/4 = -63.75 truncates to -63: 255, 192, 129, 66 give C0, 81, 42, and the last row is the
    // end colour 00.
    QTest::newRow("downwards, truncated step")
        << "#FFFFFF"
        << "#000000" << QStringList{"#FFFFFF", "#C0C0C0", "#818181", "#424242", "#000000"};
    QTest::newRow("two rows") << "#102030"
                              << "#405060" << QStringList{"#102030", "#405060"};
    // With one row only the start colour is returned; with two rows, start and end.
    QTest::newRow("one row") << "#102030"
                             << "#405060" << QStringList{"#102030"};
}

void TestDataVisualisation::gradients()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, colors);
    // The number of rows asked for is the length of the expected list.
    QCOMPARE(gradientColors(ColorFromHex(start), ColorFromHex(end), int(colors.size())), colors);
}

// Limits and colours are comma-separated texts; only a discrete heat map whose colour count is one
// more than its limit count gives legend entries.
void TestDataVisualisation::legendOfRanges_data()
{
    QTest::addColumn<QString>("heattype");
    QTest::addColumn<QString>("rangeset");
    QTest::addColumn<QString>("colorset");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("two limits") << "discrete"
                                << "10,20"
                                << "#FF0000,#00FF00,#0000FF"
                                << QStringList{"< 10", "10 to 20", ">= 20"};
    QTest::newRow("continuous") << "continuous"
                                << "10,20"
                                << "#FF0000,#00FF00,#0000FF" << QStringList{};
    QTest::newRow("counts do not fit") << "discrete"
                                       << "10,20"
                                       << "#FF0000,#00FF00" << QStringList{};
    QTest::newRow("empty") << "discrete"
                           << ""
                           << "" << QStringList{};
}

void TestDataVisualisation::legendOfRanges()
{
    QFETCH(QString, heattype);
    QFETCH(QString, rangeset);
    QFETCH(QString, colorset);
    QFETCH(QStringList, texts);
    TcvHeatMap heatMap;
    heatMap.heattype = heattype;
    heatMap.discrete.rangeset = rangeset;
    heatMap.discrete.colorset = colorset;
    const QList<RangeLegendEntry> entries = discreteLegendEntries(heatMap);
    QStringList shown;
    for (const RangeLegendEntry &entry : entries)
        shown.append(entry.text);
    QCOMPARE(shown, texts);
    // Checked only in the row that gives entries: the second entry takes the second colour of the
    // set.
    if (!entries.isEmpty())
        QCOMPARE(ColorToHex(entries[1].fill), "#00FF00");
}

// With one limit and two colours, two enabled regions give two entries; disabling region 2 adds a
// third, "No data" in #E0E0E0, and regionsLeftOutOfHeatMap counts that one region.
void TestDataVisualisation::legendOfRangesNamesNoData()
{
    TcvMap map;
    map.heatmap.heattype = QStringLiteral("discrete");
    map.heatmap.discrete.rangeset = QStringLiteral("10");
    map.heatmap.discrete.colorset = QStringLiteral("#FF0000,#00FF00");
    for (const int id : {1, 2})
        map.geometry.GetOrAdd(id)->disableHeatMap = false;
    QCOMPARE(rangeLegendEntries(map, map.heatmap).size(), 2);
    QCOMPARE(regionsLeftOutOfHeatMap(map), 0);
    map.geometry.Find(2)->disableHeatMap = true;
    const QList<RangeLegendEntry> entries = rangeLegendEntries(map, map.heatmap);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.last().text, "No data");
    QCOMPARE(ColorToHex(entries.last().fill), "#E0E0E0");
    QCOMPARE(regionsLeftOutOfHeatMap(map), 1);
}

namespace {

// Templates are read from the data/maps directory found through TESTDATA; template 101 is loaded
// from there below.
const QString kWorldTemplates = QStringLiteral(TESTDATA "../../data/maps/");

} // namespace

// Each row turns one layer on, optionally changes the document after copying the template, and
// says whether regionsShowingSampleValues should find any region still showing template values.
void TestDataVisualisation::sampleValuesOnShow_data()
{
    QTest::addColumn<QString>("switchedOn");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nothing switched on") << "" << "" << false;
    QTest::newRow("heat map") << "heat" << "" << true;
    QTest::newRow("heat map, regions left out") << "heat" << "clear" << false;
    QTest::newRow("heat map, a group changed only") << "heat" << "group" << true;
    QTest::newRow("bubbles") << "bubble" << "" << true;
    QTest::newRow("bubbles, values of the user") << "bubble" << "own" << false;
    QTest::newRow("pies") << "pie" << "" << true;
    QTest::newRow("pies cleared") << "pie" << "clear" << false;
    QTest::newRow("groups") << "group" << "" << true;
}

void TestDataVisualisation::sampleValuesOnShow()
{
    QFETCH(QString, switchedOn);
    QFETCH(QString, change);
    QFETCH(bool, shown);
    // The state is captured before loading, so the next check proves that reading the template
    // draws no random demo values.
    const std::uint32_t draws = DemoRandom::state();
    TcvUserMap sample;
    QVERIFY(loadTemplateUserMap(kWorldTemplates, 101, sample));
    QCOMPARE(DemoRandom::state(), draws); // reading it takes no demo values
    QCOMPARE(sample.map.geometry.Count(), 241);
    // The document starts as an exact copy of the template, so without a change every region still
    // holds template values.
    TcvUserMap document = sample;
    TcvMap &map = document.map;
    map.heatmap.enable = switchedOn == "heat";
    map.bubblemap.enable = switchedOn == "bubble";
    map.piechart.enable = switchedOn == "pie";
    map.grouphighlight.enable = switchedOn == "group";
    if (change == "clear")
        clearSampleValues(map.geometry);
    for (int i = 0; i < map.geometry.Count(); ++i) {
        TcvGeometryItem &item = *map.geometry.Items(i);
        // Changing only groups leaves the template's heat values in place, so with heat on, sample
        // values still show.
        if (change == "group")
            item.group = item.group + 1;
        if (change == "own")
            item.bubblevalue = 1000 + i;
    }
    const QList<int> ids = regionsShowingSampleValues(document, sample);
    QCOMPARE(!ids.isEmpty(), shown);
    // The full count of 241 is checked only with heat on; for the other layers only a non-empty
    // result is checked.
    if (shown && switchedOn != "bubble" && switchedOn != "group" && switchedOn != "pie")
        QCOMPARE(ids.size(), 241);
}

void TestDataVisualisation::clearingSampleValues()
{
    TcvGeometryList geometry;
    TcvGeometryItem *item = geometry.GetOrAdd(4);
    item->title = QStringLiteral("Afghanistan");
    item->hidden = true;
    // Before clearing, hasRegionValues reports the new item, whose only set fields besides
    // defaults are its title and hidden flag.
    QVERIFY(hasRegionValues(geometry));
    clearSampleValues(geometry);
    QVERIFY(!hasRegionValues(geometry));
    QCOMPARE(item->heatvalue, 0.0);
    QVERIFY(item->disableHeatMap);
    QCOMPARE(item->bubblevalue, 0.0);
    QCOMPARE(item->pievalue, QString());
    QCOMPARE(item->group, 0);
    QCOMPARE(item->title, "Afghanistan"); // only the values go
    QVERIFY(item->hidden);
    // An empty list has no region values.
    QVERIFY(!hasRegionValues(TcvGeometryList()));
}

// After a join, only what still is the template's goes: the imported heat values stay.
void TestDataVisualisation::clearingOnlyTheTemplatesValues()
{
    TcvUserMap sample;
    QVERIFY(loadTemplateUserMap(kWorldTemplates, 101, sample));
    TcvUserMap document = sample;
    TcvGeometryList &geometry = document.map.geometry;
    // Region 0 gets a heat value of its own, as after a join; region 1 gets a group one higher
    // than the template's.
    TcvGeometryItem &imported = *geometry.Items(0);
    imported.heatvalue = 83000000;
    imported.disableHeatMap = false;
    TcvGeometryItem &ownGroup = *geometry.Items(1);
    ownGroup.group = sample.map.geometry.Items(1)->group + 1;

    // Returns how many values were cleared: region 0 keeps its heat value and stays enabled, while
    // region 1 keeps its own group but loses the template's heat, which is disabled.
    QVERIFY(clearTemplateValues(geometry, sample) > 0);
    QCOMPARE(imported.heatvalue, 83000000.0);
    QVERIFY(!imported.disableHeatMap);
    QCOMPARE(ownGroup.group, sample.map.geometry.Items(1)->group + 1);
    QVERIFY(ownGroup.disableHeatMap);
    document.map.heatmap.enable = document.map.bubblemap.enable = true;
    document.map.piechart.enable = document.map.grouphighlight.enable = true;
    // With every layer on, nothing is left that still matches the template, and a second clear
    // finds nothing to clear.
    QVERIFY(regionsShowingSampleValues(document, sample).isEmpty());
    QCOMPARE(clearTemplateValues(geometry, sample), 0); // nothing left to clear
}

void TestDataVisualisation::palettes()
{
    const QList<BrewerPalette> all = brewerPalettes();
    // The list holds 35 palettes, sequential ones first and qualitative ones last.
    QCOMPARE(all.size(), 35);
    QCOMPARE(all.first().kind, PaletteKind::Sequential);
    QCOMPARE(all.last().kind, PaletteKind::Qualitative);
    // Compares palettes as hex text, so a failing QCOMPARE prints readable colours.
    const auto hex = [](const QList<TColor> &colors) {
        QStringList texts;
        for (TColor color : colors)
            texts.append(ColorToHex(color));
        return texts;
    };
    // Values as ColorBrewer publishes them.
    QCOMPARE(hex(brewerColors("YlGn", 3)), (QStringList{"#F7FCB9", "#ADDD8E", "#31A354"}));
    QCOMPARE(hex(brewerColors("RdBu", 4)),
             (QStringList{"#CA0020", "#F4A582", "#92C5DE", "#0571B0"}));
    QCOMPARE(brewerColors("Blues", 9).size(), 9);
    // Two classes: the ends of three (sequential), the first two (qualitative).
    QCOMPARE(hex(brewerColors("YlGn", 2)), (QStringList{"#F7FCB9", "#31A354"}));
    QCOMPARE(hex(brewerColors("Set1", 2)), (QStringList{"#E41A1C", "#377EB8"}));
    // Schemes stop where ColorBrewer stops.
    QCOMPARE(brewerMaxClasses("Dark2"), 8);
    // Dark2 stops at 8 classes, so asking for 9, like asking for an unknown name, gives an empty
    // list.
    QVERIFY(brewerColors("Dark2", 9).isEmpty());
    QVERIFY(brewerColors("Nope", 5).isEmpty());
    // Safety depends on both scheme and class count: Set2 is safe with 3 classes but unsure with
    // 4.
    QCOMPARE(brewerColorBlindSafety("Blues", 9), ColorBlindSafety::Safe);
    QCOMPARE(brewerColorBlindSafety("PuOr", 7), ColorBlindSafety::Safe);
    QCOMPARE(brewerColorBlindSafety("Set2", 3), ColorBlindSafety::Safe);
    QCOMPARE(brewerColorBlindSafety("Set2", 4), ColorBlindSafety::Unsure);
    QCOMPARE(brewerColorBlindSafety("Spectral", 6), ColorBlindSafety::NotSafe);
    QCOMPARE(brewerColorBlindSafety("Paired", 4), ColorBlindSafety::Safe);
}

void TestDataVisualisation::samplePictures()
{
    // The %_..._% placeholders are filled: radius 25, the fill as hex text, and an opacity of 7
    // written as 0.07.
    const QString bubble = bubbleSample(
        "<circle r=\"%_RADIUS_%\" fill=\"%_FILL_%\" fill-opacity=\"%_FILL_OPACITY_%\"/>", 25,
        rgbColor(0xAB, 0xCD, 0xEF), 7);
    QCOMPARE(bubble, "<circle r=\"25\" fill=\"#ABCDEF\" fill-opacity=\"0.07\"/>");

    QList<TColor> slices;
    for (int i = 1; i <= 8; ++i)
        slices.append(rgbColor(i, 0, 0));
    // For radius 12: RADIUS2 is 24, THICKNESS 6, RADIUS_THICKNESS 18, the SIN45 values are s, 2s
    // and s+6, opacity 90 becomes 0.9, and COLOR1 and COLOR8 are the first and eighth slices.
    const QString pie = pieSample("%_RADIUS_% %_RADIUS2_% %_THICKNESS_% %_RADIUS_THICKNESS_% "
                                  "%_RADIUS_SIN45_% %_RADIUS2_COS45_% "
                                  "%_RADIUS_SIN45_THICKNESS_% %_FILL_OPACITY_% %_COLOR1_% "
                                  "%_COLOR8_%",
                                  12, slices, 90);
    // s is about 8.485; the expected text formats it with numberText, the same number formatting
    // the tested sample text is compared in.
    const double s = 12 * std::sin(M_PI / 4);
    QCOMPARE(pie, QStringLiteral("12 24 6 18 %1 %2 %3 0.9 #010000 #080000")
                      .arg(numberText(s), numberText(2 * s), numberText(s + 6)));
}

QTEST_GUILESS_MAIN(TestDataVisualisation)
#include "tst_datavisualisation.moc"
