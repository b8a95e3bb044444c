// SPDX-License-Identifier: GPL-3.0-or-later
#include "regionsblock.h"

#include "context/icons.h"
#include "document/mapdocument.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Each list entry keeps its region id under this role; choose and showSelection match on the id,
// so two regions with the same name are still told apart.
constexpr int kIdRole = Qt::UserRole;
}

RegionsBlock::RegionsBlock(QWidget *parent)
    : QWidget(parent)
    , mSearch(new QComboBox(this))
    , mCount(new QLabel(QStringLiteral("0"), this))
    , mList(new QListWidget(this))
    , mMoreOptions(new QToolButton(this))
    , mMoreOptionsMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("pnlBlock1"));
    mSearch->setObjectName(QStringLiteral("cboRegion"));
    mSearch->setEditable(true);
    // NoInsert keeps typed text out of the drop-down, so its items stay the names that fill added.
    mSearch->setInsertPolicy(QComboBox::NoInsert);
    mSearch->lineEdit()->setPlaceholderText(tr("Search regions"));
    mSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mSearch->setMinimumContentsLength(8);
    auto *searchButton = new QToolButton(this);
    searchButton->setObjectName(QStringLiteral("sbRegionSearch"));
    searchButton->setIcon(Icons::named(QStringLiteral("search")));
    searchButton->setToolTip(tr("Search"));
    mCount->setObjectName(QStringLiteral("lbRegionNum"));
    auto *countText = new QLabel(tr("Region(s)"), this);
    mList->setObjectName(QStringLiteral("listRegion"));
    mMoreOptions->setObjectName(QStringLiteral("sbRegionDropDownMenu"));
    mMoreOptions->setText(tr("More Options"));
    mMoreOptions->setArrowType(Qt::DownArrow);
    mMoreOptions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mMoreOptions->setAutoRaise(true);
    mMoreOptionsMenu->setObjectName(QStringLiteral("pmRegionDropDown"));

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(2);
    searchRow->addWidget(mSearch, 1);
    searchRow->addWidget(searchButton);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(mCount);
    countRow->addWidget(countText);
    countRow->addStretch();
    countRow->addWidget(mMoreOptions);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(searchRow);
    layout->addLayout(countRow);
    layout->addWidget(mList, 1);

    // Enter, a name chosen from the drop-down, or the button looks the name up.
    connect(mSearch->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { searchRegion(mSearch->currentText()); });
    connect(mSearch, &QComboBox::activated, this,
            [this](int index) { searchRegion(mSearch->itemText(index)); });
    connect(searchButton, &QToolButton::clicked, this,
            [this] { searchRegion(mSearch->currentText()); });
    // Both signals lead to choose: currentItemChanged covers keys and programmatic moves, while
    // itemClicked also fires for the entry that is already current, so clicking it selects the
    // region again after the selection moved elsewhere.
    connect(mList, &QListWidget::itemClicked, this, &RegionsBlock::choose);
    connect(mList, &QListWidget::currentItemChanged, this, &RegionsBlock::choose);
    // The menu opens with its top-left corner at the button's bottom-right corner.
    connect(mMoreOptions, &QToolButton::clicked, this, [this] {
        mMoreOptionsMenu->popup(mMoreOptions->mapToGlobal(mMoreOptions->rect().bottomRight()));
    });
}

void RegionsBlock::setMoreOptionsAction(QAction *action)
{
    // Clearing first keeps the menu at one entry however often this is called.
    mMoreOptionsMenu->clear();
    mMoreOptionsMenu->addAction(action);
}

void RegionsBlock::setDocument(MapDocument *document)
{
    // Drops every connection from the old document to this block, so its signals stop updating the
    // list; a destroyed document has already turned the QPointer null.
    if (mDocument)
        mDocument->disconnect(this);
    mDocument = document;
    if (document) {
        connect(document, &MapDocument::selectionChanged, this, &RegionsBlock::showSelection);
        // New entries come with region changes; undoing them or replacing the map reloads.
        connect(document, &MapDocument::regionsChanged, this, &RegionsBlock::updateCount);
        connect(document, &MapDocument::settingChanged, this, &RegionsBlock::updateCount);
        connect(document, &MapDocument::userMapReplaced, this, &RegionsBlock::updateCount);
    }
    // Runs for a null document too, which empties the list and search box and shows a count of 0.
    fill();
}

void RegionsBlock::fill()
{
    // Without the blockers, clearing and refilling would emit currentItemChanged, and choose would
    // change the document's selection while the list is rebuilt.
    const QSignalBlocker blockList(mList);
    const QSignalBlocker blockSearch(mSearch);
    mList->clear();
    mSearch->clear();
    if (mDocument) {
        QList<const TcvRegionItem *> regions;
        for (const auto &region : mDocument->regions())
            regions.append(region.get());
        // The search box offers the names in the template's order, the list by name.
        for (const TcvRegionItem *region : std::as_const(regions))
            mSearch->addItem(region->name);
        // A case-insensitive collator sorts by the locale's rules; stable_sort keeps the template
        // order for names that compare equal, such as "north" and "North".
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(regions.begin(), regions.end(),
                         [&collator](const TcvRegionItem *a, const TcvRegionItem *b) {
                             return collator.compare(a->name, b->name) < 0;
                         });
        for (const TcvRegionItem *region : std::as_const(regions)) {
            auto *entry = new QListWidgetItem(region->name, mList);
            entry->setData(kIdRole, region->id);
        }
    }
    // Adding items makes the first one current; these two calls leave the search box empty so its
    // placeholder shows.
    mSearch->setCurrentIndex(-1);
    mSearch->clearEditText();
    updateCount();
    // Clearing the list lost the current row, so it is set again from the document's selection.
    showSelection();
}

// Counts the entries in the map's geometry rather than the list rows, so template regions without
// settings are not counted.
void RegionsBlock::updateCount()
{
    // The regions the map has settings for, as the map file lists them.
    mCount->setText(QString::number(mDocument ? mDocument->userMap().map.geometry.Count() : 0));
}

bool RegionsBlock::searchRegion(const QString &text)
{
    for (int row = 0; row < mList->count(); ++row) {
        QListWidgetItem *entry = mList->item(row);
        // Only a whole name matches, with letter case ignored, and the first match in name order
        // wins; "nor" finds nothing and returns false.
        if (entry->text().compare(text, Qt::CaseInsensitive) == 0) {
            mList->setCurrentItem(entry);
            mList->scrollToItem(entry);
            // Called directly because setCurrentItem emits nothing when the entry is already
            // current; when it does emit, choose runs twice with the same selection.
            choose(entry);
            return true;
        }
    }
    return false;
}

void RegionsBlock::choose(QListWidgetItem *entry)
{
    // A null entry comes when the list loses its current item; it is ignored, so this block never
    // clears the document's selection.
    if (mDocument && entry)
        mDocument->setSelection(Selection::region(entry->data(kIdRole).toInt()));
}

void RegionsBlock::showSelection()
{
    // Blocking keeps setCurrentRow from reaching choose and sending the selection back to the
    // document.
    const QSignalBlocker blocker(mList);
    const Selection selection = mDocument ? mDocument->selection() : Selection::none();
    // Only the first id of a region selection is shown; any other selection uses -1.
    const int id = selection.isRegion() ? selection.ids.value(0, -1) : -1;
    for (int row = 0; row < mList->count(); ++row) {
        if (mList->item(row)->data(kIdRole).toInt() == id) {
            mList->setCurrentRow(row);
            mList->scrollToItem(mList->item(row));
            return;
        }
    }
    // With no matching entry, both the current item and the highlight are cleared.
    mList->setCurrentItem(nullptr);
    mList->clearSelection();
}
