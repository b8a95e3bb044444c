// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the main window by a typed id: features ask the shell for an action by
// one of these, so a misspelt command is a compile error rather than a silent no-op.
#pragma once

#include <QString>

#include <functional>

class QAction;

enum class ActionId {
    FileNew,
    FileNewFromGeometry,
    FileOpen,
    FileOpenRecent,
    FileSave,
    FileSaveAs,
    FileClose,
    FilePublish,
    FileExportMapToImage,
    FileSharing,
    FileShowWizard,
    FileUpdateMap,
    FileInstallMapPackage,
    FileExit,
    EditUndo,
    EditRedo,
    ViewRefresh,
    ViewPreviewInBrowser,
    ViewFitToWindow,
    ViewActualSize,
    EditMapProperties,
    EditPublishSize,
    EditMapBackgroundStyle,
    EditMapInfoboxStyle,
    EditPanAndZoom,
    EditZoomSetDefault,
    EditZoomRestoreDefault,
    EditZoomSetMax,
    EditZoomRestoreMax,
    EditZoomSetMin,
    EditZoomRestoreMin,
    EditHeatMap,
    EditBubbleMap,
    EditPieChart,
    EditCategoryLegend,
    EditAddCategory,
    EditCategoryLegendBackgroundStyle,
    EditColorTheme,
    EditClearSampleValues,
    ImportWizard,
    ImportRegion,
    EditRegionPropertiesInDataGrid,
    ImportMarker,
    ImportPieChart,
    ImportRegionsByKey,
    EditPieChartDataInDataGrid,
    OptionsPreferences,
    OptionsFtpSettings,
    HelpAbout,
    HelpUserguide,
    HelpContactSupport,
    HelpMoreMaps,
    HelpGuide,
    ToolPointer,
    ToolMarker,
    ToolMarkerByCities,
    ToolMapLabel,
    ToolMapPath,
    ToolMapCurve,
    ToolMapPoly,
    ToolMapRect,
    ToolMapLegend,
};

// The number of ids; the shell's table has one row for each.
inline constexpr int kActionCount = int(ActionId::ToolMapLegend) + 1;

// The action's object name ("acFileNew", "sbMarker"), which menus, tests and the translator
// use.
QString actionName(ActionId id);

// How a panel finds the shell's actions without knowing the shell.
using ActionLookup = std::function<QAction *(ActionId)>;
