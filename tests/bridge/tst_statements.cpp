// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/namedstatements.h"
#include "bridge/statements.h"
#include "model/json.h"
#include "model/project.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <vector>

using namespace PageStatements;

namespace {

struct FixtureCase
{
    // The first word is the statement function and an optional second word is its argument, as in
    // "setMarkers 3".
    QString name; // FUNCTION [ARG], as the command line takes them
    QString statement;
};

// The shared statement fixture: "# <case>" and the statement, one line each, UTF-8.
QList<FixtureCase> readFixture()
{
    // Any deviation from the layout returns an empty list, which makes initTestCase fail: an
    // unreadable file, no final line break, a header without "# ", or a statement line starting
    // with '#'.
    QFile file(QStringLiteral(TESTDATA "bridge/statements.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith('\n'))
        return {};
    // Only the final line break is chopped before splitting, so an empty line inside the file
    // counts as a header or a statement line.
    const QStringList lines = QString::fromUtf8(bytes.chopped(1)).split(QLatin1Char('\n'));
    QList<FixtureCase> cases;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        if (!lines[i].startsWith(QStringLiteral("# ")) || lines[i + 1].startsWith(QLatin1Char('#')))
            return {};
        cases.append({lines[i].mid(2), lines[i + 1]});
    }
    // An odd line count means a header without its statement, and the whole fixture is refused.
    return lines.size() % 2 == 0 ? cases : QList<FixtureCase>();
}

} // namespace

class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixture_data();
    void fixture();
    void fixtureCoversEveryFunction();
    void emptyRegionList();
    void deleteAndSelect();
    void switchesAndModes();
    void defaultTitle();
    void textFieldsStayInside_data();
    void textFieldsStayInside();

private:
    // Loaded once in initTestCase; the fixture and its statements are built from its user map.
    TcvProject mGolden;
};

void TestStatements::initTestCase()
{
    QVERIFY(mGolden.LoadUserMap(QStringLiteral(TESTDATA "model/full_usermap.js")));
    // Without this check an empty fixture would give fixture no rows and pass without testing
    // anything.
    QVERIFY(!readFixture().isEmpty());
}

void TestStatements::fixture_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("statement");
    for (const FixtureCase &c : readFixture()) {
        const QStringList words = c.name.split(QLatin1Char(' '));
        // words.value(1) is empty for a function that takes no argument.
        QTest::newRow(qPrintable(c.name)) << words.value(0) << words.value(1) << c.statement;
    }
}

// Byte for byte what the engine side of the fixture runs in the page.
void TestStatements::fixture()
{
    QFETCH(QString, function);
    QFETCH(QString, arg);
    QFETCH(QString, statement);
    const TcvUserMap &doc = *mGolden.UserMap;
    // statementByName receives the document's own id as the usermap number that the fixture
    // statements carry.
    const NamedStatement built = statementByName(doc, doc.id, function, arg);
    QCOMPARE(built.status, NamedStatement::Built);
    // Comparing UTF-8 bytes also catches differences in non-ASCII text that looks alike.
    QCOMPARE(built.text.toUtf8(), statement.toUtf8());
}

void TestStatements::fixtureCoversEveryFunction()
{
    QSet<QString> functions;
    for (const FixtureCase &c : readFixture())
        functions.insert(c.name.section(QLatin1Char(' '), 0, 0));
    // Functions not tied to an element kind. Per kind, a set and a del function are added, plus a
    // select function only where the page can select that kind.
    QStringList expected = {"setGeometries",    "setHeatMap",        "setBubbleMap",
                            "setPieChart",      "setCategoryLegend", "setMapTitle",
                            "setAccessibility", "setGroupHighlight", "setFadeOut",
                            "setZoomSetting",   "setMode",           "getLatLng",
                            "getMaxZoom",       "getMinZoom"};
    for (ElementKind kind : allElementKinds()) {
        const ElementKindInfo &info = elementKindInfo(kind);
        expected << QStringLiteral("set") + info.functionSuffix
                 << QStringLiteral("del") + info.functionSuffix;
        if (info.pageSelectable)
            expected << QStringLiteral("select") + info.functionSuffix;
    }
    for (const QString &function : expected)
        QVERIFY2(functions.contains(function), qPrintable(function));
    // With every expected name present, equal sizes mean the fixture uses no function outside the
    // list, as long as the list has no duplicates.
    QCOMPARE(functions.size(), expected.size());
}

void TestStatements::emptyRegionList()
{
    // An empty region list is written as an empty object, not as a list.
    QCOMPARE(setAllGeometries(41234567, TcvGeometryList()),
             QStringLiteral(R"(ctv5.setGeometries({"usermap":41234567,"geometry":{}});)"));
}

void TestStatements::deleteAndSelect()
{
    QCOMPARE(deleteElement(ElementKind::Marker, 41234567, 3),
             QStringLiteral(R"(ctv5.delMarkers({"usermap":41234567,"id":3});)"));
    QCOMPARE(deleteElement(ElementKind::MapLegend, 1, 2),
             QStringLiteral(R"(ctv5.delMapLegends({"usermap":1,"id":2});)"));
    QCOMPARE(deleteElement(ElementKind::MapCurve, 1, 2),
             QStringLiteral(R"(ctv5.delMapCurves({"usermap":1,"id":2});)"));
    QCOMPARE(selectElement(ElementKind::MapRect, 1, 4),
             QStringLiteral(R"(ctv5.selectMapRects({"usermap":1,"id":4});)"));
    QCOMPARE(selectElement(ElementKind::MapPath, 1, 4),
             QStringLiteral(R"(ctv5.selectMapPaths({"usermap":1,"id":4});)"));
    // Kinds that the page cannot select give an empty statement.
    QCOMPARE(selectElement(ElementKind::Marker, 1, 4), QString());
    QCOMPARE(selectElement(ElementKind::MapLegend, 1, 4), QString());
}

void TestStatements::switchesAndModes()
{
    QCOMPARE(setFadeOut(41234567, true),
             QStringLiteral(R"(ctv5.setFadeOut({"usermap":41234567,"fadeout":{"enable":true}});)"));
    QCOMPARE(setGroupHighlight(2, false),
             QStringLiteral(
                 R"(ctv5.setGroupHighlight({"usermap":2,"grouphighlight":{"enable":false}});)"));
    QCOMPARE(setZoomSetting(2, QStringLiteral("mouseWheel"), false),
             QStringLiteral(
                 R"(ctv5.setZoomSetting({"usermap":2,"zoom_setting":{"mouseWheel":false}});)"));
    QCOMPARE(setMode(2, QStringLiteral("mappoly")),
             QStringLiteral(R"(ctv5.setMode({"usermap":2,"mode":"mappoly"});)"));
    QCOMPARE(getLatLng(2), QStringLiteral(R"(ctv5.getLatLng({"usermap":2});)"));
    QCOMPARE(getMaxZoom(2), QStringLiteral(R"(ctv5.getMaxZoom({"usermap":2});)"));
    QCOMPARE(getMinZoom(2), QStringLiteral(R"(ctv5.getMinZoom({"usermap":2});)"));
}

void TestStatements::defaultTitle()
{
    // A default TcvMap shows the default values each statement writes, such as the title's style
    // and anchor 2.
    TcvMap map;
    QCOMPARE(
        setMapTitle(3, map.maptitle),
        QStringLiteral(
            R"(ctv5.setMapTitle({"usermap":3,"maptitle":{"text":"","style":{"fontSize":"16px","fontColor":"#000000","fontFamily":"Arial","fontStyle":"normal","fontWeight":"bold","shadowColor":"#FFFFFF","shadowOpacity":0.7},"anchor":2}});)"));
    // Only the start is fixed here: the heat map is switched off by default.
    QVERIFY(setHeatMap(3, map.heatmap)
                .startsWith(
                    QStringLiteral(R"(ctv5.setHeatMap({"usermap":3,"heatmap":{"enable":false,)")));
}

void TestStatements::textFieldsStayInside_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // The first word picks the element built in textFieldsStayInside and the rest names the field.
    const QStringList fields = {"region link_target", "region pievalue", "marker icon type",
                                "marker link_target", "path points",     "path strokeDasharray",
                                "polygon points",     "pie colorset"};
    // Taken from a project or a data file, none may end the statement early.
    for (const QString &hostile :
         {QStringLiteral("_blank\"}}});alert(1);//"), QStringLiteral("\\u0022});alert(1);//"),
          QStringLiteral("a\u2028b\nc</script>")}) {
        // Each value is tried in every field: a quote with closing brackets and a call, a literal
        // backslash-u sequence, and a U+2028 separator, a newline and a closing script tag.
        for (const QString &field : fields)
            QTest::newRow(qPrintable(field + QStringLiteral(": ") + hostile)) << field << hostile;
    }
    // Values of the shapes these fields take keep their exact bytes.
    QTest::newRow("target name") << "region link_target"
                                 << "_blank";
    QTest::newRow("frame name") << "marker link_target"
                                << "main-frame_2";
    QTest::newRow("pie values") << "region pievalue"
                                << "1,2.5,-3,0";
    QTest::newRow("icon type") << "marker icon type"
                               << "local";
    QTest::newRow("point list") << "path points"
                                << "47.606209,-122.332071;45.5,-122.7";
    QTest::newRow("points with blanks") << "polygon points"
                                        << "43.1,-122.3 42.8,-121.9";
    QTest::newRow("dash list") << "path strokeDasharray"
                               << "4,2";
    QTest::newRow("no dashes") << "path strokeDasharray"
                               << "none";
    QTest::newRow("colour list") << "pie colorset"
                                 << "#B75348,#F18741,#eeb711";
}

void TestStatements::textFieldsStayInside()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QString statement;
    std::vector<std::string> path; // of the field in the statement's object
    if (field.startsWith(QStringLiteral("region"))) {
        TcvGeometryItem region;
        region.id = 4;
        region.link = QStringLiteral("https://example.org/");
        (field.endsWith(QStringLiteral("link_target")) ? region.link_target : region.pievalue) =
            value;
        statement = setGeometries(1, region);
        // section(' ', 1) gives "link_target" or "pievalue", the member the value was put in.
        path = {"geometry", "4", field.section(QLatin1Char(' '), 1).toStdString()};
    } else if (field.startsWith(QStringLiteral("marker"))) {
        TcvMarkerItem marker;
        marker.id = 4;
        marker.link = QStringLiteral("https://example.org/");
        if (field.endsWith(QStringLiteral("type"))) {
            marker.icon.type = value;
            path = {"marker", "4", "icon", "type"};
        } else {
            marker.link_target = value;
            path = {"marker", "4", "link_target"};
        }
        statement = setElement(ElementKind::Marker, 1, marker);
    } else if (field.startsWith(QStringLiteral("path"))) {
        TcvMapPathItem line;
        line.id = 4;
        if (field.endsWith(QStringLiteral("points"))) {
            line.points = value;
            path = {"mappath", "4", "points"};
        } else {
            line.style.strokeDasharray = value;
            path = {"mappath", "4", "style", "strokeDasharray"};
        }
        statement = setElement(ElementKind::MapPath, 1, line);
    } else if (field.startsWith(QStringLiteral("polygon"))) {
        TcvMapPolyItem polygon;
        polygon.id = 4;
        polygon.points = value;
        statement = setElement(ElementKind::MapPoly, 1, polygon);
        path = {"mappoly", "4", "points"};
    } else {
        TcvPieChart pie;
        pie.colorset = value;
        statement = setPieChart(1, pie);
        path = {"piechart", "colorset"};
    }

    // The argument is one JSON object that ends where the statement ends, and it holds the
    // value exactly.
    const qsizetype open = statement.indexOf(QLatin1Char('('));
    QVERIFY(statement.endsWith(QStringLiteral("});")));
    // The argument lies between the first '(' and the final ");": for "f({});" open is 1 and
    // mid(2, 6 - 1 - 3) gives "{}".
    const QString argument = statement.mid(open + 1, statement.size() - open - 3);
    // In brackets, anything after the object would not parse.
    const std::optional<Json> parsed = parseJson('[' + argument.toUtf8() + ']');
    // Wrapped in brackets, any text that closed the object early and continued the statement makes
    // the list fail to parse or hold more than one value.
    QVERIFY2(parsed && parsed->size() == 1 && parsed->at(0).is_object(), qPrintable(statement));
    const Json *member = &parsed->at(0);
    for (const std::string &key : path) {
        QVERIFY2(member->contains(key), key.c_str());
        member = &member->at(key);
    }
    QCOMPARE(jsonString(*member), value);
    // When escaping changes nothing, as for "_blank", the value must also appear literally, so no
    // needless escapes are written.
    if (JsonEscape(value) == value) {
        const QString key = QString::fromStdString(path.back());
        QVERIFY(statement.contains(QStringLiteral("\"%1\":\"%2\"").arg(key, value)));
    }
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
