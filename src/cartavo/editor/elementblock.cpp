// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementblock.h"

#include "panels/elementpage.h"

#include "context/icons.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed texts per kind: the title over the list, the words after the tool icon in the empty-block
// hint, and the icon name passed to Icons::named.
struct BlockTexts
{
    const char *listTitle;
    const char *hint;
    const char *icon;
};

BlockTexts textsOf(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Marker:
        return {"List of Markers", "to add marker(s)", "marker"};
    case ElementKind::MapLabel:
        return {"List of Map Labels", "to add label(s)", "label"};
    case ElementKind::MapPath:
        return {"List of Map Paths", "to add path(s)", "path"};
    case ElementKind::MapPoly:
        return {"List of Polygons", "to add polygon(s)", "polygon"};
    case ElementKind::MapRect:
        return {"List of Rectangles", "to add rectangle(s)", "rectangle"};
    case ElementKind::MapCurve:
        return {"List of Map Curves", "to add curve(s)", "curve"};
    case ElementKind::MapLegend:
        // MapLegend breaks out so that the legend texts after the switch also serve as the
        // fallback.
        break;
    }
    return {"List of Map Legends", "to add legend(s)", "legend"};
}

} // namespace

// The stack holds two pages, the list panel and the hint; updateState picks one from the list's
// row count.
ElementBlock::ElementBlock(ElementKind kind, QListWidget *list, QWidget *parent)
    : QWidget(parent)
    , mKind(kind)
    , mList(list)
    , mStack(new QStackedWidget(this))
    , mListPanel(new QWidget(mStack))
    , mHint(new QWidget(mStack))
{
    const BlockTexts texts = textsOf(kind);
    const QString stem = elementControlStem(kind);

    mDelete = new QToolButton(mListPanel);
    // Object names join a fixed prefix with elementControlStem(kind), so each kind's controls get
    // their own names.
    mDelete->setObjectName(QStringLiteral("sbDelete") + stem);
    mDelete->setToolTip(tr("Delete"));
    mDelete->setText(tr("Delete"));
    mDeleteAll = new QToolButton(mListPanel);
    mDeleteAll->setObjectName(QStringLiteral("sbDeleteAll") + stem);
    mDeleteAll->setToolTip(tr("Delete All Items"));
    mDeleteAll->setText(tr("Delete All"));
    auto *more = new QToolButton(mListPanel);
    more->setObjectName(QStringLiteral("sb%1DropDownMenu").arg(stem));
    more->setToolTip(tr("More Options"));
    more->setText(QStringLiteral("\u2026"));
    auto *menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("pm%1DropDown").arg(stem));
    mDeleteItem = menu->addAction(tr("Delete Selected Item"));
    mDeleteAllItem = menu->addAction(tr("Delete All Items"));

    // The title above its buttons, so that the block stays narrow at any text size.
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(mDelete);
    bar->addWidget(mDeleteAll);
    bar->addStretch();
    bar->addWidget(more);
    auto *title = new QLabel(QLatin1String(texts.listTitle), mListPanel);
    // An ignored width lets the label shrink below its text instead of widening the accordion.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *listLayout = new QVBoxLayout(mListPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(title);
    listLayout->addLayout(bar);
    // Reparenting makes the list panel own the list, so the list is destroyed with this block.
    list->setParent(mListPanel);
    listLayout->addWidget(list, 1);

    // "Click <tool> to add marker(s)", in the middle of the empty block.
    auto *click = new QLabel(tr("Click"), mHint);
    auto *tool = new QLabel(mHint);
    // The tool icon is drawn at 22 by 22 pixels between "Click" and the hint text.
    tool->setPixmap(Icons::named(QLatin1String(texts.icon)).pixmap(22, 22));
    auto *rest = new QLabel(QLatin1String(texts.hint), mHint);
    auto *hintRow = new QHBoxLayout;
    hintRow->addStretch();
    hintRow->addWidget(click);
    hintRow->addWidget(tool);
    hintRow->addWidget(rest);
    hintRow->addStretch();
    auto *hintLayout = new QVBoxLayout(mHint);
    hintLayout->addStretch();
    hintLayout->addLayout(hintRow);
    hintLayout->addStretch();
    mHint->setObjectName(QStringLiteral("pnl%1Hint").arg(stem));

    mStack->addWidget(mListPanel);
    mStack->addWidget(mHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(mStack);

    // The button and the menu item of each pair emit the same signal, so the controller handles
    // both alike.
    connect(mDelete, &QToolButton::clicked, this, &ElementBlock::deleteRequested);
    connect(mDeleteItem, &QAction::triggered, this, &ElementBlock::deleteRequested);
    connect(mDeleteAll, &QToolButton::clicked, this, &ElementBlock::deleteAllRequested);
    connect(mDeleteAllItem, &QAction::triggered, this, &ElementBlock::deleteAllRequested);
    connect(more, &QToolButton::clicked, this, [more, menu] {
        // The menu opens at the button's bottom-right corner, mapped to screen coordinates.
        menu->popup(more->mapToGlobal(QPoint(more->width(), more->height())));
    });
    QAbstractItemModel *model = list->model();
    // Row insertions and removals, a model reset as done by clear(), and changes of the current
    // row or selection all re-run updateState, so the page shown and the enabled commands follow
    // every change of the list.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &ElementBlock::updateState);
    connect(model, &QAbstractItemModel::modelReset, this, &ElementBlock::updateState);
    connect(list, &QListWidget::currentRowChanged, this, &ElementBlock::updateState);
    connect(list, &QListWidget::itemSelectionChanged, this, &ElementBlock::updateState);
    // Sets the starting page and enabled state for the list as it is now.
    updateState();
}

ElementBlock::~ElementBlock()
{
    // The list empties itself while it goes, after the controls it would update.
    mList->model()->disconnect(this);
    mList->disconnect(this);
}

void ElementBlock::updateState()
{
    const bool empty = mList->count() == 0;
    // An empty list shows the hint; any row shows the list panel.
    mStack->setCurrentWidget(empty ? mHint : mListPanel);
    // A current item can exist without being selected, for example after clearSelection, so Delete
    // needs both.
    const bool selected = mList->currentItem() && mList->currentItem()->isSelected();
    mDelete->setEnabled(selected);
    mDeleteItem->setEnabled(selected);
    // Delete All depends only on there being rows, not on the selection.
    mDeleteAll->setEnabled(!empty);
    mDeleteAllItem->setEnabled(!empty);
}
