// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project.h"
#include "templates/catalogue.h"
#include "templates/iconpage.h"
#include "templates/reflists.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <set>

namespace {

// Every fixture path is built by appending to this folder, so it must keep its trailing slash:
// kProgram + "maps" names the maps folder inside it.
const QString kProgram = QStringLiteral(TESTDATA "templates/program/");
// The program folder of this build, with the reference data as it ships.
const QString kBuiltProgram = QStringLiteral(PROGRAMDIR);

// Returns the whole file, or an empty array when the file cannot be opened. A missing file
// therefore reads the same as an empty one, and only a comparison with non-empty bytes tells the
// two apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can write a nested template path such as
// maps/3/ctv5usermap_3.js into a fresh temporary folder. QVERIFY in a void helper returns only
// from the helper, so the calling test keeps running after a failed open.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// QtTest runs these slots in the order they are declared. Each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void templateFolder();
    void templateFolderReloadClears();
    void chooserReadsAsTheProjectDoes_data();
    void chooserReadsAsTheProjectDoes();
    void expandRanges_data();
    void expandRanges();
    void categoryFile();
    void idsOutOfRangeAreSkipped();
    void categoryFileMissingKeepsList();
    void installedList();
    void installedListWritesExactBytes_data();
    void installedListWritesExactBytes();

    void cityList();
    void countryList();
    void missingOrWrongListsAreEmpty_data();
    void missingOrWrongListsAreEmpty();
    void iconCategories();
    void cityListInBackground();
    void bigCityListInBackground();
    void shippedCityList_data();
    void shippedCityList();
    void shippedCountryListCoversCities();
    void shippedIconsAreInstalled();

    void updateMapFiles();

    void iconStartEntry_data();
    void iconStartEntry();
    void iconNames();
    void iconPage();
    void importIcons();

    void cliTemplates();
};

// Loads the fixture maps folder. It holds folders that must be skipped, plus two folders, 007 and
// 7, that both parse to template 7.
void TestTemplates::templateFolder()
{
    TcvTemplateList list;
    list.LoadFromFolder(kProgram + QStringLiteral("maps"));
    // Skipped: "abc" (not a number), 9 (no ctv5usermap_9.js), 15 (no title). 007 and 7 are
    // both template 7; the later folder's document wins.
    QCOMPARE(list.Count(), 2);
    const TcvTemplateItem *world = list.FindById(7);
    QVERIFY(world);
    QCOMPARE(world->title, QStringLiteral("World"));
    QCOMPARE(world->subtitle, QString());
    QCOMPARE(world->deprecated, false);
    const TcvTemplateItem *europe = list.FindById(12);
    QVERIFY(europe);
    QCOMPARE(europe->title, QStringLiteral("Europe"));
    QCOMPARE(europe->subtitle, QStringLiteral("Countries"));
    QCOMPARE(europe->deprecated, true);
    // The index follows list order: Europe is the second of the two kept templates. Id 9 gives -1
    // because its folder was skipped and never added.
    QCOMPARE(list.IndexOfId(12), 1);
    QCOMPARE(list.IndexOfId(9), -1);
    QCOMPARE(list.FindById(15), nullptr);
}

// A second LoadFromFolder replaces the list instead of appending to it. The fixture's two
// templates are gone once the temporary folder is loaded, and a folder that does not exist leaves
// the list empty.
void TestTemplates::templateFolderReloadClears()
{
    QTemporaryDir dir;
    // The smallest template the loader accepts is a folder named by its id holding
    // ctv5usermap_<id>.js, whose initUserMap call carries a title.
    writeFile(dir.filePath(QStringLiteral("maps/3/ctv5usermap_3.js")),
              "ctv5.initUserMap({\"title\":\"Three\"});");
    TcvTemplateList list;
    list.LoadFromFolder(kProgram + QStringLiteral("maps"));
    list.LoadFromFolder(dir.filePath(QStringLiteral("maps")));
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Items(0)->id, 3);
    // The folder "nothing" is never created.
    list.LoadFromFolder(dir.filePath(QStringLiteral("nothing")));
    QCOMPARE(list.Count(), 0);
}

// Each row's bytes go both to the template list and to TcvProject::LoadUserMap. The chooser and
// the project must therefore agree on which files are templates and what their titles are.
void TestTemplates::chooserReadsAsTheProjectDoes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title"); // empty: neither lists nor opens it
    QTest::newRow("plain") << QByteArray("ctv5.initUserMap({\"title\":\"Plain\"});") << "Plain";
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF" "ctv5.initUserMap({\"title\":\"Marked\"});") << "Marked";
    QTest::newRow("line break at the end")
        << QByteArray("ctv5.initUserMap({\"title\":\"Broken\"});\r\n") << "Broken";
    // A byte-order mark and the opening of the call with no object after it: both readers must
    // reject this.
    QTest::newRow("too short") << QByteArray("\xEF\xBB\xBF" "ctv5.initUserMap(") << "";
}

void TestTemplates::chooserReadsAsTheProjectDoes()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("maps/4/ctv5usermap_4.js"));
    writeFile(path, content);
    TcvTemplateList list;
    list.LoadFromFolder(dir.filePath(QStringLiteral("maps")));
    TcvProject project;
    const Result loaded = project.LoadUserMap(path);
    // An empty title marks a file both readers reject. The list skips it, and the project reports
    // a format error instead of opening it.
    if (title.isEmpty()) {
        QCOMPARE(list.Count(), 0);
        QCOMPARE(loaded.kind(), Result::FormatError);
        return;
    }
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Items(0)->title, title);
    QVERIFY(loaded);
    QCOMPARE(project.UserMap->title, title);
}

// Columns: the input text, the expected expansion and the largest template id, which caps ranges.
// Items are split on commas and blanks, a-b becomes each id from a to b, and a range that cannot
// be expanded leaves an empty item in its place, so "1,9-2,3" keeps its two commas as "1,,3".
void TestTemplates::expandRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("largestId");
    QTest::newRow("ranges and singles")
        << QStringLiteral("1,5-8,12") << QStringLiteral("1,5,6,7,8,12") << 100;
    QTest::newRow("one-element range") << QStringLiteral("3-3") << QStringLiteral("3") << 100;
    QTest::newRow("backwards range") << QStringLiteral("9-2") << QString() << 100;
    QTest::newRow("backwards among others")
        << QStringLiteral("1,9-2,3") << QStringLiteral("1,,3") << 100;
    QTest::newRow("blanks separate") << QStringLiteral("1, 2 3") << QStringLiteral("1,2,3") << 100;
    QTest::newRow("quotes group") << QStringLiteral("\"4-5\",6") << QStringLiteral("4,5,6") << 100;
    // The hyphen makes "a-2" a range, but "a" is not a number, so the item becomes empty and only
    // ",7" is left.
    QTest::newRow("not a range") << QStringLiteral("a-2,7") << QStringLiteral(",7") << 100;
    QTest::newRow("empty") << QString() << QString() << 100;
    // Text with no hyphen passes through untouched, even when it is not a number.
    QTest::newRow("no hyphen stays") << QStringLiteral("x") << QStringLiteral("x") << 100;
    // Ids beyond the largest template cannot match one.
    QTest::newRow("huge range") << QStringLiteral("1-2147483647") << QStringLiteral("1,2,3") << 3;
    // Only ranges are capped. With a largest id of 3, "2-9" shrinks to 2,3, but the single 7 stays
    // as written, which gives "2,3,7".
    QTest::newRow("range past the largest")
        << QStringLiteral("2-9,7") << QStringLiteral("2,3,7") << 3;
    // When the whole range lies beyond the largest id, it becomes an empty item instead of an
    // error.
    QTest::newRow("range beyond the largest") << QStringLiteral("5-9") << QString() << 3;
    // With no templates every range is empty, so the result keeps an empty item followed by the
    // single 4.
    QTest::newRow("no templates") << QStringLiteral("1-2147483647,4") << QStringLiteral(",4") << 0;
    // An end that does not fit in 32 bits empties the range rather than being clipped to the
    // largest id.
    QTest::newRow("ends beyond 32 bits") << QStringLiteral("1-99999999999") << QString() << 3;
}

// Drives expandTemplateRanges with each row's text and cap and compares the result string exactly,
// commas and empty items included.
void TestTemplates::expandRanges()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, largestId);
    QCOMPARE(expandTemplateRanges(text, largestId), expected);
}

// Reads the fixture category file with 100 as the largest template id. Ranges in it are capped at
// 100, which is why category 4 keeps its 20-22 range here.
void TestTemplates::categoryFile()
{
    TcvTemplateCategoryList list;
    list.LoadFromFile(kProgram + QStringLiteral("category.js"), 100);
    QCOMPARE(list.Count(), 4);
    // A repeated id updates the first category in its place.
    QCOMPARE(list.Items(0)->id, 1);
    QCOMPARE(list.Items(0)->name, QStringLiteral("World again"));
    QCOMPARE(list.Items(0)->templates, QStringLiteral("7,12"));
    // Lookup goes by category id, not by position in the file.
    QCOMPARE(list.FindById(2)->templates, QStringLiteral("3"));
    QCOMPARE(list.FindById(3)->templates, QString());
    // The same category yields ",,40" in cliTemplates, where the largest template is 12 and the
    // 20-22 range drops out.
    QCOMPARE(list.FindById(4)->templates, QStringLiteral("20,21,22,,40"));
    // Four categories and index 3 for id 4 show that the repeated id did not add an entry.
    QCOMPARE(list.IndexOfId(4), 3);
}

// Ids that do not fit in an int, 1e300 and -3e9, drop their whole category. The fractional 2.9 is
// kept and truncated to 2.
void TestTemplates::idsOutOfRangeAreSkipped()
{
    QTemporaryDir dir;
    const QString categories = dir.filePath(QStringLiteral("category.js"));
    writeFile(categories, R"({"category":[{"id":1e300,"name":"Huge"},{"id":-3e9,"name":"Small"},)"
                          R"({"id":2.9,"name":"Two","templates":"1-2147483647"}]})");
    TcvTemplateCategoryList list;
    list.LoadFromFile(categories, 4);
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Items(0)->id, 2);
    // The largest id of 4 caps the range: 1-2147483647 expands to just "1,2,3,4".
    QCOMPARE(list.Items(0)->templates, QStringLiteral("1,2,3,4"));

    // Icon categories follow the same id rule. The 1e300 entry is dropped, yet the load as a whole
    // still succeeds.
    const QString icons = dir.filePath(QStringLiteral("iconcategory.js"));
    writeFile(icons, R"({"category":[{"id":1e300,"name":"Huge"},{"id":7,"name":"Seven"}]})");
    TcvIconCategoryList iconList;
    QVERIFY(iconList.LoadFromFile(icons));
    QCOMPARE(iconList.Count(), 1);
    QCOMPARE(iconList.Items(0)->id, 7);
}

// A failed load keeps the earlier contents. The missing file and the file with a top-level array
// both leave the fixture's four categories, unlike the city list, which empties on failure.
void TestTemplates::categoryFileMissingKeepsList()
{
    QTemporaryDir dir;
    TcvTemplateCategoryList list;
    list.LoadFromFile(kProgram + QStringLiteral("category.js"), 100);
    list.LoadFromFile(dir.filePath(QStringLiteral("missing.js")), 100);
    writeFile(dir.filePath(QStringLiteral("array.js")), "[1,2]");
    list.LoadFromFile(dir.filePath(QStringLiteral("array.js")), 100);
    QCOMPARE(list.Count(), 4);
}

// Loading the same file twice still gives two entries, so reloading does not append. The order is
// the file's order, 12 then 7.
void TestTemplates::installedList()
{
    TcvInstalledList list;
    list.LoadFromFile(kProgram + QStringLiteral("installedmap.js"));
    list.LoadFromFile(kProgram + QStringLiteral("installedmap.js"));
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Items(0)->id, 12);
    QCOMPARE(list.Items(1)->id, 7);
    // Add returns a new item for an unknown id and the existing item for a known one, so adding 12
    // again leaves the count at 3.
    QCOMPARE(list.Add(30)->id, 30);
    QCOMPARE(list.Add(12), list.FindById(12));
    QCOMPARE(list.Count(), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("installedmap.js"));
    // A save followed by a fresh load keeps add order: 30, added last, comes back at index 2.
    QVERIFY(list.SaveToFile(path));
    TcvInstalledList again;
    again.LoadFromFile(path);
    QCOMPARE(again.Count(), 3);
    QCOMPARE(again.IndexOfId(30), 2);
}

// The saved form is one object whose "installedmap" string joins the ids with commas in add order,
// followed by a semicolon and no line break. Negative ids are written as they are.
void TestTemplates::installedListWritesExactBytes_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QList<int>() << QByteArray("{\"installedmap\":\"\"};");
    QTest::newRow("one") << QList<int>{101} << QByteArray("{\"installedmap\":\"101\"};");
    QTest::newRow("in order added")
        << QList<int>{301, 2, -5} << QByteArray("{\"installedmap\":\"301,2,-5\"};");
}

void TestTemplates::installedListWritesExactBytes()
{
    QFETCH(QList<int>, ids);
    QFETCH(QByteArray, bytes);
    TcvInstalledList list;
    for (int id : ids)
        list.Add(id);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("installedmap.js"));
    // The longer content left in the file makes any tail not cut off by SaveToFile show up in the
    // byte comparison.
    writeFile(path, "a much longer older file that must be replaced entirely");
    QVERIFY(list.SaveToFile(path));
    QCOMPARE(readFile(path), bytes);
}

// The fixture city list holds three cities. In this test and in bigCityListInBackground each
// city's id equals its position in the list.
void TestTemplates::cityList()
{
    TcvCityList cities;
    QVERIFY(cities.LoadFromFile(kProgram + QStringLiteral("files/system/city.js")));
    QCOMPARE(cities.Count(), 3);
    QCOMPARE(cities.Items(0).name, QStringLiteral("London"));
    QCOMPARE(cities.Items(0).admin1, QStringLiteral("ENG"));
    // QCOMPARE compares doubles with a fuzzy compare, so the parsed coordinate only has to match
    // closely.
    QCOMPARE(cities.Items(0).lng, -0.12574);
    QCOMPARE(cities.Items(1).id, 1);
    QCOMPARE(cities.Items(1).admin1, QString()); // no "admin1"
    QCOMPARE(cities.Items(1).country, QStringLiteral("SG"));
    // The non-ASCII name checks that the file is read as UTF-8.
    QCOMPARE(cities.Items(2).name, QStringLiteral("Zürich"));
    QCOMPARE(cities.Items(2).lat, 47.36667);
}

void TestTemplates::countryList()
{
    TcvCountrylist countries;
    QVERIFY(countries.LoadFromFile(kProgram + QStringLiteral("files/system/country.js")));
    QCOMPARE(countries.Count(), 2);
    QCOMPARE(countries.Items(1).id, 1);
    QCOMPARE(countries.Items(1).code, QStringLiteral("SG"));
    QCOMPARE(countries.Items(1).name, QStringLiteral("Singapore"));
}

// Each row must make the city, country and icon-category loaders fail and leave all three lists
// empty.
void TestTemplates::missingOrWrongListsAreEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("cities");
    QTest::newRow("array at the top") << QByteArray("[{\"name\":\"x\"}]");
    QTest::newRow("wrong key") << QByteArray("{\"city\":[{\"name\":\"x\"}]}");
    // One object with a wrong type under each of the three keys, "cities", "countries" and
    // "category", so a single row covers every loader.
    QTest::newRow("not an array") << QByteArray(
        "{\"cities\":{\"name\":\"x\"},\"countries\":5,\"category\":\"x\"}");
}

void TestTemplates::missingOrWrongListsAreEmpty()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.js"));
    // The empty row writes no file, which makes it the missing-file case.
    if (!content.isEmpty())
        writeFile(path, content);
    TcvCityList cities;
    // The city list is first filled from the fixture, so the empty count below shows a failed load
    // clears what was there.
    cities.LoadFromFile(kProgram + QStringLiteral("files/system/city.js"));
    const Result result = cities.LoadFromFile(path);
    QVERIFY(!result);
    // A missing file cannot be read; any other file lacks the list.
    QCOMPARE(result.kind(), content.isEmpty() ? Result::FileError : Result::ReadError);
    // member() names the missing list key only for a file that could be read; a file that cannot
    // be read leaves it empty.
    QCOMPARE(result.member(), content.isEmpty() ? QString() : QStringLiteral("cities"));
    QVERIFY(result.message().contains(path));
    QCOMPARE(cities.Count(), 0);
    TcvCountrylist countries;
    QVERIFY(!countries.LoadFromFile(path));
    QCOMPARE(countries.Count(), 0);
    TcvIconCategoryList icons;
    icons.LoadFromFile(kProgram + QStringLiteral("iconcategory.js"));
    QVERIFY(!icons.LoadFromFile(path));
    QCOMPARE(icons.Count(), 0);
}

// A category keeps its icons as one raw string. iconNames() splits it on commas and drops the
// blanks, so "a.png, b.png" gives two names and category 1 gives none.
void TestTemplates::iconCategories()
{
    TcvIconCategoryList list;
    QVERIFY(list.LoadFromFile(kProgram + QStringLiteral("iconcategory.js")));
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Items(0)->id, 3);
    QCOMPARE(list.Items(0)->name, QStringLiteral("Pins 2"));
    QCOMPARE(list.Items(0)->icons, QStringLiteral("a.png, b.png"));
    QCOMPARE(list.Items(0)->iconNames(),
             QStringList({QStringLiteral("a.png"), QStringLiteral("b.png")}));
    QCOMPARE(list.FindById(1)->iconNames(), QStringList());

    // The copy empties itself first and keeps the source's order.
    TcvIconCategoryList copy;
    // Item 99 exists only in the copy and must be gone once Assign has run.
    copy.GetOrAdd(99)->name = QStringLiteral("stale");
    copy.Assign(&list);
    QCOMPARE(copy.Count(), 2);
    QCOMPARE(copy.Find(99), nullptr);
    QCOMPARE(copy.Items(1)->id, 1);
    QCOMPARE(copy.Items(0)->icons, QStringLiteral("a.png, b.png"));
    // Assign creates its own items instead of sharing the source's item pointers.
    QVERIFY(copy.Items(0) != list.Items(0));
}

// loadInBackground hands the finished list to the callback. The test waits in a local event loop
// that the callback quits, so the result arrives only while that loop runs.
void TestTemplates::cityListInBackground()
{
    QObject context;
    std::shared_ptr<TcvCityList> loaded;
    QEventLoop loop;
    TcvCityList::loadInBackground(kProgram + QStringLiteral("files/system/city.js"), &context,
                                  [&](std::shared_ptr<TcvCityList> list) {
                                      loaded = std::move(list);
                                      loop.quit();
                                  });
    loop.exec(); // no deadline of our own, as below
    QVERIFY(loaded);
    QCOMPARE(loaded->Count(), 3);
}

void TestTemplates::bigCityListInBackground()
{
    QTemporaryDir dir;
    QByteArray json = "{\"cities\":[";
    // Puts a comma before every element except the first, so the generated JSON stays valid.
    for (int i = 0; i < 25000; ++i) {
        if (i)
            json += ',';
        // Coordinates come from the index. For city 24999 the longitude is -(24999 % 180) - 0.25 =
        // -(159) - 0.25 = -159.25, the value checked below.
        json += "{\"name\":\"City " + QByteArray::number(i) +
                "\",\"country\":\"XX\",\"admin1\":\"01\",\"lat\":" + QByteArray::number(i % 90) +
                ".5,\"lng\":-" + QByteArray::number(i % 180) + ".25}";
    }
    json += "]}";
    const QString path = dir.filePath(QStringLiteral("city.js"));
    writeFile(path, json);

    QObject context;
    std::shared_ptr<TcvCityList> loaded;
    QEventLoop loop;
    TcvCityList::loadInBackground(path, &context, [&](std::shared_ptr<TcvCityList> list) {
        loaded = std::move(list);
        loop.quit();
    });
    // No deadline of our own: a loaded machine may take long, and the test's time-out
    // still ends a load that never finishes.
    loop.exec();
    QVERIFY(loaded);
    QCOMPARE(loaded->Count(), 25000);
    QCOMPARE(loaded->Items(24999).id, 24999);
    QCOMPARE(loaded->Items(24999).name, QStringLiteral("City 24999"));
    QCOMPARE(loaded->Items(24999).lng, -159.25);
}

// Each row names a city that the shipped list must hold, with its country, first-level code and
// coordinates.
void TestTemplates::shippedCityList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("admin1");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::newRow("London") << QStringLiteral("London") << QStringLiteral("GB")
                            << QStringLiteral("ENG") << 51.50853 << -0.12574;
    QTest::newRow("US state code") << QStringLiteral("New York City") << QStringLiteral("US")
                                   << QStringLiteral("NY") << 40.71427 << -74.00597;
    QTest::newRow("non-ASCII name") << QStringLiteral("São Paulo") << QStringLiteral("BR")
                                    << QStringLiteral("27") << -23.5475 << -46.63611;
    QTest::newRow("southern and eastern") << QStringLiteral("Sydney") << QStringLiteral("AU")
                                          << QStringLiteral("02") << -33.86785 << 151.20732;
}

// Reads the list from the build's program folder, not from the test fixtures.
void TestTemplates::shippedCityList()
{
    QFETCH(QString, name);
    QFETCH(QString, country);
    QFETCH(QString, admin1);
    QFETCH(double, lat);
    QFETCH(double, lng);
    TcvCityList cities;
    QVERIFY(cities.LoadFromFile(kBuiltProgram + QStringLiteral("files/system/city.js")));
    // Cities of 15,000 people or more: some 24,000.
    QVERIFY2(cities.Count() > 20000 && cities.Count() < 30000,
             qPrintable(QString::number(cities.Count())));
    const TcvCityItem *found = nullptr;
    // A linear search by name and country that stops at the first match. The country is part of
    // the key because a name alone need not be unique.
    for (int i = 0; i < cities.Count() && !found; ++i) {
        if (cities.Items(i).name == name && cities.Items(i).country == country)
            found = &cities.Items(i);
    }
    QVERIFY(found);
    QCOMPARE(found->admin1, admin1);
    QCOMPARE(found->lat, lat);
    QCOMPARE(found->lng, lng);
}

// Three rules for the shipped lists: country codes are unique, because a second insert of the same
// code fails; every country has a name; and every city's country code appears in the country list.
void TestTemplates::shippedCountryListCoversCities()
{
    TcvCityList cities;
    QVERIFY(cities.LoadFromFile(kBuiltProgram + QStringLiteral("files/system/city.js")));
    TcvCountrylist countries;
    QVERIFY(countries.LoadFromFile(kBuiltProgram + QStringLiteral("files/system/country.js")));
    std::set<QString> codes;
    for (int i = 0; i < countries.Count(); ++i) {
        QVERIFY(codes.insert(countries.Items(i).code).second);
        QVERIFY(!countries.Items(i).name.isEmpty());
    }
    // Every city can be reached by choosing its country.
    for (int i = 0; i < cities.Count(); ++i)
        QVERIFY2(codes.count(cities.Items(i).country), qPrintable(cities.Items(i).name));
}

// The shipped icon folder and the shipped categories must match exactly: a file that no category
// lists fails, and so does a listed name with no file.
void TestTemplates::shippedIconsAreInstalled()
{
    const QDir icons(kBuiltProgram + QStringLiteral("mapicons"));
    TcvIconCategoryList categories;
    QVERIFY(categories.LoadFromFile(kBuiltProgram + QStringLiteral("iconcategory.js")));
    QVERIFY(categories.Count() > 0);
    std::set<QString> listed;
    for (int i = 0; i < categories.Count(); ++i) {
        QVERIFY(!categories.Items(i)->name.isEmpty());
        for (const QString &name : categories.Items(i)->iconNames())
            listed.insert(name);
    }
    // The defaults of new markers and legend entries.
    QVERIFY(listed.count(QStringLiteral("icon017.svg")));
    QVERIFY(listed.count(QStringLiteral("icon001.svg")));
    // The chooser's All Icons page shows every file of the folder: each must be a listed image.
    const QStringList files = icons.entryList(QDir::Files);
    QCOMPARE(std::set<QString>(files.begin(), files.end()), listed);
    // Each file must be well-formed XML whose first element is svg.
    for (const QString &name : files) {
        QXmlStreamReader svg(readFile(icons.filePath(name)));
        QVERIFY2(svg.readNextStartElement() && svg.name() == QLatin1String("svg"),
                 qPrintable(name));
        // The reader runs to the end, so hasError covers the whole document and not only its first
        // element.
        while (!svg.atEnd())
            svg.readNext();
        QVERIFY2(!svg.hasError(), qPrintable(name + QStringLiteral(": ") + svg.errorString()));
    }
}

// updateMapFiles copies ctv5map_<id>.js and ctv5mapdata_<id>.js from the template's folder into
// the page folder, overwriting what is there. The old map is longer than the new one, so the exact
// comparison also checks truncation.
void TestTemplates::updateMapFiles()
{
    QTemporaryDir dir;
    const QString maps = dir.filePath(QStringLiteral("maps"));
    const QString page = dir.filePath(QStringLiteral("page"));
    writeFile(maps + QStringLiteral("/4/ctv5map_4.js"), "new map");
    writeFile(maps + QStringLiteral("/4/ctv5mapdata_4.js"), "new data");
    writeFile(page + QStringLiteral("/ctv5map_4.js"), "old map, longer than the new one");
    QVERIFY(::updateMapFiles(maps, 4, page));
    QCOMPARE(readFile(page + QStringLiteral("/ctv5map_4.js")), QByteArray("new map"));
    QCOMPARE(readFile(page + QStringLiteral("/ctv5mapdata_4.js")), QByteArray("new data"));

    // A template without its data file: the map is still refreshed, the result is a failure
    // and the page keeps its data file.
    QFile::remove(maps + QStringLiteral("/4/ctv5mapdata_4.js"));
    writeFile(maps + QStringLiteral("/4/ctv5map_4.js"), "newer map");
    QVERIFY(!::updateMapFiles(maps, 4, page));
    QCOMPARE(readFile(page + QStringLiteral("/ctv5map_4.js")), QByteArray("newer map"));
    QCOMPARE(readFile(page + QStringLiteral("/ctv5mapdata_4.js")), QByteArray("new data"));
}

// Columns: the remembered category index, the number of categories and the entry the chooser opens
// on. With two categories, 1 and 4 are kept, while -1 and 5 both give 3; with none the result is
// 0.
void TestTemplates::iconStartEntry_data()
{
    QTest::addColumn<int>("categoryIndex");
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("entry");
    QTest::newRow("none remembered") << -1 << 2 << 3;
    QTest::newRow("Recent") << 1 << 2 << 1;
    QTest::newRow("last category") << 4 << 2 << 4;
    QTest::newRow("past the last entry") << 5 << 2 << 3;
    QTest::newRow("no categories") << -1 << 0 << 0;
}

void TestTemplates::iconStartEntry()
{
    QFETCH(int, categoryIndex);
    QFETCH(int, categories);
    QFETCH(int, entry);
    QCOMPARE(IconChooser::startEntry(categoryIndex, categories), entry);
}

// The folder holds two images with extensions in different cases, a gif and a subfolder. These
// show which entries each chooser page takes.
void TestTemplates::iconNames()
{
    QTemporaryDir dir;
    const QString icons = dir.filePath(QStringLiteral("mapicons"));
    writeFile(icons + QStringLiteral("/b.PNG"), "png");
    writeFile(icons + QStringLiteral("/a.jpg"), "jpg");
    writeFile(icons + QStringLiteral("/c.gif"), "gif");
    QDir().mkpath(icons + QStringLiteral("/pins"));
    TcvIconCategoryList categories;
    // This is the only category, so FirstCategory selects it by position even though its id is 5.
    categories.GetOrAdd(5)->icons = QStringLiteral("pin_red.png,pin_blue.png");

    using namespace IconChooser;
    const QStringList recent = {QStringLiteral("x.png"), QStringLiteral("pins/y.png")};
    // All Icons lists every entry of the folder in name order, the pins subfolder included.
    QCOMPARE(IconChooser::iconNames(AllIcons, icons, recent, categories),
             QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.PNG"), QStringLiteral("c.gif"),
                          QStringLiteral("pins")}));
    // Recent returns the given list unchanged, folder paths included.
    QCOMPARE(IconChooser::iconNames(Recent, icons, recent, categories), recent);
    QCOMPARE(IconChooser::iconNames(Recent, icons, {}, categories), QStringList());
    // Custom Icons keeps only a.jpg and b.PNG. The extension match ignores case, and neither the
    // gif nor the folder is listed.
    QCOMPARE(IconChooser::iconNames(CustomIcons, icons, recent, categories),
             QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.PNG")}));
    QCOMPARE(IconChooser::iconNames(FirstCategory, icons, recent, categories),
             QStringList({QStringLiteral("pin_red.png"), QStringLiteral("pin_blue.png")}));
    // A category index past the last category gives an empty list.
    QCOMPARE(IconChooser::iconNames(FirstCategory + 1, icons, recent, categories), QStringList());
}

// Each name becomes one li line ending in CRLF. The name is HTML-escaped in the id attribute and
// percent-encoded in the file URL, so a quote or an angle bracket in a file name stays inside its
// attribute.
void TestTemplates::iconPage()
{
    const QString lines = IconChooser::iconListLines(
        {QStringLiteral("a.png"), QStringLiteral("x\"><b>.png")}, QStringLiteral("/page/mapicons"));
    QCOMPARE(lines,
             QStringLiteral(
                 "<li id=\"a.png\" onclick=\"testAction(this.id);\"><div><img "
                 "src=\"file:///page/mapicons/a.png\"/></div></li>\r\n"
                 "<li id=\"x&quot;&gt;&lt;b&gt;.png\" onclick=\"testAction(this.id);\"><div><img "
                 "src=\"file:///page/mapicons/x%22%3E%3Cb%3E.png\"/></div></li>\r\n"));
    // The placeholders are replaced in the template. A width of 400 comes out as 390 and each icon
    // is 32 by 32. The result is UTF-8 with a byte-order mark in front, so é becomes two bytes.
    const QByteArray page = IconChooser::iconPage(
        "w=%_PAGE_WIDTH_% i=%_ICON_WIDTH_%x%_ICON_HEIGHT_%\n<ul>%_ICON_LIST_%</ul>", 400,
        QStringLiteral("<li>é</li>"));
    QCOMPARE(page, QByteArray("\xEF\xBB\xBFw=390 i=32x32\n<ul><li>\xC3\xA9</li></ul>"));
}

// Copies each given file into every destination folder. It creates the program folder, which does
// not exist yet, and overwrites page/mapicons/one.png.
void TestTemplates::importIcons()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("import"));
    writeFile(source + QStringLiteral("/one.png"), "1");
    writeFile(source + QStringLiteral("/two.JPG"), "2");
    const QString app = dir.filePath(QStringLiteral("program/mapicons"));
    const QString page = dir.filePath(QStringLiteral("page/mapicons"));
    writeFile(page + QStringLiteral("/one.png"), "old");
    const int count = IconChooser::importIcons({source + QStringLiteral("/one.png"),
                                                source + QStringLiteral("/two.JPG"),
                                                source + QStringLiteral("/missing.png")},
                                               {app, page});
    // The count is of source files imported, 2 of 3, not of copies made; the missing file is left
    // out.
    QCOMPARE(count, 2);
    QCOMPARE(readFile(page + QStringLiteral("/one.png")), QByteArray("1"));
    QCOMPARE(readFile(app + QStringLiteral("/two.JPG")), QByteArray("2"));
    TcvIconCategoryList none;
    const QStringList both = {QStringLiteral("one.png"), QStringLiteral("two.JPG")};
    QCOMPARE(IconChooser::iconNames(IconChooser::CustomIcons, page, {}, none), both);
    QCOMPARE(IconChooser::iconNames(IconChooser::AllIcons, page, {}, none), both);
}

// Runs the built command-line tool on the fixture folder. Each template line holds id, title,
// subtitle and a 0 or 1 flag, followed by the category lines and the installed list.
void TestTemplates::cliTemplates()
{
    // QProcess::waitForFinished waits 30 seconds by default.
    QProcess cli;
    cli.start(QStringLiteral(CLI_PATH), {QStringLiteral("templates"), kProgram});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    const QByteArray expected = "7\tWorld\t\t0\n"
                                "12\tEurope\tCountries\t1\n"
                                "category\t1\tWorld again\t7,12\n"
                                "category\t2\tSingle\t3\n"
                                "category\t3\tBackwards\t\n"
                                // Ranges stop at the largest template, 12.
                                "category\t4\tMixed\t,,40\n"
                                "installed\t12,7\n";
    QCOMPARE(cli.readAllStandardOutput(), expected);

    // An empty program folder lists nothing but the installed line.
    QTemporaryDir dir;
    cli.start(QStringLiteral(CLI_PATH), {QStringLiteral("templates"), dir.path()});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput(), QByteArray("installed\t\n"));
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
