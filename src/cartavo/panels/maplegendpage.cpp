// SPDX-License-Identifier: GPL-3.0-or-later
#include "maplegendpage.h"

#include "shapepages.h"

#include "choosers/markericondialog.h"
#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"
#include "widgets/formkit.h"
#include "widgets/iconpreview.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Entries are numbered 1 to n in list order.
void renumber(TcvMapLegendKeyList &entries)
{
    // Entries are copied in iteration order into a fresh list under ids 1, 2, 3 ...; after
    // deleting id 2 from ids 1, 2, 3, 4 the rest become 1, 2, 3.
    TcvMapLegendKeyList numbered;
    int id = 0;
    for (const auto &entry : entries) {
        TcvMapLegendKeyItem *copy = numbered.GetOrAdd(++id);
        *copy = *entry;
        copy->id = id;
    }
    entries = numbered;
}

// Exchanges the values of two entries; each keeps its id and place.
void exchange(TcvMapLegendKeyItem &a, TcvMapLegendKeyItem &b)
{
    // The whole entries swap first, then their ids swap back; with a = id 1 "Sea" and b = id 2
    // "Land", a ends as id 1 "Land".
    std::swap(a, b);
    std::swap(a.id, b.id);
}

} // namespace

MapLegendPage::MapLegendPage(EditorContext &context, QWidget *parent)
    : TypedElementPage(context, ElementKind::MapLegend, tr("Map Legend Properties"), parent)
{
    setObjectName(QStringLiteral("sboxMapLegend"));
    QFormLayout *first = addIdentityColumn(tr("Map Legend Name"), false);
    auto *setting = new QPushButton(tr("Layout Settings"), this);
    setting->setObjectName(QStringLiteral("sbMapLegendSetting"));
    setting->setToolTip(tr("Legend Settings"));
    auto *import = new QPushButton(tr("Wizard"), this);
    import->setObjectName(QStringLiteral("sbMapLegendImport"));
    import->setToolTip(tr("Import Legend Items"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(setting);
    buttons->addWidget(import);
    buttons->addStretch();
    first->addRow(buttons);

    // The entry list with its buttons.
    QFormLayout *second = addColumn(2);
    mEntries = new QListWidget(this);
    mEntries->setObjectName(QStringLiteral("listMapLegendItem"));
    mEntries->setMinimumHeight(90);
    mAdd = FormKit::toolButton(this, QStringLiteral("sbMapLegendItemAdd"), tr("Add Legend Item"),
                               QStringLiteral("+"), false, 26);
    mDelete = FormKit::toolButton(this, QStringLiteral("sbMapLegendItemDelete"),
                                  tr("Delete Legend Item"), QStringLiteral("\u2212"), false, 26);
    mUp = FormKit::toolButton(this, QStringLiteral("sbMapLegendItemMoveUp"), tr("Move Item Up"),
                              QStringLiteral("\u25B2"), false, 26);
    mDown = FormKit::toolButton(this, QStringLiteral("sbMapLegendItemMoveDown"),
                                tr("Move Item Down"), QStringLiteral("\u25BC"), false, 26);
    auto *listHead = new QHBoxLayout;
    listHead->addWidget(FormKit::plainLabel(tr("List of Legend Items"), this));
    listHead->addStretch();
    for (QToolButton *button : {mAdd, mDelete, mUp, mDown})
        listHead->addWidget(button);
    second->addRow(listHead);
    second->addRow(mEntries);

    // The shown entry.
    mEntryPanel = new QWidget(this);
    mText = new QLineEdit(mEntryPanel);
    mText->setObjectName(QStringLiteral("edMapLegendItemText"));
    const char *typeNames[] = {"rbMapLegendItemTitle", "rbMapLegendItemIcon", "rbMapLegendItemBox",
                               "rbMapLegendItemLine"};
    const QString typeTexts[] = {tr("None"), tr("Icon"), tr("Rectangle"), tr("Line")};
    auto *typeGroup = new QButtonGroup(this);
    auto *typeRow = new QHBoxLayout;
    // Group ids run from 1 to 4 in button order; checkedType returns index + 1 and showEntry
    // checks mTypes[type - 1] for lkText through lkLine, so the order of these buttons is tied to
    // those type values.
    for (int i = 0; i < 4; ++i) {
        mTypes[i] = new QRadioButton(typeTexts[i], mEntryPanel);
        mTypes[i]->setObjectName(QLatin1String(typeNames[i]));
        typeGroup->addButton(mTypes[i], i + 1);
        typeRow->addWidget(mTypes[i]);
    }
    typeRow->addStretch();
    mIconLabel = FormKit::plainLabel(tr("Select Icon"), mEntryPanel);
    mIcon = new IconPreview(mEntryPanel);
    mIcon->setObjectName(QStringLiteral("crmLegendIcon"));
    mIcon->setFixedSize(40, 40);
    mColorLabel = FormKit::plainLabel(tr("Color"), mEntryPanel);
    mBoxColor = new ColorButton(mEntryPanel);
    mBoxColor->setObjectName(QStringLiteral("pnlMapLegendColorBox"));
    mLineColor = new ColorButton(mEntryPanel);
    mLineColor->setObjectName(QStringLiteral("pnlMapLegendColorLine"));
    mOpacityLabel = FormKit::plainLabel(tr("Opacity"), mEntryPanel);
    mOpacity = opacityBox(mEntryPanel, QStringLiteral("edMapLegendTypeOpacity"));
    auto *symbolRow = new QHBoxLayout;
    symbolRow->addWidget(mIconLabel);
    symbolRow->addWidget(mIcon);
    symbolRow->addWidget(mColorLabel);
    symbolRow->addWidget(mBoxColor);
    symbolRow->addWidget(mLineColor);
    symbolRow->addSpacing(6);
    symbolRow->addWidget(mOpacityLabel);
    symbolRow->addWidget(mOpacity);
    symbolRow->addStretch();
    auto *entryForm = new QFormLayout(mEntryPanel);
    entryForm->setContentsMargins(0, 0, 0, 0);
    entryForm->addRow(tr("Description"), mText);
    entryForm->addRow(tr("Symbol"), typeRow);
    entryForm->addRow(QString(), symbolRow);
    QFormLayout *third = addColumn(3);
    third->addRow(mEntryPanel);

    connect(setting, &QPushButton::clicked, this, [this] {
        if (element())
            emit legendStyleRequested();
    });
    connect(import, &QPushButton::clicked, this, [this] {
        if (element())
            emit legendImportRequested();
    });
    // Row changes while the page is being filled come from the page itself and must not select and
    // refill again.
    connect(mEntries, &QListWidget::currentRowChanged, this, [this](int row) {
        if (isFilling())
            return;
        selectEntry(row);
    });
    connect(mAdd, &QToolButton::clicked, this, &MapLegendPage::addEntry);
    connect(mDelete, &QToolButton::clicked, this, &MapLegendPage::deleteEntry);
    connect(mUp, &QToolButton::clicked, this, [this] { moveEntry(-1); });
    connect(mDown, &QToolButton::clicked, this, [this] { moveEntry(1); });
    // Text and opacity edits carry typing keys so a run merges into one undo step; type and colour
    // choices pass an empty key and are one step each.
    connect(mText, &QLineEdit::textEdited, this,
            [this] { storeEntry(typingKey(QStringLiteral("entrytext"))); });
    connect(mText, &QLineEdit::editingFinished, this, &MapLegendPage::endTypingRun);
    connect(typeGroup, &QButtonGroup::idClicked, this, [this](int type) {
        // Controls are shown before storing, so switching the type updates what is visible at
        // once.
        showSymbolControls(type);
        storeEntry(QString());
    });
    connect(mIcon, &IconPreview::clicked, this, &MapLegendPage::chooseIcon);
    for (ColorButton *swatch : {mBoxColor, mLineColor})
        connect(swatch, &ColorButton::colorChosen, this, [this, swatch](const QColor &chosen) {
            // The swatch takes the chosen colour first because storeEntry reads the colour back
            // from the button.
            swatch->setColor(chosen);
            storeEntry(QString());
        });
    // The spin box signals on every step or keystroke; the typing key merges these into one undo
    // step until editing finishes.
    connect(mOpacity, &QSpinBox::valueChanged, this,
            [this] { storeEntry(typingKey(QStringLiteral("entryopacity"))); });
    connect(mOpacity, &QSpinBox::editingFinished, this, &MapLegendPage::endTypingRun);
}

void MapLegendPage::fillElement(const TcvMapLegendItem &legend)
{
    // Another legend starts on its first entry; the same legend keeps the shown one.
    if (legend.id != mShownLegend) {
        mShownLegend = legend.id;
        mEntryRow = 0;
    }
    const int count = legend.items.Count();
    // The remembered row is pulled into range: row 4 with 3 entries becomes 2, and an empty legend
    // gives -1.
    mEntryRow = count == 0 ? -1 : std::clamp(mEntryRow, 0, count - 1);
    {
        // Without the blocker, clearing and refilling the list would emit currentRowChanged for
        // each step.
        const QSignalBlocker blocker(mEntries);
        mEntries->clear();
        for (const auto &entry : legend.items)
            mEntries->addItem(entry->text);
        mEntries->setCurrentRow(mEntryRow);
    }
    showEntry(legend);
}

void MapLegendPage::selectEntry(int row)
{
    const TcvMapLegendItem *legend = element();
    // Rows outside the legend's entries, such as -1 from an emptied list, change nothing.
    if (!legend || row < 0 || row >= legend->items.Count())
        return;
    mEntryRow = row;
    refill();
}

void MapLegendPage::showEntry(const TcvMapLegendItem &legend)
{
    const int count = legend.items.Count();
    updateButtons(count);
    // Row -1 means the legend has no entries: the panel is disabled, the text cleared, and type 0
    // hides every symbol control.
    mEntryPanel->setEnabled(mEntryRow >= 0);
    if (mEntryRow < 0) {
        mText->clear();
        showSymbolControls(0);
        return;
    }
    const TcvMapLegendKeyItem &entry = *legend.items.Items(mEntryRow);
    // As on the other pages, an unchanged text keeps the cursor where the user is typing.
    if (mText->text() != entry.text)
        mText->setText(entry.text);
    if (entry.type >= lkText && entry.type <= lkLine)
        mTypes[entry.type - 1]->setChecked(true);
    {
        // The blocker keeps the filled value from reaching valueChanged and storing the entry
        // again.
        const QSignalBlocker blocker(mOpacity);
        mOpacity->setValue(opacityPercent(entry.opacity));
    }
    mBoxColor->setColor(toQColor(entry.fill));
    mLineColor->setColor(toQColor(entry.stroke));
    // The icon file is resolved against the page folder and the program folder, and drawn at the
    // legend's icon size.
    mIcon->setIcon(
        IconPreview::pageIconFile(document()->pageFolder(), context().programFolder(), entry.image),
        legend.icon.width, legend.icon.height);
    showSymbolControls(entry.type);
}

void MapLegendPage::showSymbolControls(int type)
{
    mIconLabel->setVisible(type == lkIcon);
    mIcon->setVisible(type == lkIcon);
    mIcon->setEnabled(type == lkIcon);
    mBoxColor->setVisible(type == lkRectangle);
    mBoxColor->setEnabled(type == lkRectangle);
    mLineColor->setVisible(type == lkLine);
    mLineColor->setEnabled(type == lkLine);
    const bool coloured = type == lkRectangle || type == lkLine;
    mColorLabel->setVisible(coloured);
    mOpacityLabel->setVisible(coloured);
    mOpacity->setVisible(coloured);
}

void MapLegendPage::updateButtons(int count)
{
    mAdd->setEnabled(element() != nullptr);
    mDelete->setEnabled(count > 0);
    // Up needs a row above and down a row below: with 3 entries, row 2 enables only up, and row -1
    // enables neither.
    mUp->setEnabled(mEntryRow > 0);
    mDown->setEnabled(mEntryRow >= 0 && mEntryRow < count - 1);
}

int MapLegendPage::checkedType() const
{
    // An entry whose type matches no button leaves none checked, and it is then stored as lkText.
    for (int i = 0; i < 4; ++i) {
        if (mTypes[i]->isChecked())
            return i + 1;
    }
    return lkText;
}

void MapLegendPage::storeEntry(const QString &key)
{
    const TcvMapLegendItem *legend = element();
    if (!legend || mEntryRow < 0 || mEntryRow >= legend->items.Count())
        return;
    const QString text = mText->text().trimmed();
    store(key, [&](TcvMapLegendItem &changed) {
        TcvMapLegendKeyItem &entry = *changed.items.Items(mEntryRow);
        entry.type = checkedType();
        entry.text = text;
        entry.fill = toTColor(mBoxColor->color());
        entry.stroke = toTColor(mLineColor->color());
        entry.opacity = mOpacity->value() / 100.0;
    });
    // The list row takes the trimmed text directly, so it matches the stored entry without
    // rebuilding the list.
    if (QListWidgetItem *row = mEntries->item(mEntryRow))
        row->setText(text);
}

void MapLegendPage::addEntry()
{
    const TcvMapLegendItem *legend = element();
    if (!legend)
        return;
    // The new entry's id is one past the highest id: ids 1 to 3 give id 4 and the text "Item 4".
    const int id = legend->items.maxId() + 1;
    store(QString(), [&](TcvMapLegendItem &changed) {
        TcvMapLegendKeyItem *entry = changed.items.GetOrAdd(id);
        entry->type = lkIcon;
        entry->text = tr("Item %1").arg(id);
    });
    // The remembered row moves to the new last entry so the refill selects it.
    mEntryRow = legend->items.Count() - 1; // the list now ends with it
    refill();
}

void MapLegendPage::deleteEntry()
{
    const TcvMapLegendItem *legend = element();
    if (!legend || mEntryRow < 0 || mEntryRow >= legend->items.Count())
        return;
    const int row = mEntryRow;
    // Deleting leaves a gap in the ids; renumbering closes it so ids keep matching list order.
    store(QString(), [&](TcvMapLegendItem &changed) {
        changed.items.Delete(row);
        renumber(changed.items);
    });
    refill(); // the entry now at the same place, or the last
}

void MapLegendPage::moveEntry(int step)
{
    const TcvMapLegendItem *legend = element();
    const int other = mEntryRow + step;
    // A step of -1 moves the entry up and +1 down; a move past either end does nothing.
    if (!legend || mEntryRow < 0 || other < 0 || other >= legend->items.Count())
        return;
    const int row = mEntryRow;
    store(QString(), [&](TcvMapLegendItem &changed) {
        exchange(*changed.items.Items(row), *changed.items.Items(other));
    });
    // The selection follows the moved entry to its new row.
    mEntryRow = other;
    refill();
}

void MapLegendPage::chooseIcon()
{
    const TcvMapLegendItem *legend = element();
    // An icon can be chosen only while the icon type is checked for a shown entry.
    if (!legend || mEntryRow < 0 || checkedType() != lkIcon)
        return;
    // The dialog answers later, so the legend id and row are kept for the answer to check that the
    // same legend is still shown and the row still exists.
    const int legendId = legend->id;
    const int row = mEntryRow;
    TfrmMarkerIcon::open(context(), this, [this, legendId, row](const QString &path) {
        // The chosen path becomes the template's new marker icon even when the entry can no longer
        // be changed.
        context().elementTemplates.newMarkerIcon = path;
        const TcvMapLegendItem *shown = element();
        if (!shown || shown->id != legendId || row >= shown->items.Count())
            return;
        store(QString(),
              [&](TcvMapLegendItem &changed) { changed.items.Items(row)->image = path; });
        refill();
    });
}
