// SPDX-License-Identifier: GPL-3.0-or-later
// The "Regions" block of the accordion: a search box, the number of regions with settings, the
// template's regions in name order and the "More Options" menu. Choosing a region selects it in
// the document; a region selected elsewhere (a click in the page) is shown here.
#pragma once

#include <QPointer>
#include <QWidget>

class MapDocument;
class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;

class RegionsBlock : public QWidget
{
    Q_OBJECT

public:
    explicit RegionsBlock(QWidget *parent = nullptr);

    void setDocument(MapDocument *document);
    // The one entry of "More Options".
    void setMoreOptionsAction(QAction *action);

    // Selects the region whose whole name is the text, letter case ignored; false when none.
    bool searchRegion(const QString &text);

    QListWidget *list() const { return mList; }

private:
    void fill();
    void updateCount();
    void showSelection();
    void choose(QListWidgetItem *entry);

    QPointer<MapDocument> mDocument;
    QComboBox *mSearch;
    QLabel *mCount;
    QListWidget *mList;
    QToolButton *mMoreOptions;
    QMenu *mMoreOptionsMenu;
};
