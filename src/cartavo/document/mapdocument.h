// SPDX-License-Identifier: GPL-3.0-or-later
// The open project as the editor sees it: the document, where its page lives, its undo stack
// and the selection. Every edit is a command pushed on the undo stack; the commands change the
// project through this class, which tells the lists, panels and the page what changed.
#pragma once

#include "changes.h"

#include "model/project.h"

#include <QObject>
#include <QUndoStack>

#include <memory>

class MapDocument : public QObject
{
    Q_OBJECT

public:
    MapDocument(std::unique_ptr<TcvProject> project, const QString &pageFolder,
                QObject *parent = nullptr);
    ~MapDocument() override;

    TcvProject &project() { return *mProject; }
    const TcvProject &project() const { return *mProject; }
    TcvUserMap &userMap() { return *mProject->UserMap; }
    const TcvUserMap &userMap() const { return *mProject->UserMap; }
    const TcvRegionList &regions() const { return *mProject->Regions; }
    int userMapId() const { return mProject->UserMapId; }

    // The folder where the project's page runs (with a trailing separator).
    QString pageFolder() const { return mPageFolder; }
    QString userMapFilePath() const;
    QString fileName() const { return mProject->FileName; }
    void setFileName(const QString &fileName);

    QUndoStack *undoStack() const { return mUndoStack; }

    // Modified when the undo stack has left its clean state, or when a change that cannot be
    // undone was made (Update Map in Project).
    bool isModified() const;
    void markModifiedWithoutUndo();
    void markSaved();

    const Selection &selection() const { return mSelection; }
    void setSelection(const Selection &selection);

    // The view the page reports while the user pans and zooms; not an edit.
    void setEditingView(double zoom, double x, double y);

    // Gives the project a new user map id (Save As) and tells the page to reload.
    void setUserMapId(int id);

    // Called by the commands after they changed the project.
    void notifyElementAdded(ElementKind kind, int id, int index);
    void notifyElementRemoved(ElementKind kind, int id, int index);
    void notifyElementChanged(ElementKind kind, int id);
    void notifyRegionsChanged(const QList<int> &ids); // empty: every region
    void notifySettingChanged(SettingChange change);
    void notifyUserMapReplaced();

signals:
    void elementAdded(ElementKind kind, int id, int index);
    void elementRemoved(ElementKind kind, int id, int index);
    void elementChanged(ElementKind kind, int id);
    void regionsChanged(const QList<int> &ids);
    void settingChanged(SettingChange change);
    void userMapReplaced();
    void userMapIdChanged();
    void selectionChanged();
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString &fileName);

private:
    void updateModified();
    void dropSelectionOf(ElementKind kind, int id);
    bool selectable(const Selection &selection, int id) const;

    std::unique_ptr<TcvProject> mProject;
    QString mPageFolder;
    QUndoStack *mUndoStack;
    Selection mSelection;
    bool mChangedWithoutUndo = false;
    bool mLastModified = false;
};
