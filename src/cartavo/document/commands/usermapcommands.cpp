// SPDX-License-Identifier: GPL-3.0-or-later
#include "usermapcommands.h"

// The before view is read from the document here, so the command has to be built before the view
// changes.
ChangeDefaultViewCommand::ChangeDefaultViewCommand(MapDocument *document, const QString &text,
                                                   DefaultView after, QUndoCommand *parent)
    : QUndoCommand(text, parent)
    , mDocument(document)
    , mBefore{document->userMap().map.zoom, document->userMap().map.lat,
              document->userMap().map.lng}
    , mAfter(after)
{}

void ChangeDefaultViewCommand::apply(const DefaultView &view)
{
    TcvMap &map = mDocument->userMap().map;
    map.zoom = view.zoom;
    map.lat = view.lat;
    map.lng = view.lng;
    mDocument->notifySettingChanged(SettingChange::PageOnly);
}

ChangeRegionsCommand::ChangeRegionsCommand(MapDocument *document, const QString &text,
                                           const QList<TcvGeometryItem> &after,
                                           const QString &mergeKey, QUndoCommand *parent)
    : QUndoCommand(text, parent)
    , mDocument(document)
    , mAfter(after)
    , mMergeKey(mergeKey)
{
    // Each region either had an entry, and its old values are copied into mBefore, or it is
    // recorded as a new id. Both are decided here, before redo runs.
    const TcvGeometryList &current = document->userMap().map.geometry;
    for (const TcvGeometryItem &region : after) {
        if (const TcvGeometryItem *existing = current.Find(region.id))
            mBefore.append(*existing);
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
    notify(ids);
}

void ChangeRegionsCommand::undo()
{
    TcvGeometryList &list = mDocument->userMap().map.geometry;
    QList<int> ids;
    for (const TcvGeometryItem &region : std::as_const(mBefore)) {
        *list.Find(region.id) = region;
        ids.append(region.id);
    }
    // New entries are removed after the old values are restored. Each is looked up by id, so the
    // order of removal does not matter.
    for (int id : std::as_const(mNew))
        list.takeAt(list.IndexOf(id));
    // The page cannot forget a region's settings by statement: redraw it from the file.
    if (mNew.isEmpty())
        notify(ids);
    else
        mDocument->notifySettingChanged(SettingChange::PageOnly);
}

bool ChangeRegionsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const ChangeRegionsCommand *>(other);
    // Merges only a follow-up with the same key and the same region ids in the same order. mBefore
    // and mNew keep the first command's state, so one undo returns to before the whole run.
    if (!next || next->mMergeKey != mMergeKey || next->mAfter.size() != mAfter.size())
        return false;
    for (int i = 0; i < mAfter.size(); ++i) {
        if (next->mAfter[i].id != mAfter[i].id)
            return false;
    }
    // The entries this command added stay new: undo removes them again.
    mAfter = next->mAfter;
    return true;
}

void ChangeRegionsCommand::notify(const QList<int> &ids)
{
    // An empty list stands for every region. The count is taken after the change, so with 40
    // entries and 40 ids changed the page gets an empty list.
    const bool everyRegion = ids.size() == mDocument->userMap().map.geometry.Count();
    mDocument->notifyRegionsChanged(everyRegion ? QList<int>() : ids);
}

// mBefore copies the whole user map as it is now, before any redo.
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

// The document then re-checks the selection against the new map before it signals the replacement.
void ReplaceUserMapCommand::apply(const TcvUserMap &map)
{
    mDocument->userMap() = map;
    mDocument->notifyUserMapReplaced();
}
