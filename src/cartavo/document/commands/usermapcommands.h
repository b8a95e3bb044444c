// SPDX-License-Identifier: GPL-3.0-or-later
// Undo commands for everything that is not an element: a setting of the map (any value reached
// through an accessor), the settings of some regions, and the whole user map at once (colour
// themes, imports).
#pragma once

#include "document/mapdocument.h"

#include <QUndoCommand>

#include <functional>

// Changes one value of the user map; the change says what the page has to be told.
// Consecutive changes with the same merge key (one typing run in a field) become one undo
// step; the key has to name the value, since accessors cannot be compared.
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

    void setMergeKey(const QString &key) { mMergeKey = key; }

    void redo() override { apply(mAfter); }
    void undo() override { apply(mBefore); }

    int id() const override { return mMergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = dynamic_cast<const ChangeUserMapValue *>(other);
        if (!next || next->mMergeKey != mMergeKey)
            return false;
        mAfter = next->mAfter;
        return true;
    }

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
    QString mMergeKey;
};

// The map's default view (zoom level and centre) lives in three members of the map; one
// command changes them together.
struct DefaultView
{
    double zoom = 1;
    double lat = 0;
    double lng = 0;
};

class ChangeDefaultViewCommand : public QUndoCommand
{
public:
    ChangeDefaultViewCommand(MapDocument *document, const QString &text, DefaultView after,
                             QUndoCommand *parent = nullptr);

    void redo() override { apply(mAfter); }
    void undo() override { apply(mBefore); }

private:
    void apply(const DefaultView &view);

    MapDocument *mDocument;
    DefaultView mBefore;
    DefaultView mAfter;
};

// Replaces the settings of the given regions (added to the list when new). Consecutive
// changes of the same regions with the same merge key (one typing run in a field of the
// region page) become one undo step.
class ChangeRegionsCommand : public QUndoCommand
{
public:
    ChangeRegionsCommand(MapDocument *document, const QString &text,
                         const QList<TcvGeometryItem> &after, const QString &mergeKey = QString(),
                         QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;
    int id() const override { return mMergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    // Tells the page about the regions changed: all of them at once when the change covers
    // every entry (a colour for all regions), so that one statement redraws the map.
    void notify(const QList<int> &ids);

    MapDocument *mDocument;
    // The entries that existed before (copies: an entry made anew would draw demo values).
    QList<TcvGeometryItem> mBefore;
    QList<int> mNew; // ids that had no entry
    QList<TcvGeometryItem> mAfter;
    QString mMergeKey;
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
