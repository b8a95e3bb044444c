// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementaccordion.h"

#include "elementblock.h"

#include "document/mapdocument.h"
#include "panels/regionsblock.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Each entry carries its element id under this role; rows are matched to elements by id, except on
// removal, where the document's index names the row.
constexpr int kIdRole = Qt::UserRole;

// Indexed by the Block enum, so the order here must follow it: entries from index 2 on belong to
// the element kinds in their numeric order.
const char *const kBlockTitles[] = {"Map Properties", "Regions",    "Markers",
                                    "Map Labels",     "Map Paths",  "Polygons",
                                    "Rectangles",     "Map Curves", "Map Legends"};

// listMarker, listMapLabel, ... from the kind's function suffix without its plural "s".
QString listName(ElementKind kind)
{
    // chop(1) drops the last character whatever it is, so every suffix is expected to end in its
    // plural s.
    QString suffix = elementKindInfo(kind).functionSuffix;
    suffix.chop(1);
    return QStringLiteral("list") + suffix;
}

template<class List>
QString entryName(const List &list, int id)
{
    // Find may return null for an id not in the list; the entry then gets an empty name.
    const auto *item = list.Find(id);
    return item ? item->name : QString();
}

QListWidgetItem *makeEntry(const QString &text, int id)
{
    auto *entry = new QListWidgetItem(text);
    entry->setData(kIdRole, id);
    return entry;
}

} // namespace

ElementAccordion::ElementAccordion(QWidget *parent)
    : QToolBox(parent)
    , mMapProperties(new QWidget(this))
    , mRegions(new RegionsBlock(this))
{
    setObjectName(QStringLiteral("pnlRight"));
    mMapProperties->setObjectName(QStringLiteral("pnlBlock0"));
    addItem(mMapProperties, blockTitle(MapProperties));
    addItem(mRegions, blockTitle(Regions));
    // Pages go in allElementKinds order after Regions, with titles taken at Markers plus the
    // kind's value; the numbers from blockOf open the right page only while those orders agree.
    for (ElementKind kind : allElementKinds())
        addItem(makeElementBlock(kind), blockTitle(Markers + static_cast<int>(kind)));
}

QString ElementAccordion::blockTitle(int block)
{
    return QString::fromLatin1(kBlockTitles[block]);
}

QWidget *ElementAccordion::makeElementBlock(ElementKind kind)
{
    auto *list = new QListWidget(this);
    list->setObjectName(listName(kind));
    // Stored before ElementBlock takes the list over and reparents it into its own panel.
    mElementLists[static_cast<int>(kind)] = list;
    auto *block = new ElementBlock(kind, list, this);
    block->setObjectName(QStringLiteral("pnlBlock%1").arg(Markers + static_cast<int>(kind)));
    mElementBlocks[static_cast<int>(kind)] = block;
    // Choosing a row sets the document's selection to that one element; row changes made by this
    // class run under a QSignalBlocker so they do not come back here.
    connect(list, &QListWidget::currentItemChanged, this,
            [this, kind](QListWidgetItem *entry) { onEntryChosen(kind, entry); });
    return block;
}

QListWidget *ElementAccordion::regionList() const
{
    return mRegions->list();
}

QListWidget *ElementAccordion::elementList(ElementKind kind) const
{
    return mElementLists[static_cast<int>(kind)];
}

ElementBlock *ElementAccordion::elementBlock(ElementKind kind) const
{
    return mElementBlocks[static_cast<int>(kind)];
}

void ElementAccordion::openBlock(int block)
{
    if (block >= 0 && block < count())
        setCurrentIndex(block);
}

int ElementAccordion::blockOf(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Marker:
        return Markers;
    case ElementKind::MapLabel:
        return MapLabels;
    case ElementKind::MapPath:
        return MapPaths;
    case ElementKind::MapPoly:
        return Polygons;
    case ElementKind::MapRect:
        return Rectangles;
    case ElementKind::MapCurve:
        return MapCurves;
    case ElementKind::MapLegend:
        return MapLegends;
    }
    return MapProperties;
}

int ElementAccordion::blockOf(const Selection &selection)
{
    return selection.isRegion() ? Regions : blockOf(selection.kind);
}

void ElementAccordion::showBlockOf(const Selection &selection)
{
    openBlock(blockOf(selection));
}

void ElementAccordion::setDocument(MapDocument *document)
{
    // Drops every connection from the old document to this accordion before connecting the new
    // one, so no list hears two documents.
    if (mDocument)
        mDocument->disconnect(this);
    mDocument = document;
    if (document) {
        connect(document, &MapDocument::elementAdded, this, &ElementAccordion::onElementAdded);
        connect(document, &MapDocument::elementRemoved, this, &ElementAccordion::onElementRemoved);
        connect(document, &MapDocument::elementChanged, this, &ElementAccordion::onElementChanged);
        connect(document, &MapDocument::userMapReplaced, this, &ElementAccordion::fillAll);
        connect(document, &MapDocument::selectionChanged, this, &ElementAccordion::showSelection);
    }
    mRegions->setDocument(document);
    // Runs for a null document too, which empties every list.
    fillAll();
}

void ElementAccordion::fillAll()
{
    for (ElementKind kind : allElementKinds())
        fillElements(kind);
    showSelection();
}

void ElementAccordion::fillElements(ElementKind kind)
{
    QListWidget *list = elementList(kind);
    QSignalBlocker blocker(list);
    // The blocker keeps clear() and the refill from looking like user choices; the model's own row
    // signals are not blocked, so the ElementBlock still switches between list and hint.
    list->clear();
    if (!mDocument)
        return;
    visitElementList(mDocument->userMap(), kind, [list](const auto &items) {
        for (const auto &item : items)
            list->addItem(makeEntry(item->name, item->id));
    });
}

void ElementAccordion::showSelection()
{
    // Only the first row whose id is in the selection becomes current, so a selection of several
    // ids shows as one row; lists of other kinds are left with nothing current.
    const Selection selection = mDocument ? mDocument->selection() : Selection::none();
    auto selectIn = [](QListWidget *list, const QList<int> &ids) {
        // Blocking stops setCurrentRow from reaching onEntryChosen, which would replace the
        // document's selection with a single element and emit selectionChanged again.
        QSignalBlocker blocker(list);
        list->setCurrentItem(nullptr);
        list->clearSelection();
        for (int row = 0; row < list->count(); ++row) {
            if (ids.contains(list->item(row)->data(kIdRole).toInt())) {
                list->setCurrentRow(row);
                list->scrollToItem(list->item(row));
                break;
            }
        }
    };
    for (ElementKind kind : allElementKinds()) {
        selectIn(elementList(kind), selection.isElement(kind) ? selection.ids : QList<int>());
        // Called by hand because the list's current-row and selection signals were blocked above.
        elementBlock(kind)->updateState();
    }
}

void ElementAccordion::onElementAdded(ElementKind kind, int id, int index)
{
    // The name is looked up after the command has put the element in the map; the row goes in at
    // the document's index so rows keep the map's order.
    const QString name = visitElementList(mDocument->userMap(), kind,
                                          [id](const auto &list) { return entryName(list, id); });
    QSignalBlocker blocker(elementList(kind));
    elementList(kind)->insertItem(index, makeEntry(name, id));
}

void ElementAccordion::onElementRemoved(ElementKind kind, int, int index)
{
    QSignalBlocker blocker(elementList(kind));
    // takeItem only unlinks the row; deleting it frees the entry.
    delete elementList(kind)->takeItem(index);
}

void ElementAccordion::onElementChanged(ElementKind kind, int id)
{
    QListWidget *list = elementList(kind);
    const QString name = visitElementList(mDocument->userMap(), kind,
                                          [id](const auto &items) { return entryName(items, id); });
    // Every row with that id is renamed; the loop does not stop at the first match.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(kIdRole).toInt() == id)
            list->item(row)->setText(name);
    }
}

void ElementAccordion::onEntryChosen(ElementKind kind, QListWidgetItem *entry)
{
    if (mDocument && entry)
        mDocument->setSelection(Selection::element(kind, entry->data(kIdRole).toInt()));
}
