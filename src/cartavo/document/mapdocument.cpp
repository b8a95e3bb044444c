// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapdocument.h"

#include "base/files.h"

// The page folder gets a trailing separator so file names can be appended to it. The undo stack is
// a Qt child of the document and is deleted with it.
MapDocument::MapDocument(std::unique_ptr<TcvProject> project, const QString &pageFolder,
                         QObject *parent)
    : QObject(parent)
    , mProject(std::move(project))
    , mPageFolder(IncludeTrailingBackslash(pageFolder))
    , mUndoStack(new QUndoStack(this))
{
    // Every change of the stack's clean state re-evaluates the modified flag.
    connect(mUndoStack, &QUndoStack::cleanChanged, this, &MapDocument::updateModified);
}

MapDocument::~MapDocument() = default;

QString MapDocument::userMapFilePath() const
{
    return UserMapFileName(mPageFolder, mProject->UserMapId, false);
}

void MapDocument::setFileName(const QString &fileName)
{
    if (mProject->FileName == fileName)
        return;
    mProject->FileName = fileName;
    emit fileNameChanged(fileName);
}

bool MapDocument::isModified() const
{
    // Modified while a change without undo is marked or while the stack is away from its clean
    // index. Undoing back to the saved state clears it only if no undo-less change happened in
    // between.
    return mChangedWithoutUndo || !mUndoStack->isClean();
}

void MapDocument::markModifiedWithoutUndo()
{
    mChangedWithoutUndo = true;
    updateModified();
}

// Clears both sources, so the current stack position becomes the saved state.
void MapDocument::markSaved()
{
    mChangedWithoutUndo = false;
    mUndoStack->setClean();
    updateModified();
}

void MapDocument::updateModified()
{
    const bool modified = isModified();
    // The project's flag is set on every call; the signal fires only when the value differs from
    // the one last emitted.
    mProject->setModified(modified);
    if (modified == mLastModified)
        return;
    mLastModified = modified;
    emit modifiedChanged(modified);
}

void MapDocument::setSelection(const Selection &selection)
{
    if (mSelection == selection)
        return;
    mSelection = selection;
    emit selectionChanged();
}

// Records the editing view directly. No undo command, no modified mark and no signal.
void MapDocument::setEditingView(double zoom, double x, double y)
{
    auto &editing = userMap().map.zoom_setting.editing;
    editing.zoom = zoom;
    editing.x = x;
    editing.y = y;
    editing.captured = true;
}

void MapDocument::setUserMapId(int id)
{
    // Sets the id in both the project and the user map, outside the undo stack.
    mProject->UserMapId = id;
    userMap().id = id;
    emit userMapIdChanged();
}

void MapDocument::notifyElementAdded(ElementKind kind, int id, int index)
{
    emit elementAdded(kind, id, index);
}

void MapDocument::notifyElementRemoved(ElementKind kind, int id, int index)
{
    // The element leaves the selection before the removal signal, so listeners never see a
    // selection that names it.
    dropSelectionOf(kind, id);
    emit elementRemoved(kind, id, index);
}

void MapDocument::notifyElementChanged(ElementKind kind, int id)
{
    emit elementChanged(kind, id);
}

void MapDocument::notifyRegionsChanged(const QList<int> &ids)
{
    emit regionsChanged(ids);
}

void MapDocument::notifySettingChanged(SettingChange change)
{
    emit settingChanged(change);
}

void MapDocument::notifyUserMapReplaced()
{
    // A theme or an import keeps what the user was editing in view, as long as it still exists.
    Selection kept = mSelection;
    // Each id is checked against the new map. kept has the same target and kind as mSelection, so
    // checking against mSelection gives the same answer. For example, selected markers 3 and 5
    // with only 5 left keep 5.
    kept.ids.removeIf([this](int id) { return !selectable(mSelection, id); });
    setSelection(kept.ids.isEmpty() ? Selection::none() : kept);
    emit userMapReplaced();
}

bool MapDocument::selectable(const Selection &selection, int id) const
{
    // Regions are looked up in the project's region list, not in the user map's geometry entries.
    if (selection.isRegion())
        return project().Regions->Find(id) != nullptr;
    if (selection.target != Selection::Target::Element)
        return false;
    // The selection's kind picks which element list is searched.
    return visitElementList(userMap(), selection.kind,
                            [id](const auto &list) { return list.Find(id) != nullptr; });
}

void MapDocument::dropSelectionOf(ElementKind kind, int id)
{
    if (!mSelection.isElement(kind) || !mSelection.ids.contains(id))
        return;
    Selection rest = mSelection;
    rest.ids.removeAll(id);
    // Removing the last id clears the selection entirely rather than leaving an empty element
    // selection.
    if (rest.ids.isEmpty())
        rest = Selection::none();
    setSelection(rest);
}
