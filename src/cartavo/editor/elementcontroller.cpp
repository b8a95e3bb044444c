// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementcontroller.h"

#include "context/editorcontext.h"
#include "elementaccordion.h"
#include "elementblock.h"
#include "mainwindow.h"

#include "bridge/pagebridge.h"
#include "choosers/categoryitemdialog.h"
#include "choosers/categorylegenddialog.h"
#include "choosers/markericondialog.h"
#include "document/commands/elementcommands.h"
#include "settings/trans.h"

#include <QAction>
#include <QMessageBox>
#include <QTimer>
#include <QUndoStack>

namespace {

// The Messages items that ask before deleting one or all elements of a kind.
std::pair<int, int> deleteQuestions(ElementKind kind)
{
    // The first number is the question asked by deleteSelected, the second the one asked by
    // deleteAll; both are indices passed to Trans::Message.
    switch (kind) {
    case ElementKind::Marker:
        return {12, 13};
    case ElementKind::MapLabel:
        return {15, 14};
    case ElementKind::MapPath:
        return {17, 16};
    case ElementKind::MapPoly:
        return {19, 18};
    case ElementKind::MapRect:
        return {21, 20};
    case ElementKind::MapCurve:
        return {25, 24};
    case ElementKind::MapLegend:
        break;
    }
    return {27, 26};
}

// Ids come in the map's list order, so the last one is the last element of the list.
QList<int> idsOf(const TcvUserMap &map, ElementKind kind)
{
    return visitElementList(map, kind, [](const auto &list) {
        QList<int> ids;
        for (const auto &item : list)
            ids.append(item->id);
        return ids;
    });
}

} // namespace

ElementController::ElementController(TfrmMain *window, EditorContext &context,
                                     ElementAccordion *accordion,
                                     std::function<int(const QString &)> ask,
                                     std::function<void(const QString &)> tell)
    : QObject(window)
    , mWindow(window)
    , mContext(context)
    , mAccordion(accordion)
    , mAsk(std::move(ask))
    , mTell(std::move(tell))
{
    // Each kind's block gets its own pair of handlers, with the kind captured in the lambda.
    for (ElementKind kind : allElementKinds()) {
        ElementBlock *block = accordion->elementBlock(kind);
        connect(block, &ElementBlock::deleteRequested, this,
                [this, kind] { deleteSelected(kind); });
        connect(block, &ElementBlock::deleteAllRequested, this, [this, kind] { deleteAll(kind); });
    }
    connect(window->action(ActionId::ToolMarker), &QAction::triggered, this,
            &ElementController::chooseNewMarkerIcon);
    connect(window->action(ActionId::EditAddCategory), &QAction::triggered, this,
            &ElementController::addCategory);
    connect(window->action(ActionId::EditCategoryLegend), &QAction::triggered, this,
            &ElementController::editCategoryLegend);
    // A request from the page triggers the menu action, so it reaches editCategoryLegend through
    // the same connection as the menu.
    connect(window->bridge(), &PageBridge::categoryLegendRequested,
            window->action(ActionId::EditCategoryLegend), &QAction::trigger);
}

int ElementController::prompt(const QString &text, bool question) const
{
    // Questions return the answer from ask; messages go to tell and count as OK, so the category
    // dialogs handle both through one call.
    if (question)
        return mAsk(text);
    mTell(text);
    return QMessageBox::Ok;
}

MapDocument *ElementController::document() const
{
    return mWindow->document();
}

void ElementController::deleteSelected(ElementKind kind)
{
    MapDocument *doc = document();
    // Nothing happens without a document, when the selection is not of this kind, or when it holds
    // no id.
    if (!doc || !doc->selection().isElement(kind) || doc->selection().ids.isEmpty())
        return;
    if (mAsk(Trans::Message(deleteQuestions(kind).first)) != QMessageBox::Yes)
        return;
    // Only the first id of the selection is removed, even if it holds several.
    const int id = doc->selection().ids.first();
    // makeRemoveElementsCommand may return null, in which case nothing is pushed, yet the
    // selection below is still moved.
    if (QUndoCommand *command = makeRemoveElementsCommand(doc, kind, {id}))
        doc->undoStack()->push(command);
    // The last element of the list takes the selection; none left shows the blank page.
    const QList<int> rest = idsOf(doc->userMap(), kind);
    doc->setSelection(rest.isEmpty() ? Selection::none() : Selection::element(kind, rest.last()));
}

void ElementController::deleteAll(ElementKind kind)
{
    MapDocument *doc = document();
    if (!doc)
        return;
    const QList<int> ids = idsOf(doc->userMap(), kind);
    // An empty list returns before asking, so no question appears when there is nothing to delete.
    if (ids.isEmpty() || mAsk(Trans::Message(deleteQuestions(kind).second)) != QMessageBox::Yes)
        return;
    // One command: Delete All is one step to undo.
    if (QUndoCommand *command = makeRemoveElementsCommand(doc, kind, ids))
        doc->undoStack()->push(command);
    // Cleared afterwards, as none of the removed ids remains to be selected.
    doc->setSelection(Selection::none());
}

int ElementController::addMapLegend()
{
    MapDocument *doc = document();
    if (!doc)
        return -1;
    // The new id is one past the highest in use: with legends 1 and 4 the new one is 5, named
    // nameStem followed by 5.
    const int id = doc->userMap().map.maplegend.maxId() + 1;
    auto legend = std::make_unique<TcvMapLegendItem>();
    legend->id = id;
    legend->name = elementKindInfo(ElementKind::MapLegend).nameStem + QString::number(id);
    // The single key entry is created under key 1, as a text entry.
    TcvMapLegendKeyItem *entry = legend->items.GetOrAdd(1);
    entry->type = lkText;
    entry->text = QStringLiteral("Map Legend");
    // QUndoStack::push runs the command's redo at once, so the legend is in the map before it is
    // selected on the next line.
    doc->undoStack()->push(new AddElementCommand(doc, ElementKind::MapLegend, std::move(legend)));
    doc->setSelection(Selection::element(ElementKind::MapLegend, id));
    mAccordion->openBlock(ElementAccordion::MapLegends);
    // After the page has reloaded with the legend in it.
    QTimer::singleShot(0, this, [this, id] { emit legendImportRequested(id); });
    return id;
}

void ElementController::addCategory()
{
    MapDocument *doc = document();
    if (!doc)
        return;
    // Only a returned legend becomes an undo step; an empty result leaves the document unchanged.
    const auto legend = TfrmCategoryItem::editCategories(
        mWindow, doc->userMap().map,
        [this](const QString &text, bool question) { return prompt(text, question); });
    if (legend)
        doc->undoStack()->push(categoryLegendCommand(doc, tr("Add Category"), *legend));
}

void ElementController::editCategoryLegend()
{
    MapDocument *doc = document();
    if (!doc)
        return;
    // With no categories yet, the user is first asked to add one; the count is checked again
    // because addCategory can end without adding any.
    if (doc->userMap().map.categorylegend.categoryitems.Count() == 0) {
        if (mAsk(Trans::Message(36)) != QMessageBox::Yes)
            return;
        addCategory();
        if (doc->userMap().map.categorylegend.categoryitems.Count() == 0)
            return;
    }
    TfrmCategoryLegend dialog(doc->userMap().map.categorylegend, mWindow);
    dialog.setPrompt([this](const QString &text, bool question) { return prompt(text, question); });
    connect(&dialog, &TfrmCategoryLegend::backgroundStyleRequested,
            mWindow->action(ActionId::EditCategoryLegendBackgroundStyle), &QAction::trigger);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The box style may have been changed meanwhile in its own dialog: keep it.
    doc->undoStack()->push(categoryLegendCommand(
        doc, tr("Edit Category Legend"),
        TfrmCategoryLegend::merged(doc->userMap().map.categorylegend, dialog.categoryLegend())));
}

void ElementController::chooseNewMarkerIcon()
{
    if (!document())
        return;
    // The chosen path goes into the editor context's templates for markers made later, not into
    // the document, so it is no undo step.
    TfrmMarkerIcon::open(mContext, mWindow, [this](const QString &path) {
        mContext.elementTemplates.newMarkerIcon = path;
    });
}
