// SPDX-License-Identifier: GPL-3.0-or-later
// The lower settings area: the blank page and one property page per kind of selection. The
// page that shows the document's selection comes to the front, filled; with nothing selected
// the blank page shows.
#pragma once

#include <QPointer>
#include <QStackedWidget>

class MapDocument;
class PropertyPage;

class PropertyPages : public QStackedWidget
{
    Q_OBJECT

public:
    explicit PropertyPages(QWidget *parent = nullptr);

    // The area takes the page; register each page once, at start.
    void addPage(PropertyPage *page);
    void setDocument(MapDocument *document);
    void showBlank();
    // Shows the page for the document's selection (the blank page when none takes it).
    void showSelection();

    QWidget *blankPage() const { return mBlank; }
    QList<PropertyPage *> pages() const { return mPages; }

private:
    QWidget *mBlank;
    QList<PropertyPage *> mPages;
    QPointer<MapDocument> mDocument;
};
