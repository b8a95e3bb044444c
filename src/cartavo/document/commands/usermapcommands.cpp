// SPDX-License-Identifier: GPL-3.0-or-later
#include "usermapcommands.h"

ChangeRegionsCommand::ChangeRegionsCommand(MapDocument *document, const QString &text,
                                           const QList<TcvGeometryItem> &after,
                                           QUndoCommand *parent)
    : QUndoCommand(text, parent)
    , mDocument(document)
    , mAfter(after)
{
    const TcvGeometryList &current = document->userMap().map.geometry;
    for (const TcvGeometryItem &region : after) {
        if (const TcvGeometryItem *existing = current.Find(region.id))
            *mBefore.GetOrAdd(region.id) = *existing;
        else
            mNew.append(region.id);
    }
}

void ChangeRegionsCommand::redo()
{
    TcvGeometryList &list = mDocument->userMap().map.geometry;
    QList<int> ids;
    for (const TcvGeometryItem &region : std::as_const(mAfter)) {
        *list.GetOrAdd(region.id) = region;
        ids.append(region.id);
    }
    mDocument->notifyRegionsChanged(ids);
}

void ChangeRegionsCommand::undo()
{
    TcvGeometryList &list = mDocument->userMap().map.geometry;
    QList<int> ids;
    for (const auto &region : mBefore) {
        *list.Find(region->id) = *region;
        ids.append(region->id);
    }
    for (int id : std::as_const(mNew))
        list.takeAt(list.IndexOf(id));
    // The page cannot forget a region's settings by statement: redraw it from the file.
    if (mNew.isEmpty())
        mDocument->notifyRegionsChanged(ids);
    else
        mDocument->notifySettingChanged(SettingChange::PageOnly);
}

ReplaceUserMapCommand::ReplaceUserMapCommand(MapDocument *document, const QString &text,
                                             const TcvUserMap &after, QUndoCommand *parent)
    : QUndoCommand(text, parent)
    , mDocument(document)
    , mBefore(document->userMap())
    , mAfter(after)
{}

void ReplaceUserMapCommand::redo()
{
    apply(mAfter);
}

void ReplaceUserMapCommand::undo()
{
    apply(mBefore);
}

void ReplaceUserMapCommand::apply(const TcvUserMap &map)
{
    mDocument->userMap() = map;
    mDocument->notifyUserMapReplaced();
}
