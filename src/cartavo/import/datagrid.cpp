// SPDX-License-Identifier: GPL-3.0-or-later
#include "datagrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

// Supplies a string table model and a view that edits it. DataGridModel keeps a list of columns,
// each with a title, a width and flags, and rows of text in which each row holds exactly one cell
// per column. The view's edits go through setCell, which signals only when a text really changes.
// Check-box columns store '1' for checked, and the view toggles them on a left click or Space
// rather than through an editor. DataGridView handles copy, paste and Enter outside editing, and
// emits menuRequested for a right click on a menu column.
QString gridMenuHint()
{
    return QStringLiteral("Right Click for more options");
}

DataGridModel::DataGridModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , mColumns(std::move(columns))
{}

void DataGridModel::setRows(Grid rows)
{
    beginResetModel();
    mRows = std::move(rows);
    // Each row is padded with empty cells or cut to the column count, so data and setCell can
    // index any column without a check. With three columns, a row of five keeps its first three
    // cells.
    for (QStringList &row : mRows)
        row.resize(mColumns.size());
    endResetModel();
}

Grid DataGridModel::withHeader() const
{
    Grid grid;
    grid.reserve(mRows.size() + 1);
    QStringList header;
    for (const GridColumn &column : mColumns)
        header.append(column.title);
    // The titles row comes first, followed by the data rows unchanged.
    grid.append(header);
    grid.append(mRows);
    return grid;
}

void DataGridModel::setCell(int row, int column, const QString &text)
{
    // An unchanged text returns without dataChanged, so writing the same text again repaints
    // nothing.
    if (mRows[row][column] == text)
        return;
    mRows[row][column] = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

void DataGridModel::setColumn(int column, const QString &text)
{
    for (QStringList &row : mRows)
        row[column] = text;
    // One signal covers the column's whole range, sent only when there are rows to name.
    if (!mRows.isEmpty())
        emit dataChanged(index(0, column), index(mRows.size() - 1, column));
}

void DataGridModel::insertEmptyRow(int row)
{
    beginInsertRows(QModelIndex(), row, row);
    mRows.insert(row, emptyRow());
    endInsertRows();
}

void DataGridModel::removeDataRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    mRows.removeAt(row);
    endRemoveRows();
}

void DataGridModel::normalizeMultiLineColumns()
{
    for (int c = 0; c < mColumns.size(); ++c) {
        if (!mColumns[c].has(GridColumn::MultiLine))
            continue;
        for (int r = 0; r < mRows.size(); ++r)
            setCell(r, c, normalizeMultiLineText(mRows[r][c]));
    }
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    // As a flat table, only the invalid root index has rows.
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(mColumns.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn &column = mColumns[index.column()];
    const QString &text = mRows[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // Check-box cells show no text; their state comes from CheckStateRole.
        return column.has(GridColumn::CheckBox) ? QVariant() : QVariant(text);
    case Qt::EditRole:
        return text;
    case Qt::CheckStateRole:
        if (column.has(GridColumn::CheckBox))
            return text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        if (column.has(GridColumn::ReadOnly))
            return QColor(0x55, 0x55, 0x55);
        return {};
    case Qt::ToolTipRole:
        if (column.has(GridColumn::Menu))
            return gridMenuHint();
        return {};
    default:
        return {};
    }
}

bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Only EditRole writes are accepted, so a check state sent through setData is refused and
    // check boxes change only through the view's toggle.
    setCell(index.row(), index.column(), value.toString());
    return true;
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return mColumns.at(section).title;
    if (role == Qt::FontRole) {
        QFont font = QApplication::font();
        font.setBold(true);
        return font;
    }
    return {};
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const GridColumn &column = mColumns.at(index.column());
    // Read-only and check-box cells get no editor; check boxes are changed by toggle.
    if (!column.has(GridColumn::ReadOnly) && !column.has(GridColumn::CheckBox))
        flags |= Qt::ItemIsEditable;
    return flags;
}

DataGridView::DataGridView(DataGridModel *model, QWidget *parent)
    : QTableView(parent)
    , mModel(model)
{
    setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setMouseTracking(true);
    verticalHeader()->setMinimumSectionSize(17);
    // Rows have a fixed height: the font height plus 2, but never less than 17 pixels.
    verticalHeader()->setDefaultSectionSize(std::max(17, fontMetrics().height() + 2));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // Each column at least as wide as its title, which the bold header needs.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics titles(bold);
    for (int c = 0; c < model->columns().size(); ++c)
        setColumnWidth(c, std::max(model->column(c).width,
                                   titles.horizontalAdvance(model->column(c).title) + 12));
}

void DataGridView::setCurrentCell(int row, int column)
{
    const QModelIndex cell = mModel->index(row, column);
    setCurrentIndex(cell);
    scrollTo(cell);
}

void DataGridView::commitPendingEdit()
{
    // Outside editing there is nothing to commit.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        // The editor's text is written to the model before the editor closes, so reading the model
        // right after sees what was typed.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DataGridView::toggle(const QModelIndex &index)
{
    // Any text other than '1' counts as unchecked and becomes '1'; a checked cell becomes '0'.
    const bool checked = mModel->cell(index.row(), index.column()) == QLatin1String("1");
    mModel->setCell(index.row(), index.column(),
                    checked ? QStringLiteral("0") : QStringLiteral("1"));
}

void DataGridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    // Keys are handled here only while no editor is open, so copy and paste inside an editor stay
    // with the editor.
    if (current.isValid() && state() != QAbstractItemView::EditingState) {
        const GridColumn &column = mModel->column(current.column());
        if (event->matches(QKeySequence::Copy)) {
            if (column.has(GridColumn::Copy))
                QApplication::clipboard()->setText(
                    mModel->cell(current.row(), current.column()).trimmed());
            // The key is consumed even on a column without the Copy flag, which then copies
            // nothing.
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            if (column.has(GridColumn::Paste) && !column.has(GridColumn::ReadOnly))
                mModel->setCell(current.row(), current.column(),
                                QApplication::clipboard()->text().trimmed());
            return;
        }
        if (event->key() == Qt::Key_Space && column.has(GridColumn::CheckBox)) {
            toggle(current);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter moves one row down in the same column and stays put on the last row.
            setCurrentCell(std::min(current.row() + 1, mModel->rowCount() - 1), current.column());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid()) {
        // A press outside any cell gets the default handling.
        QTableView::mousePressEvent(event);
        return;
    }
    // The pressed cell becomes current first, so a right click also moves the current cell.
    setCurrentIndex(cell);
    const GridColumn &column = mModel->column(cell.column());
    if (event->button() == Qt::LeftButton && column.has(GridColumn::CheckBox)) {
        toggle(cell);
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (column.has(GridColumn::Menu))
            emit menuRequested(cell.row(), cell.column(), event->globalPosition().toPoint());
        // A right click never reaches the base handler, whether or not the column has a menu.
        return;
    }
    QTableView::mousePressEvent(event);
}
