// SPDX-License-Identifier: GPL-3.0-or-later
// Categories of page elements and the category legend: the list of categories, the legend's
// entries, and the one command through which both reach the document.
#pragma once

#include "model/usermap.h"

#include <QDialog>

#include <functional>
#include <optional>

class MapDocument;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QToolButton;
class QUndoCommand;
class QWidget;

// The command that replaces the category legend; the page is sent the whole legend.
QUndoCommand *categoryLegendCommand(MapDocument *document, const QString &text,
                                    const TcvCategoryLegend &legend,
                                    QUndoCommand *parent = nullptr);

// Whether any element of the map (markers to legends) belongs to the category.
bool categoryInUse(const TcvMap &map, int categoryId);

// Answers the questions and takes the messages of the category dialogs; tests answer instead
// of the user. Returns QMessageBox::Yes or No for questions.
using CategoryPrompt = std::function<int(const QString &text, bool question)>;
// Asks through prompt, or the user when there is none.
int askOrTell(QWidget *parent, const CategoryPrompt &prompt, const QString &text, bool question);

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
