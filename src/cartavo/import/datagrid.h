// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the data grids: every cell is text; the column titles are the header row of
// the files and of the clipboard text. A model and a view, so thousands of rows stay quick.
#pragma once

#include "import/datafile.h"

#include <QAbstractTableModel>
#include <QTableView>

struct GridColumn
{
    enum Flag {
        ReadOnly = 0x1,
        CheckBox = 0x2,  // "1" checked, anything else unchecked
        MultiLine = 0x4, // text normalised before copying, exporting and applying
        Copy = 0x8,      // Ctrl+C copies the cell
        Paste = 0x10,    // Ctrl+V replaces the cell
        Menu = 0x20,     // the hint and the context menu
    };

    QString title;
    int width = 80;
    int flags = Copy | Paste;

    bool has(Flag flag) const { return flags & flag; }
};

class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataGridModel(QList<GridColumn> columns, QObject *parent = nullptr);

    const QList<GridColumn> &columns() const { return mColumns; }
    const GridColumn &column(int column) const { return mColumns.at(column); }

    // The data rows (the header is not one of them).
    const Grid &rows() const { return mRows; }
    void setRows(Grid rows);
    // The header row followed by the data rows, as files and the clipboard hold them.
    Grid withHeader() const;

    QString cell(int row, int column) const { return mRows.at(row).at(column); }
    void setCell(int row, int column, const QString &text);
    void setColumn(int column, const QString &text); // every data row
    void insertEmptyRow(int row);
    void removeDataRow(int row);

    // The multi-line text columns with CR, LF and TAB written as files need them.
    void normalizeMultiLineColumns();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList emptyRow() const { return QStringList(mColumns.size(), QString()); }

    QList<GridColumn> mColumns;
    Grid mRows;
};

class DataGridView : public QTableView
{
    Q_OBJECT

public:
    explicit DataGridView(DataGridModel *model, QWidget *parent = nullptr);

    DataGridModel *gridModel() const { return mModel; }
    // Makes a cell current and shows it.
    void setCurrentCell(int row, int column);
    QModelIndex currentCell() const { return currentIndex(); }
    // Ends an edit in progress, keeping what was typed.
    void commitPendingEdit();

signals:
    // A right-button press on a cell of a column with a menu.
    void menuRequested(int row, int column, const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void toggle(const QModelIndex &index);

    DataGridModel *mModel;
};

// "Right Click for more options", the hint over the columns with a menu.
QString gridMenuHint();
