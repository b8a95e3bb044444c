// SPDX-License-Identifier: GPL-3.0-or-later
// A page of the lower settings area that edits what is selected (a region, an element).
//
// A page fills its controls from the document under the filling flag, so that the change
// handlers of its controls, which return while the flag is set, do not write the values back.
// A handler writes by pushing one undo command through push(). When the document changes by
// any other road (undo, redo, the page, another panel) the page refills itself; its own pushes
// do not refill it, so the cursor stays where the user types.
#pragma once

#include "document/changes.h"

#include <QPointer>
#include <QWidget>

class EditorContext;
class MapDocument;
class QUndoCommand;

class PropertyPage : public QWidget
{
    Q_OBJECT

public:
    explicit PropertyPage(EditorContext &context, QWidget *parent = nullptr);

    void setDocument(MapDocument *document);

    // Whether this page edits the selection.
    virtual bool shows(const Selection &selection) const = 0;

    // Fills the controls from the document and the current selection.
    void refill();

protected:
    virtual void fill() = 0;
    // A document was set (possibly none): connect to further signals here when needed.
    virtual void documentChanged() {}

    MapDocument *document() const { return mDocument; }
    EditorContext &context() const { return mContext; }
    bool isFilling() const { return mFilling; }

    // Pushes a command on the document's undo stack (takes ownership).
    void push(QUndoCommand *command);

private:
    void refillUnlessPushing();

    EditorContext &mContext;
    QPointer<MapDocument> mDocument;
    bool mFilling = false;
    bool mPushing = false;
};
