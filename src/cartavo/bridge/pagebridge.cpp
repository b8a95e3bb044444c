// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagebridge.h"

#include "pagehost.h"

#include "bridge/statements.h"
#include "document/commands/elementcommands.h"
#include "document/commands/usermapcommands.h"
#include "document/elementtemplates.h"
#include "document/mapdocument.h"

namespace {

// Shown through refusal when the page answers a max zoom below its predefined zoom; the next text
// is shown when it answers a min zoom above it.
const QString kMaxZoomConflict = QStringLiteral(
    "This conflict with the predefined zoom setting, please select a zoom level equal or greater "
    "than predefined zoom.");
const QString kMinZoomConflict = QStringLiteral(
    "This conflict with the predefined zoom setting, please select a zoom level equal or smaller "
    "than predefined zoom.");

} // namespace

// Every page event reaches the editor as a console line, so this one connection is the whole path
// from page to document; decoding happens in onConsoleMessage.
PageBridge::PageBridge(PageHost *host, ElementTemplates *templates, QObject *parent)
    : QObject(parent)
    , mHost(host)
    , mTemplates(templates)
{
    connect(host, &PageHost::consoleMessage, this, &PageBridge::onConsoleMessage);
}

// The old document's signals are dropped first, so changes in a previous project never reach the
// page of the new one. mDocument is a QPointer, so a destroyed document reads as null there.
void PageBridge::setDocument(MapDocument *document)
{
    if (mDocument)
        mDocument->disconnect(this);
    mDocument = document;
    if (!document)
        return;
    // Adding and changing both end in sendElement, so the page gets the same full setElement
    // statement either way.
    connect(document, &MapDocument::elementAdded, this,
            [this](ElementKind kind, int id) { sendElement(kind, id); });
    connect(document, &MapDocument::elementChanged, this, &PageBridge::sendElement);
    // The removed item can no longer be looked up, so only its kind, the user map id and its id
    // are sent.
    connect(document, &MapDocument::elementRemoved, this, [this](ElementKind kind, int id) {
        send(PageStatements::deleteElement(kind, mDocument->userMapId(), id));
    });
    connect(document, &MapDocument::regionsChanged, this, &PageBridge::sendRegions);
    connect(document, &MapDocument::settingChanged, this, &PageBridge::sendSetting);
    // A replaced user map or a new user map id cannot be shown by a statement, so both ask for a
    // reload.
    connect(document, &MapDocument::userMapReplaced, this, &PageBridge::reloadRequested);
    connect(document, &MapDocument::userMapIdChanged, this, &PageBridge::reloadRequested);
    connect(document, &MapDocument::selectionChanged, this, &PageBridge::sendSelection);
}

// Nothing runs without a document, and an empty statement is dropped rather than run as an empty
// script.
void PageBridge::send(const QString &statement)
{
    if (mDocument && !statement.isEmpty())
        mHost->executeInPage(statement);
}

// With a null heatMap the HeatMap setting path is reused, which sends the document's stored heat
// map again.
void PageBridge::previewHeatMap(const TcvHeatMap *heatMap)
{
    if (!mDocument)
        return;
    if (heatMap)
        send(PageStatements::setHeatMap(mDocument->userMapId(), *heatMap));
    else
        sendSetting(SettingChange::HeatMap);
}

// Reached only through the document's signals, so mDocument is set. visitElementList picks the
// list for kind. An id that is missing from it sends nothing.
void PageBridge::sendElement(ElementKind kind, int id)
{
    visitElementList(mDocument->userMap(), kind, [&](const auto &list) {
        if (const auto *item = list.Find(id))
            send(PageStatements::setElement(kind, mDocument->userMapId(), *item));
    });
}

// An empty id list means all regions: one setAllGeometries statement replaces them. Otherwise one
// setGeometries statement is sent per id, and ids the geometry list lacks are skipped. For
// example, ids {3, 9} with only 3 present send one statement.
void PageBridge::sendRegions(const QList<int> &ids)
{
    const TcvGeometryList &regions = mDocument->userMap().map.geometry;
    if (ids.isEmpty()) {
        send(PageStatements::setAllGeometries(mDocument->userMapId(), regions));
        return;
    }
    for (int id : ids) {
        if (const TcvGeometryItem *region = regions.Find(id))
            send(PageStatements::setGeometries(mDocument->userMapId(), *region));
    }
}

// Each setting maps to one builder fed with the current value, and u is the user map id every
// statement addresses.
void PageBridge::sendSetting(SettingChange change)
{
    const int u = mDocument->userMapId();
    const TcvMap &map = mDocument->userMap().map;
    using namespace PageStatements;
    switch (change) {
    case SettingChange::MapTitle:
        send(setMapTitle(u, map.maptitle));
        return;
    case SettingChange::Accessibility:
        send(setAccessibility(u, mDocument->userMap().accessibility));
        return;
    case SettingChange::HeatMap:
        send(setHeatMap(u, map.heatmap));
        return;
    case SettingChange::BubbleMap:
        send(setBubbleMap(u, map.bubblemap));
        return;
    case SettingChange::PieChart:
        send(setPieChart(u, map.piechart));
        return;
    case SettingChange::CategoryLegend:
        send(setCategoryLegend(u, map.categorylegend));
        return;
    // Only the enable flags of group highlight and fade out reach the page.
    case SettingChange::GroupHighlight:
        send(setGroupHighlight(u, map.grouphighlight.enable));
        return;
    case SettingChange::FadeOut:
        send(setFadeOut(u, map.fadeout.enable));
        return;
    // The four zoom options share one builder. The string key tells the page which option changes.
    case SettingChange::ZoomHomeControl:
        send(setZoomSetting(u, QStringLiteral("homeControl"), map.zoom_setting.homeControl));
        return;
    case SettingChange::ZoomZoomControl:
        send(setZoomSetting(u, QStringLiteral("zoomControl"), map.zoom_setting.zoomControl));
        return;
    case SettingChange::ZoomDraggable:
        send(setZoomSetting(u, QStringLiteral("draggable"), map.zoom_setting.draggable));
        return;
    case SettingChange::ZoomMouseWheel:
        send(setZoomSetting(u, QStringLiteral("mouseWheel"), map.zoom_setting.mouseWheel));
        return;
    // PageOnly settings have no statement, so a reload is asked for instead. The zoom limit
    // handlers below rely on this.
    case SettingChange::PageOnly:
        emit reloadRequested();
        return;
    }
}

// Only element selections of kinds marked pageSelectable are mirrored, and only while page
// selection is enabled. Region selections and other targets are never sent. Each selected id gets
// its own selectElement statement.
void PageBridge::sendSelection()
{
    const Selection &selection = mDocument->selection();
    if (!mPageSelectionEnabled || selection.target != Selection::Target::Element ||
        !elementKindInfo(selection.kind).pageSelectable)
        return;
    for (int id : selection.ids)
        send(PageStatements::selectElement(selection.kind, mDocument->userMapId(), id));
}

void PageBridge::onConsoleMessage(const QString &message, int lineNumber)
{
    emit consoleLogged(QString::number(lineNumber) + QLatin1Char(':') + message);
    if (!mDocument)
        return;
    const PageEvents::Decoded decoded = PageEvents::decode(message);
    std::visit([this](const auto &event) { handle(event); }, decoded);
}

// A click on a region id the document does not have is ignored.
void PageBridge::handle(const PageEvents::RegionClicked &event)
{
    if (!mDocument->regions().Find(event.regionId))
        return;
    mDocument->setSelection(Selection::region(event.regionId));
    emit selectionShown(Selection::region(event.regionId));
}

// View changes go straight to the document, not through the undo stack.
void PageBridge::handle(const PageEvents::ViewChanged &event)
{
    mDocument->setEditingView(event.zoom, event.x, event.y);
}

// The page's answer about its current view becomes one undoable default-view change with zoom, lat
// and lng.
void PageBridge::handle(const PageEvents::DefaultViewAnswered &event)
{
    mDocument->undoStack()->push(
        new ChangeDefaultViewCommand(mDocument, QStringLiteral("Set Current View As Default"),
                                     {event.zoom, event.lat, event.lng}));
}

// The max zoom may not be below the predefined zoom. Zoom 5 with prezoom 7 is refused, and zoom 7
// is accepted. An accepted value is tagged PageOnly, which sendSetting answers with a reload.
void PageBridge::handle(const PageEvents::MaxZoomAnswered &event)
{
    if (event.zoom < event.prezoom) {
        emit refusal(kMaxZoomConflict);
        return;
    }
    mDocument->undoStack()->push(new ChangeUserMapValue<int>(
        mDocument, QStringLiteral("Set Current View As Max Zoom"), SettingChange::PageOnly,
        [](TcvUserMap &m) -> int & { return m.map.zoom_setting.maxzoomlevel; }, event.zoom));
}

// This mirrors the max zoom rule. Zoom 9 with prezoom 7 is refused, and 7 or below is accepted.
void PageBridge::handle(const PageEvents::MinZoomAnswered &event)
{
    if (event.prezoom < event.zoom) {
        emit refusal(kMinZoomConflict);
        return;
    }
    mDocument->undoStack()->push(new ChangeUserMapValue<int>(
        mDocument, QStringLiteral("Set Current View As Min Zoom"), SettingChange::PageOnly,
        [](TcvUserMap &m) -> int & { return m.map.zoom_setting.minzoomlevel; }, event.zoom));
}

// Blank or whitespace-only URLs are dropped. fromUserInput also accepts text without a scheme.
void PageBridge::handle(const PageEvents::PopupRequested &event)
{
    const QString url = event.url.trimmed();
    if (!url.isEmpty())
        emit linkOpenRequested(QUrl::fromUserInput(url));
}

// Point events pass their coordinates and empty points. The shape handler below passes points and
// zero coordinates, and the add and move code uses whichever the kind needs.
void PageBridge::handle(const PageEvents::PointElementEvent &event)
{
    switch (event.action) {
    case PageEvents::ElementAction::Created:
        addNewElement(event.kind, event.id, event.lat, event.lng, QString());
        break;
    case PageEvents::ElementAction::Moved:
        moveElement(event.kind, event.id, event.lat, event.lng, QString());
        break;
    case PageEvents::ElementAction::Clicked:
        selectElement(event.kind, event.id);
        break;
    }
}

void PageBridge::handle(const PageEvents::ShapeElementEvent &event)
{
    switch (event.action) {
    case PageEvents::ElementAction::Created:
        addNewElement(event.kind, event.id, 0, 0, event.points);
        break;
    case PageEvents::ElementAction::Moved:
        moveElement(event.kind, event.id, 0, 0, event.points);
        break;
    case PageEvents::ElementAction::Clicked:
        selectElement(event.kind, event.id);
        break;
    }
}

void PageBridge::handle(const PageEvents::LegendClicked &event)
{
    selectElement(ElementKind::MapLegend, event.id);
}

void PageBridge::handle(const PageEvents::CategoryLegendClicked &)
{
    emit categoryLegendRequested();
}

// The id comes from the engine. A marker also reports its icon's file name: section('/', -1) keeps
// the text after the last slash, so "mapicons/pin.png" gives "pin.png".
void PageBridge::addNewElement(ElementKind kind, int id, double lat, double lng,
                               const QString &points)
{
    if (hasElement(kind, id))
        return; // the engine chose an id the document already has: keep the document's
    QUndoCommand *command = nullptr;
    MapDocument *d = mDocument;
    switch (kind) {
    case ElementKind::Marker:
        command = new AddElementCommand(d, kind, mTemplates->newMarker(id, lat, lng));
        emit markerIconUsed(mTemplates->effectiveMarkerIcon().section(QLatin1Char('/'), -1));
        break;
    case ElementKind::MapLabel:
        command = new AddElementCommand(d, kind, mTemplates->newMapLabel(id, lat, lng));
        break;
    case ElementKind::MapPath:
        command = new AddElementCommand(d, kind, mTemplates->newMapPath(id, points));
        break;
    case ElementKind::MapPoly:
        command = new AddElementCommand(d, kind, mTemplates->newMapPoly(id, points));
        break;
    case ElementKind::MapRect:
        command = new AddElementCommand(d, kind, mTemplates->newMapRect(id, points));
        break;
    case ElementKind::MapCurve:
        command = new AddElementCommand(d, kind, mTemplates->newMapCurve(id, points));
        break;
    case ElementKind::MapLegend:
        return; // legends are made by the editor, never by the page
    }
    // Every case except MapLegend sets command, so push never gets null. push runs the command's
    // redo, so the new item is in the list by the time selectElement's hasElement check runs.
    mDocument->undoStack()->push(command);
    selectElement(kind, id);
}

void PageBridge::moveElement(ElementKind kind, int id, double lat, double lng,
                             const QString &points)
{
    // A null command pushes and selects nothing.
    QUndoCommand *command = makeMoveElementCommand(mDocument, kind, id, lat, lng, points);
    if (!command)
        return;
    mDocument->undoStack()->push(command);
    selectElement(kind, id);
}

// The document's selection changes only for an id it has. selectionShown is emitted in every case,
// so the lists can react to an id no entry has.
void PageBridge::selectElement(ElementKind kind, int id)
{
    if (hasElement(kind, id))
        mDocument->setSelection(Selection::element(kind, id));
    emit selectionShown(Selection::element(kind, id));
}

// visitElementList returns the lambda's result for the list of kind.
bool PageBridge::hasElement(ElementKind kind, int id) const
{
    return visitElementList(mDocument->userMap(), kind,
                            [id](const auto &list) { return list.Find(id) != nullptr; });
}
