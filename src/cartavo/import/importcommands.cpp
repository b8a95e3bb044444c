// SPDX-License-Identifier: GPL-3.0-or-later
#include "importcommands.h"

#include "addcities.h"
#include "importwizard.h"
#include "joinregions.h"
#include "legendimport.h"
#include "markergrid.h"
#include "piechartgrid.h"
#include "regiongrid.h"

#include "context/editorcontext.h"
#include "context/editorshell.h"
#include "document/commands/elementcommands.h"
#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"
#include "model/json.h"
#include "panels/maplegendpage.h"

#include <QAction>
#include <QMessageBox>

#include <type_traits>

namespace {

// One step that puts the edited map in place; none when nothing changed.
void replaceMap(MapDocument *document, const QString &text, const TcvUserMap &after)
{
    // The two maps are compared through their JSON form; when they match, no undo step is pushed.
    Json before = Json::object();
    Json edited = Json::object();
    document->userMap().map.SaveToJSON(&before);
    after.map.SaveToJSON(&edited);
    if (before == edited)
        return;
    document->undoStack()->push(new ReplaceUserMapCommand(document, text, after));
}

// The region and pie chart grids: a copy of the region settings, written back in one step.
template<class RegionGrid>
void editRegionSettings(EditorShell &shell, const QString &text)
{
    MapDocument *document = shell.document();
    if (!document)
        return;
    // The grid edits its own copy of the region settings; the document changes only through
    // replaceMap below.
    RegionGrid grid(document->userMap().map.geometry, document->regions(), shell.shellWindow());
    if (grid.exec() != QDialog::Accepted) {
        // Compiled only for the region grid: when it closes without OK but the join was chosen
        // there, the join action runs instead.
        if constexpr (std::is_same_v<RegionGrid, TfrmImportRegion>) {
            if (grid.joinChosen())
                shell.action(ActionId::ImportRegionsByKey)->trigger();
        }
        return;
    }
    // Only the geometry is replaced in a copy of the whole user map.
    TcvUserMap after = document->userMap();
    after.map.geometry = grid.regions();
    replaceMap(document, text, after);
}

} // namespace

ImportCommands::ImportCommands(EditorShell &shell, EditorContext &context)
    : QObject(shell.shellWindow())
    , mShell(shell)
    , mContext(context)
{
    // Both the import and the edit actions of regions and pie charts open the same grid.
    const std::pair<ActionId, void (ImportCommands::*)()> actions[] = {
        {ActionId::ImportWizard, &ImportCommands::importWizard},
        {ActionId::ImportRegion, &ImportCommands::editRegions},
        {ActionId::EditRegionPropertiesInDataGrid, &ImportCommands::editRegions},
        {ActionId::ImportMarker, &ImportCommands::importMarkers},
        {ActionId::ImportPieChart, &ImportCommands::editPieCharts},
        {ActionId::EditPieChartDataInDataGrid, &ImportCommands::editPieCharts},
        {ActionId::ImportRegionsByKey, &ImportCommands::joinRegions},
        {ActionId::ToolMarkerByCities, &ImportCommands::addCities},
    };
    for (const auto &[id, handler] : actions)
        connect(shell.action(id), &QAction::triggered, this, handler);
}

void ImportCommands::importWizard()
{
    if (!mShell.document())
        return;
    TfrmImportWizard wizard(mShell.shellWindow());
    if (wizard.exec() != QDialog::Accepted)
        return;
    switch (wizard.choice()) {
    case TfrmImportWizard::Regions:
        editRegions();
        break;
    case TfrmImportWizard::RegionsByKey:
        // Goes through the action, which the constructor connected to joinRegions.
        mShell.action(ActionId::ImportRegionsByKey)->trigger();
        break;
    case TfrmImportWizard::Markers:
        importMarkers();
        break;
    case TfrmImportWizard::PieCharts:
        editPieCharts();
        break;
    case TfrmImportWizard::None:
        break;
    }
}

void ImportCommands::editRegions()
{
    editRegionSettings<TfrmImportRegion>(mShell, QStringLiteral("Edit the Region Settings"));
}

void ImportCommands::editPieCharts()
{
    editRegionSettings<TfrmImportPieChart>(mShell, QStringLiteral("Edit the Pie Chart Data"));
}

void ImportCommands::joinRegions()
{
    if (!mShell.document())
        return;
    JoinRegionsDialog dialog(mShell.document(), mShell.shellWindow());
    dialog.exec();
}

void ImportCommands::importMarkers()
{
    MapDocument *document = mShell.document();
    if (!document)
        return;
    const TcvMap &map = document->userMap().map;
    TfrmImportMarker grid(mContext, map.marker, map.categorylegend.categoryitems,
                          mShell.shellWindow());
    const bool added = grid.exec() == QDialog::Accepted;
    if (added) {
        // An empty icon path keeps the one remembered from before.
        if (!grid.lastIconPath().isEmpty())
            mLastIconPath = grid.lastIconPath();
        TcvUserMap after = document->userMap();
        after.map.marker = grid.markers();
        replaceMap(document, QStringLiteral("Import Markers"), after);
    }
    // Runs on cancel too, so the pointer tool comes back either way.
    finishMarkers(added);
}

void ImportCommands::addCities()
{
    MapDocument *document = mShell.document();
    if (!document)
        return;
    TfrmAddCities dialog(mContext, document->userMap().map.marker, mCities, mLastCountry,
                         mLastIconPath, mShell.shellWindow());
    connect(&dialog, &TfrmAddCities::citiesLoaded, this,
            [this](std::shared_ptr<const TcvCityList> cities) { mCities = std::move(cities); });
    const bool added = dialog.exec() == QDialog::Accepted;
    if (added) {
        mLastCountry = dialog.countryCode();
        mLastIconPath = dialog.iconPath();
        TcvUserMap after = document->userMap();
        after.map.marker = dialog.markers();
        replaceMap(document, QStringLiteral("Add Markers by Cities"), after);
    }
    finishMarkers(added);
}

void ImportCommands::finishMarkers(bool added)
{
    mShell.action(ActionId::ToolPointer)->trigger();
    MapDocument *document = mShell.document();
    // Dereferenced without a check: both callers return before this when there is no document.
    const TcvMarkerList &markers = document->userMap().map.marker;
    if (!added)
        return;
    mShell.showElementList(ElementKind::Marker);
    document->setSelection(
        markers.Count() > 0
            ? Selection::element(ElementKind::Marker, markers.Items(markers.Count() - 1)->id)
            : Selection::none());
}

void ImportCommands::generateLegend(int legendId)
{
    MapDocument *document = mShell.document();
    if (!document)
        return;
    // A negative id means the selected map legend; anything else selected, or nothing, ends here.
    if (legendId < 0) {
        if (!document->selection().isElement(ElementKind::MapLegend))
            return;
        legendId = document->selection().ids.first();
    }
    if (!document->userMap().map.maplegend.Find(legendId))
        return;
    TfrmMapLegendImport dialog(mShell.shellWindow());
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Looked up again: the page may have been reloaded while the window was open.
    const TcvMapLegendItem *legend = document->userMap().map.maplegend.Find(legendId);
    if (!legend)
        return;
    const GeneratedLegend generated =
        chosen
            ? generateLegendEntries(document->userMap().map, dialog.source(), legend->items.maxId())
            : GeneratedLegend();
    if (generated.entries.isEmpty()) {
        // The window was opened for this legend: the project counts as edited either way.
        document->markModifiedWithoutUndo();
    } else {
        TcvMapLegendItem after = *legend;
        for (const TcvMapLegendKeyItem &entry : generated.entries)
            *after.items.GetOrAdd(entry.id) = entry;
        document->undoStack()->push(
            new ChangeElementCommand<TcvMapLegendItem>(document, ElementKind::MapLegend, after));
    }
    if (!generated.message.isEmpty())
        mShell.showMessage(generated.message);
    // The page is pointed at the last entry only while the same legend is still selected; -1 when
    // it has vanished.
    if (mLegendPage && document->selection().isElement(ElementKind::MapLegend) &&
        document->selection().ids.first() == legendId) {
        const TcvMapLegendItem *shown = document->userMap().map.maplegend.Find(legendId);
        mLegendPage->selectEntry(shown ? shown->items.Count() - 1 : -1);
    }
}
