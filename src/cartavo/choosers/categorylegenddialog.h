// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "categories.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QToolButton;

// The category legend: on or off, single or multiple selection, and its ordered entries.
class TfrmCategoryLegend : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCategoryLegend(const TcvCategoryLegend &legend, QWidget *parent = nullptr);

    void setPrompt(CategoryPrompt prompt) { mPrompt = std::move(prompt); }
    // The legend as the dialog leaves it (after OK): enable, mode and entries from the
    // dialog, everything else as given.
    TcvCategoryLegend categoryLegend() const { return mLegend; }
    // Takes over what the dialog does not edit (the box style edited meanwhile).
    static TcvCategoryLegend merged(const TcvCategoryLegend &current,
                                    const TcvCategoryLegend &edited);

    void accept() override;

signals:
    // "Background Color and Style": the style is edited in its own dialog.
    void backgroundStyleRequested();

private:
    struct Entry
    {
        int type = 2; // 1 title, 2 category
        QString text;
        int categoryId = 0;
        bool checked = true;
    };

    void addEntry();
    void deleteEntry();
    void moveEntry(int step);
    void showEntry();
    void changeEntry();
    void updateSelectionType();
    void showCategoryControls(bool visible);
    Entry entryAt(int row) const;
    void setEntryAt(int row, const Entry &entry);
    QListWidgetItem *makeItem(const Entry &entry);

    TcvCategoryLegend mLegend;
    CategoryPrompt mPrompt;
    bool mFilling = false;
    QToolButton *mOn;
    QToolButton *mOff;
    QRadioButton *mMultiple;
    QRadioButton *mSingle;
    QListWidget *mList;
    QToolButton *mAdd;
    QToolButton *mDelete;
    QToolButton *mUp;
    QToolButton *mDown;
    QWidget *mEntryPanel;
    QLabel *mNoItem;
    QRadioButton *mCategoryItem;
    QRadioButton *mTitle;
    QLineEdit *mDescription;
    QLabel *mCategoryLabel;
    QComboBox *mCategory;
    QLabel *mStatusLabel;
    QCheckBox *mStartup;
};
