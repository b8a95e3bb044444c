// SPDX-License-Identifier: GPL-3.0-or-later
// Undo commands for everything that is not an element: a setting of the map (any value reached
// through an accessor), the settings of some regions, and the whole user map at once (colour
// themes, imports).
#pragma once

#include "document/mapdocument.h"

#include <QUndoCommand>

#include <functional>

// Changes one value of the user map; the change says what the page has to be told.
template<class T>
class ChangeUserMapValue : public QUndoCommand
{
public:
    using Accessor = std::function<T &(TcvUserMap &)>;

    ChangeUserMapValue(MapDocument *document, const QString &text, SettingChange change,
                       Accessor accessor, T after, QUndoCommand *parent = nullptr)
        : QUndoCommand(text, parent)
        , mDocument(document)
        , mChange(change)
        , mAccessor(std::move(accessor))
        , mBefore(mAccessor(document->userMap()))
        , mAfter(std::move(after))
    {}

    void redo() override { apply(mAfter); }
    void undo() override { apply(mBefore); }

private:
    void apply(const T &value)
    {
        mAccessor(mDocument->userMap()) = value;
        mDocument->notifySettingChanged(mChange);
    }

    MapDocument *mDocument;
    SettingChange mChange;
    Accessor mAccessor;
    T mBefore;
    T mAfter;
};

// Replaces the settings of the given regions (added to the list when new).
class ChangeRegionsCommand : public QUndoCommand
{
public:
    ChangeRegionsCommand(MapDocument *document, const QString &text,
                         const QList<TcvGeometryItem> &after, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    MapDocument *mDocument;
    TcvGeometryList mBefore; // the entries that existed before, by id
    QList<int> mNew;         // ids that had no entry
    QList<TcvGeometryItem> mAfter;
};

// Replaces the whole user map: colour themes and imports change too much for anything finer.
class ReplaceUserMapCommand : public QUndoCommand
{
public:
    ReplaceUserMapCommand(MapDocument *document, const QString &text, const TcvUserMap &after,
                          QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void apply(const TcvUserMap &map);

    MapDocument *mDocument;
    TcvUserMap mBefore;
    TcvUserMap mAfter;
};
