// SPDX-License-Identifier: GPL-3.0-or-later
#include "propertypages.h"

#include "propertypage.h"

#include "document/mapdocument.h"

#include <QLabel>

PropertyPages::PropertyPages(QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("pnlSetting"));
    // The blank page is added first and disabled, so its text is greyed.
    auto *blank = new QLabel(tr("Select a region or an element to edit its properties."), this);
    blank->setObjectName(QStringLiteral("sboxBlank"));
    blank->setAlignment(Qt::AlignCenter);
    blank->setEnabled(false);
    mBlank = blank;
    addWidget(blank);
}

void PropertyPages::addPage(PropertyPage *page)
{
    // Pages are tried in the order they are added here, so that order decides which page wins in
    // showSelection().
    mPages.append(page);
    addWidget(page);
    page->setDocument(mDocument);
}

void PropertyPages::setDocument(MapDocument *document)
{
    // Drops the old document's selection signal before connecting the new one, then shows whatever
    // the new selection needs.
    if (mDocument)
        mDocument->disconnect(this);
    mDocument = document;
    for (PropertyPage *page : std::as_const(mPages))
        page->setDocument(document);
    if (document)
        connect(document, &MapDocument::selectionChanged, this, &PropertyPages::showSelection);
    showSelection();
}

void PropertyPages::showBlank()
{
    setCurrentWidget(mBlank);
}

void PropertyPages::showSelection()
{
    if (mDocument) {
        // The first page whose shows() accepts the selection is refilled and then brought to the
        // front.
        for (PropertyPage *page : std::as_const(mPages)) {
            if (page->shows(mDocument->selection())) {
                page->refill();
                setCurrentWidget(page);
                return;
            }
        }
    }
    // Reached with no document, or when no page takes the selection.
    showBlank();
}
