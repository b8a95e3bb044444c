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
#include <QTabWidget>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewRows = 8;
// Unmatched rows shown with a region to pick; the rest are counted.
constexpr int kListedRows = 500;
// Beyond this many changed regions the page is redrawn from the file in one go.
constexpr int kRegionStatementLimit = 100;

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

QString fieldLabel(JoinField field)
{
    for (const FieldLabel &entry : kFieldLabels) {
        if (entry.field == field)
            return QString::fromUtf8(entry.label);
    }
    return {};
}

QList<JoinRegion> documentRegions(const MapDocument *document)
{
    QList<JoinRegion> regions;
    const TcvProject &project = document->project();
    loadJoinRegions(MapDataFileName(document->pageFolder(), project.MapId, false), regions);
    return regions;
}

QString encodingName(const TableFormat &format)
{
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
    mFile->setReadOnly(true);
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
    mDecimal->addItem(QStringLiteral("Point (1234.5)"), false);
    mDecimal->addItem(QStringLiteral("Comma (1234,5)"), true);
    keyForm->addRow(QStringLiteral("Decimal mark:"), mDecimal);
    choices->addWidget(keyBox, 1);

    auto *valueBox = new QGroupBox(QStringLiteral("Import into"), this);
    auto *valueForm = new QFormLayout(valueBox);
    for (const FieldLabel &entry : kFieldLabels) {
        auto *combo = new QComboBox(valueBox);
        combo->setObjectName(QStringLiteral("cbValue_") + joinFieldName(entry.field));
        valueForm->addRow(QString::fromUtf8(entry.label) + QLatin1Char(':'), combo);
        mValueColumns.append({entry.field, combo});
    }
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
    connect(mMatch, &QPushButton::clicked, this, &JoinRegionsDialog::match);
    connect(mApply, &QPushButton::clicked, this, &JoinRegionsDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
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

bool JoinRegionsDialog::loadFile(const QString &path)
{
    mFile->setText(QDir::toNativeSeparators(path));
    QByteArray bytes;
    const Result read = readWholeFile(path, bytes);
    mTable = read ? readTableFile(bytes) : std::nullopt;
    if (!mTable) {
        mFileStatus->setText(read ? QStringLiteral("This file cannot be read as a table.")
                                  : read.message());
        fillColumnChoices();
        return false;
    }
    mFileStatus->setText(
        QStringLiteral("%1 text separated by %2: %3 rows below the header.")
            .arg(encodingName(mTable->format), separatorName(mTable->format.separator))
            .arg(mTable->rows.size() - 1));
    // Semicolon files come from places that write decimal commas.
    mDecimal->setCurrentIndex(mTable->format.separator == u';' ? 1 : 0);
    fillColumnChoices();
    guessKey();
    showPreview();
    return true;
}

void JoinRegionsDialog::fillColumnChoices()
{
    const QStringList header = mTable ? mTable->rows[0] : QStringList();
    QSignalBlocker keyBlocker(mKeyColumn);
    mKeyColumn->clear();
    for (const QString &title : header)
        mKeyColumn->addItem(title);
    for (const auto &[field, combo] : std::as_const(mValueColumns)) {
        QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(QStringLiteral("(not imported)"), -1);
        int chosen = 0;
        for (int i = 0; i < header.size(); ++i) {
            combo->addItem(header[i], i);
            const QString title = comparableName(header[i]);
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
    int bestColumn = 0;
    int bestType = 0;
    int bestCount = 0;
    const int rows = std::min<int>(static_cast<int>(mTable->rows.size()), 51);
    for (int c = 0; c < mTable->rows[0].size(); ++c) {
        for (int t = 0; t < mKeyType->count(); ++t) {
            const auto type = JoinKeyType(mKeyType->itemData(t).toInt());
            int count = 0;
            for (int r = 1; r < rows; ++r)
                count += mMatcher.find(mTable->rows[r].value(c), type).has_value();
            if (count > bestCount) {
                bestCount = count;
                bestColumn = c;
                bestType = t;
            }
        }
    }
    mKeyColumn->setCurrentIndex(bestColumn);
    mKeyType->setCurrentIndex(bestType);
}

void JoinRegionsDialog::showPreview()
{
    const QStringList header = mTable->rows[0];
    const int rows = std::min<int>(static_cast<int>(mTable->rows.size()) - 1, kPreviewRows);
    mPreview->clear();
    mPreview->setColumnCount(static_cast<int>(header.size()));
    mPreview->setRowCount(rows);
    mPreview->setHorizontalHeaderLabels(header);
    for (int r = 0; r < rows; ++r) {
        const QStringList &cells = mTable->rows[r + 1];
        for (int c = 0; c < cells.size() && c < header.size(); ++c)
            mPreview->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    mPreview->resizeColumnsToContents();
}

JoinRequest JoinRegionsDialog::currentRequest() const
{
    JoinRequest request;
    request.keyColumn = mKeyColumn->currentIndex();
    request.keyType = JoinKeyType(mKeyType->currentData().toInt());
    request.decimalComma = mDecimal->currentData().toBool();
    // Until this window asks, regions without a row keep what they have, as they always did.
    request.unmatched = JoinUnmatched::Keep;
    for (const auto &[field, combo] : mValueColumns) {
        const int column = combo->currentData().toInt();
        if (column >= 0)
            request.values.append({field, column});
    }
    // The regions picked for rows that did not match.
    for (int i = 0; mReportCurrent && i < mUnmatched->rowCount(); ++i) {
        const auto *pick = qobject_cast<QComboBox *>(mUnmatched->cellWidget(i, 2));
        if (pick && pick->currentData().toInt() >= 0)
            request.chosenRegions.insert(mUnmatched->item(i, 0)->data(Qt::UserRole).toInt(),
                                         pick->currentData().toInt());
    }
    return request;
}

void JoinRegionsDialog::match()
{
    if (!mTable)
        return;
    mReportCurrent = false;
    JoinRequest request = currentRequest();
    mReport =
        joinRegions(mTable->rows, request, mMatcher, mDocument->userMap().map.geometry).report;
    mReportCurrent = true;
    showReport();
}

void JoinRegionsDialog::showReport()
{
    const QList<JoinRegion> &regions = mMatcher.regions();
    const int rows = static_cast<int>(mTable->rows.size()) - 1;
    QString summary = QStringLiteral("%1 of %2 rows matched a region; %3 regions got no data.")
                          .arg(mReport.matched)
                          .arg(rows)
                          .arg(mReport.noData.size());
    if (!mReport.repeatedRows.isEmpty())
        summary += QStringLiteral(" %1 rows named a region again; the later row counts.")
                       .arg(mReport.repeatedRows.size());
    if (currentRequest().values.isEmpty())
        summary += QStringLiteral(" Choose a column to import.");
    mSummary->setText(summary);

    mUnmatched->setRowCount(0);
    const int listed = std::min<int>(static_cast<int>(mReport.unmatched.size()), kListedRows);
    mUnmatched->setRowCount(listed);
    for (int i = 0; i < listed; ++i) {
        const JoinReport::Unmatched &row = mReport.unmatched[i];
        auto *number = new QTableWidgetItem(QString::number(row.row)); // as in the preview
        number->setData(Qt::UserRole, row.row);
        mUnmatched->setItem(i, 0, number);
        mUnmatched->setItem(i, 1, new QTableWidgetItem(row.key));
        auto *pick = new QComboBox(mUnmatched);
        pick->addItem(QStringLiteral("(leave out)"), -1);
        for (const int index : row.suggestions)
            pick->addItem(regions[index].name, index);
        mUnmatched->setCellWidget(i, 2, pick);
    }
    mReportTabs->setTabText(0,
                            QStringLiteral("Rows not matched (%1)").arg(mReport.unmatched.size()));
    if (mReport.unmatched.size() > listed)
        mReportTabs->setTabText(0, QStringLiteral("Rows not matched (%1, the first %2 listed)")
                                       .arg(mReport.unmatched.size())
                                       .arg(listed));

    mNoData->clear();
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

void JoinRegionsDialog::invalidateReport()
{
    mReportCurrent = false;
    mReport = {};
    mUnmatched->setRowCount(0);
    mNoData->clear();
    mInvalid->clear();
    for (int i = 0; i < mReportTabs->count(); ++i)
        mReportTabs->setTabText(i, mReportTabs->tabText(i).section(QStringLiteral(" ("), 0, 0));
    mSummary->setText(mTable ? QStringLiteral("Press Match to see which rows find a region.")
                             : QString());
    mApply->setEnabled(false);
}

std::unique_ptr<QUndoCommand> JoinRegionsDialog::applyCommand() const
{
    if (!mTable || !mReportCurrent)
        return nullptr;
    const JoinRequest request = currentRequest();
    const TcvGeometryList &current = mDocument->userMap().map.geometry;
    const JoinResult result = joinRegions(mTable->rows, request, mMatcher, current);
    if (result.changed.isEmpty() || request.values.isEmpty())
        return nullptr;
    const QString text = QStringLiteral("Import by Name or Code");
    if (result.changed.size() <= kRegionStatementLimit)
        return std::make_unique<ChangeRegionsCommand>(mDocument, text, result.changed);
    TcvUserMap after = mDocument->userMap();
    for (const TcvGeometryItem &item : result.changed)
        *after.map.geometry.GetOrAdd(item.id) = item;
    return std::make_unique<ReplaceUserMapCommand>(mDocument, text, after);
}

void JoinRegionsDialog::apply()
{
    if (std::unique_ptr<QUndoCommand> command = applyCommand())
        mDocument->undoStack()->push(command.release());
    accept();
}
