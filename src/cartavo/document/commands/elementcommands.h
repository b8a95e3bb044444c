// SPDX-License-Identifier: GPL-3.0-or-later
// Undo commands for the page elements (markers, labels, shapes, legends): add, remove and
// change. Each finds its list again by kind on every undo and redo, so a command never holds a
// pointer into the document; an element that is out of the document is owned by its command.
#pragma once

#include "document/mapdocument.h"

#include <QUndoCommand>

#include <memory>
#include <type_traits>

// The list of a kind, seen through its item type (paths and curves share one item class).
template<class Item>
ItemList<Item> &elementList(TcvUserMap &map, ElementKind kind)
{
    ItemList<Item> *result = nullptr;
    visitElementList(map, kind, [&](auto &list) {
        using List = std::decay_t<decltype(list)>;
        if constexpr (std::is_base_of_v<ItemList<Item>, List>)
            result = &list;
    });
    Q_ASSERT(result);
    return *result;
}

// Adds one element at an index (the end when -1).
template<class Item>
class AddElementCommand : public QUndoCommand
{
public:
    AddElementCommand(MapDocument *document, ElementKind kind, std::unique_ptr<Item> item,
                      int index = -1, QUndoCommand *parent = nullptr)
        : QUndoCommand(parent)
        , mDocument(document)
        , mKind(kind)
        , mId(item->id)
        , mIndex(index)
        , mItem(std::move(item))
    {
        setText(QStringLiteral("Add %1").arg(mItem->name));
    }

    void redo() override
    {
        auto &list = elementList<Item>(mDocument->userMap(), mKind);
        if (mIndex < 0 || mIndex > list.Count())
            mIndex = list.Count();
        list.insertAt(mIndex, std::move(mItem));
        mDocument->notifyElementAdded(mKind, mId, mIndex);
    }

    void undo() override
    {
        auto &list = elementList<Item>(mDocument->userMap(), mKind);
        mItem = list.takeAt(mIndex);
        mDocument->notifyElementRemoved(mKind, mId, mIndex);
    }

private:
    MapDocument *mDocument;
    ElementKind mKind;
    int mId;
    int mIndex;
    std::unique_ptr<Item> mItem; // while the element is out of the document
};

// Replaces one element's values; consecutive changes with the same merge key (one drag, one
// typing run in a field) become one undo step.
template<class Item>
class ChangeElementCommand : public QUndoCommand
{
public:
    ChangeElementCommand(MapDocument *document, ElementKind kind, const Item &after,
                         const QString &mergeKey = QString(), QUndoCommand *parent = nullptr)
        : QUndoCommand(parent)
        , mDocument(document)
        , mKind(kind)
        , mMergeKey(mergeKey)
        , mAfter(after)
    {
        if (const Item *current = elementList<Item>(document->userMap(), kind).Find(after.id))
            mBefore = *current;
        setText(QStringLiteral("Change %1").arg(after.name));
    }

    void redo() override { apply(mAfter); }
    void undo() override { apply(mBefore); }

    int id() const override { return mMergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = dynamic_cast<const ChangeElementCommand *>(other);
        if (!next || next->mKind != mKind || next->mAfter.id != mAfter.id ||
            next->mMergeKey != mMergeKey)
            return false;
        mAfter = next->mAfter;
        return true;
    }

private:
    void apply(const Item &values)
    {
        Item *item = elementList<Item>(mDocument->userMap(), mKind).Find(values.id);
        if (!item)
            return;
        *item = values;
        mDocument->notifyElementChanged(mKind, values.id);
    }

    MapDocument *mDocument;
    ElementKind mKind;
    QString mMergeKey;
    Item mBefore;
    Item mAfter;
};

// Removes elements of one kind, last listed first (as the page is told), and puts them back
// where they were on undo.
QUndoCommand *makeRemoveElementsCommand(MapDocument *document, ElementKind kind,
                                        const QList<int> &ids);

// A page report of a moved element: the new position of a marker or label, or the new point
// list of a shape. Returns nullptr when the document has no such element.
QUndoCommand *makeMoveElementCommand(MapDocument *document, ElementKind kind, int id, double lat,
                                     double lng, const QString &points);
