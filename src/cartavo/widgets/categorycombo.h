// SPDX-License-Identifier: GPL-3.0-or-later
// The category box of every element page: "No Category", the categories of the category
// legend, and "Add New...", which asks for a new category instead of choosing one.
#pragma once

#include <QComboBox>

class TcvCategoryItemList;

class CategoryCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CategoryCombo(QWidget *parent = nullptr);

    // Lists the categories and selects the one with the id (No Category when none has it);
    // emits nothing.
    void setCategories(const TcvCategoryItemList &categories, int selectedId);
    void selectCategory(int id);
    // The id of the selected category, 0 for No Category.
    int categoryId() const;

signals:
    // The user chose a category (0: No Category).
    void categoryChosen(int id);
    void addNewChosen();
};
