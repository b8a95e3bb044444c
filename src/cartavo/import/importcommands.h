// SPDX-License-Identifier: GPL-3.0-or-later
// The import commands: the import wizard, the data grids for regions, markers and pie charts,
// Import by Name or Code, markers by cities, and legend entries made from the map. Each
// window edits a copy; its OK is one undoable step.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class EditorContext;
class EditorShell;
class MapLegendPage;
class TcvCityList;

class ImportCommands : public QObject
{
    Q_OBJECT

public:
    // Connects acImportWizard, acImportRegion, acEditRegionPropertiesInDataGrid,
    // acImportMarker, acImportPieChart, acEditPieChartDataInDataGrid, acImportRegionsByKey
    // and the markers by cities tool; owned by the shell's window.
    ImportCommands(EditorShell &shell, EditorContext &context);

    // The legend page shows the entries legend generation adds.
    void setLegendPage(MapLegendPage *page) { mLegendPage = page; }

    void importWizard();
    void editRegions();
    void importMarkers();
    void addCities();
    void editPieCharts();
    void joinRegions();
    // Adds entries made from the map to a legend; the selected legend when id is -1.
    void generateLegend(int legendId = -1);

private:
    // After the marker windows: the pointer tool, and the last new marker shown.
    void finishMarkers(bool added);

    EditorShell &mShell;
    EditorContext &mContext;
    QPointer<MapLegendPage> mLegendPage;
    std::shared_ptr<const TcvCityList> mCities; // read once, on first use
    QString mLastCountry;
    QString mLastIconPath;
};
