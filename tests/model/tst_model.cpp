// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the document's classes: defaults, reading fallbacks, name tables,
// write conditions, merging, errors and the text forms sent to the page.
#include "model/usermap.h"

#include <QTest>

namespace {

// Aborts the whole run through qFatal when a fixture is not valid JSON. A typo in a test string
// then fails loudly instead of surfacing later as a confusing comparison. Dereferencing value is
// only reached after the check.
Json parse(const char *text)
{
    auto value = parseJson(QByteArray(text));
    if (!value)
        qFatal("fixture does not parse: %s", text);
    return *value;
}

// SaveToJSON adds the object to an empty parent under its own key, so the text is wrapped in
// braces with that key, for example {"marker":{...}} for a list or {"3":{...}} for a single item.
// ToJSONText, used elsewhere, gives the same member without the outer braces.
template<class T>
QString objectForm(const T &object)
{
    Json parent = Json::object();
    object.SaveToJSON(&parent);
    return QString::fromStdString(writeJson(parent));
}

// The document writes its members straight into the root, so the result starts with
// {"id":...,"title":... rather than with a key of its own, as defaultDocument shows.
QString documentForm(const TcvUserMap &map)
{
    Json root = Json::object();
    map.SaveToJSON(&root);
    return QString::fromStdString(writeJson(root));
}

// Reads {"<key>":<memberJson>} into object.
template<class T>
void readMember(T &object, const char *memberJson)
{
    // The pieces are joined as raw bytes with no escaping, so memberJson must itself be a complete
    // JSON value, or parse aborts the run. The Result of LoadFromJSON is dropped, so read errors
    // go unchecked in tests that use this helper.
    const Json parent = parse((QByteArray("{\"") + T::jsonKey() + "\":" + memberJson + "}").constData());
    object.LoadFromJSON(&parent);
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name, and each row is read back with QFETCH.
class TestModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and before each data row. Reseeding DemoRandom
    // with 0 makes the demo values drawn by new region items repeatable, which demoValues relies
    // on for its exact numbers.
    void init() { DemoRandom::setState(0); }

    void defaultDocument();
    void defaultItems();
    void pixelFallbacks_data();
    void pixelFallbacks();
    void nameTables_data();
    void nameTables();
    void regionWriteConditions();
    void linkTargetWithoutLink();
    void strokeWidthReadsWhole();
    void listsMergeOnRead();
    void listMemberNameWithLeadingZeros();
    void listOperations();
    void takeAndInsertKeepTheItem();
    void itemCopiesDrawNothing();
    void readErrorsStopAndKeepWhatWasRead_data();
    void readErrorsStopAndKeepWhatWasRead();
    void documentWithoutMap();
    void partsReportTheirOwnPath();
    void boxShadow_data();
    void boxShadow();
    void infoboxAutomaticSize();
    void editingViewWrittenOnlyWhenCaptured();
    void accessibilityWrittenOnceChanged_data();
    void accessibilityWrittenOnceChanged();
    void legendEntryTypes();
    void categoryLegend();
    void demoValues();
    void markerTextForm();
    void shapeTextForms();
    void visualisationTextForms();
    void legendTextForms();
    void assignCopiesDeeply();
};

// moc misreads the raw string literals below; it only needs the class above.
#ifndef Q_MOC_RUN

void TestModel::defaultDocument()
{
    // A default-constructed document must write exactly this text. The whole-string comparison
    // pins the order of members, every default, empty objects for item lists, slashes escaped as
    // \/ and CR/LF escaped as \r\n. Accessibility is absent, because its defaults are left out
    // (see accessibilityWrittenOnceChanged).
    TcvUserMap map;
    const QString expected = QStringLiteral(
        R"({"id":0,"title":"","subtitle":"","deprecated":false,)"
        R"("infobox":{"show":"onmouseover","style":{"backgroundColor":"#FFFFFF","width":"0px","height":"0px","padding":"0px","borderColor":"#000000","borderWidth":"1px","borderStyle":"solid","borderRadius":"5px","opacity":0.9,"fontSize":"12px","fontFamily":"Arial, Helvetica, sans-serif","color":"#000000","wordWrap":"break-word","overflow":"auto","boxShadow":"10px 10px 0px 0px #000000","sensitivity":15}},)"
        R"("map":{"id":0,"zoom":1,"lat":0,"lng":0,)"
        R"("maptitle":{"text":"","style":{"fontSize":"16px","fontColor":"#000000","fontFamily":"Arial","fontStyle":"normal","fontWeight":"bold","shadowColor":"#FFFFFF","shadowOpacity":0.7},"anchor":2},)"
        R"("fadeout":{"enable":true},"grouphighlight":{"enable":false},)"
        R"("heatmap":{"enable":false,"heattype":"continuous","continuous":{"startcolor":"#C0C0C0","endcolor":"#800000","highlightcolor":"#FF0000"},"discrete":{"rangeset":"","colorset":"","highlightcolor":"#FF0000"}},)"
        R"("bubblemap":{"enable":false,"radius":25,"poscolor":"#FF0000","negcolor":"#0000FF","opacity":0.5,"showdetails":true,"contentformat":"<strong>__TITLE__<\/strong>: __DATA__"},)"
        R"("piechart":{"enable":false,"series":8,"radius":12,"colorset":"#B75348,#F18741,#EEB711,#EED811,#9BB33C,#609E50,#4079BF,#6258B8","opacity":0.9,"stroke":"#333333","strokeHover":"#FFFFFF","strokeWidth":0.5,"strokeOpacity":1,"showdetails":true,)"
        R"x("contentformat":"<strong>__TITLE__<\/strong>: <br\/><br\/>\r\nItem1: __PERCENT1__% (__DATA1__)<br\/>\r\nItem2: __PERCENT2__% (__DATA2__)<br\/>\r\nItem3: __PERCENT3__% (__DATA3__)<br\/>\r\nItem4: __PERCENT4__% (__DATA4__)<br\/>\r\nItem5: __PERCENT5__% (__DATA5__)<br\/>\r\nItem6: __PERCENT6__% (__DATA6__)<br\/>\r\nItem7: __PERCENT7__% (__DATA7__)<br\/>\r\nItem8: __PERCENT8__% (__DATA8__)"},)x"
        R"("categorylegend":{"mode":0,"enable":false,"style":{"backgroundColor":"#FFFFFF","padding":"5px","borderColor":"#000000","borderWidth":"0px","borderStyle":"solid","borderRadius":"0px","opacity":0.9,"fontSize":"12px","fontFamily":"Arial, Helvetica, sans-serif","color":"#000000","boxShadow":"2px 2px 5px 0px #000000"},"columnsPerRow":1,"columnWidth":"100px","anchor":3,"categoryitems":{},"items":{}},)"
        R"("zoom_setting":{"homeControl":true,"zoomControl":true,"draggable":true,"mouseWheel":true,"init":{"zoom":1,"lat":0,"lng":0},"style":{"backgroundColor":"#0000FF","borderColor":"#0000FF","symbolColor":"#0000FF"},"maxzoomlevel":20,"minzoomlevel":1},)"
        R"("geometry_default":{"stroke":"#4080FF","stroke_width":1.5,"stroke_linejoin":"round","disableTooltip":false,"geometryAbbreviation":{"enable":false,"style":{"fontSize":"12px","fontColor":"#000000","fontFamily":"Arial","fontStyle":"italic","fontWeight":"normal","shadowColor":"#FFFFFF","shadowOpacity":0.7}}},)"
        R"("geometry":{},"marker":{},"maplabel":{},"mappath":{},"mappoly":{},"maprect":{},"mapcurve":{},"maplegend":{}},)"
        R"("div":{"style":{"backgroundColor":"#000000","backgroundImage":"","backgroundPosition":"left top","backgroundRepeat":"repeat","backgroundSize":"cover","width":"0px","height":"0px","borderColor":"#000000","borderWidth":"1px","borderStyle":"solid","opacity":0.5,"boxShadow":"10px 10px 0px 0px #000000"}},)"
        R"("sharesetting":{"title":"Interactive HTML5 Map Created by Cartavo","desc":"","imagepath":"","width":0,"height":0}})");
    QCOMPARE(documentForm(map), expected);
}

void TestModel::defaultItems()
{
    // GetOrAdd creates an item with default values under the given id. Each list is then written
    // under its own key, with its items keyed by their decimal id.
    TcvMap map;
    map.marker.GetOrAdd(1);
    map.maplabel.GetOrAdd(2);
    map.mappath.GetOrAdd(3);
    map.mappoly.GetOrAdd(4);
    // GetOrAdd returns a pointer to the item, so the call chains on to add entry 6 to the nested
    // items list of legend 5.
    map.maplegend.GetOrAdd(5)->items.GetOrAdd(6);
    // A default marker writes no link or link_target member, since both are left out while link is
    // empty (see linkTargetWithoutLink).
    QCOMPARE(objectForm(map.marker), QStringLiteral(
        R"({"marker":{"1":{"categoryid":0,"lat":0,"lng":0,"name":"","icon":{"type":"local","path":"","width":"16px","height":"16px","anchorx":"-8px","anchory":"-8px"},)"
        R"("label":{"text":"","position":"right","offsetX":"0px","offsetY":"0px","style":{"fontSize":"12px","fontColor":"#000000","fontFamily":"Arial","fontStyle":"normal","fontWeight":"normal","shadowColor":"#FFFFFF","shadowOpacity":0.7}}}}})"));
    QCOMPARE(objectForm(map.maplabel), QStringLiteral(
        R"({"maplabel":{"2":{"categoryid":0,"lat":0,"lng":0,"name":"","label":{"text":"","style":{"fontSize":"12px","fontColor":"#000000","fontFamily":"Arial","fontStyle":"normal","fontWeight":"normal","shadowColor":"#FFFFFF","shadowOpacity":0.7}}}}})"));
    QCOMPARE(objectForm(map.mappath), QStringLiteral(
        R"({"mappath":{"3":{"categoryid":0,"name":"","points":"","style":{"stroke":"#000000","strokeWidth":2,"strokeOpacity":1,"strokeDasharray":"none","arrowStartType":0,"arrowEndType":0}}}})"));
    QCOMPARE(objectForm(map.mappoly), QStringLiteral(
        R"({"mappoly":{"4":{"categoryid":0,"name":"","points":"","fill":"#000000","fillOpacity":0.5,"fillHighlight":"#FFFFFF","fillHighlightOpacity":0.5,"style":{"stroke":"#000000","strokeWidth":2,"strokeOpacity":1,"strokeDasharray":"none"}}}})"));
    QCOMPARE(objectForm(map.maplegend), QStringLiteral(
        R"({"maplegend":{"5":{"categoryid":0,"name":"","style":{"backgroundColor":"#FFFFFF","padding":"5px","borderColor":"#000000","borderWidth":"0px","borderStyle":"solid","borderRadius":"0px","opacity":0.9,"fontSize":"12px","fontFamily":"Arial, Helvetica, sans-serif","color":"#000000","boxShadow":"2px 2px 5px 0px #000000"},)"
        R"("icon":{"width":"16px","height":"16px"},"columnsPerRow":1,"columnWidth":"100px","anchor":3,"items":{"6":{"type":1,"text":""}}}}})"));
}

// Each row loads one unreadable or unusual pixel string. The written column is a substring that
// must appear in the output. The fallbacks differ per member and from the defaults: a legend
// borderWidth defaults to "0px" but falls back to "1px", and borderRadius falls back to "5px".
void TestModel::pixelFallbacks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");  // the member as written back
    QTest::newRow("legend padding abc") << R"({"maplegend":{"1":{"style":{"padding":"abc"}}}})" << R"("padding":"0px")";
    QTest::newRow("legend borderWidth abc") << R"({"maplegend":{"1":{"style":{"borderWidth":"abc"}}}})" << R"("borderWidth":"1px")";
    QTest::newRow("legend borderRadius abc") << R"({"maplegend":{"1":{"style":{"borderRadius":"abc"}}}})" << R"("borderRadius":"5px")";
    QTest::newRow("legend columnWidth abc") << R"({"maplegend":{"1":{"columnWidth":"abc"}}})" << R"("columnWidth":"100px")";
    // The unit is matched regardless of case, and it is always written back in lower case.
    QTest::newRow("legend icon 24px") << R"({"maplegend":{"1":{"icon":{"width":"24PX"}}}})" << R"("width":"24px")";
    // An unreadable marker icon width gives "0px", not the "16px" default, so the fallback is not
    // simply the default value.
    QTest::newRow("marker icon width abc") << R"({"marker":{"1":{"icon":{"width":"abc"}}}})" << R"("width":"0px")";
    QTest::newRow("marker icon fraction") << R"({"marker":{"1":{"icon":{"width":"20.5px"}}}})" << R"("width":"20.5px")";
    QTest::newRow("label style fontSize abc") << R"({"marker":{"1":{"label":{"style":{"fontSize":"abc"}}}}})" << R"("fontSize":"0px")";
    // Legend padding holds whole pixels only, so "2.5px" is rejected and gives the fallback. The
    // marker icon width in the row before keeps its fraction.
    QTest::newRow("integer pixels refuse fractions") << R"({"maplegend":{"1":{"style":{"padding":"2.5px"}}}})" << R"("padding":"0px")";
}

// The same root is loaded into both lists. Only the list whose key appears in the row gains an
// item; the other stays empty. Joining both written forms lets one substring check cover either
// case.
void TestModel::pixelFallbacks()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    TcvMap map;
    const Json root = parse(value.toUtf8().constData());
    map.marker.LoadFromJSON(&root);
    map.maplegend.LoadFromJSON(&root);
    const QString text = objectForm(map.marker) + objectForm(map.maplegend);
    // QVERIFY2 prints the whole written text when the substring is missing, which shows the value
    // that was actually produced.
    QVERIFY2(text.contains(written), qPrintable(text));
}

// Members read through fixed name tables match names regardless of case and write the table's own
// spelling, so ROUND becomes round. A name not in the table, such as square, double, middle or
// onclick, is written back as an empty string.
void TestModel::nameTables_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line join in capitals") << R"({"stroke_linejoin":"ROUND"})" << R"("stroke_linejoin":"round")";
    QTest::newRow("unknown line join") << R"({"stroke_linejoin":"square"})" << R"("stroke_linejoin":"")";
    QTest::newRow("border style Dashed") << R"({"borderStyle":"Dashed"})" << R"("borderStyle":"dashed")";
    QTest::newRow("border style double") << R"({"borderStyle":"double"})" << R"("borderStyle":"")";
    QTest::newRow("label position Top") << R"({"position":"Top"})" << R"("position":"top")";
    QTest::newRow("label position middle") << R"({"position":"middle"})" << R"("position":"")";
    QTest::newRow("infobox onclick") << R"({"show":"onclick"})" << R"("show":"")";
}

// The same member JSON is read into all four objects, and each one takes only the members it has.
// The defaults (round, solid, right, onmouseover) differ from every expected value, so a match can
// only come from the object that actually read the row.
void TestModel::nameTables()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const QByteArray member = json.toUtf8();
    TcvGeometryDefault geometryDefault;
    LegendBoxStyle legendStyle;
    TcvMarkerLabel label;
    TcvInfoBox infobox;
    readMember(geometryDefault, member.constData());
    readMember(legendStyle, member.constData());
    readMember(label, member.constData());
    readMember(infobox, member.constData());
    const QString text = objectForm(geometryDefault) + objectForm(legendStyle) + objectForm(label)
                         + objectForm(infobox);
    QVERIFY2(text.contains(expected), qPrintable(text));
}

// The JSON form and the text form differ for regions. Both leave out empty link, link_target and
// infobox, but only the JSON form also leaves out an empty title; ToJSONText writes "title":""
// regardless.
void TestModel::regionWriteConditions()
{
    TcvGeometryList regions;
    TcvGeometryItem *region = regions.GetOrAdd(12);
    // pievalue is set by hand so that the expected text does not depend on the demo value drawn
    // for the new item.
    region->pievalue = QStringLiteral("1,2");
    const QString object = objectForm(regions);
    // Each key is searched together with its quotes, so "link" does not match inside
    // "link_target".
    for (const char *key : {"title", "link", "link_target", "infobox"})
        QVERIFY(!object.contains(QLatin1Char('"') + QLatin1String(key) + QLatin1Char('"')));
    QCOMPARE(region->ToJSONText(), QStringLiteral(
        R"("12":{"title":"","fill":"#000000","fill_mouseover":"#000000","group":0,"heatvalue":0,"bubblevalue":8,"pievalue":"1,2","hideAbbreviation":false,"disableHeatMap":false,"hidden":false})"));

    // The values contain a slash and double quotes so that the comparisons below check that both
    // forms escape them as \/ and \".
    region->title = QStringLiteral("A/B \"C\"");
    region->link = QStringLiteral("http://x.org/a");
    region->link_target = QStringLiteral("_blank\"");
    region->infobox = QStringLiteral("<b>x</b>");
    // heatvalue is written as 0 when whole and as 2.5 with a fraction, so numbers carry no
    // trailing ".0".
    region->heatvalue = 2.5;
    QCOMPARE(
        region->ToJSONText(),
        QStringLiteral(
            R"("12":{"title":"A\/B \"C\"","fill":"#000000","fill_mouseover":"#000000","link":"http:\/\/x.org\/a","link_target":"_blank\"","infobox":"<b>x<\/b>","group":0,"heatvalue":2.5,"bubblevalue":8,"pievalue":"1,2","hideAbbreviation":false,"disableHeatMap":false,"hidden":false})"));
    QCOMPARE(objectForm(regions), QStringLiteral(
        R"({"geometry":{"12":{"title":"A\/B \"C\"","fill":"#000000","fill_mouseover":"#000000","link":"http:\/\/x.org\/a","link_target":"_blank\"","infobox":"<b>x<\/b>","group":0,"heatvalue":2.5,"bubblevalue":8,"pievalue":"1,2","hideAbbreviation":false,"disableHeatMap":false,"hidden":false}}})"));
}

// link_target is written only when link is non-empty, in both forms. The value itself stays on the
// item, so it reappears once a link is set.
void TestModel::linkTargetWithoutLink()
{
    TcvMarkerItem marker;
    marker.id = 4;
    marker.link_target = QStringLiteral("_blank");
    Json parent = Json::object();
    marker.SaveToJSON(&parent);
    // The item writes itself under its id converted to text, here "4".
    QVERIFY(!parent["4"].contains("link_target"));
    QVERIFY(!marker.ToJSONText().contains(QStringLiteral("link_target")));
    QCOMPARE(marker.link_target, QStringLiteral("_blank"));
}

// A fractional stroke_width loses its fraction on reading: 2.9 becomes 2.0, not 3. It is then
// written as the whole number 2, and the trailing comma in the check rules out "2.0" or "2.9".
void TestModel::strokeWidthReadsWhole()
{
    TcvGeometryDefault geometryDefault;
    readMember(geometryDefault, R"({"stroke_width":2.9})");
    QCOMPARE(geometryDefault.stroke_width, 2.0);
    QVERIFY(objectForm(geometryDefault).contains(QStringLiteral("\"stroke_width\":2,")));
}

// Reading merges into the list rather than replacing it. Item 9, which the file lacks, stays at
// index 0. New ids are appended in file order (3, then 1) and are not sorted. The second read
// finds ids 3 and 1 already present, so the count stays 3.
void TestModel::listsMergeOnRead()
{
    TcvMarkerList markers;
    markers.GetOrAdd(9)->name = QStringLiteral("kept");
    const Json file = parse(R"({"marker":{"3":{"name":"three"},"1":{"name":"one"}}})");
    markers.LoadFromJSON(&file);
    markers.LoadFromJSON(&file);
    QCOMPARE(markers.Count(), 3);
    QCOMPARE(markers.Items(0)->id, 9);
    QCOMPARE(markers.Items(0)->name, QStringLiteral("kept"));
    QCOMPARE(markers.Items(1)->name, QStringLiteral("three"));
    QCOMPARE(markers.Items(2)->name, QStringLiteral("one"));
}

// The member name "007" yields an item with id 7, but none of its members are taken from the file.
// The name stays empty and lat stays 0, even though the file gives "bond" and 5.
void TestModel::listMemberNameWithLeadingZeros()
{
    TcvMarkerList markers;
    const Json file = parse(R"({"marker":{"007":{"name":"bond","lat":5}}})");
    markers.LoadFromJSON(&file);
    QCOMPARE(markers.Count(), 1);
    QCOMPARE(markers.Items(0)->id, 7);
    QCOMPARE(markers.Items(0)->name, QString());
    QCOMPARE(markers.Items(0)->lat, 0.0);
}

// Items keep insertion order, so ids 4, 2, 8 sit at indexes 0, 1, 2. GetOrAdd on an existing id
// returns that item instead of adding a second one.
void TestModel::listOperations()
{
    TcvMapPathList paths;
    for (int id : {4, 2, 8})
        paths.GetOrAdd(id)->name = QString::number(id);
    QCOMPARE(paths.GetOrAdd(2), paths.Items(1));
    QCOMPARE(paths.IndexOf(8), 2);
    QCOMPARE(paths.IndexOf(5), -1);
    QVERIFY(!paths.Find(5));
    // Delete takes an index, not an id. Removing index 0 drops id 4 and shifts id 8 from index 2
    // to index 1.
    paths.Delete(0);
    paths.Delete(7);  // out of range: nothing happens
    QCOMPARE(paths.Count(), 2);
    QVERIFY(!paths.Find(4));
    QCOMPARE(paths.IndexOf(8), 1);
    // maxId is the largest id still held: 8 after id 4 is gone.
    QCOMPARE(paths.maxId(), 8);
    paths.Clear();
    QCOMPARE(paths.Count(), 0);
    QVERIFY(!paths.Find(2));
}

// What an undo stack needs: an item leaves the list and comes back at its place, the same
// object with the same values, and no demo values are drawn on the way.
void TestModel::takeAndInsertKeepTheItem()
{
    TcvGeometryList regions;
    for (int id : {4, 2, 8})
        regions.GetOrAdd(id)->title = QString::number(id);
    TcvGeometryItem *middle = regions.Find(2);
    const QString pie = middle->pievalue;
    // The state is captured so the check after insertAt can prove that neither take nor insert
    // created a new item, since creating one would draw demo values.
    const std::uint32_t state = DemoRandom::state();

    // takeAt hands ownership to the caller through a unique_ptr. The pointer is the very object
    // the list held, so pointers kept elsewhere, such as middle, stay valid.
    std::unique_ptr<TcvGeometryItem> taken = regions.takeAt(1);
    QCOMPARE(taken.get(), middle);
    QCOMPARE(regions.Count(), 2);
    QVERIFY(!regions.Find(2));
    QCOMPARE(regions.IndexOf(8), 1);
    // With two items left, index 2 is past the end, and -1 is negative; both return an empty
    // pointer instead of failing.
    QVERIFY(!regions.takeAt(2));
    QVERIFY(!regions.takeAt(-1));

    // insertAt returns a raw pointer to the item now owned by the list, which is the same object
    // that was taken out.
    QCOMPARE(regions.insertAt(1, std::move(taken)), middle);
    QCOMPARE(regions.Find(2), middle);
    QCOMPARE(regions.IndexOf(2), 1);
    QCOMPARE(middle->pievalue, pie);
    QCOMPARE(DemoRandom::state(), state);

    // An id the list already holds is refused; indexes outside the list clamp to its ends.
    auto twin = std::make_unique<TcvGeometryItem>(*middle);
    // The refused twin has the same id, 2, and the count stays at 3.
    QVERIFY(!regions.insertAt(0, std::move(twin)));
    QCOMPARE(regions.Count(), 3);
    QVERIFY(!regions.insertAt(0, nullptr));
    auto first = std::make_unique<TcvGeometryItem>(*middle);
    first->id = 1;
    // An index of -3 clamps to the front and 99 clamps to the end, giving the order 1,4,2,8,9
    // checked below.
    QVERIFY(regions.insertAt(-3, std::move(first)));
    auto last = std::make_unique<TcvGeometryItem>(*middle);
    last->id = 9;
    QVERIFY(regions.insertAt(99, std::move(last)));
    QStringList order;
    for (const auto &region : regions)
        order.append(QString::number(region->id));
    QCOMPARE(order.join(QLatin1Char(',')), QStringLiteral("1,4,2,8,9"));
    // The copy constructor copied every member but the id changed by hand, so item 9 still carries
    // title "2" from middle.
    QCOMPARE(regions.Find(9)->title, QStringLiteral("2"));
}

// Copying one item through its copy constructor draws no demo values and keeps id, fill and
// pievalue. demoValues shows that copying a whole list does draw.
void TestModel::itemCopiesDrawNothing()
{
    TcvGeometryList regions;
    TcvGeometryItem *region = regions.GetOrAdd(5);
    region->fill = rgbColor(1, 2, 3);
    const std::uint32_t state = DemoRandom::state();
    const TcvGeometryItem copy = *region;
    QCOMPARE(DemoRandom::state(), state);
    QCOMPARE(copy.id, 5);
    QCOMPARE(copy.fill, region->fill);
    QCOMPARE(copy.pievalue, region->pievalue);

    TcvMapLegendItem legend;
    legend.id = 3;
    legend.items.GetOrAdd(2)->text = QStringLiteral("entry");
    // The legend copy is deep. Renaming the original's entry afterwards leaves the copy's entry
    // text "entry", so the two do not share entries.
    TcvMapLegendItem legendCopy = legend;
    legend.items.Items(0)->text = QStringLiteral("changed");
    QCOMPARE(legendCopy.id, 3);
    QCOMPARE(legendCopy.items.Items(0)->text, QStringLiteral("entry"));
}

// Each row puts one wrongly typed or misnamed member after title and zoom. The member column is
// the dotted path from the document root, with list ids as path parts. Types are strict: a number
// for a colour, a string for a number, 1 for a boolean, an array for an object, and a string for a
// list item are all errors.
void TestModel::readErrorsStopAndKeepWhatWasRead_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("member");
    QTest::newRow("colour as number")
        << R"({"title":"T","map":{"zoom":3,"geometry":{"5":{"title":"x","fill":5,"group":1}}}})" << "map.geometry.5.fill";
    // A member name that is not a number is reported at the list key itself, not at the bad member
    // name.
    QTest::newRow("list member name not a number")
        << R"({"title":"T","map":{"zoom":3,"marker":{"1":{},"x1":{}}}})" << "map.marker";
    QTest::newRow("object expected")
        << R"({"title":"T","map":{"zoom":3,"heatmap":[1]}})" << "map.heatmap";
    QTest::newRow("number as string")
        << R"({"title":"T","map":{"zoom":3,"marker":{"1":{"lat":"51.5"}}}})" << "map.marker.1.lat";
    QTest::newRow("boolean as number")
        << R"({"title":"T","map":{"zoom":3,"fadeout":{"enable":1}}})" << "map.fadeout.enable";
    QTest::newRow("list item not an object")
        << R"({"title":"T","map":{"zoom":3,"mappath":{"2":"x"}}})" << "map.mappath.2";
    QTest::newRow("box shadow as number")
        << R"({"title":"T","map":{"zoom":3},"div":{"style":{"boxShadow":3}}})" << "div.style.boxShadow";
}

// Reading stops at the first error and returns a ReadError naming that member's path. Values read
// before the error stay in place, which the title and zoom checks prove.
void TestModel::readErrorsStopAndKeepWhatWasRead()
{
    QFETCH(QString, json);
    QFETCH(QString, member);
    TcvUserMap map;
    const Json root = parse(json.toUtf8().constData());
    const Result result = map.LoadFromJSON(&root);
    QCOMPARE(result.kind(), Result::ReadError);
    QCOMPARE(result.member(), member);
    QCOMPARE(map.title, QStringLiteral("T"));
    QCOMPARE(map.map.zoom, 3.0);
    // Only the first row creates region 5. There the title "x" comes before the bad fill, so it
    // was read before the error stopped the read.
    if (const TcvGeometryItem *region = map.map.geometry.Find(5))
        QCOMPARE(region->title, QStringLiteral("x"));
}

// Every class reads without throwing and names the member at fault from where it starts.
void TestModel::partsReportTheirOwnPath()
{
    TcvMarkerList markers;
    const Json badId = parse(R"({"marker":{"1":{"name":"a"},"x":{}}})");
    // A list reports a bad member name at its own key, "marker", here its outermost part. Item 1,
    // which comes before "x", has already been read.
    const Result list = markers.LoadFromJSON(&badId);
    QCOMPARE(list.kind(), Result::ReadError);
    QCOMPARE(list.member(), QStringLiteral("marker"));
    QCOMPARE(markers.Find(1)->name, QStringLiteral("a"));

    TcvMapLegendItem legend;
    legend.id = 2;
    const Json badEntry = parse(R"({"2":{"name":"L","style":{"padding":5},"anchor":4,"items":{"1":{}}}})");
    const Result item = legend.LoadFromJSON(&badEntry);
    // An item's path starts at its own id, "2", because it is loaded from a parent that holds it
    // under that id.
    QCOMPARE(item.member(), QStringLiteral("2.style.padding"));
    // The message combines the quoted path with the reason for the failure.
    QCOMPARE(item.message(), QStringLiteral("Member \"2.style.padding\": the value is not a string"));
    QCOMPARE(legend.name, QStringLiteral("L"));
    QCOMPARE(legend.anchor, 3); // after the failure nothing more is read
    QCOMPARE(legend.items.Count(), 0);

    TcvHeatMap heat;
    // A null parent is not an error; the Result converts to true. The read that follows succeeds
    // and sets enable.
    QVERIFY(heat.LoadFromJSON(nullptr));
    const Json good = parse(R"({"heatmap":{"enable":true}})");
    QVERIFY(heat.LoadFromJSON(&good));
    QVERIFY(heat.enable);
}

// A document with no "map" member leaves the map part at its defaults. The whole written form then
// equals that of a fresh document given the same id and title.
void TestModel::documentWithoutMap()
{
    TcvUserMap map;
    const Json root = parse(R"({"id":5,"title":"t"})");
    map.LoadFromJSON(&root);
    TcvUserMap fresh;
    fresh.id = 5;
    fresh.title = QStringLiteral("t");
    QCOMPARE(documentForm(map), documentForm(fresh));
}

void TestModel::boxShadow_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("written");
    // The shadow starts from 1px 1px 7px 8px #123456 for every row.
    QTest::newRow("offsets and colour") << "2px 2px #ff0000" << "2px 2px 7px 8px #FF0000";
    // "inset" is accepted first or last and is always written last.
    QTest::newRow("inset first") << "inset 3px 4px 5px 6px #00ff00" << "3px 4px 5px 6px #00FF00 inset";
    QTest::newRow("inset last") << "3px 4px 5px #00ff00 inset" << "3px 4px 5px 8px #00FF00 inset";
    // "none", a single part and an empty string all leave the shadow exactly as it was.
    QTest::newRow("none") << "NONE" << "1px 1px 7px 8px #123456";
    QTest::newRow("one part") << "4px" << "1px 1px 7px 8px #123456";
    QTest::newRow("empty") << "" << "1px 1px 7px 8px #123456";
    // Commas and runs of spaces both separate parts.
    QTest::newRow("commas") << "5px,6px,  9px" << "5px 6px 9px 8px #123456";
    QTest::newRow("fifth part is colour") << "1px 2px 3px 4px #0000ff" << "1px 2px 3px 4px #0000FF";
    // Offsets that cannot be read become 0, while the blur stays 7 even though a third part, "c",
    // is present.
    QTest::newRow("bad offsets read 0") << "a b c" << "0px 0px 7px 8px #123456";
}

void TestModel::boxShadow()
{
    QFETCH(QString, css);
    QFETCH(QString, written);
    // The four constructor numbers appear in cssText in the same order: 1px 1px 7px 8px.
    TcvBoxShadow shadow(1, 1, 7, 8);
    shadow.color = ColorFromHex(QStringLiteral("#123456"));
    shadow.readCssText(css);
    QCOMPARE(shadow.cssText(), written);
}

// On reading, the infobox sets an automatic flag for each of width and height that the file leaves
// out. While the flag is set, that size is not written. A default-constructed infobox writes both
// sizes as "0px", so the flags come only from a read.
void TestModel::infoboxAutomaticSize()
{
    TcvInfoBox infobox;
    readMember(infobox, R"({"style":{"height":"120px"}})");
    QVERIFY(infobox.style.autoWidth);
    QVERIFY(!infobox.style.autoHeight);
    QCOMPARE(infobox.style.height, 120);
    QString text = objectForm(infobox);
    QVERIFY(!text.contains(QStringLiteral("\"width\"")));
    // With the width left out, height follows backgroundColor directly and precedes padding.
    QVERIFY(text.contains(QStringLiteral("\"backgroundColor\":\"#FFFFFF\",\"height\":\"120px\",\"padding\"")));

    // A second read sets both flags again from what this file holds. The width is now present and
    // the height is not, so the flags swap.
    readMember(infobox, R"({"style":{"width":"300px"}})");
    QVERIFY(!infobox.style.autoWidth);
    QVERIFY(infobox.style.autoHeight);
    QCOMPARE(infobox.style.width, 300);

    // The same unreadable border width gives different fallbacks in different boxes.
    TcvDiv div;
    readMember(div, R"({"style":{"borderWidth":"thin"}})");
    readMember(infobox, R"({"style":{"borderWidth":"thin"}})");
    // The same string "thin" gives 0 in the div and 1 in the infobox, so each box has its own
    // fallback.
    QCOMPARE(div.style.borderWidth, 0);
    QCOMPARE(infobox.style.borderWidth, 1);
}

// The editing view is written only while captured is true, and it is placed between init and
// style. Reading it back fills the values but leaves captured false, so a second write leaves it
// out again. Assign, in contrast, copies captured.
void TestModel::editingViewWrittenOnlyWhenCaptured()
{
    TcvZoomSetting zoom;
    QVERIFY(!objectForm(zoom).contains(QStringLiteral("editing")));
    zoom.editing.zoom = 2;
    zoom.editing.x = 10;
    zoom.editing.y = -4;
    zoom.editing.captured = true;
    const QString written = objectForm(zoom);
    QVERIFY(written.contains(QStringLiteral(R"("init":{"zoom":1,"lat":0,"lng":0},"editing":{"zoom":2,"x":10,"y":-4},"style")")));

    TcvZoomSetting reread;
    const Json file = parse(written.toUtf8().constData());
    reread.LoadFromJSON(&file);
    QCOMPARE(reread.editing.x, 10.0);
    QVERIFY(!reread.editing.captured);
    QVERIFY(!objectForm(reread).contains(QStringLiteral("editing")));

    TcvZoomSetting copy;
    copy.Assign(&zoom);
    QVERIFY(copy.editing.captured);
}

// Accessibility is written only when it differs from its defaults, which are an empty description
// and a data table shown. It then appears as the document's last member.
void TestModel::accessibilityWrittenOnceChanged_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("datatable");
    QTest::addColumn<QString>("written"); // the member as written, empty when left out

    QTest::newRow("defaults") << QString() << true << QString();
    QTest::newRow("description") << QStringLiteral("Sales by \"state\"") << true
                                 << QStringLiteral(R"("accessibility":{"description":"Sales by \"state\"","datatable":true})");
    QTest::newRow("no table") << QString() << false
                              << QStringLiteral(R"("accessibility":{"description":"","datatable":false})");
}

void TestModel::accessibilityWrittenOnceChanged()
{
    QFETCH(QString, description);
    QFETCH(bool, datatable);
    QFETCH(QString, written);
    TcvUserMap map;
    map.accessibility.description = description;
    map.accessibility.datatable = datatable;
    const QString form = documentForm(map);
    if (written.isEmpty()) {
        QVERIFY(!form.contains(QStringLiteral("accessibility")));
    } else {
        // The last member, after the share settings.
        QVERIFY2(form.endsWith(written + QLatin1Char('}')), qPrintable(form));
    }
    // Each row is written, parsed and read back, including the defaults row where the member is
    // absent. Description and datatable must survive that round trip.
    TcvUserMap reread;
    const Json file = parse(form.toUtf8().constData());
    QVERIFY(reread.LoadFromJSON(&file).isOk());
    QCOMPARE(reread.accessibility.description, description);
    QCOMPARE(reread.accessibility.datatable, datatable);
}

// The members written depend on the entry type. A rectangle (type 3) writes fill and opacity, an
// icon (type 2) writes image only, and a line (type 4) writes stroke and opacity. The image set
// here is kept but left out while the type is not an icon.
void TestModel::legendEntryTypes()
{
    TcvMapLegendKeyItem entry;
    entry.id = 3;
    entry.type = lkRectangle;
    entry.fill = rgbColor(0xFF, 0, 0);
    entry.opacity = 0.4;
    entry.image = QStringLiteral("mapicons/icon002.svg");
    QCOMPARE(objectForm(entry), QStringLiteral(R"({"3":{"type":3,"text":"","fill":"#FF0000","opacity":0.4}})"));
    QCOMPARE(entry.ToJSONText(), QStringLiteral(R"("3":{"type":3,"text":"","fill":"#FF0000","opacity":0.4})"));
    entry.type = lkIcon;
    QCOMPARE(entry.ToJSONText(), QStringLiteral(R"("3":{"type":2,"text":"","image":"mapicons\/icon002.svg"})"));
    entry.type = lkLine;
    QCOMPARE(objectForm(entry), QStringLiteral(R"({"3":{"type":4,"text":"","stroke":"#000000","opacity":0.4}})"));

    TcvMapLegendKeyItem read;
    read.id = 1;
    // Reading follows the type in the same way. A type-2 entry takes image but ignores the fill
    // and opacity it is given, so fill stays at TColor(0) and opacity at 1.0.
    const Json file = parse(R"({"1":{"type":2,"fill":"#00FF00","image":"a.svg","opacity":0.1}})");
    read.LoadFromJSON(&file);
    QCOMPARE(read.image, QStringLiteral("a.svg"));
    QCOMPARE(read.fill, TColor(0));
    QCOMPARE(read.opacity, 1.0);
}

void TestModel::categoryLegend()
{
    TcvCategoryLegend legend;
    legend.categoryitems.GetOrAdd(1)->name = QStringLiteral("Cities");
    // A new entry has type 1, which writes only type and text. Its categoryid of 4 is left out,
    // while the category entry below (type 2) writes categoryid and checked.
    TcvCategoryLegendKeyItem *title = legend.items.GetOrAdd(1);
    title->text = QStringLiteral("Show");
    title->categoryid = 4;
    TcvCategoryLegendKeyItem *entry = legend.items.GetOrAdd(2);
    entry->type = ckCategory;
    entry->categoryid = 1;
    entry->checked = false;
    QVERIFY(objectForm(legend).contains(QStringLiteral(
        R"("categoryitems":{"1":{"name":"Cities"}},"items":{"1":{"type":1,"text":"Show"},"2":{"type":2,"text":"","categoryid":1,"checked":false}}})")));
    // In the text form the style opacity is the string "0.9". The JSON form in defaultDocument
    // writes it as the number 0.9.
    QCOMPARE(legend.ToJSONText(), QStringLiteral(
        R"("categorylegend":{"mode":0,"enable":false,"style":{"backgroundColor":"#FFFFFF","padding":"5px","borderColor":"#000000","borderWidth":"0px","borderStyle":"solid","borderRadius":"0px","opacity":"0.9","fontSize":"12px","fontFamily":"Arial, Helvetica, sans-serif","color":"#000000","boxShadow":"2px 2px 5px 0px #000000"},)"
        R"("columnsPerRow":1,"columnWidth":"100px","anchor":3,"categoryitems":{"1":{"name":"Cities"}},"items":{"1":{"type":1,"text":"Show"},"2":{"type":2,"text":"","categoryid":1,"checked":false}}})"));

    TcvCategoryLegend bare;
    // When categoryitems and items are missing, both lists stay empty while the other members are
    // read.
    readMember(bare, R"({"mode":1,"enable":true})");
    QCOMPARE(bare.categoryitems.Count(), 0);
    QCOMPARE(bare.items.Count(), 0);
    QCOMPARE(bare.mode, 1);
}

// Each new region draws group and pievalue from DemoRandom. Since init reseeds the state with 0,
// the first two regions always get these exact values. heatvalue and bubblevalue come out as 0 and
// 8 for both.
void TestModel::demoValues()
{
    TcvGeometryList regions;
    const TcvGeometryItem *first = regions.GetOrAdd(1);
    const TcvGeometryItem *second = regions.GetOrAdd(2);
    QCOMPARE(first->group, 0);
    QCOMPARE(first->heatvalue, 0.0);
    QCOMPARE(first->bubblevalue, 8.0);
    QCOMPARE(first->pievalue, QStringLiteral("2,1,6,1,1,1,4,0"));
    QCOMPARE(second->group, 4);
    QCOMPARE(second->bubblevalue, 8.0);
    QCOMPARE(second->pievalue, QStringLiteral("0,1,9,1,7,1,6,4"));
    // Copying a list makes its items anew, so the copy draws too.
    const std::uint32_t before = DemoRandom::state();
    // The list copy creates its items anew, which advances the state. The drawn values are then
    // replaced by the copied ones, since the copy's pievalue equals the original's.
    TcvGeometryList copy(regions);
    QVERIFY(DemoRandom::state() != before);
    QCOMPARE(copy.Items(1)->pievalue, second->pievalue);
}

// In ToJSONText a marker writes lat and lng as quoted strings, "22.3", while the JSON form writes
// them as numbers. A label position of -1, outside the name table, is written as "". link and
// link_target come last, because link is set.
void TestModel::markerTextForm()
{
    TcvMarkerItem marker;
    marker.id = 7;
    marker.lat = 22.3;
    marker.lng = 114.1;
    marker.name = QStringLiteral("A \"b\"/c");
    marker.icon.type = QStringLiteral("lo\"cal");
    // A fractional icon width keeps its fraction in the written form: 20.5 becomes "20.5px".
    marker.icon.width = 20.5;
    marker.label.position = -1;
    marker.link = QStringLiteral("http://a.b/");
    marker.link_target = QStringLiteral("_top");
    QCOMPARE(
        marker.ToJSONText(),
        QStringLiteral(
            R"("7":{"categoryid":0,"lat":"22.3","lng":"114.1","name":"A \"b\"\/c","icon":{"type":"lo\"cal","path":"","width":"20.5px","height":"16px","anchorx":"-8px","anchory":"-8px"},)"
            R"("label":{"text":"","position":"","offsetX":"0px","offsetY":"0px","style":{"fontSize":"12px","fontColor":"#000000","fontFamily":"Arial","fontStyle":"normal","fontWeight":"normal","shadowColor":"#FFFFFF","shadowOpacity":0.7}},"link":"http:\/\/a.b\/","link_target":"_top"})"));
    QVERIFY(objectForm(marker).contains(QStringLiteral(R"("lat":22.3,"lng":114.1)")));
}

// In the shape text forms, strokeWidth, strokeOpacity and the fill opacities are written as quoted
// strings. The arrow types and categoryid stay numbers, and the JSON form writes every one of them
// as a number.
void TestModel::shapeTextForms()
{
    TcvMapPathItem path;
    path.id = 2;
    path.points = QStringLiteral("1.5,2 \"3\"/4");
    path.style.strokeWidth = 3;
    path.style.arrowEndType = 7;
    QCOMPARE(
        path.ToJSONText(),
        QStringLiteral(
            R"("2":{"categoryid":0,"name":"","points":"1.5,2 \"3\"\/4","style":{"stroke":"#000000","strokeWidth":"3","strokeOpacity":"1","strokeDasharray":"none","arrowStartType":0,"arrowEndType":7}})"));
    QVERIFY(objectForm(path).contains(QStringLiteral(R"("strokeWidth":3,)")));

    TcvMapPolyList polygons;
    TcvMapRectList rectangles;
    TcvMapPolyItem *polygon = polygons.GetOrAdd(5);
    polygon->fillOpacity = 0.25;
    polygon->infobox = QStringLiteral("<p>");
    // Assign copies the polygon into a rectangle with the same id, and their text forms come out
    // identical. The infobox is written last, and only because it is set.
    rectangles.GetOrAdd(5)->Assign(polygon);
    QCOMPARE(rectangles.Items(0)->ToJSONText(), polygon->ToJSONText());
    QCOMPARE(polygon->ToJSONText(), QStringLiteral(
        R"("5":{"categoryid":0,"name":"","points":"","fill":"#000000","fillOpacity":"0.25","fillHighlight":"#FFFFFF","fillHighlightOpacity":"0.5","style":{"stroke":"#000000","strokeWidth":"2","strokeOpacity":"1","strokeDasharray":"none"},"infobox":"<p>"})"));

    TcvMapLabelItem label;
    label.id = 1;
    label.label.text = QStringLiteral("two\nlines");
    // The newline in the label text is written as the escape \n, and a label's lat and lng are
    // strings, like a marker's.
    const QString start = QStringLiteral(
        R"("1":{"categoryid":0,"lat":"0","lng":"0","name":"","label":{"text":"two\nlines","style":{"fontSize":"12px")");
    QVERIFY(label.ToJSONText().startsWith(start));
}

// Unlike shapes, these parts write opacity, radius and series as plain numbers in the text form.
// Quotes and slashes in strings are still escaped.
void TestModel::visualisationTextForms()
{
    TcvHeatMap heat;
    QCOMPARE(heat.ToJSONText(), QStringLiteral(
        R"("heatmap":{"enable":false,"heattype":"continuous","continuous":{"startcolor":"#C0C0C0","endcolor":"#800000","highlightcolor":"#FF0000"},"discrete":{"rangeset":"","colorset":"","highlightcolor":"#FF0000"}})"));
    TcvBubbleMap bubble;
    bubble.opacity = 0.75;
    QCOMPARE(bubble.ToJSONText(), QStringLiteral(
        R"("bubblemap":{"enable":false,"radius":25,"poscolor":"#FF0000","negcolor":"#0000FF","opacity":0.75,"showdetails":true,"contentformat":"<strong>__TITLE__<\/strong>: __DATA__"})"));
    TcvPieChart pie;
    pie.colorset = QStringLiteral("#1/,\"");
    const QString pieText = pie.ToJSONText();
    QVERIFY(pieText.startsWith(QStringLiteral(
        R"("piechart":{"enable":false,"series":8,"radius":12,"colorset":"#1\/,\"","opacity":0.9,"stroke":"#333333","strokeHover":"#FFFFFF","strokeWidth":0.5,"strokeOpacity":1,"showdetails":true,"contentformat":"<strong>__TITLE__<\/strong>: <br\/><br\/>\r\nItem1: )")));
    // The content format ends with the eighth series placeholder, and each line break inside it is
    // written as \r\n.
    QVERIFY(pieText.endsWith(QStringLiteral(R"x(\r\nItem8: __PERCENT8__% (__DATA8__)"})x")));
}

void TestModel::legendTextForms()
{
    TcvMapLegendItem legend;
    legend.id = 3;
    legend.name = QStringLiteral("Legend 3");
    legend.icon.width = 24;
    legend.icon.height = 20.5;
    legend.items.GetOrAdd(1)->text = QStringLiteral("a");
    TcvMapLegendKeyItem *line = legend.items.GetOrAdd(2);
    line->type = lkLine;
    line->opacity = 0.5;
    QCOMPARE(legend.ToJSONText(), QStringLiteral(
        R"("3":{"categoryid":0,"name":"Legend 3","style":{"backgroundColor":"#FFFFFF","padding":"5px","borderColor":"#000000","borderWidth":"0px","borderStyle":"solid","borderRadius":"0px","opacity":"0.9","fontSize":"12px","fontFamily":"Arial, Helvetica, sans-serif","color":"#000000","boxShadow":"2px 2px 5px 0px #000000"},)"
        R"("icon":{"width":"24px","height":"20.5px"},"columnsPerRow":1,"columnWidth":"100px","anchor":3,"items":{"1":{"type":1,"text":"a"},"2":{"type":4,"text":"","stroke":"#000000","opacity":0.5}}})"));

    TcvMapTitle title;
    title.text = QStringLiteral("T/");
    // The slash in the title text is escaped as \/.
    QCOMPARE(title.ToJSONText(), QStringLiteral(
        R"("maptitle":{"text":"T\/","style":{"fontSize":"16px","fontColor":"#000000","fontFamily":"Arial","fontStyle":"normal","fontWeight":"bold","shadowColor":"#FFFFFF","shadowOpacity":0.7},"anchor":2})"));
}

// Assign replaces the target's id and its whole entry list with copies of the source's. Target
// entry 1 is gone, leaving only the source's entry 4, and a later change to the source does not
// reach the target.
void TestModel::assignCopiesDeeply()
{
    TcvMapLegendItem source;
    source.id = 1;
    source.items.GetOrAdd(4)->text = QStringLiteral("x");
    TcvMapLegendItem target;
    target.id = 9;
    target.items.GetOrAdd(1);
    target.Assign(&source);
    QCOMPARE(target.id, 1);
    QCOMPARE(target.items.Count(), 1);
    source.items.Items(0)->text = QStringLiteral("changed");
    QCOMPARE(target.items.Items(0)->text, QStringLiteral("x"));
    // Assign with a null pointer leaves the target as it was, still with one entry.
    target.Assign(nullptr);
    QCOMPARE(target.items.Count(), 1);
}

#endif // Q_MOC_RUN

// QTEST_GUILESS_MAIN builds a main that creates a QCoreApplication without a GUI and runs every
// test slot. The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
