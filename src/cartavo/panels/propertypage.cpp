// SPDX-License-Identifier: GPL-3.0-or-later
#include "propertypage.h"

#include "document/mapdocument.h"

#include <QScopedValueRollback>
#include <QUndoCommand>

PropertyPage::PropertyPage(EditorContext &context, QWidget *parent)
    : QWidget(parent)
    , mContext(context)
{}

void PropertyPage::setDocument(MapDocument *document)
{
    // Drops the connections to the previous document so its signals stop refilling this page;
    // QPointer turns mDocument null if that document is destroyed.
    if (mDocument)
        mDocument->disconnect(this);
    mDocument = document;
    if (document) {
        // Every change may touch what is shown; refilling a page is cheap.
        connect(document, &MapDocument::elementChanged, this, &PropertyPage::refillUnlessPushing);
        connect(document, &MapDocument::regionsChanged, this, &PropertyPage::refillUnlessPushing);
        connect(document, &MapDocument::settingChanged, this, &PropertyPage::refillUnlessPushing);
        connect(document, &MapDocument::userMapReplaced, this, &PropertyPage::refillUnlessPushing);
    }
    // Runs even when document is null, so subclasses also follow a page losing its document.
    documentChanged();
}

void PropertyPage::refill()
{
    if (!mDocument)
        return;
    // fill() always runs with mFilling set, and the previous value comes back afterwards.
    QScopedValueRollback filling(mFilling, true);
    fill();
}

void PropertyPage::push(QUndoCommand *command)
{
    // The page took ownership, so a command that cannot be pushed is deleted.
    if (!mDocument) {
        delete command;
        return;
    }
    // While the stack runs the command, the document's signals see mPushing and skip the refill.
    QScopedValueRollback pushing(mPushing, true);
    mDocument->undoStack()->push(command);
}

void PropertyPage::refillUnlessPushing()
{
    // Refills only for changes from elsewhere, only while the page is not hidden and only when it
    // shows the current selection.
    if (!mPushing && !isHidden() && mDocument && shows(mDocument->selection()))
        refill();
}
