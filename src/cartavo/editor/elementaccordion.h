// SPDX-License-Identifier: GPL-3.0-or-later
// The right-hand accordion: map properties, the region list and one list per element kind.
// The lists mirror the document; choosing an entry changes the document's selection, and the
// selection made elsewhere (a click in the page) is shown here.
#pragma once

#include "model/elements.h"

#include <QPointer>
#include <QToolBox>

class ElementBlock;
class MapDocument;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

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

    QListWidget *regionList() const { return mRegionList; }
    QListWidget *elementList(ElementKind kind) const;
    ElementBlock *elementBlock(ElementKind kind) const;
    QWidget *mapPropertiesBlock() const { return mMapProperties; }

    static QString blockTitle(int block);

private:
    QWidget *makeRegionBlock();
    QWidget *makeElementBlock(ElementKind kind);

    void fillRegions();
    void fillElements(ElementKind kind);
    void fillAll();
    void filterRegions(const QString &text);
    void showSelection();

    void onElementAdded(ElementKind kind, int id, int index);
    void onElementRemoved(ElementKind kind, int id, int index);
    void onElementChanged(ElementKind kind, int id);
    void onEntryChosen(ElementKind kind, QListWidgetItem *entry);
    void onRegionChosen(QListWidgetItem *entry);

    QPointer<MapDocument> mDocument;
    QWidget *mMapProperties;
    QListWidget *mRegionList = nullptr;
    QLineEdit *mRegionSearch = nullptr;
    QLabel *mRegionCount = nullptr;
    QListWidget *mElementLists[7] = {};
    ElementBlock *mElementBlocks[7] = {};
};
