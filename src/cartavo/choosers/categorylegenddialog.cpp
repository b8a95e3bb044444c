// SPDX-License-Identifier: GPL-3.0-or-later
#include "categorylegenddialog.h"

#include "settings/trans.h"
#include "widgets/formkit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each list row carries one Entry: its text is the item's own text and the other three fields live
// in these item data roles, written by makeItem and setEntryAt and read back by entryAt.
constexpr int kTypeRole = Qt::UserRole;
constexpr int kCategoryRole = Qt::UserRole + 1;
constexpr int kCheckedRole = Qt::UserRole + 2;

} // namespace

TfrmCategoryLegend::TfrmCategoryLegend(const TcvCategoryLegend &legend, QWidget *parent)
    : QDialog(parent)
    , mLegend(legend)
{
    setObjectName(QStringLiteral("frmCategoryLegend"));
    setWindowTitle(QStringLiteral("Category Legend"));

    mOn = FormKit::toolButton(this, QStringLiteral("sbOn"), QString(), QStringLiteral("Turn On"),
                              true);
    mOff = FormKit::toolButton(this, QStringLiteral("sbOff"), QString(), QStringLiteral("Turn Off"),
                               true);
    // The group makes On and Off exclusive, so exactly one of them stays checked once the legend
    // fills them.
    auto *onOff = new QButtonGroup(this);
    onOff->addButton(mOn);
    onOff->addButton(mOff);

    auto *typeBox = new QGroupBox(QStringLiteral("Category Legend Type"), this);
    // Both radio buttons share typeBox as parent, so Qt makes them exclusive without a button
    // group.
    mMultiple = new QRadioButton(QStringLiteral("Multiple Selection"), typeBox);
    mMultiple->setObjectName(QStringLiteral("rbMultiple"));
    mSingle = new QRadioButton(QStringLiteral("Single Selection"), typeBox);
    mSingle->setObjectName(QStringLiteral("rbSingle"));
    auto *typeGrid = new QGridLayout(typeBox);
    typeGrid->addWidget(mMultiple, 0, 0);
    typeGrid->addWidget(new QLabel(QStringLiteral("- Multiple Categoies can be selected"), typeBox),
                        0, 1);
    typeGrid->addWidget(mSingle, 1, 0);
    typeGrid->addWidget(new QLabel(QStringLiteral("- Single Category can be selected"), typeBox), 1,
                        1);
    typeGrid->setColumnStretch(1, 1);
    auto *setting = new QPushButton(QStringLiteral("Background Color and Style"), this);
    setting->setObjectName(QStringLiteral("bbSetting"));

    mList = new QListWidget(this);
    mList->setObjectName(QStringLiteral("listCategoryLegend"));
    mAdd = FormKit::toolButton(this, QStringLiteral("sbItemAdd"), QStringLiteral("Add Legend Item"),
                               QStringLiteral("+"));
    mDelete = FormKit::toolButton(this, QStringLiteral("sbItemDelete"),
                                  QStringLiteral("Delete Legend Item"), QStringLiteral("\u2212"));
    mUp = FormKit::toolButton(this, QStringLiteral("sbItemMoveUp"), QStringLiteral("Move Item Up"),
                              QStringLiteral("\u25B2"));
    mDown = FormKit::toolButton(this, QStringLiteral("sbItemMoveDown"),
                                QStringLiteral("Move Item Down"), QStringLiteral("\u25BC"));

    // The entry panel, or "No Item Selected" in its place.
    auto *entryBox = new QGroupBox(QStringLiteral("Category Legend Item Settings"), this);
    // The stack holds the entry panel at index 0 and the "No Item Selected" label at index 1;
    // showEntry finds this stack as the panel's parent and switches between the two widgets.
    auto *entryStack = new QStackedWidget(entryBox);
    mEntryPanel = new QWidget(entryStack);
    mNoItem = new QLabel(QStringLiteral("No Item Selected"), entryStack);
    mNoItem->setAlignment(Qt::AlignCenter);
    entryStack->addWidget(mEntryPanel);
    entryStack->addWidget(mNoItem);
    // Category Item and Title share mEntryPanel as parent, so checking one unchecks the other.
    mCategoryItem = new QRadioButton(QStringLiteral("Category Item"), mEntryPanel);
    mCategoryItem->setObjectName(QStringLiteral("rbCategory"));
    mTitle = new QRadioButton(QStringLiteral("Title"), mEntryPanel);
    mTitle->setObjectName(QStringLiteral("rbTitle"));
    mDescription = new QLineEdit(mEntryPanel);
    mDescription->setObjectName(QStringLiteral("edCategoryDesc"));
    mCategoryLabel = new QLabel(QStringLiteral("Category ID"), mEntryPanel);
    mCategory = new QComboBox(mEntryPanel);
    mCategory->setObjectName(QStringLiteral("cboCategory"));
    mStatusLabel = new QLabel(QStringLiteral("Category Status"), mEntryPanel);
    mStartup = new QCheckBox(QStringLiteral("Selected at startup"), mEntryPanel);
    mStartup->setObjectName(QStringLiteral("cbStartupChecked"));
    auto *types = new QHBoxLayout;
    types->addWidget(mCategoryItem);
    types->addWidget(mTitle);
    types->addStretch();
    auto *entryGrid = new QGridLayout(mEntryPanel);
    entryGrid->setContentsMargins(0, 0, 0, 0);
    entryGrid->addWidget(new QLabel(QStringLiteral("Item Type:"), mEntryPanel), 0, 0);
    entryGrid->addLayout(types, 0, 1);
    entryGrid->addWidget(new QLabel(QStringLiteral("Description:"), mEntryPanel), 1, 0);
    entryGrid->addWidget(mDescription, 1, 1);
    entryGrid->addWidget(mCategoryLabel, 2, 0);
    entryGrid->addWidget(mCategory, 2, 1);
    entryGrid->addWidget(mStatusLabel, 3, 0);
    entryGrid->addWidget(mStartup, 3, 1);
    entryGrid->setRowStretch(4, 1);
    auto *entryLayout = new QVBoxLayout(entryBox);
    entryLayout->addWidget(entryStack);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *top = new QHBoxLayout;
    top->addWidget(mOn);
    top->addWidget(mOff);
    top->addStretch();
    top->addWidget(setting);
    auto *listTools = new QHBoxLayout;
    for (QToolButton *button : {mAdd, mDelete, mUp, mDown})
        listTools->addWidget(button);
    listTools->addStretch();
    auto *listColumn = new QVBoxLayout;
    listColumn->addLayout(listTools);
    listColumn->addWidget(mList, 1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(listColumn, 1);
    middle->addWidget(entryBox, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(typeBox);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);
    resize(640, 440);

    // Fill from the legend.
    {
        // The rollback sets mFilling for this block only and restores it on leaving the scope, so
        // changeEntry ignores the signals the filling raises.
        QScopedValueRollback filling(mFilling, true);
        (mLegend.enable ? mOn : mOff)->setChecked(true);
        (mLegend.mode == 1 ? mSingle : mMultiple)->setChecked(true);
        // Index 0 of the combo always holds data 0; showEntry falls back to this index for any id
        // it cannot find.
        mCategory->addItem(Trans::String(92), 0); // "No Category"
        for (const auto &category : mLegend.categoryitems)
            mCategory->addItem(category->name, category->id);
        // Each legend key becomes one row in the legend's own order, carrying its type, text,
        // category id and checked flag.
        for (const auto &key : mLegend.items)
            mList->addItem(makeItem({key->type, key->text, key->categoryid, key->checked}));
        if (mList->count() > 0)
            mList->setCurrentRow(0);
    }
    // These two run by hand because the connections below do not exist yet, so no signal raised
    // while filling reached them.
    updateSelectionType();
    showEntry();

    connect(mList, &QListWidget::currentRowChanged, this, &TfrmCategoryLegend::showEntry);
    connect(mAdd, &QToolButton::clicked, this, &TfrmCategoryLegend::addEntry);
    connect(mDelete, &QToolButton::clicked, this, &TfrmCategoryLegend::deleteEntry);
    connect(mUp, &QToolButton::clicked, this, [this] { moveEntry(-1); });
    connect(mDown, &QToolButton::clicked, this, [this] { moveEntry(1); });
    connect(mDescription, &QLineEdit::textChanged, this, &TfrmCategoryLegend::changeEntry);
    connect(mCategoryItem, &QRadioButton::toggled, this, &TfrmCategoryLegend::changeEntry);
    // A category change is copied into the current row through changeEntry, like every other field
    // edit.
    connect(mCategory, &QComboBox::currentIndexChanged, this, &TfrmCategoryLegend::changeEntry);
    connect(mStartup, &QCheckBox::toggled, this, &TfrmCategoryLegend::changeEntry);
    // toggled fires on both check and uncheck, so choosing Single also reaches
    // updateSelectionType.
    connect(mMultiple, &QRadioButton::toggled, this, &TfrmCategoryLegend::updateSelectionType);
    connect(setting, &QPushButton::clicked, this, &TfrmCategoryLegend::backgroundStyleRequested);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmCategoryLegend::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QListWidgetItem *TfrmCategoryLegend::makeItem(const Entry &entry)
{
    auto *item = new QListWidgetItem(entry.text);
    item->setData(kTypeRole, entry.type);
    item->setData(kCategoryRole, entry.categoryId);
    item->setData(kCheckedRole, entry.checked);
    return item;
}

// The row must exist: callers pass currentRow only after checking it is not negative, or a row
// known to be in range.
TfrmCategoryLegend::Entry TfrmCategoryLegend::entryAt(int row) const
{
    const QListWidgetItem *item = mList->item(row);
    return {item->data(kTypeRole).toInt(), item->text(), item->data(kCategoryRole).toInt(),
            item->data(kCheckedRole).toBool()};
}

void TfrmCategoryLegend::setEntryAt(int row, const Entry &entry)
{
    QListWidgetItem *item = mList->item(row);
    item->setText(entry.text);
    item->setData(kTypeRole, entry.type);
    item->setData(kCategoryRole, entry.categoryId);
    item->setData(kCheckedRole, entry.checked);
}

// The panel shows the current row, and the buttons follow it: with 3 rows and row 2 current, Up is
// enabled and Down is not.
void TfrmCategoryLegend::showEntry()
{
    const int row = mList->currentRow();
    const bool selected = row >= 0;
    qobject_cast<QStackedWidget *>(mEntryPanel->parentWidget())
        ->setCurrentWidget(selected ? mEntryPanel : static_cast<QWidget *>(mNoItem));
    mDelete->setEnabled(mList->count() > 0);
    mUp->setEnabled(selected && row > 0);
    mDown->setEnabled(selected && row < mList->count() - 1);
    // Filling the fields below raises textChanged, toggled and currentIndexChanged; without this
    // guard changeEntry would write half-updated fields, such as the old combo choice, into the
    // newly selected row.
    QScopedValueRollback filling(mFilling, true);
    if (!selected) {
        mDescription->clear();
        mCategory->setCurrentIndex(0);
        return;
    }
    const Entry entry = entryAt(row);
    mDescription->setText(entry.text);
    (entry.type == ckCategory ? mCategoryItem : mTitle)->setChecked(true);
    const int index = mCategory->findData(entry.categoryId);
    // findData gives -1 for an id that is no longer in the combo, and that shows as index 0; the
    // stored id stays as it is until the next edit of this row, which writes 0.
    mCategory->setCurrentIndex(index > 0 ? index : 0);
    mStartup->setChecked(entry.checked);
    showCategoryControls(entry.type == ckCategory);
}

// Every edit rebuilds the whole Entry from all four fields, so the row always matches what the
// panel shows.
void TfrmCategoryLegend::changeEntry()
{
    const int row = mList->currentRow();
    if (mFilling || row < 0)
        return;
    Entry entry = entryAt(row);
    // The stored text is trimmed while the edit box keeps what was typed, so "  Roads " is kept as
    // "Roads".
    entry.text = mDescription->text().trimmed();
    entry.type = mCategoryItem->isChecked() ? ckCategory : ckTitle;
    entry.categoryId = mCategory->currentData().toInt();
    entry.checked = mStartup->isChecked();
    setEntryAt(row, entry);
    showCategoryControls(entry.type == ckCategory);
}

// Titles carry no category, so the combo and the start-up check are hidden for them.
void TfrmCategoryLegend::showCategoryControls(bool visible)
{
    mCategoryLabel->setVisible(visible);
    mCategory->setVisible(visible);
    mStatusLabel->setVisible(visible);
    mStartup->setVisible(visible);
}

void TfrmCategoryLegend::updateSelectionType()
{
    // A single-selection legend starts with its first category; no start-up choice to make.
    const bool multiple = mMultiple->isChecked();
    mStatusLabel->setEnabled(multiple);
    // Disabling the check leaves each entry's stored checked flag as it was, so switching back to
    // Multiple shows the earlier choices again.
    mStartup->setEnabled(multiple);
}

void TfrmCategoryLegend::addEntry()
{
    // Only an empty list, with categories defined, offers to fill itself; after a Yes answer each
    // category becomes one checked entry named after it.
    if (mList->count() == 0 && mLegend.categoryitems.Count() > 0 &&
        askOrTell(this, mPrompt, Trans::Message(49), true) == QMessageBox::Yes) {
        for (const auto &category : mLegend.categoryitems)
            mList->addItem(makeItem({ckCategory, category->name, category->id, true}));
    } else {
        // Entry ids are positions, so the largest is the count.
        mList->addItem(
            makeItem({ckCategory, QStringLiteral("Item %1").arg(mList->count() + 1), 0, true}));
    }
    // The last row is the one just added, or the last of the rows added from the categories.
    mList->setCurrentRow(mList->count() - 1);
    showEntry();
}

void TfrmCategoryLegend::deleteEntry()
{
    const int row = mList->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item back to the caller, so it is deleted here.
    delete mList->takeItem(row);
    if (mList->count() > 0)
        mList->setCurrentRow(std::min(row, mList->count() - 1));
    // Called directly so the panel and buttons are refreshed whether or not currentRowChanged
    // fired, including the empty list, which shows "No Item Selected".
    showEntry();
}

void TfrmCategoryLegend::moveEntry(int step)
{
    const int row = mList->currentRow();
    const int other = row + step;
    // Moving row 0 up or the last row down does nothing.
    if (row < 0 || other < 0 || other >= mList->count())
        return;
    // The rows swap contents rather than items, so each item stays in its place and only its text
    // and data change.
    const Entry moved = entryAt(row);
    setEntryAt(row, entryAt(other));
    setEntryAt(other, moved);
    mList->setCurrentRow(other);
    showEntry();
}

void TfrmCategoryLegend::accept()
{
    mLegend.enable = mOn->isChecked();
    mLegend.mode = mMultiple->isChecked() ? 0 : 1;
    // The key list is rebuilt from the rows, so keys are numbered 1 to count in list order;
    // deleted entries leave no keys behind.
    mLegend.items.Clear();
    for (int row = 0; row < mList->count(); ++row) {
        const Entry entry = entryAt(row);
        TcvCategoryLegendKeyItem *key = mLegend.items.GetOrAdd(row + 1);
        key->type = entry.type;
        key->text = entry.text;
        key->categoryid = entry.categoryId;
        key->checked = entry.checked;
    }
    // An enabled legend with no entries is saved as disabled after the message, and the dialog
    // still closes with OK.
    if (mLegend.enable && mList->count() == 0) {
        askOrTell(this, mPrompt, Trans::Message(50), false);
        mLegend.enable = false;
    }
    QDialog::accept();
}

// The result starts as a copy of current, so any other field, such as a box style edited while the
// dialog was open, keeps the value in current and not the dialog's older copy.
TcvCategoryLegend TfrmCategoryLegend::merged(const TcvCategoryLegend &current,
                                             const TcvCategoryLegend &edited)
{
    TcvCategoryLegend result = current;
    result.enable = edited.enable;
    result.mode = edited.mode;
    result.items = edited.items;
    return result;
}
