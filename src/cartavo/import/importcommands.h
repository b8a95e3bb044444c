// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's import commands: the import wizard and the data grids for regions,
// markers and pie charts, markers by cities, and legend entries made from the map. Each
// window edits a copy; its OK is one undoable step.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class EditorContext;
class MapLegendPage;
class TcvCityList;
class TfrmMain;

class ImportDialogs : public QObject
{
    Q_OBJECT

public:
    // Connects acImportWizard, acImportRegion, acEditRegionPropertiesInDataGrid,
    // acImportMarker, acImportPieChart, acEditPieChartDataInDataGrid and the markers by
    // cities tool.
    // tell shows a message to the user.
    ImportDialogs(TfrmMain *window, EditorContext &context,
                  std::function<void(const QString &)> tell);

    // The legend page shows the entries legend generation adds.
    void setLegendPage(MapLegendPage *page) { mLegendPage = page; }

    void importWizard();
    void editRegions();
    void importMarkers();
    void addCities();
    void editPieCharts();
    // Adds entries made from the map to a legend; the selected legend when id is -1.
    void generateLegend(int legendId = -1);

private:
    // After the marker windows: the pointer tool, and the last new marker shown.
    void finishMarkers(bool added);

    TfrmMain *mWindow;
    EditorContext &mContext;
    std::function<void(const QString &)> mTell;
    QPointer<MapLegendPage> mLegendPage;
    std::shared_ptr<const TcvCityList> mCities; // read once, on first use
    QString mLastCountry;
    QString mLastIconPath;
};
