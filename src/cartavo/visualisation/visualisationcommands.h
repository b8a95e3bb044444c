// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map, bubble chart and pie chart commands: each opens its dialog on a
// copy of the document's settings and stores the result as one undoable step.
#pragma once

#include <QObject>

class EditorContext;
class EditorShell;

class VisualisationCommands : public QObject
{
    Q_OBJECT

public:
    // Connects acEditHeatMap, acEditBubbleMap and acEditPieChart; owned by the shell's window.
    VisualisationCommands(EditorShell &shell, EditorContext &context);

    void editHeatMap();
    void editBubbleMap();
    void editPieChart();

private:
    EditorShell &mShell;
    EditorContext &mContext;
};
