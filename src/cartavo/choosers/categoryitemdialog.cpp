// SPDX-License-Identifier: GPL-3.0-or-later
#include "categoryitemdialog.h"

#include "context/icons.h"
#include "model/elements.h"
#include "settings/trans.h"
#include "widgets/formkit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each entry keeps its category id under this role, apart from the shown name, so renaming never
// changes an id.
constexpr int kIdRole = Qt::UserRole;

} // namespace

// The dialog edits its own copy of the legend. The map is only consulted when deleting. Entries
// follow the legend's order.
TfrmCategoryItem::TfrmCategoryItem(const TcvCategoryLegend &legend, const TcvMap &map,
                                   QWidget *parent)
    : QDialog(parent)
    , mLegend(legend)
    , mMap(map)
    , mList(new QListWidget(this))
    , mName(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmCategoryItem"));
    setWindowTitle(QStringLiteral("Categeory"));
    mList->setObjectName(QStringLiteral("listCategory"));
    mName->setObjectName(QStringLiteral("edCategoryName"));
    auto *add = FormKit::toolButton(this, QStringLiteral("sbItemAdd"),
                                    QStringLiteral("Add Category Item"), QStringLiteral("+"));
    mDelete = FormKit::toolButton(this, QStringLiteral("sbItemDelete"),
                                  QStringLiteral("Delete Cateogry Item"), QStringLiteral("\u2212"));
    mDelete->setEnabled(false);
    mName->setEnabled(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("List of Categories"), this), 0, 0);
    auto *tools = new QHBoxLayout;
    tools->addStretch();
    tools->addWidget(add);
    tools->addWidget(mDelete);
    grid->addLayout(tools, 0, 1);
    grid->addWidget(mList, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Category Name"), this), 2, 0, 1, 2);
    grid->addWidget(mName, 3, 0, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 2);
    resize(340, 380);

    for (const auto &category : mLegend.categoryitems) {
        auto *entry = new QListWidgetItem(category->name, mList);
        entry->setData(kIdRole, category->id);
    }
    // The list is filled before these connections, so filling triggers no handler.
    // setCurrentRow(0) shows the first name through currentRowChanged. The explicit showSelected
    // call below still sets the editor and buttons for an empty list.
    connect(mList, &QListWidget::currentRowChanged, this, &TfrmCategoryItem::showSelected);
    connect(add, &QToolButton::clicked, this, &TfrmCategoryItem::addCategory);
    connect(mDelete, &QToolButton::clicked, this, &TfrmCategoryItem::deleteCategory);
    // mFilling stops showSelected's own setText from writing back into the entry. Names are kept
    // trimmed.
    connect(mName, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!mFilling && mList->currentItem())
            mList->currentItem()->setText(text.trimmed());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (mList->count() > 0)
        mList->setCurrentRow(0);
    showSelected();
}

// The editor and the delete button follow whether the list has entries, not whether one is
// current.
void TfrmCategoryItem::showSelected()
{
    QListWidgetItem *entry = mList->currentItem();
    mFilling = true;
    mName->setText(entry ? entry->text() : QString());
    mFilling = false;
    mName->setEnabled(mList->count() > 0);
    mDelete->setEnabled(mList->count() > 0);
}

// The new id is one more than the largest id in the list. Ids 1, 4 and 2 give 5, and an empty list
// gives 1. Deleting the entry with the largest id and adding again gives that id again.
void TfrmCategoryItem::addCategory()
{
    int largest = 0;
    for (int row = 0; row < mList->count(); ++row)
        largest = std::max(largest, mList->item(row)->data(kIdRole).toInt());
    const int id = largest + 1;
    auto *entry = new QListWidgetItem(QStringLiteral("Category %1").arg(id), mList);
    entry->setData(kIdRole, id);
    mList->setCurrentItem(entry);
    showSelected();
}

// Deletion is refused with message 47 when any map element uses the category, and with message 48
// when a ckCategory key of the legend copy points at it. Afterwards the same row stays current, or
// the last one: deleting row 2 of 3 makes row 1 current.
void TfrmCategoryItem::deleteCategory()
{
    QListWidgetItem *entry = mList->currentItem();
    if (!entry)
        return;
    const int id = entry->data(kIdRole).toInt();
    if (categoryInUse(mMap, id)) {
        askOrTell(this, mPrompt, Trans::Message(47), false);
        return;
    }
    for (const auto &key : mLegend.items) {
        if (key->type == ckCategory && key->categoryid == id) {
            askOrTell(this, mPrompt, Trans::Message(48), false);
            return;
        }
    }
    const int row = mList->row(entry);
    delete entry;
    if (mList->count() > 0)
        mList->setCurrentRow(std::min(row, mList->count() - 1));
    showSelected();
}

// Other legend fields come back as given. categoryitems is rebuilt in list order, keyed by each
// entry's id, with trimmed names.
TcvCategoryLegend TfrmCategoryItem::categoryLegend() const
{
    TcvCategoryLegend legend = mLegend;
    legend.categoryitems.Clear();
    for (int row = 0; row < mList->count(); ++row) {
        const QListWidgetItem *entry = mList->item(row);
        legend.categoryitems.GetOrAdd(entry->data(kIdRole).toInt())->name = entry->text().trimmed();
    }
    return legend;
}

// Cancel gives nullopt. The prompt is set before exec, so the deletion messages go through it.
std::optional<TcvCategoryLegend>
TfrmCategoryItem::editCategories(QWidget *parent, const TcvMap &map, CategoryPrompt prompt)
{
    TfrmCategoryItem dialog(map.categorylegend, map, parent);
    dialog.setPrompt(std::move(prompt));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.categoryLegend();
}
