// SPDX-License-Identifier: GPL-3.0-or-later
#include "markergrid.h"

#include "choosers/markericondialog.h"
#include "context/editorcontext.h"
#include "import/datafile.h"
#include "settings/trans.h"
#include "styles/styledialogs.h"

#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order must follow the Column enum (colName to colCategory), because cells are read by those
// indices. Every column can be copied, pasted and has a context menu; the free-text ones also take
// several lines.
QList<GridColumn> markerColumns()
{
    using C = GridColumn;
    const int all = C::Copy | C::Paste | C::Menu;
    return {
        {QStringLiteral("Marker Name"), 100, all | C::MultiLine},
        {QStringLiteral("Latitude"), 60, all},
        {QStringLiteral("Longitude"), 60, all},
        {QStringLiteral("Marker Label"), 100, all | C::MultiLine},
        {QStringLiteral("Label Position"), 85, all | C::MultiLine},
        {QStringLiteral("Icon"), 120, all},
        {QStringLiteral("Icon Size"), 80, all},
        {QStringLiteral("Infobox Content"), 150, all | C::MultiLine},
        {QStringLiteral("Url"), 150, all},
        {QStringLiteral("Url Target"), 70, all},
        {QStringLiteral("Category ID"), 85, all},
    };
}

// Size of an icon from its cell: 16 when the cell holds no number.
double iconSize(const QString &text)
{
    // The text is trimmed first, so " 24 " gives 24, while an empty or non-numeric cell gives 16.
    // Any parsed number is used as it is, zero or negative included.
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    return ok ? size : 16;
}

} // namespace

// The index found in kLabelPositionNames is itself the position value, so that list's order must
// follow the position numbering. A text not found (index below zero) gives lpRight.
int labelPositionOf(const QString &text)
{
    const int index = IndexOfText(text.trimmed(), kLabelPositionNames);
    return index < 0 ? lpRight : index;
}

// The markers and categories are held by value, so the caller's own lists change only if it takes
// markers() back. The window starts with one empty row, the cursor on its name.
TfrmImportMarker::TfrmImportMarker(EditorContext &context, const TcvMarkerList &markers,
                                   const TcvCategoryItemList &categories, QWidget *parent)
    : DataGridWindow(QStringLiteral("TfrmImportMarker"), QStringLiteral("Import Markers"),
                     QStringLiteral("Input/Import Markers using the following methods"),
                     markerColumns(), parent)
    , mContext(context)
    , mMarkers(markers)
    , mCategories(categories)
{
    mSampleSystemFolder = context.folders.systemFolder();
    addNote(QStringLiteral("Note: Paste or Import should include the header title and with the "
                           "same number of columns"));
    addNote(QStringLiteral("Note: Right Click the Cell in Data Grid for more options."));

    addSideButton(
        "btnNew", QStringLiteral("New"), [this] { newRow(); }, 12);
    addSideButton("btnDelete", QStringLiteral("Delete"), [this] { deleteRow(); });
    addSideButton("btnDeleteAll", QStringLiteral("Delete All"), [this] { deleteAll(); });
    addSideButton(
        "btnLabelStyle", QStringLiteral("Marker Label Style"),
        [this] { editMarkerLabelStyle(this, mContext, mLabelStyle); }, 12);

    // Starting with one empty row gives the user a cell to type into straight away.
    clearRows();
    grid()->setCurrentCell(0, colName);
}

void TfrmImportMarker::clearRows()
{
    // Replaces every row with a single row of empty strings, one per column.
    model()->setRows({QStringList(model()->columnCount(), QString())});
}

qint64 TfrmImportMarker::fileSizeLimit() const
{
    return kMarkerDataFileLimit;
}

// Any Text value not handled here gives an empty string.
QString TfrmImportMarker::text(Text which) const
{
    switch (which) {
    case Text::WrongColumns:
        return QStringLiteral("Fail to update! The total number of columns does not match!");
    case Text::Copied:
        return QStringLiteral("Copy successfully to clipboard");
    }
    return {};
}

// Appends an empty row and moves the cursor to it. The cursor keeps its column, or goes to column
// 0 when no cell is current.
void TfrmImportMarker::newRow()
{
    model()->insertEmptyRow(model()->rowCount());
    grid()->setCurrentCell(model()->rowCount() - 1,
                           grid()->currentCell().isValid() ? grid()->currentCell().column() : 0);
}

// Removes the current row, or the last row when no cell is current.
void TfrmImportMarker::deleteRow()
{
    const QModelIndex current = grid()->currentCell();
    const int row = current.isValid() ? current.row() : model()->rowCount() - 1;
    // With one row or fewer, the row is emptied instead of removed, so the grid never ends with
    // zero rows.
    if (model()->rowCount() <= 1) {
        clearRows();
        return;
    }
    model()->removeDataRow(row);
    // The cursor stays at the same row index, clamped to the new end. Deleting row 2 of three
    // leaves two rows, and the cursor goes to min(2, 1) = 1.
    grid()->setCurrentCell(std::min(row, model()->rowCount() - 1),
                           current.isValid() ? current.column() : 0);
}

void TfrmImportMarker::deleteAll()
{
    // Any answer but Yes leaves the rows untouched.
    if (say(QStringLiteral("Are you sure to delete all records?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    clearRows();
}

// Row 0 of the raw lines is the header and is skipped. Every later line becomes one row, each
// field passed through clean. The result replaces every row in the grid, including rows typed in
// before the import. Lines are not checked here for their field count.
void TfrmImportMarker::applyLines(const Grid &rawLines,
                                  const std::function<QString(const QString &)> &clean)
{
    Grid rows;
    bool askAgain = true;
    for (int i = 1; i < rawLines.size(); ++i) {
        QStringList row;
        for (const QString &field : rawLines[i])
            row.append(clean(field));
        rows.append(row);
        // The question comes every 1000 lines, and only when more lines follow. With 2500 lines it
        // asks at 1000 and 2000. With exactly 1001 lines (last index 1000) it never asks. No keeps
        // the rows read so far and drops the rest. YesToAll stops the questions but still steps
        // the progress.
        if (i % 1000 == 0 && i + 1 < rawLines.size()) {
            stepProgress(i);
            if (!askAgain)
                continue;
            const auto answer =
                say(QStringLiteral("%1 records processed, are you sure to continue?").arg(i),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll);
            if (answer == QMessageBox::No)
                break;
            if (answer == QMessageBox::YesToAll)
                askAgain = false;
        }
    }
    model()->setRows(rows);
}

// Each action is connected with this as its context. The closures copy cells, row and column
// because they run after this function has returned.
void TfrmImportMarker::addMenuEntries(QMenu *menu, int row, int column)
{
    DataGridModel *cells = model();
    const auto add = [&](QMenu *to, const QString &text, std::function<void()> effect) {
        QAction *entry = to->addAction(text);
        connect(entry, &QAction::triggered, this, std::move(effect));
    };
    // Builds a closure that writes one fixed text into the clicked cell.
    const auto write = [cells, row, column](const QString &text) {
        return [cells, row, column, text] {
            cells->setCell(row, column, text);
        };
    };
    // The clicked cell's value is read when the entry is triggered, then written into every row of
    // that column.
    add(menu, QStringLiteral("Apply to all"),
        [cells, row, column] { cells->setColumn(column, cells->cell(row, column)); });
    menu->addSeparator();
    switch (column) {
    case colPosition:
        // The caption has its first letter capitalised, but the cell gets the name unchanged,
        // which is the form validate accepts.
        for (const QString &name : kLabelPositionNames) {
            QString caption = name;
            caption[0] = caption[0].toUpper();
            add(menu, caption, write(name));
        }
        break;
    case colIcon:
        // The chosen path is written into the clicked cell and also kept for lastIconPath().
        add(menu, QStringLiteral("Change Icon..."), [this, cells, row, column] {
            TfrmMarkerIcon::open(mContext, this, [this, cells, row, column](const QString &path) {
                mLastIconPath = path;
                cells->setCell(row, column, path);
            });
        });
        break;
    case colSize:
        // Nine entries, 8 to 24 in steps of 2. The cell gets the bare number, which iconSize
        // parses.
        for (int size = 8; size <= 24; size += 2)
            add(menu, QStringLiteral("%1 x %1 pixels").arg(size), write(QString::number(size)));
        break;
    case colTarget:
        addLinkTargetEntries(menu, row, column);
        break;
    case colCategory: {
        QMenu *categories = menu->addMenu(QStringLiteral("Select Category"));
        // Category 0 comes first. validate accepts 0 without looking it up in mCategories.
        add(categories, QStringLiteral("0 - ") + Trans::String(92), write(QStringLiteral("0")));
        for (int i = 0; i < mCategories.Count(); ++i) {
            const TcvCategoryItem *category = mCategories.Items(i);
            add(categories, QStringLiteral("%1 - %2").arg(category->id).arg(category->name),
                write(QString::number(category->id)));
        }
        break;
    }
    default:
        break;
    }
}

void TfrmImportMarker::tidy()
{
    // The base tidy runs first, then trimLastRowCell is applied to the category column, the grid's
    // last column.
    DataGridWindow::tidy();
    trimLastRowCell(colCategory);
}

bool TfrmImportMarker::isBlankRow(int row) const
{
    // A row counts as blank only when every cell is empty after trimming. Such rows are skipped by
    // validate and store, so they never become markers.
    for (const QString &cell : model()->rows().at(row)) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Stops at the first bad cell and returns whatever refuse gives. Along the way it rewrites some
// cells in the grid (position and empty category), and store relies on those rewrites.
bool TfrmImportMarker::validate()
{
    const QString notReal =
        QStringLiteral("The selected cell is not a valid floating point format!\r\nPlease use "
                       "\".\" as decimal separator:\r\n\r\ne.g 45.12");
    const QString outOfRange = QStringLiteral(
        "The selected cell is not a valid longitude/latitude value!\r\nPlease ensure:\r\n\r\n"
        "Latitude in between -90 to 90\r\nLongitude in between -180 to 180");
    DataGridModel *cells = model();
    const QString pageFolder = mContext.pageFolder();
    for (int r = 0; r < cells->rowCount(); ++r) {
        if (isBlankRow(r))
            continue;
        const std::pair<int, double> coordinates[] = {{colLat, 90}, {colLng, 180}};
        for (const auto &[column, limit] : coordinates) {
            const QString text = cells->cell(r, column).trimmed();
            if (!isGridReal(text))
                return refuse(r, column, notReal);
            // The limit is inclusive: a latitude of 90 passes and 90.5 is refused.
            if (std::abs(text.toDouble()) > limit)
                return refuse(r, column, outOfRange);
        }
        // Only the lower-case names are positions; anything else is the usual right.
        if (!kLabelPositionNames.contains(cells->cell(r, colPosition).trimmed()))
            cells->setCell(r, colPosition, QStringLiteral("right"));
        // The icon is named as written, relative to the page folder.
        const QString icon = cells->cell(r, colIcon);
        // The cell is not trimmed. It is appended directly to the page folder, and an empty cell
        // or one naming no existing file refuses the row.
        if (icon.isEmpty() || !QFileInfo(pageFolder + icon).isFile())
            return refuse(r, colIcon,
                          QStringLiteral("The selected cell do not contain a valid icon path!"));
        QString category = cells->cell(r, colCategory).trimmed();
        // An empty category is written back as 0, so store always reads an integer.
        if (category.isEmpty()) {
            category = QStringLiteral("0");
            cells->setCell(r, colCategory, category);
        }
        if (!isGridInteger(category))
            return refuse(r, colCategory,
                          QStringLiteral("The selected cell is not a valid integer value!"));
        const int id = category.toInt();
        // A non-zero id must exist in the category list copied at construction.
        if (id != 0 && !mCategories.Find(id))
            return refuse(r, colCategory,
                          QStringLiteral("The selected cell is not a valid Category ID!"));
    }
    return true;
}

// Meant to run after validate has passed; it parses cells without further checks. New ids continue
// from the largest existing one: maxId 7 with three non-blank rows gives 8, 9 and 10. Blank rows
// use up no id.
void TfrmImportMarker::store()
{
    const DataGridModel *cells = model();
    int id = mMarkers.maxId();
    for (int r = 0; r < cells->rowCount(); ++r) {
        if (isBlankRow(r))
            continue;
        TcvMarkerItem *marker = mMarkers.GetOrAdd(++id);
        marker->name = cells->cell(r, colName);
        marker->lat = cells->cell(r, colLat).trimmed().toDouble();
        marker->lng = cells->cell(r, colLng).trimmed().toDouble();
        marker->icon.path = cells->cell(r, colIcon);
        // The icon is square and anchored at its centre: a size of 24 gives 24 by 24 with anchors
        // -12 and -12.
        const double size = iconSize(cells->cell(r, colSize));
        marker->icon.width = size;
        marker->icon.height = size;
        marker->icon.anchorx = -size / 2;
        marker->icon.anchory = -size / 2;
        // The whole label style is copied first, so the text and position set next override only
        // those two fields.
        marker->label = mLabelStyle;
        marker->label.text = cells->cell(r, colLabel);
        marker->label.position = labelPositionOf(cells->cell(r, colPosition));
        marker->infobox = cells->cell(r, colInfobox);
        marker->link = cells->cell(r, colUrl);
        marker->link_target = cells->cell(r, colTarget);
        marker->categoryid = cells->cell(r, colCategory).trimmed().toInt();
    }
}
