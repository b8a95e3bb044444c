// SPDX-License-Identifier: GPL-3.0-or-later
// What the region, marker and pie chart grids share: the buttons that import a data file,
// paste from the clipboard, copy all and export, the messages they show, the progress bar,
// and Apply. Each grid says which lines it accepts, how lines land in its rows, its context
// menu and its checks on Apply.
#pragma once

#include "datagrid.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class DataGridWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows a message (an information box with OK) or asks a question with the buttons given;
    // returns the button. Tests answer in place of the user.
    using Prompt = std::function<QMessageBox::StandardButton(const QString &text,
                                                             QMessageBox::StandardButtons)>;

    DataGridModel *model() const { return mModel; }
    DataGridView *grid() const { return mGrid; }
    void setPrompt(Prompt prompt) { mPrompt = std::move(prompt); }

    // The buttons, without their file dialogs.
    void importFile(const QString &fileName);
    void pasteText(const QString &text);
    void copyAll();
    void exportTo(const QString &fileName);
    // Checks the grid; when it passes, writes the rows back and closes with OK.
    void apply();

    // The context menu of a cell, as a right click opens it (empty for other columns).
    void fillMenu(QMenu *menu, int row, int column);

protected:
    enum class Text { WrongColumns, Copied };

    DataGridWindow(const QString &objectName, const QString &caption, const QString &heading,
                   QList<GridColumn> columns, QWidget *parent);

    // Notes under the heading.
    void addNote(const QString &text);
    // A button in the column beside the grid, below the others; gap leaves room above it.
    QPushButton *addSideButton(const char *name, const QString &caption,
                               const std::function<void()> &clicked, int gap = 0);

    // Whether a file or the clipboard may hold this many lines (the header counted).
    virtual bool lineCountOk(int lineCount) const = 0;
    // Largest file read, in bytes; -1 for no limit.
    virtual qint64 fileSizeLimit() const { return -1; }
    // Lines from a file or the clipboard, the header first; clean turns a raw field into the
    // cell text.
    virtual void applyLines(const Grid &rawLines,
                            const std::function<QString(const QString &)> &clean) = 0;
    virtual void addMenuEntries(QMenu *menu, int row, int column) = 0;
    // Checks the rows; on a failure makes the cell current, says why and returns false.
    virtual bool validate() = 0;
    // Writes the rows back into the copy the caller gets.
    virtual void store() = 0;
    // The grid's own spelling of some messages.
    virtual QString text(Text which) const;
    // Runs after the window is on screen and before Apply: the grid's cleanups.
    virtual void tidy() { mModel->normalizeMultiLineColumns(); }

    // Lines land on the first row whose first cell is the line's first field, as written (a
    // quoted id is another text); their fields from firstColumn to lastColumn are cleaned
    // into that row. Lines that match no row are left out.
    void applyLinesById(const Grid &rawLines, const std::function<QString(const QString &)> &clean,
                        int firstColumn, int lastColumn);
    // The link target entries of the context menus, writing into a cell.
    void addLinkTargetEntries(QMenu *menu, int row, int column);

    // A row pasted from a spreadsheet can carry its line break in the last row's last cell:
    // trailing blanks and every CR and LF go.
    void trimLastRowCell(int column);

    QMessageBox::StandardButton say(const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    // Makes a cell current, gives the grid the focus and shows the message.
    bool refuse(int row, int column, const QString &message);

    // The progress of an import: the bar runs to count and hides at finish().
    void startProgress(int count);
    void stepProgress(int done);
    void finishProgress();

    void showEvent(QShowEvent *event) override;

    // Set by the grid whose data file chooser also offers the sample files of this folder.
    QString mSampleSystemFolder;

private:
    void importClicked();
    void exportClicked();
    void openMenu(int row, int column, const QPoint &globalPos);

    DataGridModel *mModel;
    DataGridView *mGrid;
    QVBoxLayout *mNotes;
    QVBoxLayout *mButtonColumn;
    QProgressBar *mProgress;
    Prompt mPrompt;
    bool mShown = false;
};

// Cell tests of Apply, on the text trimmed at both ends.
bool isGridColor(const QString &text); // "#" and six hexadecimal digits
bool isGridInteger(const QString &text);
bool isGridReal(const QString &text); // "." as decimal separator on every locale
