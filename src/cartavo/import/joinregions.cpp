// SPDX-License-Identifier: GPL-3.0-or-later
#include "joinregions.h"

#include "base/files.h"
#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// How many data rows below the header the preview grid shows; a file with only a header shows
// none.
constexpr int kPreviewRows = 8;
// Unmatched rows shown with a region to pick; the rest are counted.
constexpr int kListedRows = 500;
// Beyond this many changed regions the page is redrawn from the file in one go.
constexpr int kRegionStatementLimit = 100;

// Pairs a join field with its label. The order of kFieldLabels is the order of the "Import into"
// combos and of mValueColumns; the label is also a header title that fillColumnChoices accepts for
// that field.
struct FieldLabel
{
    JoinField field;
    const char *label;
};
const FieldLabel kFieldLabels[] = {
    {JoinField::Title, "Title / Abbreviation"},    {JoinField::Fill, "Normal Color"},
    {JoinField::FillMouseover, "Highlight Color"}, {JoinField::HeatValue, "Heat Map Data"},
    {JoinField::BubbleValue, "Bubble Chart Data"}, {JoinField::Group, "Group ID"},
    {JoinField::Link, "Link To Web Address"},
};

// A linear search over kFieldLabels; a field missing from the table gets an empty label.
QString fieldLabel(JoinField field)
{
    for (const FieldLabel &entry : kFieldLabels) {
        if (entry.field == field)
            return QString::fromUtf8(entry.label);
    }
    return {};
}

// The matcher's regions come from this one read of the page's map data file, named by the
// project's MapId, when the dialog is built. Later changes to that file are not seen until the
// dialog is opened again.
QList<JoinRegion> documentRegions(const MapDocument *document)
{
    QList<JoinRegion> regions;
    const TcvProject &project = document->project();
    loadJoinRegions(MapDataFileName(document->pageFolder(), project.MapId, false), regions);
    return regions;
}

QString encodingName(const TableFormat &format)
{
    // Both UTF-16 byte orders are shown under one name, since the byte order does not matter to
    // the user.
    switch (format.encoding) {
    case TableEncoding::Utf16Le:
    case TableEncoding::Utf16Be:
        return QStringLiteral("UTF-16");
    case TableEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TableEncoding::Latin1:
        return QStringLiteral("Latin-1");
    }
    return {};
}

QString separatorName(QChar separator)
{
    switch (separator.unicode()) {
    case u'\t':
        return QStringLiteral("tabs");
    case u';':
        return QStringLiteral("semicolons");
    case u',':
        return QStringLiteral("commas");
    case u'|':
        return QStringLiteral("bars");
    default:
        // Any other separator is shown in quotes, so a colon reads as ":" in the status line.
        return QStringLiteral("\"%1\"").arg(separator);
    }
}

} // namespace

JoinRegionsDialog::JoinRegionsDialog(MapDocument *document, QWidget *parent)
    : QDialog(parent)
    , mDocument(document)
    , mMatcher(documentRegions(document))
{
    setObjectName(QStringLiteral("frmJoinRegions"));
    setWindowTitle(QStringLiteral("Import by Name or Code"));
    auto *column = new QVBoxLayout(this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Data file:"), this));
    mFile = new QLineEdit(this);
    mFile->setObjectName(QStringLiteral("edDataFile"));
    mFile->setPlaceholderText(QStringLiteral("Type or paste a path and press Enter, or browse"));
    fileRow->addWidget(mFile, 1);
    auto *browse = new QPushButton(QStringLiteral("Browse..."), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    fileRow->addWidget(browse);
    column->addLayout(fileRow);
    mFileStatus = new QLabel(
        QStringLiteral("A table with a header line: CSV, semicolon- or tab-separated text, "
                       "UTF-8 or UTF-16."),
        this);
    mFileStatus->setObjectName(QStringLiteral("lblFileStatus"));
    mFileStatus->setWordWrap(true);
    column->addWidget(mFileStatus);

    auto *choices = new QHBoxLayout;
    auto *keyBox = new QGroupBox(QStringLiteral("Match rows to regions by"), this);
    auto *keyForm = new QFormLayout(keyBox);
    mKeyColumn = new QComboBox(keyBox);
    mKeyColumn->setObjectName(QStringLiteral("cbKeyColumn"));
    keyForm->addRow(QStringLiteral("Column:"), mKeyColumn);
    mKeyType = new QComboBox(keyBox);
    mKeyType->setObjectName(QStringLiteral("cbKeyType"));
    // Whether the matcher offers ISO alpha-3 codes decides two things: the wording of the alpha-2
    // entry and whether an alpha-3 entry exists at all. Each item's data holds the JoinKeyType as
    // an int, which currentRequest and guessKey read back.
    const bool countryMap = mMatcher.supports(JoinKeyType::Iso3);
    mKeyType->addItem(QStringLiteral("Region name"), int(JoinKeyType::Name));
    mKeyType->addItem(QStringLiteral("Region ID"), int(JoinKeyType::Id));
    if (mMatcher.supports(JoinKeyType::Iso2))
        mKeyType->addItem(countryMap ? QStringLiteral("ISO 3166 alpha-2 code")
                                     : QStringLiteral("Two-letter code"),
                          int(JoinKeyType::Iso2));
    if (countryMap)
        mKeyType->addItem(QStringLiteral("ISO 3166 alpha-3 code"), int(JoinKeyType::Iso3));
    keyForm->addRow(QStringLiteral("Holding:"), mKeyType);
    mDecimal = new QComboBox(keyBox);
    mDecimal->setObjectName(QStringLiteral("cbDecimalMark"));
    // The item data is read back as JoinRequest::decimalComma: false for a point, true for a
    // comma.
    mDecimal->addItem(QStringLiteral("Point (1234.5)"), false);
    mDecimal->addItem(QStringLiteral("Comma (1234,5)"), true);
    keyForm->addRow(QStringLiteral("Decimal mark:"), mDecimal);
    choices->addWidget(keyBox, 1);

    auto *valueBox = new QGroupBox(QStringLiteral("Import into"), this);
    auto *valueForm = new QFormLayout(valueBox);
    // One combo per field, in kFieldLabels order. Each combo's object name comes from
    // joinFieldName, and its items are filled once a file is read.
    for (const FieldLabel &entry : kFieldLabels) {
        auto *combo = new QComboBox(valueBox);
        combo->setObjectName(QStringLiteral("cbValue_") + joinFieldName(entry.field));
        valueForm->addRow(QString::fromUtf8(entry.label) + QLatin1Char(':'), combo);
        mValueColumns.append({entry.field, combo});
    }
    // A region the file says nothing about would otherwise keep the template's sample values
    // and pass them off as data.
    mUnmatchedChoice = new QComboBox(valueBox);
    mUnmatchedChoice->setObjectName(QStringLiteral("cbUnmatched"));
    mUnmatchedChoice->addItem(QStringLiteral("Leave them out"), int(JoinUnmatched::LeaveOut));
    mUnmatchedChoice->addItem(QStringLiteral("Keep their current values"),
                              int(JoinUnmatched::Keep));
    mUnmatchedChoice->setToolTip(
        QStringLiteral("Regions without a row in the file: out of the heat map, no bubble, no "
                       "group for the columns imported, or as they are"));
    valueForm->addRow(QStringLiteral("Regions without a row:"), mUnmatchedChoice);
    choices->addWidget(valueBox, 1);
    column->addLayout(choices);

    mPreview = new QTableWidget(this);
    mPreview->setObjectName(QStringLiteral("gridPreview"));
    mPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mPreview->verticalHeader()->setDefaultSectionSize(20);
    mPreview->setMinimumHeight(150);
    column->addWidget(mPreview, 1);

    auto *matchRow = new QHBoxLayout;
    mMatch = new QPushButton(QStringLiteral("Match"), this);
    mMatch->setObjectName(QStringLiteral("btnMatch"));
    mMatch->setEnabled(false);
    matchRow->addWidget(mMatch);
    mSummary = new QLabel(this);
    mSummary->setObjectName(QStringLiteral("lblSummary"));
    mSummary->setWordWrap(true);
    matchRow->addWidget(mSummary, 1);
    column->addLayout(matchRow);

    mReportTabs = new QTabWidget(this);
    mReportTabs->setObjectName(QStringLiteral("tabReport"));
    // Three columns: the row number, the key text as written in the file, and a combo to pick the
    // region for that row.
    mUnmatched = new QTableWidget(0, 3, mReportTabs);
    mUnmatched->setObjectName(QStringLiteral("gridUnmatched"));
    mUnmatched->setHorizontalHeaderLabels(
        {QStringLiteral("Row"), QStringLiteral("In the file"), QStringLiteral("Use region")});
    mUnmatched->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    mUnmatched->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    mUnmatched->verticalHeader()->hide();
    mUnmatched->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mNoData = new QListWidget(mReportTabs);
    mNoData->setObjectName(QStringLiteral("lstNoData"));
    mInvalid = new QListWidget(mReportTabs);
    mInvalid->setObjectName(QStringLiteral("lstLeftOut"));
    mReportTabs->addTab(mUnmatched, QStringLiteral("Rows not matched"));
    mReportTabs->addTab(mNoData, QStringLiteral("Regions without data"));
    mReportTabs->addTab(mInvalid, QStringLiteral("Values left out"));
    // Added as the fourth tab. The tab indexes 0 to 3 are what showReport, refreshCounts and
    // showRepeated set the counted titles on.
    mRepeated = new QTableWidget(0, 2, mReportTabs);
    mRepeated->setObjectName(QStringLiteral("gridRepeated"));
    mRepeated->setHorizontalHeaderLabels({QStringLiteral("Region"), QStringLiteral("Use row")});
    mRepeated->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mRepeated->verticalHeader()->hide();
    mRepeated->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mReportTabs->addTab(mRepeated, QStringLiteral("Regions named twice"));
    mReportTabs->setMinimumHeight(180);
    column->addWidget(mReportTabs, 1);

    auto *buttons = new QDialogButtonBox(this);
    mApply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    mApply->setObjectName(QStringLiteral("btnApply"));
    mApply->setEnabled(false);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    column->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &JoinRegionsDialog::browse);
    // A path typed by hand may use native separators, so they are turned back before reading. An
    // empty or blank path does nothing.
    connect(mFile, &QLineEdit::returnPressed, this, [this] {
        const QString path = mFile->text().trimmed();
        if (!path.isEmpty())
            loadFile(QDir::fromNativeSeparators(path));
    });
    // Changing what happens to regions without a row does not change which rows match. Only the
    // counts are refreshed, and the report stays current.
    connect(mUnmatchedChoice, &QComboBox::currentIndexChanged, this,
            [this] { refreshCounts(false); });
    connect(mMatch, &QPushButton::clicked, this, &JoinRegionsDialog::match);
    connect(mApply, &QPushButton::clicked, this, &JoinRegionsDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any change to the key or to the value columns makes the report stale. Apply is disabled
    // until Match runs again.
    for (QComboBox *combo : {mKeyColumn, mKeyType, mDecimal})
        connect(combo, &QComboBox::currentIndexChanged, this, &JoinRegionsDialog::invalidateReport);
    for (const auto &[field, combo] : std::as_const(mValueColumns))
        connect(combo, &QComboBox::currentIndexChanged, this, &JoinRegionsDialog::invalidateReport);
    resize(860, 720);
}

JoinRegionsDialog::~JoinRegionsDialog() = default;

void JoinRegionsDialog::browse()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Import by Name or Code"), QFileInfo(mFile->text()).path(),
        QStringLiteral("Data files (*.csv *.txt *.tsv *.tab);;All files (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

// The picks for unmatched rows and for repeated regions refer to row numbers of the old file, so
// they are cleared before anything is read.
bool JoinRegionsDialog::loadFile(const QString &path)
{
    mFile->setText(QDir::toNativeSeparators(path));
    mChosen.clear();
    mUseRow.clear();
    mFileWarnings.clear();
    QByteArray bytes;
    const Result read = readWholeFile(path, bytes);
    mTable = read ? readTableFile(bytes) : std::nullopt;
    // On failure the status line gives the read error, or says the bytes are not a table.
    // fillColumnChoices then empties the combos and disables Match because mTable is empty.
    if (!mTable) {
        mFileStatus->setText(read ? QStringLiteral("This file cannot be read as a table.")
                                  : read.message());
        fillColumnChoices();
        return false;
    }
    QString status = QStringLiteral("%1 text separated by %2: %3 rows below the header.")
                         .arg(encodingName(mTable->format), separatorName(mTable->format.separator))
                         .arg(mTable->rows.size() - 1);
    // A row the preview shows oddly is explained before anything is matched.
    mFileWarnings = tableReadWarnings(*mTable);
    for (const QString &warning : std::as_const(mFileWarnings))
        status += QStringLiteral("\nWarning: ") + warning + QLatin1Char('.');
    mFileStatus->setText(status);
    // Semicolon files come from places that write decimal commas.
    mDecimal->setCurrentIndex(mTable->format.separator == u';' ? 1 : 0);
    fillColumnChoices();
    guessKey();
    showPreview();
    return true;
}

void JoinRegionsDialog::fillColumnChoices()
{
    // Row 0 holds the header titles. With no table, the key combo is empty and each value combo
    // has only "(not imported)".
    const QStringList header = mTable ? mTable->rows[0] : QStringList();
    // The blockers stop each clear and addItem from calling invalidateReport. It is called once at
    // the end instead. mKeyType is not touched here and needs no blocker.
    QSignalBlocker keyBlocker(mKeyColumn);
    mKeyColumn->clear();
    for (const QString &title : header)
        mKeyColumn->addItem(title);
    for (const auto &[field, combo] : std::as_const(mValueColumns)) {
        QSignalBlocker blocker(combo);
        combo->clear();
        // A data value of -1 means the field is not imported; currentRequest leaves out every
        // negative column.
        combo->addItem(QStringLiteral("(not imported)"), -1);
        int chosen = 0;
        for (int i = 0; i < header.size(); ++i) {
            combo->addItem(header[i], i);
            const QString title = comparableName(header[i]);
            // The first header whose comparable form equals the field's name or its label is
            // selected. The combo index is the column index plus 1 because of the placeholder:
            // "Group ID" in column 2 selects index 3.
            if (chosen == 0 && (title == comparableName(joinFieldName(field)) ||
                                title == comparableName(fieldLabel(field))))
                chosen = i + 1;
        }
        combo->setCurrentIndex(chosen);
    }
    mMatch->setEnabled(mTable.has_value());
    invalidateReport();
}

// The column and kind of key that find the most regions among the first rows.
void JoinRegionsDialog::guessKey()
{
    // With no match in any column, column 0 and the first key type stay selected.
    int bestColumn = 0;
    int bestType = 0;
    int bestCount = 0;
    // Only the first 50 data rows are tried. Row 0 is the header, so r runs from 1 to below the
    // smaller of 51 and the row count.
    const int rows = std::min<int>(static_cast<int>(mTable->rows.size()), 51);
    for (int c = 0; c < mTable->rows[0].size(); ++c) {
        for (int t = 0; t < mKeyType->count(); ++t) {
            const auto type = JoinKeyType(mKeyType->itemData(t).toInt());
            int count = 0;
            for (int r = 1; r < rows; ++r)
                count += mMatcher.find(mTable->rows[r].value(c), type).has_value();
            // The comparison is strict, so on a tie the earlier column and the earlier key type in
            // the combo win.
            if (count > bestCount) {
                bestCount = count;
                bestColumn = c;
                bestType = t;
            }
        }
    }
    // bestType is a combo index, not a JoinKeyType. These calls are not blocked, so they fire
    // invalidateReport.
    mKeyColumn->setCurrentIndex(bestColumn);
    mKeyType->setCurrentIndex(bestType);
}

void JoinRegionsDialog::showPreview()
{
    const QStringList header = mTable->rows[0];
    // At most kPreviewRows data rows; a file with only a header gives 0 rows.
    const int rows = std::min<int>(static_cast<int>(mTable->rows.size()) - 1, kPreviewRows);
    mPreview->clear();
    mPreview->setColumnCount(static_cast<int>(header.size()));
    mPreview->setRowCount(rows);
    mPreview->setHorizontalHeaderLabels(header);
    for (int r = 0; r < rows; ++r) {
        const QStringList &cells = mTable->rows[r + 1];
        // Cells beyond the header's width are not shown, and short rows leave their last cells
        // empty.
        for (int c = 0; c < cells.size() && c < header.size(); ++c)
            mPreview->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    mPreview->resizeColumnsToContents();
}

JoinRequest JoinRegionsDialog::currentRequest() const
{
    JoinRequest request;
    // The key combo lists the header titles in order with no placeholder, so its index is the
    // column index.
    request.keyColumn = mKeyColumn->currentIndex();
    request.keyType = JoinKeyType(mKeyType->currentData().toInt());
    request.decimalComma = mDecimal->currentData().toBool();
    for (const auto &[field, combo] : mValueColumns) {
        const int column = combo->currentData().toInt();
        if (column >= 0)
            request.values.append({field, column});
    }
    // The hand picks go in as they are. The repeated-region choices become skipped rows instead.
    request.unmatched = JoinUnmatched(mUnmatchedChoice->currentData().toInt());
    // The regions picked for rows that did not match, and of the rows naming one region the
    // one the user wants.
    request.chosenRegions = mChosen;
    for (const JoinReport::Repeated &repeated : mRepeatedRegions) {
        // Without a choice by hand, the last row naming the region is the one used. A region named
        // by rows 4, 9 and 12 with no choice therefore skips rows 4 and 9.
        const int use = mUseRow.value(repeated.region, repeated.rows.last());
        for (const int row : repeated.rows) {
            if (row != use)
                request.skippedRows.insert(row);
        }
    }
    return request;
}

void JoinRegionsDialog::match()
{
    if (!mTable)
        return;
    // The rows to pick a region for are those the keys alone leave without one; what was
    // picked before stays picked.
    JoinRequest byKeys = currentRequest();
    // Clearing the picks makes the key report list every row the keys leave without a region,
    // including rows already picked. showReport can then keep them in the list with their picks.
    byKeys.chosenRegions.clear();
    byKeys.skippedRows.clear();
    // This join serves only as the list of rows to pick for. The counts come from the full join in
    // refreshCounts.
    mKeyReport =
        joinRegions(mTable->rows, byKeys, mMatcher, mDocument->userMap().map.geometry).report;
    // This is set before showReport because refreshCounts returns at once while the report is
    // stale.
    mReportCurrent = true;
    showReport();
}

// A pick can name a region another row already matched by key, so picks call this with true. The
// repeated list is then rebuilt from a join with the picks but no skipped rows, since skipping
// would hide the repeats. Choosing a row among repeats passes false.
void JoinRegionsDialog::refreshCounts(bool repeatedToo)
{
    if (!mReportCurrent)
        return;
    const TcvGeometryList &current = mDocument->userMap().map.geometry;
    if (repeatedToo) {
        JoinRequest picked = currentRequest();
        picked.skippedRows.clear();
        // The repeated list must be updated before the counting join below, because currentRequest
        // turns it into skipped rows.
        mRepeatedRegions = joinRegions(mTable->rows, picked, mMatcher, current).report.repeated;
        showRepeated();
    }
    mReport = joinRegions(mTable->rows, currentRequest(), mMatcher, current).report;

    const QList<JoinRegion> &regions = mMatcher.regions();
    // The header row is not counted among the rows.
    const int rows = static_cast<int>(mTable->rows.size()) - 1;
    QString summary = QStringLiteral("%1 of %2 rows matched a region; %3 regions got no data.")
                          .arg(mReport.matched)
                          .arg(rows)
                          .arg(mReport.noData.size());
    if (mReport.leftOut > 0)
        summary +=
            QStringLiteral(" %1 regions are left out of the imported values.").arg(mReport.leftOut);
    if (!mRepeatedRegions.isEmpty())
        summary += QStringLiteral(" %1 regions are named by more than one row: choose the row "
                                  "to use.")
                       .arg(mRepeatedRegions.size());
    if (!mFileWarnings.isEmpty())
        summary += QStringLiteral(" The file was not read as written: see the warnings above.");
    if (currentRequest().values.isEmpty())
        summary += QStringLiteral(" Choose a column to import.");
    mSummary->setText(summary);

    mNoData->clear();
    // noData holds indexes into the matcher's regions, which is the list the names come from.
    for (const int index : std::as_const(mReport.noData))
        mNoData->addItem(regions[index].name);
    mReportTabs->setTabText(1,
                            QStringLiteral("Regions without data (%1)").arg(mReport.noData.size()));

    mInvalid->clear();
    for (const JoinReport::Invalid &bad : std::as_const(mReport.invalid))
        mInvalid->addItem(QStringLiteral("Row %1: \"%2\" is not a value for %3")
                              .arg(bad.row)
                              .arg(bad.text, fieldLabel(bad.field)));
    mReportTabs->setTabText(2, QStringLiteral("Values left out (%1)").arg(mReport.invalid.size()));
    mApply->setEnabled(mReport.matched > 0 || !mReport.unmatched.isEmpty());
}

void JoinRegionsDialog::showReport()
{
    const QList<JoinRegion> &regions = mMatcher.regions();
    // Rows picked by hand stay in the list, so that a pick can be changed.
    QList<JoinReport::Unmatched> rows = mKeyReport.unmatched;
    // Dropping all rows first removes the old picker combos together with their connections before
    // new ones are made.
    mUnmatched->setRowCount(0);
    // Only the first kListedRows unmatched rows get a picker; the rest are only counted in the tab
    // title.
    const int listed = std::min<int>(static_cast<int>(rows.size()), kListedRows);
    mUnmatched->setRowCount(listed);
    for (int i = 0; i < listed; ++i) {
        const JoinReport::Unmatched &row = rows[i];
        auto *number = new QTableWidgetItem(QString::number(row.row)); // as in the preview
        number->setData(Qt::UserRole, row.row);
        mUnmatched->setItem(i, 0, number);
        mUnmatched->setItem(i, 1, new QTableWidgetItem(row.key));
        auto *pick = new QComboBox(mUnmatched);
        pick->addItem(QStringLiteral("(leave out)"), -1);
        for (const int index : row.suggestions)
            pick->addItem(regions[index].name, index);
        // A row picked earlier shows its pick again. If that region is not among the row's
        // suggestions, it is added so the combo can show it.
        if (const int chosen = mChosen.value(row.row, -1); chosen >= 0) {
            if (pick->findData(chosen) < 0)
                pick->addItem(regions[chosen].name, chosen);
            // This runs before the connect below, so restoring a pick does not fire the handler.
            pick->setCurrentIndex(pick->findData(chosen));
        }
        const int tableRow = row.row;
        // A region picked is stored for the row, and "(leave out)" removes the entry. Either way
        // the repeated regions and counts are recomputed.
        connect(pick, &QComboBox::currentIndexChanged, this, [this, pick, tableRow] {
            const int index = pick->currentData().toInt();
            if (index >= 0)
                mChosen.insert(tableRow, index);
            else
                mChosen.remove(tableRow);
            refreshCounts(true);
        });
        mUnmatched->setCellWidget(i, 2, pick);
    }
    mReportTabs->setTabText(0, QStringLiteral("Rows not matched (%1)").arg(rows.size()));
    if (rows.size() > listed)
        mReportTabs->setTabText(0, QStringLiteral("Rows not matched (%1, the first %2 listed)")
                                       .arg(rows.size())
                                       .arg(listed));
    // This both fills the repeated-regions tab and sets the counts, summary and Apply.
    refreshCounts(true);
}

void JoinRegionsDialog::showRepeated()
{
    const QList<JoinRegion> &regions = mMatcher.regions();
    mRepeated->setRowCount(0);
    mRepeated->setRowCount(static_cast<int>(mRepeatedRegions.size()));
    for (int i = 0; i < mRepeatedRegions.size(); ++i) {
        const JoinReport::Repeated &repeated = mRepeatedRegions[i];
        auto *name = new QTableWidgetItem(regions[repeated.region].name);
        name->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        mRepeated->setItem(i, 0, name);
        auto *use = new QComboBox(mRepeated);
        const int keyColumn = mKeyColumn->currentIndex();
        for (const int row : repeated.rows)
            use->addItem(
                QStringLiteral("Row %1: %2").arg(row).arg(mTable->rows[row].value(keyColumn)), row);
        // Without a choice by hand the last row is selected. If a stored row is no longer among
        // this region's rows, findData gives -1 and the first row is shown instead.
        const int chosen = mUseRow.value(repeated.region, repeated.rows.last());
        use->setCurrentIndex(std::max(0, use->findData(chosen)));
        const int region = repeated.region;
        // Connected after the index is set, so filling the combo does not record a choice.
        connect(use, &QComboBox::currentIndexChanged, this, [this, use, region] {
            mUseRow.insert(region, use->currentData().toInt());
            refreshCounts(false);
        });
        mRepeated->setCellWidget(i, 1, use);
    }
    mReportTabs->setTabText(
        3, QStringLiteral("Regions named twice (%1)").arg(mRepeatedRegions.size()));
}

// Only the computed report and its views are cleared. The hand picks in mChosen and mUseRow stay,
// so that a new Match keeps them.
void JoinRegionsDialog::invalidateReport()
{
    mReportCurrent = false;
    mReport = {};
    mKeyReport = {};
    mRepeatedRegions.clear();
    mUnmatched->setRowCount(0);
    mNoData->clear();
    mInvalid->clear();
    mRepeated->setRowCount(0);
    for (int i = 0; i < mReportTabs->count(); ++i)
        mReportTabs->setTabText(i, mReportTabs->tabText(i).section(QStringLiteral(" ("), 0, 0));
    mSummary->setText(mTable ? QStringLiteral("Press Match to see which rows find a region.")
                             : QString());
    mApply->setEnabled(false);
}

std::unique_ptr<QUndoCommand> JoinRegionsDialog::applyCommand() const
{
    // Nothing is applied from a stale report: a change of key or columns since Match must be
    // matched again first.
    if (!mTable || !mReportCurrent)
        return nullptr;
    const JoinRequest request = currentRequest();
    const TcvGeometryList &current = mDocument->userMap().map.geometry;
    // The join is run again with the current choices rather than taken from mReport, so the step
    // holds exactly what the window shows now.
    const JoinResult result = joinRegions(mTable->rows, request, mMatcher, current);
    if (result.changed.isEmpty() || request.values.isEmpty())
        return nullptr;
    const QString text = QStringLiteral("Import by Name or Code");
    // Up to kRegionStatementLimit changed regions become one command holding just those regions.
    // More become a copy of the whole user map, with each changed item written over the one of the
    // same id, or added by GetOrAdd.
    if (result.changed.size() <= kRegionStatementLimit)
        return std::make_unique<ChangeRegionsCommand>(mDocument, text, result.changed);
    TcvUserMap after = mDocument->userMap();
    for (const TcvGeometryItem &item : result.changed)
        *after.map.geometry.GetOrAdd(item.id) = item;
    return std::make_unique<ReplaceUserMapCommand>(mDocument, text, after);
}

void JoinRegionsDialog::apply()
{
    // The undo stack takes ownership of the command through release. The dialog closes as accepted
    // even when there was nothing to push.
    if (std::unique_ptr<QUndoCommand> command = applyCommand())
        mDocument->undoStack()->push(command.release());
    accept();
}
