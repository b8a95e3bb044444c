// SPDX-License-Identifier: GPL-3.0-or-later
// The right-hand accordion: map properties, the region list and one list per element kind.
// The lists mirror the document; choosing an entry changes the document's selection, and the
// selection made elsewhere (a click in the page) is shown here.
#pragma once

#include "document/changes.h"
#include "model/elements.h"

#include <QPointer>
#include <QToolBox>

class ElementBlock;
class MapDocument;
class QListWidget;
class QListWidgetItem;
class RegionsBlock;

class ElementAccordion : public QToolBox
{
    Q_OBJECT

public:
    enum Block {
        MapProperties,
        Regions,
        Markers,
        MapLabels,
        MapPaths,
        Polygons,
        Rectangles,
        MapCurves,
        MapLegends,
        BlockCount
    };

    explicit ElementAccordion(QWidget *parent = nullptr);

    void setDocument(MapDocument *document);
    void openBlock(int block);
    // Opens the block that lists what is selected (a region or an element kind).
    void showBlockOf(const Selection &selection);

    QListWidget *regionList() const;
    RegionsBlock *regionsBlock() const { return mRegions; }
    QListWidget *elementList(ElementKind kind) const;
    ElementBlock *elementBlock(ElementKind kind) const;
    QWidget *mapPropertiesBlock() const { return mMapProperties; }

    static QString blockTitle(int block);
    static int blockOf(ElementKind kind);
    static int blockOf(const Selection &selection);

private:
    QWidget *makeElementBlock(ElementKind kind);

    void fillElements(ElementKind kind);
    void fillAll();
    void showSelection();

    void onElementAdded(ElementKind kind, int id, int index);
    void onElementRemoved(ElementKind kind, int id, int index);
    void onElementChanged(ElementKind kind, int id);
    void onEntryChosen(ElementKind kind, QListWidgetItem *entry);

    QPointer<MapDocument> mDocument;
    QWidget *mMapProperties;
    RegionsBlock *mRegions;
    QListWidget *mElementLists[7] = {};
    ElementBlock *mElementBlocks[7] = {};
};
