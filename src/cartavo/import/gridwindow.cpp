// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridwindow.h"

#include "datafilechooser.h"

#include "context/windowtranslator.h"
#include "settings/trans.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Cleans pasted fields: the clipboard path of pasteText hands this to applyLines where a file
// import hands it CleanField, so a pasted cell loses only its blanks at both ends.
QString trimmedCell(const QString &text)
{
    return text.trimmed();
}

} // namespace

bool isGridColor(const QString &text)
{
    // Trimmed first, so " #1a2B3c " passes; the length test of seven then leaves just "#" and six
    // digits, and "#12345" or "#1234567" fail.
    const QString color = text.trimmed();
    if (color.size() != 7 || color[0] != QLatin1Char('#'))
        return false;
    for (int i = 1; i < 7; ++i) {
        // Each of the six characters after "#" must be a digit or a letter a to f in either case;
        // "#12g456" fails at its fourth character.
        const char16_t c = color[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

bool isGridInteger(const QString &text)
{
    bool ok = false;
    // Base 10 only, so "0x10" fails; QString::toInt also reports failure for a value outside the
    // int range, so "3000000000" is refused.
    text.trimmed().toInt(&ok, 10);
    return ok;
}

bool isGridReal(const QString &text)
{
    // QString reads numbers the C way whatever the locale: "1,5" is not a number.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A parse that succeeds can still yield an infinity or NaN, which the finiteness check
    // refuses.
    return ok && std::isfinite(value);
}

DataGridWindow::DataGridWindow(const QString &objectName, const QString &caption,
                               const QString &heading, QList<GridColumn> columns, QWidget *parent)
    : QDialog(parent)
    , mModel(new DataGridModel(std::move(columns), this))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    mGrid = new DataGridView(mModel, this);
    mGrid->setObjectName(QStringLiteral("grdData"));

    auto *headingLabel = new QLabel(heading, this);
    headingLabel->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = headingLabel->font();
    bold.setBold(true);
    headingLabel->setFont(bold);
    mNotes = new QVBoxLayout;
    mNotes->setSpacing(2);

    auto *buttons = new QWidget(this);
    mButtonColumn = new QVBoxLayout(buttons);
    mButtonColumn->setContentsMargins(0, 0, 0, 0);
    mButtonColumn->addStretch();
    // The stretch added just above keeps every side button inserted before it, so the buttons
    // stack at the top of the column.
    addSideButton("btnImport", QStringLiteral("Import Data File"), [this] { importClicked(); });
    addSideButton("btnPaste", QStringLiteral("Paste from clipboard"),
                  [this] { pasteText(QApplication::clipboard()->text()); });
    addSideButton("btnCopy", QStringLiteral("Copy all to clipboard"), [this] { copyAll(); });
    addSideButton("btnExport", QStringLiteral("Export Data File"), [this] { exportClicked(); });

    auto *box = new QDialogButtonBox(this);
    QPushButton *applyButton =
        box->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    applyButton->setObjectName(QStringLiteral("btnApply"));
    QPushButton *cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off no button becomes the dialog's default, so pressing Enter while
    // editing a cell does not press Apply.
    applyButton->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(applyButton, &QPushButton::clicked, this, &DataGridWindow::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    mProgress = new QProgressBar(this);
    mProgress->setObjectName(QStringLiteral("pbImport"));
    mProgress->setTextVisible(false);
    mProgress->hide();

    auto *middle = new QHBoxLayout;
    middle->addWidget(mGrid, 1);
    middle->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addLayout(mNotes);
    layout->addLayout(middle, 1);
    layout->addWidget(box);
    layout->addWidget(mProgress);

    connect(mGrid, &DataGridView::menuRequested, this, &DataGridWindow::openMenu);
    resize(1000, 600);
}

QPushButton *DataGridWindow::addSideButton(const char *name, const QString &caption,
                                           const std::function<void()> &clicked, int gap)
{
    // The stretch is always the last item. With only the stretch, count() is 1, so a gap goes at
    // index 0 and the button then goes at count() - 1, after the gap and still before the stretch.
    const int beforeStretch = mButtonColumn->count() - 1;
    if (gap > 0)
        mButtonColumn->insertSpacing(beforeStretch, gap);
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    mButtonColumn->insertWidget(mButtonColumn->count() - 1, button);
    connect(button, &QPushButton::clicked, this, clicked);
    return button;
}

void DataGridWindow::addNote(const QString &text)
{
    auto *note = new QLabel(text, this);
    note->setWordWrap(true);
    mNotes->addWidget(note);
}

QString DataGridWindow::text(Text which) const
{
    switch (which) {
    case Text::WrongColumns:
        return QStringLiteral("Fail to update! The total number of colums does not match!");
    case Text::Copied:
        return QStringLiteral("Copy successfully to clipboard!");
    }
    // Reached only for a value outside the two enumerators.
    return {};
}

QMessageBox::StandardButton DataGridWindow::say(const QString &text,
                                                QMessageBox::StandardButtons buttons)
{
    // A prompt set by setPrompt answers in place of every message box, so no dialog opens.
    if (mPrompt)
        return mPrompt(text, buttons);
    // Exactly Ok gives an information box; any other button set is asked as a question and the
    // chosen button is returned.
    if (buttons == QMessageBox::Ok)
        return QMessageBox::information(this, windowTitle(), text);
    return QMessageBox::question(this, windowTitle(), text, buttons);
}

void DataGridWindow::applyLinesById(const Grid &rawLines,
                                    const std::function<QString(const QString &)> &clean,
                                    int firstColumn, int lastColumn)
{
    // Works on a copy and hands it back with one setRows at the end.
    Grid rows = mModel->rows();
    // The first row of each id, as a search from the top would find it.
    QHash<QString, int> rowOf;
    // Walking from the bottom lets earlier rows overwrite later ones: for ids "a", "b", "a" in
    // rows 0 to 2, "a" ends mapped to 0. Every row must have a column 0.
    for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r)
        rowOf.insert(rows[r][0], r);
    // Starts at 1 to skip the header line. An empty line looks up the empty id through value(0).
    for (int i = 1; i < rawLines.size(); ++i) {
        const QStringList &line = rawLines[i];
        const auto found = rowOf.constFind(line.value(0));
        if (found != rowOf.constEnd()) {
            // Stops at the line's last field, so a short line fills only the columns it has.
            for (int c = firstColumn; c <= lastColumn && c < line.size(); ++c)
                rows[*found][c] = clean(line[c]);
        }
        // The bar moves once every 256 lines, not on each one.
        if (i % 256 == 0)
            stepProgress(i);
    }
    mModel->setRows(rows);
}

void DataGridWindow::addLinkTargetEntries(QMenu *menu, int row, int column)
{
    // "Same Frame" writes an empty target.
    const std::pair<const char *, QString> targets[] = {
        {"New Window ( _blank )", QStringLiteral("_blank")},
        {"Same Frame ( _self )", QString()},
        {"Parent Frame ( _parent )", QStringLiteral("_parent")},
        {"Root Frame ( _top )", QStringLiteral("_top")},
    };
    for (const auto &[caption, target] : targets) {
        connect(menu->addAction(QLatin1String(caption)), &QAction::triggered, this,
                [this, row, column, target = target] { mModel->setCell(row, column, target); });
    }
}

void DataGridWindow::trimLastRowCell(int column)
{
    const int last = mModel->rowCount() - 1;
    // An empty grid has no last row, so nothing happens.
    if (last < 0)
        return;
    QString cell = mModel->cell(last, column);
    // Every CR and LF goes, wherever it is in the cell; then trailing spaces, tabs and other codes
    // up to 0x20 are chopped: "abc \r\n" becomes "abc".
    cell.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    while (!cell.isEmpty() && cell.back().unicode() <= 0x20)
        cell.chop(1);
    mModel->setCell(last, column, cell);
}

bool DataGridWindow::refuse(int row, int column, const QString &message)
{
    mGrid->setCurrentCell(row, column);
    mGrid->setFocus();
    say(message);
    // Always false, so validate can return refuse(...) directly.
    return false;
}

void DataGridWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // tidy runs only on the first show, not each time the dialog is shown again.
    if (mShown)
        return;
    mShown = true;
    // The zero-delay timer runs tidy from the event loop, after the window is on screen.
    QTimer::singleShot(0, this, [this] { tidy(); });
}

void DataGridWindow::startProgress(int count)
{
    // The whole dialog is disabled until finishProgress enables it again.
    setEnabled(false);
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
    mProgress->setRange(0, std::max(count, 1));
    mProgress->setValue(0);
    mProgress->show();
}

void DataGridWindow::stepProgress(int done)
{
    mProgress->setValue(done);
}

void DataGridWindow::finishProgress()
{
    mProgress->hide();
    setEnabled(true);
}

void DataGridWindow::importClicked()
{
    TfrmImportDataFile chooser(mSampleSystemFolder, this);
    if (chooser.exec() == QDialog::Accepted)
        importFile(chooser.fileName());
}

void DataGridWindow::importFile(const QString &fileName)
{
    QFile file(fileName);
    // The size is read from the path before the file is opened.
    if (fileSizeLimit() >= 0 && file.size() > fileSizeLimit()) {
        say(QStringLiteral("We recommend the datafile to be under 2MB in size."));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("Fail to update! This is not a valid unicode text format file"));
        return;
    }
    const QByteArray bytes = file.readAll();
    switch (CheckDataFile(
        bytes, [this](int lines) { return lineCountOk(lines); },
        static_cast<int>(mModel->columns().size()))) {
    case dfNotUnicode:
        say(QStringLiteral("Fail to update! This is not a valid unicode text format file"));
        return;
    case dfWrongLineCount:
        say(QStringLiteral("Fail to update! The total number of rows does not match!"));
        return;
    case dfWrongFieldCount:
        say(text(Text::WrongColumns));
        return;
    case dfValid:
        break;
    }
    Grid lines;
    // DecodeDataFile is dereferenced only after CheckDataFile returned dfValid for the same bytes.
    for (const QString &line : dataFileLines(*DecodeDataFile(bytes)))
        lines.append(dataFileFields(line));
    // One less than the line count, because the header is not stepped.
    startProgress(static_cast<int>(lines.size()) - 1);
    applyLines(lines, CleanField);
    finishProgress();
    say(QStringLiteral("The data is updated successfully!"));
}

void DataGridWindow::pasteText(const QString &text)
{
    const int columns = static_cast<int>(mModel->columns().size());
    switch (checkClipboardText(
        text, [this](int lines) { return lineCountOk(lines); }, columns)) {
    case dfWrongLineCount:
        say(QStringLiteral("Fail to update! The total number of rows does not match!"));
        return;
    case dfWrongFieldCount:
        say(QStringLiteral("Fail to update! The total number of columns does not match!"));
        return;
    // Anything but the two counted failures goes on to apply the lines.
    default:
        break;
    }
    Grid lines;
    for (const QString &line : clipboardLines(text))
        lines.append(dataFileFields(line));
    applyLines(lines, trimmedCell);
    say(QStringLiteral("The data is updated successfully!"));
}

void DataGridWindow::copyAll()
{
    // Changes the model itself, so the cells keep their normalised text after the copy.
    mModel->normalizeMultiLineColumns();
    QApplication::clipboard()->setText(GridToClipboardText(mModel->withHeader()));
    say(text(Text::Copied));
}

void DataGridWindow::exportClicked()
{
    const QString fileName = QFileDialog::getSaveFileName(this, windowTitle(), QString(),
                                                          qtFileFilter(Trans::Filter(4)));
    // An empty name is a cancelled save dialog.
    if (!fileName.isEmpty())
        exportTo(fileName);
}

void DataGridWindow::exportTo(const QString &fileName)
{
    mModel->normalizeMultiLineColumns();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(EncodeDataFile(mModel->withHeader())) < 0 || !file.flush()) {
        // Saying "successfully" over a file that was not written would lose the user's data.
        say(QStringLiteral("Cannot write %1").arg(fileName));
        return;
    }
    say(QStringLiteral("Export successfully to %1").arg(fileName));
}

void DataGridWindow::apply()
{
    // The text in an open editor reaches the model first, so tidy and validate see it.
    mGrid->commitPendingEdit();
    tidy();
    // On a failure the dialog stays open and nothing is stored.
    if (!validate())
        return;
    store();
    accept();
}

void DataGridWindow::fillMenu(QMenu *menu, int row, int column)
{
    // Rows outside the grid give an empty menu; the column index must be valid, since column()
    // uses at().
    if (row >= 0 && row < mModel->rowCount() && mModel->column(column).has(GridColumn::Menu))
        addMenuEntries(menu, row, column);
}

void DataGridWindow::openMenu(int row, int column, const QPoint &globalPos)
{
    QMenu menu(this);
    fillMenu(&menu, row, column);
    // A menu with no entries is not shown at all.
    if (!menu.isEmpty())
        menu.exec(globalPos);
}
