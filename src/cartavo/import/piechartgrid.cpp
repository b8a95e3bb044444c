// SPDX-License-Identifier: GPL-3.0-or-later
#include "piechartgrid.h"

#include "settings/trans.h"

#include <QMenu>

namespace {

// Three read-only columns (id, name, title) come first, then eight editable value columns. Their
// positions match colFirstItem to colLastItem.
QList<GridColumn> pieColumns()
{
    using C = GridColumn;
    QList<GridColumn> columns = {
        {Trans::String(126), 100, C::ReadOnly},
        {Trans::String(127), 160, C::ReadOnly},
        {Trans::String(128), 160, C::ReadOnly},
    };
    for (int i = 1; i <= 8; ++i)
        columns.append({QStringLiteral("Item%1").arg(i), 80, C::Copy | C::Paste | C::Menu});
    return columns;
}

} // namespace

// One row is built per region, in list order, and store relies on that order. The name is looked
// up by region id and left empty when not found.
TfrmImportPieChart::TfrmImportPieChart(const TcvGeometryList &regions, const TcvRegionList &names,
                                       QWidget *parent)
    : DataGridWindow(QStringLiteral("TfrmImportPieChart"),
                     QStringLiteral("Edit the Pie Chart Data"),
                     QStringLiteral("Input/Import Pie Chart Data using the following methods"),
                     pieColumns(), parent)
    , mRegions(regions)
{
    addNote(QStringLiteral(
        "Note: Paste or Import should include the header title and with the same number of "
        "rows/columns"));
    Grid rows;
    rows.reserve(mRegions.Count());
    for (int i = 0; i < mRegions.Count(); ++i) {
        const TcvGeometryItem *region = mRegions.Items(i);
        const TcvRegionItem *name = names.Find(region->id);
        QStringList row = {QString::number(region->id), name ? name->name : QString(),
                           region->title};
        // Always fills exactly eight value cells: "1,2,3" gives 1, 2, 3 and five empty cells.
        // Values past the eighth are dropped.
        const QStringList values = region->pievalue.split(QLatin1Char(','));
        for (int v = 0; v < 8; ++v)
            row.append(region->pievalue.isEmpty() ? QString() : values.value(v));
        rows.append(row);
    }
    model()->setRows(rows);
    if (!rows.isEmpty())
        grid()->setCurrentIndex(model()->index(0, colFirstItem));
}

bool TfrmImportPieChart::lineCountOk(int lineCount) const
{
    // Imported data must hold the header plus exactly one line per region row.
    return lineCount == model()->rowCount() + 1;
}

void TfrmImportPieChart::applyLines(const Grid &rawLines,
                                    const std::function<QString(const QString &)> &clean)
{
    // Only the eight value columns are given as the range applyLinesById may fill.
    applyLinesById(rawLines, clean, colFirstItem, colLastItem);
}

void TfrmImportPieChart::addMenuEntries(QMenu *menu, int row, int column)
{
    DataGridModel *cells = model();
    connect(menu->addAction(QStringLiteral("Reset this column's data to zero")),
            &QAction::triggered, this,
            [cells, column] { cells->setColumn(column, QStringLiteral("0")); });
    connect(menu->addAction(QStringLiteral("Reset this row's data to zero")), &QAction::triggered,
            this, [cells, row] {
                for (int c = colFirstItem; c <= colLastItem; ++c)
                    cells->setCell(row, c, QStringLiteral("0"));
            });
}

void TfrmImportPieChart::tidy()
{
    trimLastRowCell(colLastItem);
}

bool TfrmImportPieChart::validate()
{
    for (int r = 0; r < model()->rowCount(); ++r) {
        for (int c = colFirstItem; c <= colLastItem; ++c) {
            if (!isGridReal(model()->cell(r, c)))
                return refuse(r, c,
                              QStringLiteral("The selected cell is not a valid floating point "
                                             "value, please check and verify!"));
        }
    }
    return true;
}

// Row r is written to region r, so the rows must keep the constructor's order. Each region gets
// all eight trimmed cells joined by commas, empty ones included.
void TfrmImportPieChart::store()
{
    for (int r = 0; r < model()->rowCount() && r < mRegions.Count(); ++r) {
        QStringList values;
        for (int c = colFirstItem; c <= colLastItem; ++c)
            values.append(model()->cell(r, c).trimmed());
        mRegions.Items(r)->pievalue = values.join(QLatin1Char(','));
    }
}
