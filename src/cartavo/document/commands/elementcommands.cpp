// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementcommands.h"

#include <algorithm>

namespace {

// Removes one element by id. Redo looks the index up again each time and keeps it, so undo can
// reinsert the element at that same position.
template<class Item>
class RemoveElementCommand : public QUndoCommand
{
public:
    RemoveElementCommand(MapDocument *document, ElementKind kind, int id, QUndoCommand *parent)
        : QUndoCommand(parent)
        , mDocument(document)
        , mKind(kind)
        , mId(id)
    {}

    void redo() override
    {
        auto &list = elementList<Item>(mDocument->userMap(), mKind);
        mIndex = list.IndexOf(mId);
        // The id is not in the list: mItem stays empty, and the matching undo does nothing.
        if (mIndex < 0)
            return;
        mItem = list.takeAt(mIndex);
        mDocument->notifyElementRemoved(mKind, mId, mIndex);
    }

    void undo() override
    {
        if (!mItem)
            return;
        elementList<Item>(mDocument->userMap(), mKind).insertAt(mIndex, std::move(mItem));
        mDocument->notifyElementAdded(mKind, mId, mIndex);
    }

private:
    MapDocument *mDocument;
    ElementKind mKind;
    int mId;
    int mIndex = -1;
    std::unique_ptr<Item> mItem;
};

// Chosen at compile time. Items with a points member (shapes) get the point list, items with lat
// and lng (markers, labels) get the position, and any other item is left unchanged.
template<class Item>
void setPosition(Item &item, [[maybe_unused]] double lat, [[maybe_unused]] double lng,
                 [[maybe_unused]] const QString &points)
{
    if constexpr (requires { item.points; }) {
        item.points = points;
    } else if constexpr (requires { item.lat; }) {
        item.lat = lat;
        item.lng = lng;
    }
}

} // namespace

QUndoCommand *makeRemoveElementsCommand(MapDocument *document, ElementKind kind,
                                        const QList<int> &ids)
{
    // Remove from the last listed to the first, so that indexes stay valid on undo.
    QList<int> ordered;
    // The first pass walks the list from its end, so the ids come out in descending index order.
    // Ids that are not in the list are dropped, and an id listed twice counts once.
    visitElementList(document->userMap(), kind, [&](auto &list) {
        for (int i = list.Count() - 1; i >= 0; --i) {
            if (ids.contains(list.Items(i)->id))
                ordered.append(list.Items(i)->id);
        }
    });
    // None of the given ids exists, so there is no command.
    if (ordered.isEmpty())
        return nullptr;
    // Children of a plain parent redo in creation order and undo in reverse. Elements are
    // therefore taken from the highest index down and reinserted from the lowest up. For example,
    // removing indexes 4 and 1 takes 4, then 1; undo inserts 1, then 4.
    auto *parent = new QUndoCommand(ordered.size() == 1 ? QStringLiteral("Delete")
                                                        : QStringLiteral("Delete All"));
    visitElementList(document->userMap(), kind, [&](auto &list) {
        using Item = std::remove_pointer_t<decltype(list.Items(0))>;
        for (int id : ordered)
            new RemoveElementCommand<Item>(document, kind, id, parent);
    });
    return parent;
}

QUndoCommand *makeMoveElementCommand(MapDocument *document, ElementKind kind, int id, double lat,
                                     double lng, const QString &points)
{
    QUndoCommand *command = nullptr;
    visitElementList(document->userMap(), kind, [&](auto &list) {
        using Item = std::remove_pointer_t<decltype(list.Items(0))>;
        const Item *current = list.Find(id);
        if (!current)
            return;
        // Only the position of the copy changes. The ChangeElementCommand keeps the current values
        // as its before state and the copy as its after state, with no merge key.
        Item moved = *current;
        setPosition(moved, lat, lng, points);
        command = new ChangeElementCommand<Item>(document, kind, moved);
        command->setText(QStringLiteral("Move %1").arg(moved.name));
    });
    return command;
}
