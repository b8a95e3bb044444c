// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/statements.h"

#include <QTest>

using namespace PageStatements;

class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void allRegions();
    void oneElementPerKind();
    void deleteAndSelect();
    void switchesAndModes();
    void documentMembers();
};

void TestStatements::allRegions()
{
    TcvDemoRandom::SetState(0);
    TcvGeometryList regions;
    QCOMPARE(setAllGeometries(41234567, regions),
             QStringLiteral(R"(ctv5.setGeometries({"usermap":41234567,"geometry":{}});)"));
    for (int id : {3, 1, 2})
        regions.GetOrAdd(id);
    const QString all = setAllGeometries(5, regions);
    QVERIFY(all.startsWith(QStringLiteral(R"(ctv5.setGeometries({"usermap":5,"geometry":{"3":{"title":"",)")));
    QVERIFY(all.endsWith(QStringLiteral(R"("hidden":false},}});)")));
    QCOMPARE(all.count(QStringLiteral("\"hidden\":false},")), 3);
    QVERIFY(all.indexOf(QStringLiteral("\"1\":{")) < all.indexOf(QStringLiteral("\"2\":{")));
    QCOMPARE(setGeometries(5, *regions.Find(2)),
             QStringLiteral("ctv5.setGeometries({\"usermap\":5,\"geometry\":{") + regions.Find(2)->ToJSONText()
                 + QStringLiteral("}});"));
}

void TestStatements::oneElementPerKind()
{
    TcvMap map;
    map.marker.GetOrAdd(1);
    map.maplabel.GetOrAdd(2);
    map.mappath.GetOrAdd(3);
    map.mapcurve.GetOrAdd(3);
    map.mappoly.GetOrAdd(4);
    map.maprect.GetOrAdd(4);
    map.maplegend.GetOrAdd(6);
    const auto expected = [](const QString &function, const QString &member, const QString &entry) {
        return QStringLiteral("ctv5.%1({\"usermap\":9,\"%2\":{%3}});").arg(function, member, entry);
    };
    QCOMPARE(setElement(ElementKind::Marker, 9, *map.marker.Find(1)),
             expected(QStringLiteral("setMarkers"), QStringLiteral("marker"), map.marker.Find(1)->ToJSONText()));
    QCOMPARE(setElement(ElementKind::MapLabel, 9, *map.maplabel.Find(2)),
             expected(QStringLiteral("setMapLabels"), QStringLiteral("maplabel"), map.maplabel.Find(2)->ToJSONText()));
    QCOMPARE(setElement(ElementKind::MapPath, 9, *map.mappath.Find(3)),
             expected(QStringLiteral("setMapPaths"), QStringLiteral("mappath"), map.mappath.Find(3)->ToJSONText()));
    QCOMPARE(setElement(ElementKind::MapCurve, 9, *map.mapcurve.Find(3)),
             expected(QStringLiteral("setMapCurves"), QStringLiteral("mapcurve"), map.mapcurve.Find(3)->ToJSONText()));
    QCOMPARE(setElement(ElementKind::MapPoly, 9, *map.mappoly.Find(4)),
             expected(QStringLiteral("setMapPolys"), QStringLiteral("mappoly"), map.mappoly.Find(4)->ToJSONText()));
    QCOMPARE(setElement(ElementKind::MapRect, 9, *map.maprect.Find(4)),
             expected(QStringLiteral("setMapRects"), QStringLiteral("maprect"), map.maprect.Find(4)->ToJSONText()));
    QCOMPARE(setElement(ElementKind::MapLegend, 9, *map.maplegend.Find(6)),
             expected(QStringLiteral("setMapLegends"), QStringLiteral("maplegend"), map.maplegend.Find(6)->ToJSONText()));
}

void TestStatements::deleteAndSelect()
{
    QCOMPARE(deleteElement(ElementKind::Marker, 41234567, 3),
             QStringLiteral(R"(ctv5.delMarkers({"usermap":41234567,"id":3});)"));
    QCOMPARE(deleteElement(ElementKind::MapLegend, 1, 2), QStringLiteral(R"(ctv5.delMapLegends({"usermap":1,"id":2});)"));
    QCOMPARE(deleteElement(ElementKind::MapCurve, 1, 2), QStringLiteral(R"(ctv5.delMapCurves({"usermap":1,"id":2});)"));
    QCOMPARE(selectElement(ElementKind::MapRect, 1, 4), QStringLiteral(R"(ctv5.selectMapRects({"usermap":1,"id":4});)"));
    QCOMPARE(selectElement(ElementKind::MapPath, 1, 4), QStringLiteral(R"(ctv5.selectMapPaths({"usermap":1,"id":4});)"));
    QCOMPARE(selectElement(ElementKind::Marker, 1, 4), QString());
    QCOMPARE(selectElement(ElementKind::MapLegend, 1, 4), QString());
}

void TestStatements::switchesAndModes()
{
    QCOMPARE(setFadeOut(41234567, true),
             QStringLiteral(R"(ctv5.setFadeOut({"usermap":41234567,"fadeout":{"enable":true}});)"));
    QCOMPARE(setGroupHighlight(2, false),
             QStringLiteral(R"(ctv5.setGroupHighlight({"usermap":2,"grouphighlight":{"enable":false}});)"));
    QCOMPARE(setZoomSetting(2, QStringLiteral("mouseWheel"), false),
             QStringLiteral(R"(ctv5.setZoomSetting({"usermap":2,"zoom_setting":{"mouseWheel":false}});)"));
    QCOMPARE(setMode(2, QStringLiteral("mappoly")), QStringLiteral(R"(ctv5.setMode({"usermap":2,"mode":"mappoly"});)"));
    QCOMPARE(getLatLng(2), QStringLiteral(R"(ctv5.getLatLng({"usermap":2});)"));
    QCOMPARE(getMaxZoom(2), QStringLiteral(R"(ctv5.getMaxZoom({"usermap":2});)"));
    QCOMPARE(getMinZoom(2), QStringLiteral(R"(ctv5.getMinZoom({"usermap":2});)"));
}

void TestStatements::documentMembers()
{
    TcvMap map;
    QCOMPARE(setHeatMap(3, map.heatmap), QStringLiteral("ctv5.setHeatMap({\"usermap\":3,") + map.heatmap.ToJSONText() + QStringLiteral("});"));
    QVERIFY(setHeatMap(3, map.heatmap).startsWith(QStringLiteral(R"(ctv5.setHeatMap({"usermap":3,"heatmap":{"enable":false,)")));
    QCOMPARE(setBubbleMap(3, map.bubblemap), QStringLiteral("ctv5.setBubbleMap({\"usermap\":3,") + map.bubblemap.ToJSONText() + QStringLiteral("});"));
    QCOMPARE(setPieChart(3, map.piechart), QStringLiteral("ctv5.setPieChart({\"usermap\":3,") + map.piechart.ToJSONText() + QStringLiteral("});"));
    QCOMPARE(setCategoryLegend(3, map.categorylegend),
             QStringLiteral("ctv5.setCategoryLegend({\"usermap\":3,") + map.categorylegend.ToJSONText() + QStringLiteral("});"));
    QCOMPARE(setMapTitle(3, map.maptitle),
             QStringLiteral(R"(ctv5.setMapTitle({"usermap":3,"maptitle":{"text":"","style":{"fontSize":"16px","fontColor":"#000000","fontFamily":"Arial","fontStyle":"normal","fontWeight":"bold","shadowColor":"#FFFFFF","shadowOpacity":0.7},"anchor":2}});)"));
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
