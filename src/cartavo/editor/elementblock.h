// SPDX-License-Identifier: GPL-3.0-or-later
// The accordion block of one element kind: its list with Delete, Delete All and the "More
// Options" menu, or, while the list is empty, the hint that says which tool adds elements.
#pragma once

#include "model/elements.h"

#include <QWidget>

class QAction;
class QListWidget;
class QStackedWidget;
class QToolButton;

class ElementBlock : public QWidget
{
    Q_OBJECT

public:
    // Takes the list into the block.
    ElementBlock(ElementKind kind, QListWidget *list, QWidget *parent = nullptr);
    ~ElementBlock() override;

    ElementKind kind() const { return mKind; }
    QListWidget *list() const { return mList; }
    // Shows the list or the hint and enables the delete commands for the list's state.
    void updateState();

signals:
    void deleteRequested();
    void deleteAllRequested();

private:
    ElementKind mKind;
    QListWidget *mList;
    QStackedWidget *mStack;
    QWidget *mListPanel;
    QWidget *mHint;
    QToolButton *mDelete;
    QToolButton *mDeleteAll;
    QAction *mDeleteItem;
    QAction *mDeleteAllItem;
};
