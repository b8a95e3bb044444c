// SPDX-License-Identifier: GPL-3.0-or-later
#include "categorycombo.h"

#include "model/legend.h"
#include "settings/trans.h"

#include <QSignalBlocker>

namespace {
constexpr int kAddNew = -1; // the id carried by "Add New..."
}

CategoryCombo::CategoryCombo(QWidget *parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(14);
    // activated fires only on the user's choice; the item's data decides between the two signals.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const int id = itemData(index).toInt();
        if (id == kAddNew)
            emit addNewChosen();
        else
            emit categoryChosen(id);
    });
}

void CategoryCombo::setCategories(const TcvCategoryItemList &categories, int selectedId)
{
    const QSignalBlocker blocker(this);
    clear();
    // Id 0 stands for No Category and always comes first.
    addItem(Trans::String(92), 0); // "No Category"
    for (const auto &category : categories)
        addItem(category->name, category->id);
    addItem(Trans::String(93), kAddNew); // "Add New..."
    selectCategory(selectedId);
}

void CategoryCombo::selectCategory(int id)
{
    const QSignalBlocker blocker(this);
    // Ids of 0 or below, and ids not found (-1), select No Category at index 0.
    const int index = id > 0 ? findData(id) : -1;
    setCurrentIndex(index > 0 ? index : 0);
}

int CategoryCombo::categoryId() const
{
    const int id = currentData().toInt();
    // While "Add New..." is shown, the selection reports No Category (0).
    return id == kAddNew ? 0 : id;
}
