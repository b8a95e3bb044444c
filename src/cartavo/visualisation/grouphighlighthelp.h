// SPDX-License-Identifier: GPL-3.0-or-later
// "Group Highlight Descripton": what the group id of a region does, with two small looping
// animations of grouped and ungrouped highlighting.
#pragma once

#include <QDialog>

class TfrmGroupHighlightHint : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGroupHighlightHint(QWidget *parent = nullptr);
};

// Shows the description until the user closes it (the region panel's group id hint).
void showGroupHighlightHelp(QWidget *parent);
