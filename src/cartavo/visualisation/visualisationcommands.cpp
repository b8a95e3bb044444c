// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisationcommands.h"

#include "chartdialogs.h"
#include "heatmapdialog.h"

#include "bridge/pagebridge.h"
#include "context/editorcontext.h"
#include "context/editorshell.h"
#include "document/commands/elementcommands.h"
#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"
#include "visualisation/classification.h"
#include "visualisation/discreteranges.h"

#include <QAction>

namespace {

// A new map legend with one rectangle entry per band of the discrete heat map, and "No data"
// when regions are left out of it.
std::unique_ptr<TcvMapLegendItem> rangeLegend(const TcvMap &map, const TcvHeatMap &heatMap)
{
    // Without entries no legend is made, and editHeatMap then stores only the heat map change.
    const QList<RangeLegendEntry> entries = rangeLegendEntries(map, heatMap);
    if (entries.isEmpty())
        return nullptr;
    auto legend = std::make_unique<TcvMapLegendItem>();
    // One past the highest existing legend id, with a default name built from it.
    legend->id = map.maplegend.maxId() + 1;
    legend->name = QStringLiteral("Legend %1").arg(legend->id);
    for (int i = 0; i < entries.size(); ++i) {
        // Keys run 1 to n in entry order, one rectangle key per band and for "No data".
        TcvMapLegendKeyItem *entry = legend->items.GetOrAdd(i + 1);
        entry->type = lkRectangle;
        entry->text = entries[i].text;
        entry->fill = entries[i].fill;
    }
    return legend;
}

// The step that stores a dialog's result; none when it equals the document's value, so an
// untouched OK leaves no empty step behind.
template<class T>
QUndoCommand *changeCommand(MapDocument *document, const QString &text, SettingChange change,
                            T &(*field)(TcvUserMap &), const T &after)
{
    // Values are compared by their JSON text, so a result equal to the document's value in every
    // stored field counts as unchanged.
    if (field(document->userMap()).ToJSONText() == after.ToJSONText())
        return nullptr;
    return new ChangeUserMapValue<T>(document, text, change, field, after);
}

// A null command, from changeCommand for an unchanged value, is skipped.
void push(MapDocument *document, QUndoCommand *command)
{
    if (command)
        document->undoStack()->push(command);
}

// These accessors are passed as the field pointer to changeCommand, which reads the document's
// current value through them.
TcvHeatMap &heatMapOf(TcvUserMap &map)
{
    return map.map.heatmap;
}
TcvBubbleMap &bubbleMapOf(TcvUserMap &map)
{
    return map.map.bubblemap;
}
TcvPieChart &pieChartOf(TcvUserMap &map)
{
    return map.map.piechart;
}

} // namespace

// Parented to the shell's window, which owns the object; each row of the table connects one
// action's triggered signal to its handler.
VisualisationCommands::VisualisationCommands(EditorShell &shell, EditorContext &context)
    : QObject(shell.shellWindow())
    , mShell(shell)
    , mContext(context)
{
    const std::pair<ActionId, void (VisualisationCommands::*)()> actions[] = {
        {ActionId::EditHeatMap, &VisualisationCommands::editHeatMap},
        {ActionId::EditBubbleMap, &VisualisationCommands::editBubbleMap},
        {ActionId::EditPieChart, &VisualisationCommands::editPieChart},
    };
    for (const auto &[id, handler] : actions)
        connect(shell.action(id), &QAction::triggered, this, handler);
}

// Does nothing without a document. The preview lambda captures bridge and previewed by reference,
// which holds because exec runs the dialog inside this function.
void VisualisationCommands::editHeatMap()
{
    MapDocument *document = mShell.document();
    if (!document)
        return;
    const TcvMap &map = document->userMap().map;
    TfrmHeatMap dialog(map.heatmap, heatValues(map.geometry), mShell.shellWindow());
    PageBridge *bridge = mShell.bridge();
    bool previewed = false;
    dialog.setPreview([&](const TcvHeatMap &shown) {
        bridge->previewHeatMap(&shown);
        previewed = true;
    });
    // On cancel the page returns to the document's heat map, but only if a preview had replaced
    // it.
    if (dialog.exec() != QDialog::Accepted) {
        if (previewed)
            bridge->previewHeatMap(nullptr);
        return;
    }
    const QString text = QStringLiteral("Heat Map Setting");
    QUndoCommand *change =
        changeCommand(document, text, SettingChange::HeatMap, &heatMapOf, dialog.heatMap());
    std::unique_ptr<TcvMapLegendItem> legend;
    // The legend is built from the document's map, whose heat map is not yet changed, together
    // with the dialog's new heat map.
    if (dialog.addRangeLegend())
        legend = rangeLegend(map, dialog.heatMap());
    // Without a change the page goes back to the document's heat map.
    if (!change && previewed)
        bridge->previewHeatMap(nullptr);
    if (!legend) {
        push(document, change);
        return;
    }
    // The new heat map and its legend are one step.
    QUndoStack *stack = document->undoStack();
    // The macro makes the change, when there is one, and the new legend one undo step; with an
    // unchanged heat map it holds only the added legend.
    stack->beginMacro(text);
    push(document, change);
    stack->push(new AddElementCommand(document, ElementKind::MapLegend, std::move(legend)));
    stack->endMacro();
}

// Same pattern as the heat map command, without a preview: only an accepted, changed result
// becomes an undo step.
void VisualisationCommands::editBubbleMap()
{
    MapDocument *document = mShell.document();
    if (!document)
        return;
    TfrmBubbleMap dialog(document->userMap().map.bubblemap, mContext.folders.systemFolder(),
                         mShell.shellWindow());
    if (dialog.exec() == QDialog::Accepted)
        push(document, changeCommand(document, QStringLiteral("Bubble Chart Setting"),
                                     SettingChange::BubbleMap, &bubbleMapOf, dialog.bubbleMap()));
}

// As for the bubble chart: an accepted, changed setting becomes one undo step.
void VisualisationCommands::editPieChart()
{
    MapDocument *document = mShell.document();
    if (!document)
        return;
    TfrmPieChart dialog(document->userMap().map.piechart, mContext.folders.systemFolder(),
                        mShell.shellWindow());
    if (dialog.exec() == QDialog::Accepted)
        push(document, changeCommand(document, QStringLiteral("Pie Chart Setting"),
                                     SettingChange::PieChart, &pieChartOf, dialog.pieChart()));
}
