// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "categories.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;
class QToolButton;

// The list of categories: add, rename and delete (a category in use stays).
class TfrmCategoryItem : public QDialog
{
    Q_OBJECT

public:
    // map: the elements and legend entries that may use a category.
    TfrmCategoryItem(const TcvCategoryLegend &legend, const TcvMap &map, QWidget *parent = nullptr);

    void setPrompt(CategoryPrompt prompt) { mPrompt = std::move(prompt); }
    // The legend with the categories as listed (after OK).
    TcvCategoryLegend categoryLegend() const;

    // Opens the dialog on the map's category legend; the edited legend after OK.
    static std::optional<TcvCategoryLegend> editCategories(QWidget *parent, const TcvMap &map,
                                                           CategoryPrompt prompt = {});

private:
    void addCategory();
    void deleteCategory();
    void showSelected();

    TcvCategoryLegend mLegend;
    const TcvMap &mMap;
    CategoryPrompt mPrompt;
    bool mFilling = false;
    QListWidget *mList;
    QLineEdit *mName;
    QToolButton *mDelete;
};
