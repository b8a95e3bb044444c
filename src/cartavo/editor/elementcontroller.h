// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's work on page elements beyond their pages: deleting one or all of a kind,
// the icon for new markers, new map legends, and the categories with their legend.
#pragma once

#include "model/elements.h"

#include <QObject>

#include <functional>

class EditorContext;
class ElementAccordion;
class MapDocument;
class TfrmMain;

class ElementController : public QObject
{
    Q_OBJECT

public:
    // ask: a Yes/No question, answered with QMessageBox::Yes or No; tell: a message.
    ElementController(TfrmMain *window, EditorContext &context, ElementAccordion *accordion,
                      std::function<int(const QString &)> ask,
                      std::function<void(const QString &)> tell);

    // Delete Selected and Delete All of a kind, each after its question.
    void deleteSelected(ElementKind kind);
    void deleteAll(ElementKind kind);

    // A new legend "Legend <id>" with the one entry "Map Legend", selected; returns its id.
    int addMapLegend();

    // "Add Category..." and "Edit Category Legend Setting...".
    void addCategory();
    void editCategoryLegend();

    // The icon chooser for new markers (the marker tool opens it).
    void chooseNewMarkerIcon();

signals:
    // The legend import wizard for a legend the editor just made.
    void legendImportRequested(int legendId);

private:
    MapDocument *document() const;
    // A question (Yes or No) or a message of the category dialogs.
    int prompt(const QString &text, bool question) const;

    TfrmMain *mWindow;
    EditorContext &mContext;
    ElementAccordion *mAccordion;
    std::function<int(const QString &)> mAsk;
    std::function<void(const QString &)> mTell;
};
