// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's heat map, bubble chart and pie chart commands: each opens its dialog on a
// copy of the document's settings and stores the result as one undoable step.
#pragma once

#include <QObject>

class EditorContext;
class TfrmMain;

class VisualisationDialogs : public QObject
{
    Q_OBJECT

public:
    // Connects the window's actions acEditHeatMap, acEditBubbleMap and acEditPieChart.
    VisualisationDialogs(TfrmMain *window, EditorContext &context);

    void editHeatMap();
    void editBubbleMap();
    void editPieChart();

private:
    TfrmMain *mWindow;
    EditorContext &mContext;
};
