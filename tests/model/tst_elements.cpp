// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/elements.h"

#include <QTest>

#include <algorithm>

// Registers ElementKind with Qt's meta-type system so QTest data columns can hold it.
Q_DECLARE_METATYPE(ElementKind)

class TestElements : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void wordsAreExact();
    void visitReachesTheKindsList();
};

// One row per element kind with every entry elementKindInfo must hold: the word, the function
// suffix, the new-element event name, the name stem with its trailing space, and whether pages can
// select it. The last two columns say whether the kind is placed at one latitude/longitude or by a
// list of points.
void TestElements::table_data()
{
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("newEvent");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("latLng");
    QTest::addColumn<bool>("pointList");
    QTest::newRow("marker") << ElementKind::Marker << "marker"
                            << "Markers"
                            << "newmarker"
                            << "Marker " << false << true << false;
    QTest::newRow("map label") << ElementKind::MapLabel << "maplabel"
                               << "MapLabels"
                               << "newmaplabel"
                               << "Label " << false << true << false;
    QTest::newRow("path") << ElementKind::MapPath << "mappath"
                          << "MapPaths"
                          << "newmappath"
                          << "Path " << true << false << true;
    QTest::newRow("polygon") << ElementKind::MapPoly << "mappoly"
                             << "MapPolys"
                             << "newmappoly"
                             << "Polygon " << true << false << true;
    QTest::newRow("rectangle") << ElementKind::MapRect << "maprect"
                               << "MapRects"
                               << "newmaprect"
                               << "Rectangle " << true << false << true;
    QTest::newRow("curve") << ElementKind::MapCurve << "mapcurve"
                           << "MapCurves"
                           << "newmapcurve"
                           << "Curve " << true << false << true;
    // The legend has neither a position nor a point list, and its new-element event is empty text.
    QTest::newRow("legend") << ElementKind::MapLegend << "maplegend"
                            << "MapLegends"
                            << ""
                            << "Legend " << false << false << false;
}

// Besides the table's fields, checks that the word maps back to the same kind and that
// allElementKinds includes the kind.
void TestElements::table()
{
    QFETCH(ElementKind, kind);
    QFETCH(QString, word);
    const ElementKindInfo &info = elementKindInfo(kind);
    QCOMPARE(info.kind, kind);
    QCOMPARE(QString(info.word), word);
    QFETCH(QString, suffix);
    QCOMPARE(QString(info.functionSuffix), suffix);
    QFETCH(QString, newEvent);
    QCOMPARE(QString(info.newEvent), newEvent);
    QFETCH(QString, stem);
    QCOMPARE(QString(info.nameStem), stem);
    QFETCH(bool, selectable);
    QCOMPARE(info.pageSelectable, selectable);
    QFETCH(bool, latLng);
    QCOMPARE(hasLatLng(kind), latLng);
    QFETCH(bool, pointList);
    QCOMPARE(hasPointList(kind), pointList);
    QVERIFY(elementKindFromWord(word) == kind);
    QVERIFY(std::find(allElementKinds().begin(), allElementKinds().end(), kind) !=
            allElementKinds().end());
}

// elementKindFromWord matches the word exactly: a capital letter, a trailing space, an unknown
// word and empty text each give no kind.
void TestElements::wordsAreExact()
{
    QVERIFY(!elementKindFromWord(u"Marker"));
    QVERIFY(!elementKindFromWord(u"marker "));
    QVERIFY(!elementKindFromWord(u"geometry"));
    QVERIFY(!elementKindFromWord(u""));
}

// The table's word is the member under which the document stores the kind's list, and
// visiting a kind reaches that list and no other.
void TestElements::visitReachesTheKindsList()
{
    // The first pass adds one element with a distinct id to each kind's list through
    // visitElementList. The second pass visits each kind again and checks that list alone.
    TcvUserMap map;
    int id = 1;
    // Ids are 1, 2, 3 and so on in the order allElementKinds gives, and the second loop restarts
    // id at 1 to match them.
    for (ElementKind kind : allElementKinds())
        visitElementList(map, kind, [&](auto &list) { list.GetOrAdd(id++); });
    id = 1;
    for (ElementKind kind : allElementKinds()) {
        // The visit is done through a const reference so the read-only form is used; it must reach
        // the list whose jsonKey equals the table's word.
        const TcvUserMap &constMap = map;
        const QString key = visitElementList(
            constMap, kind, [](const auto &list) { return QString::fromLatin1(list.jsonKey()); });
        QCOMPARE(key, QString(elementKindInfo(kind).word));
        // The list must hold exactly one element, the one added for this kind, so no two kinds
        // share a list and no kind's visit reaches another kind's list.
        const bool onlyItsOwn = visitElementList(map.map, kind, [&](const auto &list) {
            return list.Count() == 1 && list.Find(id) != nullptr;
        });
        QVERIFY2(onlyItsOwn, qPrintable(key));
        ++id;
    }
}

QTEST_GUILESS_MAIN(TestElements)
#include "tst_elements.moc"
