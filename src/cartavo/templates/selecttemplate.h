// SPDX-License-Identifier: GPL-3.0-or-later
// The template chooser: the catalogue by category (and "Installed"), as thumbnails or a list,
// with a search over the titles of every category. Returns the chosen template and a colour theme.
#pragma once

#include <QDialog>

class EditorContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class TfrmSelectTemplate : public QDialog
{
    Q_OBJECT

public:
    // preselect: a template id to show selected, 0 for none.
    TfrmSelectTemplate(EditorContext &context, int preselect, QWidget *parent = nullptr);

    int templateId() const { return mTemplateId; }
    int themeIndex() const { return mThemeIndex; }

    // The caption of a template's entry: "Title #id", and the subtitle on a second line.
    static QString entryCaption(int id, const QString &title, const QString &subtitle);

    void showCategory(int row);
    // The template ids of the category shown, in list order.
    QList<int> shownTemplates() const;

private:
    void fillCategories();
    int startCategory(int preselect) const;
    void setThumbView(bool thumbs);
    void updateSelectionState();
    QStringList categoryIds(int row) const;
    // Lists the templates of these categories (each once), sorted, then filtered by the search.
    void fillTemplates(const QList<int> &rows);
    void searchChanged(const QString &text);
    void applySearch(const QString &text);
    void choose();

    EditorContext &mContext;
    QListWidget *mCategories;
    QListWidget *mTemplates;
    QToolButton *mThumbButton;
    QToolButton *mListButton;
    QLabel *mMapId;
    QLineEdit *mSearch;
    QPushButton *mNext;
    QLabel *mEmpty;
    int mTemplateId = 0;
    int mThemeIndex = 0;
};
