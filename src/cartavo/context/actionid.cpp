// SPDX-License-Identifier: GPL-3.0-or-later
#include "actionid.h"

#include <QtGlobal>

#include <iterator>

namespace {

// In the order of ActionId.
const char *const kNames[] = {
    "acFileNew",
    "acFileNewFromGeometry",
    "acFileOpen",
    "acFileOpenRecent",
    "acFileSave",
    "acFileSaveAs",
    "acFileClose",
    "acFilePublish",
    "acFileExportMapToImage",
    "acFileSharing",
    "acFileShowWizard",
    "acFileUpdateMap",
    "acFileInstallMapPackage",
    "acFileExit",
    "acEditUndo",
    "acEditRedo",
    "acViewRefresh",
    "acViewPreviewInBrowser",
    "acViewFitToWindow",
    "acViewActualSize",
    "acEditMapProperties",
    "acEditPublishSize",
    "acEditMapBackgroundStyle",
    "acEditMapInfoboxStyle",
    "acEditPanAndZoom",
    "acEditZoomSetDefault",
    "acEditZoomRestoreDefault",
    "acEditZoomSetMax",
    "acEditZoomRestoreMax",
    "acEditZoomSetMin",
    "acEditZoomRestoreMin",
    "acEditHeatMap",
    "acEditBubbleMap",
    "acEditPieChart",
    "acEditCategoryLegend",
    "acEditAddCategory",
    "acEditCategoryLegendBackgroundStyle",
    "acEditColorTheme",
    "acEditClearSampleValues",
    "acImportWizard",
    "acImportRegion",
    "acEditRegionPropertiesInDataGrid",
    "acImportMarker",
    "acImportPieChart",
    "acImportRegionsByKey",
    "acEditPieChartDataInDataGrid",
    "acOptionsPreferences",
    "acOptionsFtpSettings",
    "acHelpAbout",
    "acHelpUserguide",
    "acHelpContactSupport",
    "acHelpMoreMaps",
    "acHelpGuide",
    "sbPointer",
    "sbMarker",
    "sbMarkerByCities",
    "sbMapLabel",
    "sbMapPath",
    "sbMapCurve",
    "sbMapPoly",
    "sbMapRect",
    "sbMapLegend",
};
// Only the count is checked; the order of kNames must follow ActionId by hand. For example, the
// fourth name, "acFileOpenRecent", belongs to FileOpenRecent (3).
static_assert(std::size(kNames) == kActionCount, "one name for every action id");

} // namespace

QString actionName(ActionId id)
{
    // The enum's underlying value is used directly as the table index.
    const int index = int(id);
    // This check runs only in debug builds.
    Q_ASSERT_X(index >= 0 && index < kActionCount, "actionName", "unknown action id");
    // Wraps the table's literal, which becomes a QString on return.
    return QLatin1String(kNames[index]);
}
