// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/brewerpalettes.h"
#include "visualisation/colorvision.h"

#include <QTest>

// Registers ColorVision with the meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(ColorVision)

namespace {

// Turns a hex literal into a TColor so the tests can name colours as text.
TColor hex(const char *text)
{
    return ColorFromHex(QString::fromLatin1(text));
}

} // namespace

class TestColorVision : public QObject
{
    Q_OBJECT

private slots:
    void ciede2000Reference_data();
    void ciede2000Reference();
    void labOfKnownColours();
    void greysLookTheSame_data();
    void greysLookTheSame();
    void redAndGreenMergeForRedGreenDeficiencies();
    void neighboursTooClose();
    void safeSchemeKeepsItsNeighboursApart_data();
    void safeSchemeKeepsItsNeighboursApart();
};

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data.
void TestColorVision::ciede2000Reference_data()
{
    // Each row holds L, a and b of the first colour, then of the second, then the expected
    // difference; the row names keep the numbers of the reference pairs.
    QTest::addColumn<double>("l1");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("b1");
    QTest::addColumn<double>("l2");
    QTest::addColumn<double>("a2");
    QTest::addColumn<double>("b2");
    QTest::addColumn<double>("expected");

    QTest::newRow("1") << 50.0 << 2.6772 << -79.7751 << 50.0 << 0.0 << -82.7485 << 2.0425;
    QTest::newRow("2") << 50.0 << 3.1571 << -77.2803 << 50.0 << 0.0 << -82.7485 << 2.8615;
    // The first colour has zero chroma, so its hue angle is undefined, a case CIEDE2000 must
    // handle without a division by zero.
    QTest::newRow("7 grey against colour") << 50.0 << 0.0 << 0.0 << 50.0 << -1.0 << 2.0 << 2.3669;
    QTest::newRow("17 large") << 50.0 << 2.5 << 0.0 << 73.0 << 25.0 << -18.0 << 27.1492;
    QTest::newRow("18") << 50.0 << 2.5 << 0.0 << 61.0 << -5.0 << 29.0 << 22.8977;
    QTest::newRow("19") << 50.0 << 2.5 << 0.0 << 56.0 << -27.0 << -3.0 << 31.9030;
    QTest::newRow("20") << 50.0 << 2.5 << 0.0 << 58.0 << 24.0 << 15.0 << 19.4535;
    QTest::newRow("25") << 60.2574 << -34.0099 << 36.2677 << 60.4626 << -34.1751 << 39.4387
                        << 1.2644;
}

void TestColorVision::ciede2000Reference()
{
    QFETCH(double, l1);
    QFETCH(double, a1);
    QFETCH(double, b1);
    QFETCH(double, l2);
    QFETCH(double, a2);
    QFETCH(double, b2);
    QFETCH(double, expected);
    // The reference values have four decimals, so a tolerance of 1e-4 allows only rounding
    // differences.
    QVERIFY(std::abs(ciede2000(Lab{l1, a1, b1}, Lab{l2, a2, b2}) - expected) < 1e-4);
    // The difference goes both ways.
    QVERIFY(std::abs(ciede2000(Lab{l2, a2, b2}, Lab{l1, a1, b1}) - expected) < 1e-4);
}

// White must map to L 100 with a and b near 0; pure red to about L 53.24, a 80.09, b 67.20.
void TestColorVision::labOfKnownColours()
{
    const Lab white = toLab(hex("#FFFFFF"));
    QVERIFY(std::abs(white.L - 100) < 0.01 && std::abs(white.a) < 0.01 && std::abs(white.b) < 0.01);
    const Lab red = toLab(hex("#FF0000"));
    QVERIFY(std::abs(red.L - 53.24) < 0.05 && std::abs(red.a - 80.09) < 0.05 &&
            std::abs(red.b - 67.20) < 0.05);
    // ciede2000 also takes two TColor values directly, and identical colours must give exactly 0.0
    // rather than a value near it.
    QCOMPARE(ciede2000(hex("#3A7BC8"), hex("#3A7BC8")), 0.0);
}

void TestColorVision::greysLookTheSame_data()
{
    QTest::addColumn<ColorVision>("vision");
    QTest::newRow("protanopia") << ColorVision::Protanopia;
    QTest::newRow("deuteranopia") << ColorVision::Deuteranopia;
    QTest::newRow("tritanopia") << ColorVision::Tritanopia;
}

// For each deficiency, simulated greys must stay within 0.5 of the original, while saturated blue
// must move by more than 5.
void TestColorVision::greysLookTheSame()
{
    QFETCH(ColorVision, vision);
    for (const char *grey : {"#000000", "#808080", "#C0C0C0", "#FFFFFF"})
        QVERIFY2(ciede2000(simulateColorVision(hex(grey), vision), hex(grey)) < 0.5, grey);
    // Saturated colours do change.
    QVERIFY(ciede2000(simulateColorVision(hex("#0000FF"), vision), hex("#0000FF")) > 5);
}

// The chosen red and green differ by over 40 for normal vision; simulated under protanopia and
// deuteranopia the pair must differ by less than half of that.
void TestColorVision::redAndGreenMergeForRedGreenDeficiencies()
{
    const TColor red = hex("#D7301F");
    const TColor green = hex("#4DAC26");
    const double normal = ciede2000(red, green);
    QVERIFY(normal > 40);
    for (const ColorVision vision : {ColorVision::Protanopia, ColorVision::Deuteranopia}) {
        const double seen =
            ciede2000(simulateColorVision(red, vision), simulateColorVision(green, vision));
        QVERIFY2(seen < normal / 2, qPrintable(QString::number(seen)));
    }
}

// With four classes there are three neighbour pairs, 0-1, 1-2 and 2-3; only 1-2 is near-identical,
// and four clashes means one for normal vision and one for each of the three simulated
// deficiencies, each recording the pair's first index, 1.
void TestColorVision::neighboursTooClose()
{
    // Two near-identical reds between blue classes: one clash per vision, at the same pair.
    const QList<TColor> classes = {hex("#0000FF"), hex("#FF0000"), hex("#FC0202"), hex("#00FFFF")};
    const QList<ClassClash> clashes = indistinguishableNeighbours(classes);
    QCOMPARE(clashes.size(), 4);
    for (const ClassClash &c : clashes) {
        QCOMPARE(c.first, 1);
        QVERIFY(c.difference < kIndistinguishable);
    }
    QCOMPARE(clashes.first().vision, ColorVision::Normal);
    // A single colour has no neighbour and an empty list has no pairs, so both give no clashes.
    QVERIFY(indistinguishableNeighbours({hex("#FF0000")}).isEmpty());
    QVERIFY(indistinguishableNeighbours({}).isEmpty());
    // A red-green scale is fine for normal vision only.
    const QList<ClassClash> redGreen =
        indistinguishableNeighbours(brewerColors(QStringLiteral("RdYlGn"), 9));
    QVERIFY(!redGreen.isEmpty());
    for (const ClassClash &c : redGreen)
        QVERIFY(c.vision != ColorVision::Normal);
}

void TestColorVision::safeSchemeKeepsItsNeighboursApart_data()
{
    QTest::addColumn<int>("classes");
    for (int n : {2, 3, 5, 7, 9})
        QTest::addRow("%d classes", n) << n;
}

// The scheme name returned for a class count must give exactly that many colours with no clashing
// neighbours under any of the visions checked.
void TestColorVision::safeSchemeKeepsItsNeighboursApart()
{
    QFETCH(int, classes);
    const QString scheme = colorBlindSafeScheme(classes);
    const QList<TColor> colors = brewerColors(scheme, classes);
    QCOMPARE(colors.size(), classes);
    QVERIFY2(indistinguishableNeighbours(colors).isEmpty(), qPrintable(scheme));
    // For 10 classes no scheme is returned; this is checked in every row, whatever the row's class
    // count.
    QVERIFY(colorBlindSafeScheme(10).isEmpty());
}

QTEST_GUILESS_MAIN(TestColorVision)
#include "tst_colorvision.moc"
