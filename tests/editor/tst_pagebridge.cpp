// SPDX-License-Identifier: GPL-3.0-or-later
// The road of every edit without a browser: page events become commands, commands become
// statements, undo and redo send what puts the page back, and the modes send the tool after
// each load.
#include "bridge/pagebridge.h"
#include "bridge/recordingpagehost.h"
#include "document/commands/elementcommands.h"
#include "document/commands/usermapcommands.h"
#include "document/elementtemplates.h"
#include "document/mapdocument.h"
#include "editor/elementaccordion.h"
#include "editor/modecontroller.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Each slot runs against a RecordingPageHost: sendConsoleMessage plays the page's console output
// into the bridge, and the host's statements and loads lists hold what the bridge and mode
// controller sent back, so every check reads those lists or the document.
class TestPageBridge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newElementsFromThePage_data();
    void newElementsFromThePage();
    void newMarkerTakesTheChosenIcon();
    void moveIsStoredSentAndUndone();
    void moveOfUnknownElementIsDropped();
    void clicksSelectAndOpenTheBlock();
    void regionClick_data();
    void regionClick();
    void viewChangeIsNotAnEdit();
    void zoomLimits_data();
    void zoomLimits();
    void defaultViewReloadsAndUndoes();
    void popup_data();
    void popup();
    void plainConsoleLinesOnlyLog();
    void deleteAllSendsLastFirstAndUndoRestoresOrder();
    void modifiedFollowsTheUndoStack();
    void replacingTheUserMapReloads();
    void replacingTheUserMapKeepsWhatStillExistsSelected();
    void selectionOfShapesIsSentOnlyWithThePointer();
    void modeIsSentAfterEachVariantLoad_data();
    void modeIsSentAfterEachVariantLoad();
    void nothingIsSentAfterBlankOrForeignLoads();

private:
    // The user map id 41234567 appears in every expected statement below. Regions 12, 36 and 840
    // give region clicks and region selections entries to find, and region 13 is absent on
    // purpose.
    std::unique_ptr<TcvProject> makeProject();

    QTemporaryDir *mDir = nullptr;
    RecordingPageHost *mHost = nullptr;
    // Held by value and passed to the bridge by address, so a test can change the new-element
    // templates between two page events and see the next element pick up the change.
    ElementTemplates mTemplates;
    PageBridge *mBridge = nullptr;
    MapDocument *mDocument = nullptr;
    ModeController *mModes = nullptr;
};

std::unique_ptr<TcvProject> TestPageBridge::makeProject()
{
    auto project = std::make_unique<TcvProject>();
    // The project and its user map both carry the same id; the statements are expected to name it,
    // e.g. "usermap":41234567.
    project->UserMapId = 41234567;
    project->UserMap->id = 41234567;
    for (int id : {12, 36, 840}) {
        TcvRegionItem *region = project->Regions->GetOrAdd(id);
        region->name = QStringLiteral("Region %1").arg(id);
    }
    return project;
}

void TestPageBridge::init()
{
    // A folder with a space, as users' home folders often have.
    mDir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/page folder XXXXXX"));
    // Built in dependency order: the bridge needs the host and the templates, the document is
    // created before either object is told about it, and the mode controller is given both the
    // host and the bridge.
    mHost = new RecordingPageHost;
    mTemplates = ElementTemplates();
    mBridge = new PageBridge(mHost, &mTemplates);
    mDocument = new MapDocument(makeProject(), mDir->path());
    mModes = new ModeController(mHost, mBridge);
    // Both objects get the document only after it exists; setDocument connects them to a document
    // that init has fully constructed.
    mBridge->setDocument(mDocument);
    mModes->setDocument(mDocument);
}

void TestPageBridge::cleanup()
{
    // Deleted in reverse order of creation, so each object goes before the host, bridge or
    // templates it was given; the temporary folder, and the user map files written into it, go
    // last.
    delete mModes;
    delete mDocument;
    delete mBridge;
    delete mHost;
    delete mDir;
}

void TestPageBridge::newElementsFromThePage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("statementStart");
    // Accordion block that the new element's selection opens, from 2 for markers up to 7 for
    // curves, checked through ElementAccordion::blockOf.
    QTest::addColumn<int>("block");

    // The expected name is the kind's word and the page id, and the id is read back out of that
    // name in the test; statementStart is only the prefix, because the rest of the statement
    // depends on the templates.
    QTest::newRow("marker")
        << R"({"object":"marker","event":"newmarker","id":7,"lat":51.5,"lng":-0.12})"
        << int(ElementKind::Marker) << "Marker 7"
        << R"(ctv5.setMarkers({"usermap":41234567,"marker":{"7":{)" << 2;
    QTest::newRow("label")
        << R"({"object":"maplabel","event":"newmaplabel","id":3,"lat":1,"lng":2})"
        << int(ElementKind::MapLabel) << "Label 3"
        << R"(ctv5.setMapLabels({"usermap":41234567,"maplabel":{"3":{)" << 3;
    QTest::newRow("path")
        << R"({"object":"mappath","event":"newmappath","id":2,"points":"1,2 3,4"})"
        << int(ElementKind::MapPath) << "Path 2"
        << R"(ctv5.setMapPaths({"usermap":41234567,"mappath":{"2":{)" << 4;
    QTest::newRow("polygon")
        << R"({"object":"mappoly","event":"newmappoly","id":5,"points":"1,2 3,4 5,6"})"
        << int(ElementKind::MapPoly) << "Polygon 5"
        << R"(ctv5.setMapPolys({"usermap":41234567,"mappoly":{"5":{)" << 5;
    QTest::newRow("rectangle")
        << R"({"object":"maprect","event":"newmaprect","id":1,"points":"1,2 3,4"})"
        << int(ElementKind::MapRect) << "Rectangle 1"
        << R"(ctv5.setMapRects({"usermap":41234567,"maprect":{"1":{)" << 6;
    QTest::newRow("curve")
        << R"({"object":"mapcurve","event":"newmapcurve","id":9,"points":"1,2 3,4"})"
        << int(ElementKind::MapCurve) << "Curve 9"
        << R"(ctv5.setMapCurves({"usermap":41234567,"mapcurve":{"9":{)" << 7;
}

void TestPageBridge::newElementsFromThePage()
{
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, statementStart);
    QFETCH(int, block);
    const auto elementKind = static_cast<ElementKind>(kind);
    // Elements are drawn with their own tool, so the page is not asked to select them.
    mModes->setToolName(elementKindInfo(elementKind).word);
    // Spy created before the message, so it counts the one selectionShown that the new element
    // causes.
    QSignalSpy blocks(mBridge, &PageBridge::selectionShown);

    mHost->sendConsoleMessage(message);

    // Takes the last space-separated word of the name as the id, e.g. "Polygon 5" gives 5, so one
    // column serves both the name check and the id.
    const int id = name.section(QLatin1Char(' '), -1).toInt();
    // visitElementList hands over the list of the given kind; the lambda yields the name only when
    // that list holds exactly one element and it has the id, otherwise an empty string that makes
    // the comparison fail.
    QString listed = visitElementList(mDocument->userMap(), elementKind, [&](const auto &list) {
        return list.Count() == 1 && list.Find(id) ? list.Find(id)->name : QString();
    });
    QCOMPARE(listed, name);
    QVERIFY(mDocument->isModified());
    QCOMPARE(mDocument->selection(), Selection::element(elementKind, id));
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(ElementAccordion::blockOf(blocks.first().first().value<Selection>()), block);
    // takeStatements returns and clears the host's list. Exactly one statement means the set call
    // alone, with no select statement for the drawing tool.
    QStringList sent = mHost->takeStatements();
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().startsWith(statementStart), qPrintable(sent.first()));

    // Undoing the creation sends a delete built from the kind's functionSuffix, e.g. for the
    // marker row ctv5.delMarkers({"usermap":41234567,"id":7});, clears the modified flag and drops
    // the selection.
    mDocument->undoStack()->undo();
    QCOMPARE(mHost->takeStatements(),
             QStringList{QStringLiteral("ctv5.del%1({\"usermap\":41234567,\"id\":%2});")
                             .arg(elementKindInfo(elementKind).functionSuffix)
                             .arg(id)});
    QVERIFY(!mDocument->isModified());
    QCOMPARE(mDocument->selection(), Selection::none());

    // Redo sends the same set statement again, the undo stack replaying the creation rather than
    // the page.
    mDocument->undoStack()->redo();
    sent = mHost->takeStatements();
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().startsWith(statementStart));
}

void TestPageBridge::newMarkerTakesTheChosenIcon()
{
    // markerIconUsed carries only the icon's file name, while the marker stores the path with its
    // folder.
    QSignalSpy icons(mBridge, &PageBridge::markerIconUsed);
    mHost->sendConsoleMessage(
        R"({"object":"marker","event":"newmarker","id":7,"lat":51.5,"lng":-0.12})");
    const TcvMarkerItem *first = mDocument->userMap().map.marker.Find(7);
    // With the templates at their defaults the new marker gets this icon and the page's
    // coordinates.
    QCOMPARE(first->icon.path, QStringLiteral("mapicons/icon017.svg"));
    QCOMPARE(first->lat, 51.5);
    QCOMPARE(first->lng, -0.12);
    QCOMPARE(icons.takeFirst().first().toString(), QStringLiteral("icon017.svg"));

    // Changing the shared templates between two events changes the next marker, both its icon path
    // and its width, so the bridge reads the templates at each event rather than once.
    mTemplates.newMarkerIcon = QStringLiteral("mapicons/icon001.svg");
    mTemplates.marker.icon.width = 24;
    mHost->sendConsoleMessage(R"({"object":"marker","event":"newmarker","id":8,"lat":0,"lng":0})");
    const TcvMarkerItem *second = mDocument->userMap().map.marker.Find(8);
    QCOMPARE(second->icon.path, QStringLiteral("mapicons/icon001.svg"));
    QCOMPARE(second->icon.width, 24.0);
    QCOMPARE(icons.takeFirst().first().toString(), QStringLiteral("icon001.svg"));
}

void TestPageBridge::moveIsStoredSentAndUndone()
{
    // The polygon is created first so the later poschange has an element to move.
    mHost->sendConsoleMessage(
        R"({"object":"mappoly","event":"newmappoly","id":5,"points":"1,2 3,4 5,6"})");
    mHost->sendConsoleMessage(
        R"({"object":"mappoly","event":"poschange","id":5,"points":"7,8 9,10 11,12"})");
    QCOMPARE(mDocument->userMap().map.mappoly.Find(5)->points, QStringLiteral("7,8 9,10 11,12"));
    // New, selected (the pointer tool shows it in the page), moved.
    QStringList sent = mHost->takeStatements();
    // Creation, selection and move each send one statement, in that order; index 0 is the
    // creation's set call.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.at(1), QStringLiteral("ctv5.selectMapPolys({\"usermap\":41234567,\"id\":5});"));
    QVERIFY(sent.at(2).startsWith(QStringLiteral("ctv5.setMapPolys(")));
    QVERIFY(sent.at(2).contains(QStringLiteral("7,8 9,10 11,12")));

    // Undoing the move restores the old points and sends one set statement carrying them, not a
    // delete and a new element.
    mDocument->undoStack()->undo();
    QCOMPARE(mDocument->userMap().map.mappoly.Find(5)->points, QStringLiteral("1,2 3,4 5,6"));
    sent = mHost->takeStatements();
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().startsWith(QStringLiteral("ctv5.setMapPolys(")));
    QVERIFY(sent.first().contains(QStringLiteral("1,2 3,4 5,6")));
}

void TestPageBridge::moveOfUnknownElementIsDropped()
{
    // A poschange for an id that was never created is dropped: no statement and no undo command.
    mHost->sendConsoleMessage(R"({"object":"marker","event":"poschange","id":99,"lat":1,"lng":2})");
    QVERIFY(mHost->statements.isEmpty());
    QCOMPARE(mDocument->undoStack()->count(), 0);
}

void TestPageBridge::clicksSelectAndOpenTheBlock()
{
    mHost->sendConsoleMessage(
        R"({"object":"maprect","event":"newmaprect","id":1,"points":"1,2 3,4"})");
    // The selection is cleared so the click has something to change, and the spy is made
    // afterwards so creation's selectionShown is not counted.
    mDocument->setSelection(Selection::none());
    QSignalSpy blocks(mBridge, &PageBridge::selectionShown);

    mHost->sendConsoleMessage(R"({"object":"maprect","event":"click","id":1})");
    QCOMPARE(mDocument->selection(), Selection::element(ElementKind::MapRect, 1));
    // An id no entry has still opens the block, and changes nothing else.
    mHost->sendConsoleMessage(R"({"object":"marker","event":"click","id":42})");
    QCOMPARE(mDocument->selection(), Selection::element(ElementKind::MapRect, 1));
    // Two signals, one per click; the second click names a marker, so its selection opens the
    // markers' block 2 though no marker 42 exists.
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(ElementAccordion::blockOf(blocks.at(1).first().value<Selection>()), 2);

    // A category legend click is forwarded as its own signal and does not touch the selection.
    QSignalSpy categoryLegend(mBridge, &PageBridge::categoryLegendRequested);
    mHost->sendConsoleMessage(R"({"object":"categorylegend","event":"click"})");
    QCOMPARE(categoryLegend.size(), 1);
}

void TestPageBridge::regionClick_data()
{
    // The id column holds the JSON text of the id, quotes included, so a row can send the number
    // 12 instead of the string "12".
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("selected");
    QTest::newRow("listed region") << R"("12")" << true;
    QTest::newRow("letters") << R"("abc")" << false;
    QTest::newRow("region the template lacks") << R"("13")" << false;
    // The unquoted 12 arrives as a JSON number and selects nothing, so only a string id matching a
    // region in the project is accepted.
    QTest::newRow("number instead of text") << "12" << false;
}

void TestPageBridge::regionClick()
{
    QFETCH(QString, id);
    QFETCH(bool, selected);
    mHost->sendConsoleMessage(
        QStringLiteral(R"({"object":"geometry","event":"click","id":%1})").arg(id));
    // Only the listed region 12 is selected; every row, selected or not, leaves the document
    // unmodified.
    QCOMPARE(mDocument->selection(), selected ? Selection::region(12) : Selection::none());
    QVERIFY(!mDocument->isModified());
}

void TestPageBridge::viewChangeIsNotAnEdit()
{
    // A map poschange stores the current view in zoom_setting.editing and marks it captured, but
    // is not an edit: no modified flag, no statement and no reload.
    mHost->sendConsoleMessage(R"({"object":"map","event":"poschange","zoom":2,"x":10,"y":-4})");
    const auto &editing = mDocument->userMap().map.zoom_setting.editing;
    QVERIFY(editing.captured);
    QCOMPARE(editing.zoom, 2.0);
    QCOMPARE(editing.x, 10.0);
    QCOMPARE(editing.y, -4.0);
    QVERIFY(!mDocument->isModified());
    QVERIFY(mHost->statements.isEmpty());
    QVERIFY(mHost->loads.isEmpty());
}

void TestPageBridge::zoomLimits_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("prezoom");
    QTest::addColumn<bool>("refused");
    // prezoom is the map's default zoom; a maximum below it or a minimum above it is refused, and
    // a limit equal to it is accepted, e.g. max 5 with prezoom 5 passes.
    QTest::newRow("max below default") << "getmaxzoom" << 3 << 5 << true;
    QTest::newRow("max above default") << "getmaxzoom" << 6 << 5 << false;
    QTest::newRow("max at default") << "getmaxzoom" << 5 << 5 << false;
    QTest::newRow("min above default") << "getminzoom" << 6 << 5 << true;
    QTest::newRow("min at default") << "getminzoom" << 5 << 5 << false;
    QTest::newRow("min below default") << "getminzoom" << 2 << 5 << false;
}

void TestPageBridge::zoomLimits()
{
    QFETCH(QString, event);
    QFETCH(int, zoom);
    QFETCH(int, prezoom);
    QFETCH(bool, refused);
    QSignalSpy refusals(mBridge, &PageBridge::refusal);
    const bool isMax = event == QLatin1String("getmaxzoom");
    auto &setting = mDocument->userMap().map.zoom_setting;
    // Value before the event, used both to check that a refusal leaves it alone and to check that
    // undo restores it.
    const int before = isMax ? setting.maxzoomlevel : setting.minzoomlevel;

    mHost->sendConsoleMessage(
        QStringLiteral(R"({"object":"map","event":"%1","zoom":%2,"prezoom":%3})")
            .arg(event)
            .arg(zoom)
            .arg(prezoom));

    const int after = isMax ? setting.maxzoomlevel : setting.minzoomlevel;
    // A refusal is one signal whose text names the broken rule, "equal or greater" for the maximum
    // and "equal or smaller" for the minimum.
    QCOMPARE(refusals.size(), refused ? 1 : 0);
    if (refused) {
        QVERIFY(refusals.first().first().toString().contains(
            isMax ? QStringLiteral("equal or greater") : QStringLiteral("equal or smaller")));
        QCOMPARE(after, before);
        QVERIFY(mHost->loads.isEmpty());
        return;
    }
    // An accepted limit is stored, marks the document modified and reloads the page once, which
    // needs the user map file written to disk first.
    QCOMPARE(after, zoom);
    QVERIFY(mDocument->isModified());
    QCOMPARE(mHost->loads.size(), 1); // the page reloads from the rewritten user map
    QVERIFY(QFile::exists(mDocument->userMapFilePath()));
    // Undo puts back the earlier limit in the same setting object read through the reference.
    mDocument->undoStack()->undo();
    QCOMPARE(isMax ? setting.maxzoomlevel : setting.minzoomlevel, before);
}

void TestPageBridge::defaultViewReloadsAndUndoes()
{
    // getlatlng sets the default view, zoom 3 at 10.5, -20, and reloads the page instead of
    // sending statements.
    mHost->sendConsoleMessage(
        R"({"object":"map","event":"getlatlng","zoom":3,"lat":10.5,"lng":-20})");
    const TcvMap &map = mDocument->userMap().map;
    QCOMPARE(map.zoom, 3.0);
    QCOMPARE(map.lat, 10.5);
    QCOMPARE(map.lng, -20.0);
    QCOMPARE(mHost->loads.size(), 1);
    // Undo restores the project's earlier zoom of 1 and reloads a second time.
    mDocument->undoStack()->undo();
    QCOMPARE(map.zoom, 1.0);
    QCOMPARE(mHost->loads.size(), 2);
}

void TestPageBridge::popup_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("address") << "https://example.org/a" << true;
    // Empty and all-blank addresses open nothing; the signal fires only for a non-blank address.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
}

void TestPageBridge::popup()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    QSignalSpy links(mBridge, &PageBridge::linkOpenRequested);
    // The address is placed in the JSON text as is, so rows hold no quotes or backslashes.
    mHost->sendConsoleMessage(
        QStringLiteral(R"({"object":"map","event":"popup","url":"%1"})").arg(url));
    QCOMPARE(links.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(links.first().first().toUrl(), QUrl(url));
}

void TestPageBridge::plainConsoleLinesOnlyLog()
{
    QSignalSpy log(mBridge, &PageBridge::consoleLogged);
    // None of these lines is a usable event: plain text, a JSON array, an object whose "object" is
    // not a string, and a newmarker whose id is a string; each is only logged.
    for (const char *line : {"Uncaught TypeError: x is undefined", "[1,2]", "{\"object\":5}",
                             "{\"object\":\"marker\",\"event\":\"newmarker\",\"id\":\"7\"}"})
        mHost->sendConsoleMessage(QString::fromUtf8(line));
    QCOMPARE(log.size(), 4);
    // The logged text carries a "1:" prefix before the line as the page wrote it.
    QCOMPARE(log.first().first().toString(),
             QStringLiteral("1:Uncaught TypeError: x is undefined"));
    QVERIFY(mHost->statements.isEmpty());
    QCOMPARE(mDocument->undoStack()->count(), 0);
}

void TestPageBridge::deleteAllSendsLastFirstAndUndoRestoresOrder()
{
    // Three markers with ids 1, 2 and 3; their creation statements are discarded before the
    // removal.
    for (int id : {1, 2, 3})
        mHost->sendConsoleMessage(
            QStringLiteral(R"({"object":"marker","event":"newmarker","id":%1,"lat":0,"lng":0})")
                .arg(id));
    mHost->takeStatements();
    // The removal command is pushed straight onto the undo stack, as a delete-all action would.
    mDocument->undoStack()->push(
        makeRemoveElementsCommand(mDocument, ElementKind::Marker, {1, 2, 3}));
    // Deletes go to the page from the last id to the first.
    QCOMPARE(mHost->takeStatements(),
             (QStringList{QStringLiteral("ctv5.delMarkers({\"usermap\":41234567,\"id\":3});"),
                          QStringLiteral("ctv5.delMarkers({\"usermap\":41234567,\"id\":2});"),
                          QStringLiteral("ctv5.delMarkers({\"usermap\":41234567,\"id\":1});")}));
    QCOMPARE(mDocument->userMap().map.marker.Count(), 0);

    // Undo puts the markers back in their original order 1, 2, 3 and sends one statement for each.
    mDocument->undoStack()->undo();
    const TcvMarkerList &markers = mDocument->userMap().map.marker;
    QCOMPARE(markers.Count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(markers.Items(i)->id, i + 1);
    QCOMPARE(mHost->takeStatements().size(), 3);
}

void TestPageBridge::modifiedFollowsTheUndoStack()
{
    // Counts every change of the modified state, checked against the sequence below.
    QSignalSpy modified(mDocument, &MapDocument::modifiedChanged);
    mHost->sendConsoleMessage(R"({"object":"marker","event":"newmarker","id":1,"lat":0,"lng":0})");
    QVERIFY(mDocument->isModified());
    QVERIFY(mDocument->project().isModified());
    // markSaved makes the current undo state the saved one, so undo and redo move away from it and
    // back.
    mDocument->markSaved();
    QVERIFY(!mDocument->isModified());
    mDocument->undoStack()->undo(); // back before the save: modified again
    QVERIFY(mDocument->isModified());
    // Redo returns to the saved state, so the flag clears again.
    mDocument->undoStack()->redo();
    QVERIFY(!mDocument->isModified());
    // Sets the modified flag with no undo command.
    mDocument->markModifiedWithoutUndo();
    QVERIFY(mDocument->isModified());
    // Five changes: on at the new marker, off at the save, on at undo, off at redo, on at
    // markModifiedWithoutUndo.
    QCOMPARE(modified.size(), 5);
}

void TestPageBridge::replacingTheUserMapReloads()
{
    // A copy of the user map with a new title, pushed whole as a replacement.
    TcvUserMap themed = mDocument->userMap();
    themed.title = QStringLiteral("Recoloured");
    // Replacing the whole user map reloads the page rather than sending statements; undo reloads
    // again with the old map, whose title was empty.
    mDocument->undoStack()->push(
        new ReplaceUserMapCommand(mDocument, QStringLiteral("Theme"), themed));
    QCOMPARE(mDocument->userMap().title, QStringLiteral("Recoloured"));
    QCOMPARE(mHost->loads.size(), 1);
    mDocument->undoStack()->undo();
    QCOMPARE(mDocument->userMap().title, QString());
    QCOMPARE(mHost->loads.size(), 2);
}

void TestPageBridge::replacingTheUserMapKeepsWhatStillExistsSelected()
{
    // Pushes the given map as a replacement of the whole user map.
    auto replace = [this](const TcvUserMap &after) {
        mDocument->undoStack()->push(
            new ReplaceUserMapCommand(mDocument, QStringLiteral("Theme"), after));
    };
    mDocument->setSelection(Selection::region(36));
    // Replacing with an unchanged map keeps the region selection, since region 36 is still
    // present.
    replace(mDocument->userMap());
    QCOMPARE(mDocument->selection(), Selection::region(36));

    mHost->sendConsoleMessage(
        R"({"object":"mappath","event":"newmappath","id":2,"points":"1,2 3,4"})");
    mDocument->setSelection(Selection::element(ElementKind::MapPath, 2));
    replace(mDocument->userMap());
    QCOMPARE(mDocument->selection(), Selection::element(ElementKind::MapPath, 2));

    // Without any paths the selected path 2 no longer exists, so the replacement clears the
    // selection.
    TcvUserMap withoutPaths = mDocument->userMap();
    withoutPaths.map.mappath.Clear();
    replace(withoutPaths);
    QCOMPARE(mDocument->selection(), Selection::none());
}

void TestPageBridge::selectionOfShapesIsSentOnlyWithThePointer()
{
    // The creation's statements are discarded so only the selection statements are counted.
    mHost->sendConsoleMessage(
        R"({"object":"mappath","event":"newmappath","id":2,"points":"1,2 3,4"})");
    mHost->takeStatements();
    // Setting none first makes the next call a real change; with the default tool it sends one
    // selectMapPaths statement.
    mDocument->setSelection(Selection::none());
    mDocument->setSelection(Selection::element(ElementKind::MapPath, 2));
    QCOMPARE(mHost->takeStatements(),
             QStringList{QStringLiteral("ctv5.selectMapPaths({\"usermap\":41234567,\"id\":2});")});

    // With the marker tool, and with tool "edit" while edit mode is off, the same selection change
    // sends nothing.
    mModes->setToolName(QStringLiteral("marker"));
    mDocument->setSelection(Selection::none());
    mDocument->setSelection(Selection::element(ElementKind::MapPath, 2));
    mModes->setToolName(QStringLiteral("edit"));
    mModes->setEditMode(false);
    mDocument->setSelection(Selection::none());
    mDocument->setSelection(Selection::element(ElementKind::MapPath, 2));
    QVERIFY(mHost->takeStatements().isEmpty());
}

void TestPageBridge::modeIsSentAfterEachVariantLoad_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("mode");
    // The edit row sends the tool name as the mode on the layout-1 page ctv5.html; preview rows
    // pick one page per layout 0 to 3 and always send "normal".
    QTest::newRow("edit with rectangles") << true << 1 << "maprect"
                                          << "ctv5.html"
                                          << "maprect";
    QTest::newRow("preview normal") << false << 0 << "edit"
                                    << "ctv5.html"
                                    << "normal";
    QTest::newRow("preview left") << false << 1 << "edit"
                                  << "ctv5_left.html"
                                  << "normal";
    QTest::newRow("preview center") << false << 2 << "edit"
                                    << "ctv5_center.html"
                                    << "normal";
    QTest::newRow("preview right") << false << 3 << "edit"
                                   << "ctv5_right.html"
                                   << "normal";
}

void TestPageBridge::modeIsSentAfterEachVariantLoad()
{
    QFETCH(bool, editMode);
    QFETCH(int, layout);
    QFETCH(QString, tool);
    QFETCH(QString, page);
    QFETCH(QString, mode);
    // Preview rows set only the layout, and their expected "normal" mode means the controller
    // starts out of edit mode.
    if (editMode) {
        mModes->setLayout(static_cast<ModeController::Layout>(layout));
        mModes->setEditMode(true);
        mModes->setToolName(tool);
    } else {
        mModes->setLayout(static_cast<ModeController::Layout>(layout));
    }
    // Only the latest load is checked, because each of the setters above may reload the page.
    QCOMPARE(QFileInfo(mHost->loads.last()).fileName(), page);
    // The page address is percent-encoded, so the space in init's "page folder" appears as %20.
    QVERIFY(mHost->currentUrl().toEncoded().contains("page%20folder"));
    // Statements sent before the load completes are discarded; finishing the load must then send
    // exactly one setMode.
    mHost->takeStatements();
    mHost->finishLoad();
    QCOMPARE(
        mHost->takeStatements(),
        QStringList{
            QStringLiteral("ctv5.setMode({\"usermap\":41234567,\"mode\":\"%1\"});").arg(mode)});
}

void TestPageBridge::nothingIsSentAfterBlankOrForeignLoads()
{
    // A blank load and a page not among the map variants, here ctv5_export.html in the project
    // folder, send no mode after finishing.
    mHost->loadPage(QString());
    mHost->finishLoad();
    mHost->loadPage(mDir->filePath(QStringLiteral("ctv5_export.html")));
    mHost->finishLoad();
    QVERIFY(mHost->statements.isEmpty());
}

QTEST_MAIN(TestPageBridge)
#include "tst_pagebridge.moc"
