// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/events.h"

#include <QTest>

using namespace PageEvents;

namespace {

// Overloaded merges several lambdas into one callable with an operator() for each of them, which
// lets std::visit pick the lambda matching the alternative held.
template<class... F>
struct Overloaded : F...
{
    using F::operator()...;
};
// The deduction guide lets Overloaded{...} take its base types from the lambdas, whose types
// cannot be written out.
template<class... F>
Overloaded(F...) -> Overloaded<F...>;

// Shortest form that reads back as the same double: 2.0 gives "2", 38.25 gives "38.25", -1e-7
// gives "-1e-07" and 1e300 gives "1e+300", as the table rows expect.
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Maps each action to the word used in the expected strings. The return after the switch covers a
// value outside the three enumerators.
QString actionName(ElementAction action)
{
    switch (action) {
    case ElementAction::Created:
        return QStringLiteral("created");
    case ElementAction::Moved:
        return QStringLiteral("moved");
    case ElementAction::Clicked:
        return QStringLiteral("clicked");
    }
    return QString();
}

// Names of the decode error reasons, indexed directly by DecodeError::reason in describe and
// malformed. Their order has to follow the enumerators, or rows expecting "error OutOfRange"
// compare against the wrong name.
const char *const kReasons[] = {"NotJson",   "NotAnObject", "UnknownEvent",
                                "WrongType", "BadRegionId", "OutOfRange"};

// One line per decoded value: the alternative and its members, so a table row states the
// whole result.
QString describe(const Decoded &decoded)
{
    // std::visit needs a lambda for every alternative of Decoded, so a new event type does not
    // compile here until it gets its own line. Point events print lat and lng, while shape events
    // print their points in brackets so that empty points show as [].
    return std::visit(
        Overloaded{
            [](const DecodeError &e) { return QStringLiteral("error ") + QLatin1String(kReasons[e.reason]); },
            [](const RegionClicked &e) { return QStringLiteral("region %1").arg(e.regionId); },
            [](const ViewChanged &e) {
                return QStringLiteral("view %1 %2 %3").arg(number(e.zoom), number(e.x), number(e.y));
            },
            [](const DefaultViewAnswered &e) {
                return QStringLiteral("default %1 %2 %3").arg(number(e.zoom), number(e.lat), number(e.lng));
            },
            [](const MaxZoomAnswered &e) { return QStringLiteral("max %1 %2").arg(e.zoom).arg(e.prezoom); },
            [](const MinZoomAnswered &e) { return QStringLiteral("min %1 %2").arg(e.zoom).arg(e.prezoom); },
            [](const PopupRequested &e) { return QStringLiteral("popup ") + e.url; },
            [](const PointElementEvent &e) {
                // The two-string arg fills %1 and %2 and each later arg fills the lowest marker
                // left. For example kind marker, Created, id 7, lat 51.5, lng -0.12 give "marker
                // created 7 51.5 -0.12".
                return QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(QString(elementKindInfo(e.kind).word), actionName(e.action))
                    .arg(e.id)
                    .arg(number(e.lat), number(e.lng));
            },
            [](const ShapeElementEvent &e) {
                return QStringLiteral("%1 %2 %3 [%4]")
                    .arg(QString(elementKindInfo(e.kind).word), actionName(e.action))
                    .arg(e.id)
                    .arg(e.points);
            },
            [](const LegendClicked &e) { return QStringLiteral("legend %1").arg(e.id); },
            [](const CategoryLegendClicked &) { return QStringLiteral("category legend"); },
        },
        decoded);
}

} // namespace

class TestEvents : public QObject
{
    Q_OBJECT

private slots:
    void eventTable_data();
    void eventTable();
    void numbers_data();
    void numbers();
    void malformed_data();
    void malformed();
    void errorsNameTheMember();
    void deepNestingIsNoCrash();
};

// One row per line of the page's event table.
void TestEvents::eventTable_data()
{
    // Each row pairs a raw page message with the one-line description of what decode must return
    // for it.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("decoded");
    // A region id arrives as a JSON string and is read as a decimal number, unlike element ids,
    // which are JSON numbers.
    QTest::newRow("region click") << R"({"object":"geometry","event":"click","id":"12"})" << "region 12";
    QTest::newRow("view") << R"({"object":"map","event":"poschange","zoom":2,"x":10,"y":-4})" << "view 2 10 -4";
    QTest::newRow("default view") << R"({"object":"map","event":"getlatlng","zoom":1.5,"lat":38.25,"lng":-97.125})"
                                  << "default 1.5 38.25 -97.125";
    QTest::newRow("max zoom") << R"({"object":"map","event":"getmaxzoom","zoom":3,"prezoom":5})" << "max 3 5";
    QTest::newRow("min zoom") << R"({"object":"map","event":"getminzoom","zoom":6,"prezoom":5})" << "min 6 5";
    QTest::newRow("popup") << R"({"object":"map","event":"popup","url":"https://example.org/a?b=1"})"
                           << "popup https://example.org/a?b=1";
    QTest::newRow("new marker") << R"({"object":"marker","event":"newmarker","id":7,"lat":51.5,"lng":-0.12})"
                                << "marker created 7 51.5 -0.12";
    QTest::newRow("marker moved") << R"({"object":"marker","event":"poschange","id":7,"lat":50,"lng":1})"
                                  << "marker moved 7 50 1";
    // A click carries no position, so lat and lng read as missing and print as 0 0.
    QTest::newRow("marker click") << R"({"object":"marker","event":"click","id":7})" << "marker clicked 7 0 0";
    QTest::newRow("new map label") << R"({"object":"maplabel","event":"newmaplabel","id":2,"lat":-33.9,"lng":151.2})"
                                   << "maplabel created 2 -33.9 151.2";
    QTest::newRow("map label moved") << R"({"object":"maplabel","event":"poschange","id":2,"lat":1,"lng":2})"
                                     << "maplabel moved 2 1 2";
    QTest::newRow("map label click") << R"({"object":"maplabel","event":"click","id":2})" << "maplabel clicked 2 0 0";
    QTest::newRow("new path") << R"({"object":"mappath","event":"newmappath","id":3,"points":"41.88,-87.63;39.74,-104.99"})"
                              << "mappath created 3 [41.88,-87.63;39.74,-104.99]";
    QTest::newRow("path moved") << R"({"object":"mappath","event":"poschange","id":3,"points":"1,2;3,4"})"
                                << "mappath moved 3 [1,2;3,4]";
    // Shape clicks carry no points, so the brackets stay empty.
    QTest::newRow("path click") << R"({"object":"mappath","event":"click","id":3})" << "mappath clicked 3 []";
    QTest::newRow("new polygon") << R"({"object":"mappoly","event":"newmappoly","id":4,"points":"1,2;3,4;5,6"})"
                                 << "mappoly created 4 [1,2;3,4;5,6]";
    QTest::newRow("polygon moved") << R"({"object":"mappoly","event":"poschange","id":4,"points":"1,2"})" << "mappoly moved 4 [1,2]";
    QTest::newRow("polygon click") << R"({"object":"mappoly","event":"click","id":4})" << "mappoly clicked 4 []";
    QTest::newRow("new rectangle") << R"({"object":"maprect","event":"newmaprect","id":5,"points":"36,-90;32,-82"})"
                                   << "maprect created 5 [36,-90;32,-82]";
    // The points text is not checked at all: "x" and "" pass through as they are.
    QTest::newRow("rectangle moved") << R"({"object":"maprect","event":"poschange","id":5,"points":"x"})" << "maprect moved 5 [x]";
    QTest::newRow("rectangle click") << R"({"object":"maprect","event":"click","id":5})" << "maprect clicked 5 []";
    QTest::newRow("new curve") << R"({"object":"mapcurve","event":"newmapcurve","id":6,"points":"29.76,-95.37;33.75,-84.39"})"
                               << "mapcurve created 6 [29.76,-95.37;33.75,-84.39]";
    QTest::newRow("curve moved") << R"({"object":"mapcurve","event":"poschange","id":6,"points":""})" << "mapcurve moved 6 []";
    QTest::newRow("curve click") << R"({"object":"mapcurve","event":"click","id":6})" << "mapcurve clicked 6 []";
    QTest::newRow("legend click") << R"({"object":"maplegend","event":"click","id":3})" << "legend 3";
    QTest::newRow("category legend click") << R"({"object":"categorylegend","event":"click"})" << "category legend";
    // Members are read by name, in any order, and members an event does not read are left alone.
    QTest::newRow("member order") << R"({"lng":2,"id":9,"event":"newmarker","lat":1,"object":"marker"})"
                                  << "marker created 9 1 2";
    // A click never reads lat, so a text value there is no type error.
    QTest::newRow("click ignores position") << R"({"object":"marker","event":"click","id":1,"lat":"n/a"})"
                                            << "marker clicked 1 0 0";
    QTest::newRow("extra members") << R"({"object":"categorylegend","event":"click","id":"x","more":[1]})" << "category legend";
    // A missing member reads as 0 or as empty text.
    QTest::newRow("missing numbers") << R"({"object":"map","event":"poschange"})" << "view 0 0 0";
    QTest::newRow("missing position") << R"({"object":"marker","event":"newmarker"})" << "marker created 0 0 0";
    QTest::newRow("missing points") << R"({"object":"mapcurve","event":"newmapcurve","id":1})" << "mapcurve created 1 []";
    QTest::newRow("missing url") << R"({"object":"map","event":"popup"})" << "popup ";
    QTest::newRow("missing prezoom") << R"({"object":"map","event":"getminzoom","zoom":4})" << "min 4 0";
    // Texts pass unchanged, escapes decoded.
    QTest::newRow("escaped points") << R"({"object":"mappath","event":"newmappath","id":1,"points":"a\"b\\c\u00e9\/"})"
                                    << "mappath created 1 [a\"b\\c\u00e9/]";
    // Leading zeros are accepted, so "007" gives region 7.
    QTest::newRow("region id with zeros") << R"({"object":"geometry","event":"click","id":"007"})" << "region 7";
    // Only the first complete JSON value counts; text after it is ignored.
    QTest::newRow("text after the object") << R"({"object":"maplegend","event":"click","id":1} trailing)" << "legend 1";
}

void TestEvents::eventTable()
{
    QFETCH(QString, message);
    QFETCH(QString, decoded);
    QCOMPARE(describe(decode(message)), decoded);
}

// Ids and zoom limits: the nearest integer, halves to the even one, within 32 bits.
void TestEvents::numbers_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("decoded");
    // %1 is the zoom and %2 the prezoom of a getmaxzoom answer.
    const QString zoom = QStringLiteral(R"({"object":"map","event":"getmaxzoom","zoom":%1,"prezoom":%2})");
    // Halves go to the even integer: 2.5 gives 2, 4.5 gives 4, 3.5 gives 4 and -2.5 gives -2.
    QTest::newRow("half down to even") << zoom.arg("2.5", "4.5") << "max 2 4";
    QTest::newRow("half up to even") << zoom.arg("3.5", "-2.5") << "max 4 -2";
    QTest::newRow("nearest") << zoom.arg("2.4999", "5.51") << "max 2 6";
    QTest::newRow("exponent") << zoom.arg("1e1", "-0.4") << "max 10 0";
    // 2147483647.5 rounds half to even up to 2147483648, one past the largest 32-bit int, so the
    // message is rejected with OutOfRange.
    QTest::newRow("zoom too large") << zoom.arg("2147483647.5", "1") << "error OutOfRange";
    QTest::newRow("prezoom too small") << zoom.arg("1", "-2147483649") << "error OutOfRange";
    const QString id = QStringLiteral(R"({"object":"maplegend","event":"click","id":%1})");
    // 2147483647.4 rounds down to the largest int. -2147483648.5 rounds half to the even
    // -2147483648, the smallest int, so both are accepted.
    QTest::newRow("largest id") << id.arg("2147483647.4") << "legend 2147483647";
    QTest::newRow("smallest id") << id.arg("-2147483648.5") << "legend -2147483648";
    QTest::newRow("id too large") << id.arg("1e300") << "error OutOfRange";
    QTest::newRow("id too small") << id.arg("-1e19") << "error OutOfRange";
    // 2^64 is written as an integer but must not wrap around; it is rejected like any value beyond
    // 32 bits.
    QTest::newRow("integer beyond 64 bits") << id.arg("18446744073709551616") << "error OutOfRange";
    const QString region = QStringLiteral(R"({"object":"geometry","event":"click","id":"%1"})");
    QTest::newRow("largest region") << region.arg("2147483647") << "region 2147483647";
    // Region ids in strings have the same 32-bit limit: 2147483648 fails, however many digits
    // follow.
    QTest::newRow("region too large") << region.arg("2147483648") << "error OutOfRange";
    QTest::newRow("region far too large") << region.arg("99999999999999999999999") << "error OutOfRange";
    // Positions are real numbers and are neither rounded nor range-checked.
    QTest::newRow("real position") << R"({"object":"marker","event":"poschange","id":1,"lat":-1e-7,"lng":1e300})"
                                   << "marker moved 1 -1e-07 1e+300";
}

void TestEvents::numbers()
{
    QFETCH(QString, message);
    QFETCH(QString, decoded);
    QCOMPARE(describe(decode(message)), decoded);
}

// Messages that are no event, or no event this program knows, and hostile ones.
void TestEvents::malformed_data()
{
    // Each row names the DecodeError reason that decode must report.
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("reason");
    QTest::newRow("script error") << "Uncaught ReferenceError: x is not defined" << int(DecodeError::NotJson);
    QTest::newRow("empty") << "" << int(DecodeError::NotJson);
    QTest::newRow("blank") << " \t\r\n" << int(DecodeError::NotJson);
    QTest::newRow("cut short") << R"({"object":"marker","event":"new)" << int(DecodeError::NotJson);
    QTest::newRow("single quotes") << "{'object':'map','event':'popup'}" << int(DecodeError::NotJson);
    // A top-level list is rejected even when it holds a valid event object.
    QTest::newRow("list") << R"([{"object":"maplegend","event":"click","id":1}])" << int(DecodeError::NotAnObject);
    QTest::newRow("number") << "42" << int(DecodeError::NotAnObject);
    QTest::newRow("string") << R"("click")" << int(DecodeError::NotAnObject);
    QTest::newRow("null") << "null" << int(DecodeError::NotAnObject);
    // A missing object or event member reads as empty text and so is an unknown event, not a wrong
    // type.
    QTest::newRow("empty object") << "{}" << int(DecodeError::UnknownEvent);
    QTest::newRow("no event") << R"({"object":"map"})" << int(DecodeError::UnknownEvent);
    // Object and event names are compared case-sensitively.
    QTest::newRow("object in capitals") << R"({"object":"Marker","event":"click","id":1})" << int(DecodeError::UnknownEvent);
    QTest::newRow("event in capitals") << R"({"object":"marker","event":"Click","id":1})" << int(DecodeError::UnknownEvent);
    // A "new" event is accepted only with the object's own kind in its name.
    QTest::newRow("other kind's new event") << R"({"object":"marker","event":"newmaplabel","id":1})"
                                            << int(DecodeError::UnknownEvent);
    QTest::newRow("legends are not drawn") << R"({"object":"maplegend","event":"newmaplegend","id":1})"
                                           << int(DecodeError::UnknownEvent);
    QTest::newRow("legends do not move") << R"({"object":"maplegend","event":"poschange","id":1})"
                                         << int(DecodeError::UnknownEvent);
    QTest::newRow("regions are not drawn") << R"({"object":"geometry","event":"newgeometry","id":"1"})"
                                           << int(DecodeError::UnknownEvent);
    QTest::newRow("unknown map event") << R"({"object":"map","event":"click"})" << int(DecodeError::UnknownEvent);
    QTest::newRow("unknown object") << R"({"object":"heatmap","event":"click"})" << int(DecodeError::UnknownEvent);
    // A member present with the wrong JSON type is WrongType, whatever the rest of the message.
    QTest::newRow("object as number") << R"({"object":5,"event":"click"})" << int(DecodeError::WrongType);
    QTest::newRow("event as list") << R"({"object":"map","event":["popup"]})" << int(DecodeError::WrongType);
    // Element ids must be JSON numbers and region ids JSON strings; each form is WrongType where
    // the other is expected.
    QTest::newRow("id as string") << R"({"object":"marker","event":"click","id":"7"})" << int(DecodeError::WrongType);
    QTest::newRow("region id as number") << R"({"object":"geometry","event":"click","id":12})" << int(DecodeError::WrongType);
    QTest::newRow("lat as string") << R"({"object":"marker","event":"newmarker","id":1,"lat":"51.5","lng":0})"
                                   << int(DecodeError::WrongType);
    // null counts as not a number, not as a missing member.
    QTest::newRow("lng as null") << R"({"object":"maplabel","event":"poschange","id":1,"lat":1,"lng":null})"
                                 << int(DecodeError::WrongType);
    QTest::newRow("zoom as boolean") << R"({"object":"map","event":"poschange","zoom":true})" << int(DecodeError::WrongType);
    QTest::newRow("points as list") << R"({"object":"mappoly","event":"newmappoly","id":1,"points":[[1,2]]})"
                                    << int(DecodeError::WrongType);
    QTest::newRow("url as object") << R"({"object":"map","event":"popup","url":{"href":"x"}})" << int(DecodeError::WrongType);
    QTest::newRow("region id of letters") << R"({"object":"geometry","event":"click","id":"ab"})" << int(DecodeError::BadRegionId);
    QTest::newRow("region id negative") << R"({"object":"geometry","event":"click","id":"-3"})" << int(DecodeError::BadRegionId);
    // Region ids must be plain ASCII digits with no blanks, sign, point or other digit forms. A
    // missing region id is BadRegionId, unlike other missing members, which read as 0.
    QTest::newRow("region id blank") << R"({"object":"geometry","event":"click","id":" 12"})" << int(DecodeError::BadRegionId);
    QTest::newRow("region id real") << R"({"object":"geometry","event":"click","id":"1.0"})" << int(DecodeError::BadRegionId);
    QTest::newRow("region id empty") << R"({"object":"geometry","event":"click","id":""})" << int(DecodeError::BadRegionId);
    QTest::newRow("region id missing") << R"({"object":"geometry","event":"click"})" << int(DecodeError::BadRegionId);
    QTest::newRow("region id Arabic digits") << "{\"object\":\"geometry\",\"event\":\"click\",\"id\":\"\u0661\u0662\"}"
                                             << int(DecodeError::BadRegionId);
}

void TestEvents::malformed()
{
    QFETCH(QString, message);
    QFETCH(int, reason);
    const Decoded decoded = decode(message);
    // get_if gives null for a decoded event, and then the failure message shows what was decoded
    // instead.
    const auto *error = std::get_if<DecodeError>(&decoded);
    QVERIFY2(error, qPrintable(describe(decoded)));
    // Comparing names rather than numbers makes a failing row show the reasons by name. Every
    // error must also carry a message.
    QCOMPARE(QLatin1String(kReasons[error->reason]), QLatin1String(kReasons[reason]));
    QVERIFY(!error->message.isEmpty());
}

void TestEvents::errorsNameTheMember()
{
    const auto messageOf = [](const QString &text) {
        // std::get throws if decode returned an event, which fails the test instead of giving a
        // wrong message.
        return std::get<DecodeError>(decode(text)).message;
    };
    QCOMPARE(messageOf(R"({"object":"marker","event":"newmarker","id":1,"lat":0,"lng":"x"})"),
             QStringLiteral("Member \"lng\" is not a number"));
    QCOMPARE(messageOf(R"({"object":"map","event":"getminzoom","zoom":1e12})"),
             QStringLiteral("Member \"zoom\" is out of range"));
    QCOMPARE(messageOf(R"({"object":"geometry","event":"click","id":"x1"})"),
             QStringLiteral("Member \"id\" \"x1\" is not a decimal region id"));
    QCOMPARE(messageOf(R"({"object":"marker","event":"drag"})"),
             QStringLiteral("Unknown event \"drag\" of object \"marker\""));
}

void TestEvents::deepNestingIsNoCrash()
{
    // A list nested 100000 deep must be rejected as NotAnObject, skipped when it is an unread
    // member, and reported as NotJson when cut to its opening brackets alone.
    const int depth = 100000;
    const QString deepList = QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
    QCOMPARE(describe(decode(deepList)), QStringLiteral("error NotAnObject"));
    const QString deepMember = QStringLiteral(R"({"object":"map","event":"popup","url":"u","x":)") + deepList + QLatin1Char('}');
    QCOMPARE(describe(decode(deepMember)), QStringLiteral("popup u"));
    // left(depth) keeps only the 100000 opening brackets, so the JSON never closes.
    QCOMPARE(describe(decode(deepList.left(depth))), QStringLiteral("error NotJson"));
}

QTEST_GUILESS_MAIN(TestEvents)
#include "tst_events.moc"
