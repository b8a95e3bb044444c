// SPDX-License-Identifier: GPL-3.0-or-later
#include "regiongrid.h"

#include "model/json.h"
#include "settings/trans.h"
#include "widgets/colorchooser.h"

#include <QMenu>
#include <QMessageBox>
#include <QSet>

namespace {

// These are the texts of the two check box columns. store treats only the exact text "1" as true.
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

QString flag(bool on)
{
    return on ? kOne : kZero;
}

// The order must match the column constants used below: id, name and title first, then the
// editable settings, then the two check boxes.
QList<GridColumn> regionColumns()
{
    using C = GridColumn;
    const int value = C::Copy | C::Paste | C::Menu;
    return {
        {Trans::String(115), 80, C::ReadOnly},
        {Trans::String(116), 160, C::ReadOnly | C::Copy},
        {Trans::String(117), 160, C::Copy | C::Paste | C::MultiLine},
        {Trans::String(118), 80, value},
        {Trans::String(119), 80, value},
        {Trans::String(120), 150, value | C::MultiLine},
        {Trans::String(121), 150, value},
        {Trans::String(122), 80, value},
        {Trans::String(123), 60, value},
        {Trans::String(124), 80, value},
        {Trans::String(125), 100, value},
        {Trans::String(129), 100, value | C::CheckBox},
        {QStringLiteral("Hide Region"), 100, value | C::CheckBox},
    };
}

} // namespace

// One row is built per region, in list order, and store writes back by that same index. Missing
// names stay empty.
TfrmImportRegion::TfrmImportRegion(const TcvGeometryList &regions, const TcvRegionList &names,
                                   QWidget *parent)
    : DataGridWindow(QStringLiteral("TfrmImportRegion"), QStringLiteral("Edit the Region Settings"),
                     QStringLiteral("Input/Import Regions Data using the following methods"),
                     regionColumns(), parent)
    , mRegions(regions)
{
    addNote(QStringLiteral(
        "Note: Paste or Import should include the header title and with the same number of "
        "rows/columns"));
    addNote(QStringLiteral("Note: Right Click the Cell in Data Grid for more options."));

    Grid rows;
    rows.reserve(mRegions.Count());
    for (int i = 0; i < mRegions.Count(); ++i) {
        const TcvGeometryItem *region = mRegions.Items(i);
        const TcvRegionItem *name = names.Find(region->id);
        rows.append({QString::number(region->id), name ? name->name : QString(), region->title,
                     ColorToHex(region->fill), ColorToHex(region->fill_mouseover), region->infobox,
                     region->link, region->link_target, QString::number(region->group),
                     numberText(region->heatvalue), numberText(region->bubblevalue),
                     flag(region->disableHeatMap), flag(region->hidden)});
    }
    model()->setRows(rows);
    // This snapshot of the rows as first shown lets chooseJoin tell whether the user has edited
    // anything.
    mShownRows = rows;
    if (!rows.isEmpty())
        grid()->setCurrentIndex(model()->index(0, colTitle));
    addSideButton(
        "btnImportByKey", QStringLiteral("Import by Name or Code..."), [this] { chooseJoin(); },
        12);
    addSideButton("btnClearSampleValues", QStringLiteral("Clear Sample Values"),
                  [this] { clearSampleValues(); });
}

// Every region out of the data: no heat value (left out of the heat map), no bubble, no
// group; the pie values, which this grid does not show, go with them on Apply.
void TfrmImportRegion::clearSampleValues()
{
    DataGridModel *cells = model();
    for (const int column : {int(colGroup), int(colHeat), int(colBubble)})
        cells->setColumn(column, kZero);
    cells->setColumn(colDisableHeatMap, kOne);
    // The flag only takes effect in store, so the pie values are cleared only if the grid is then
    // applied.
    mClearPies = true;
}

bool TfrmImportRegion::lineCountOk(int lineCount) const
{
    // Imported data must hold the header plus exactly one line per region row.
    return lineCount == model()->rowCount() + 1;
}

void TfrmImportRegion::applyLines(const Grid &rawLines,
                                  const std::function<QString(const QString &)> &clean)
{
    // Region ids are compared as text, so a line with "07" does not name the region shown as "7".
    // With 50 regions and 48 named, the question reports 2. With none missing, or any answer but
    // Yes, the missing rows keep their values.
    applyLinesById(rawLines, clean, colTitle, colHidden);
    // A region the lines do not name would keep its values, the template's samples among
    // them, beside the file's data.
    QSet<QString> named;
    for (int i = 1; i < rawLines.size(); ++i)
        named.insert(rawLines[i].value(0));
    DataGridModel *cells = model();
    QList<int> missing;
    for (int r = 0; r < cells->rowCount(); ++r) {
        if (!named.contains(cells->cell(r, colId)))
            missing.append(r);
    }
    if (missing.isEmpty() ||
        say(QStringLiteral("%1 regions have no line in the data. Leave them out of the heat "
                           "map, bubble chart and group highlight?\n\nNo keeps their current "
                           "values.")
                .arg(missing.size()),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // This does what clearSampleValues does, but only for the unnamed rows, and it leaves the pie
    // values alone.
    for (const int r : std::as_const(missing)) {
        for (const int column : {int(colGroup), int(colHeat), int(colBubble)})
            cells->setCell(r, column, kZero);
        cells->setCell(r, colDisableHeatMap, kOne);
    }
}

void TfrmImportRegion::addMenuEntries(QMenu *menu, int row, int column)
{
    DataGridModel *cells = model();
    const auto add = [&](const QString &text, std::function<void()> effect) {
        QAction *entry = menu->addAction(text);
        connect(entry, &QAction::triggered, this, std::move(effect));
    };
    if (column == colFill || column == colHighlight) {
        add(QStringLiteral("Change Color..."), [this, cells, row, column] {
            // A cancelled chooser returns no value and leaves the cell unchanged.
            const QColor current = toQColor(ColorFromHex(cells->cell(row, column).trimmed()));
            if (const auto chosen = chooseColor(this, current))
                cells->setCell(row, column, ColorToHex(toTColor(*chosen)));
        });
    }
    if (column == colGroup || column == colHeat || column == colBubble)
        add(QStringLiteral("Reset all to zero"),
            [cells, column] { cells->setColumn(column, kZero); });
    // Copies the whole column, row by row, when the entry is triggered.
    const auto copyColumn = [cells](int from, int to) {
        return [cells, from, to] {
            for (int r = 0; r < cells->rowCount(); ++r)
                cells->setCell(r, to, cells->cell(r, from));
        };
    };
    if (column == colBubble)
        add(QStringLiteral("Copy Value From Heat Map Data"), copyColumn(colHeat, colBubble));
    if (column == colHeat)
        add(QStringLiteral("Copy Value From Bubble Chart Data"), copyColumn(colBubble, colHeat));
    if (column == colTarget)
        addLinkTargetEntries(menu, row, column);
    // These entries appear for every column from the fill colour on, that is, for all but id, name
    // and title.
    if (column >= colFill) {
        menu->addSeparator();
        add(QStringLiteral("Apply to all"),
            [cells, row, column] { cells->setColumn(column, cells->cell(row, column)); });
        // Does nothing when the clicked row's group is 0 or not a number. Otherwise it copies the
        // value to rows whose group cell has the same text: group "3" matches "3" but not " 3".
        add(QStringLiteral("Apply to group"), [cells, row, column] {
            const QString group = cells->cell(row, colGroup);
            bool ok = false;
            if (group.toInt(&ok) == 0 || !ok)
                return;
            const QString text = cells->cell(row, column);
            for (int r = 0; r < cells->rowCount(); ++r) {
                if (cells->cell(r, colGroup) == group)
                    cells->setCell(r, column, text);
            }
        });
    }
}

bool TfrmImportRegion::validate()
{
    const QString badColor =
        QStringLiteral("The selected cell is not a valid color format, please check and verify!");
    const QString badInteger =
        QStringLiteral("The selected cell is not a valid integer value, please check and verify!");
    const QString badReal = QStringLiteral(
        "The selected cell is not a valid floating point value, please check and verify!");
    // Each column is paired with its check. The first failing cell, row by row, is refused, and
    // its message is picked by comparing the check's function pointer.
    const std::pair<int, bool (*)(const QString &)> tests[] = {
        {colFill, isGridColor},     {colHighlight, isGridColor}, {colGroup, isGridInteger},
        {colHeat, isGridReal},      {colBubble, isGridReal},     {colDisableHeatMap, isGridInteger},
        {colHidden, isGridInteger},
    };
    const DataGridModel *cells = model();
    for (int r = 0; r < cells->rowCount(); ++r) {
        for (const auto &[column, test] : tests) {
            if (test(cells->cell(r, column)))
                continue;
            const QString &message = test == isGridColor     ? badColor
                                     : test == isGridInteger ? badInteger
                                                             : badReal;
            return refuse(r, column, message);
        }
    }
    return true;
}

// Text fields are stored untrimmed and numeric ones trimmed. The check boxes are true only for the
// exact text "1". Rows beyond the region count are ignored.
void TfrmImportRegion::store()
{
    const DataGridModel *cells = model();
    for (int r = 0; r < cells->rowCount() && r < mRegions.Count(); ++r) {
        TcvGeometryItem *region = mRegions.Items(r);
        const auto cell = [&](int column) {
            return cells->cell(r, column).trimmed();
        };
        region->title = cells->cell(r, colTitle);
        region->fill = ColorFromHex(cell(colFill));
        region->fill_mouseover = ColorFromHex(cell(colHighlight));
        region->infobox = cells->cell(r, colInfobox);
        region->link = cells->cell(r, colLink);
        region->link_target = cells->cell(r, colTarget);
        region->group = cell(colGroup).toInt();
        region->heatvalue = cell(colHeat).toDouble();
        region->bubblevalue = cell(colBubble).toDouble();
        region->disableHeatMap = cells->cell(r, colDisableHeatMap) == kOne;
        region->hidden = cells->cell(r, colHidden) == kOne;
        if (mClearPies)
            region->pievalue.clear();
    }
}

// Asks only when the rows differ from the snapshot taken at construction. Yes, or no edits, sets
// mJoinChosen and closes the grid through reject, so nothing is stored.
void TfrmImportRegion::chooseJoin()
{
    // The join works on the map itself, so the grid's own changes would be lost.
    if (model()->rows() != mShownRows &&
        say(QStringLiteral("Close the data grid without applying its changes?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    mJoinChosen = true;
    reject();
}
