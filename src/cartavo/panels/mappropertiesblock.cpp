// SPDX-License-Identifier: GPL-3.0-or-later
#include "mappropertiesblock.h"

#include "commandbutton.h"

#include "context/icons.h"
#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// Describes one row of the Regions group; makeSwitchGroup turns each row into a Switch. The field
// accessor returns a reference into the user map, so fill reads the value through it and
// storeSwitch hands the same accessor to ChangeUserMapValue to write it.
struct SwitchRow
{
    const char *name; // the buttons are <name>On and <name>Off
    const char *caption;
    const char *hint;
    // Gives the document's bool behind the pair as a writable reference.
    bool &(*field)(TcvUserMap &);
    // True when the stored bool means the opposite of "On"; only the tooltip row sets it, because
    // the document keeps disableTooltip.
    bool inverted;
    // Heat map, bubble and pie switches send their whole object; tooltips and abbreviations
    // are only read when the page loads.
    SettingChange change;
    std::optional<ActionId> settingAction; // the settings dialog beside the switch
    // The data-grid command of the row; when present, a button for it goes in grid column 4.
    std::optional<ActionId> dataGridAction;
};

// The array order is the grid row and the index into mSwitches, which the click handlers capture,
// so both must stay in step. The array has seven rows; four have a data-grid command.
const SwitchRow kSwitches[] = {
    {"sbRegionFadeOut", "Fade Out Effect", "Enable Region Fade Out Effect",
     [](TcvUserMap &m) -> bool & { return m.map.fadeout.enable; }, false, SettingChange::FadeOut,
     std::nullopt, std::nullopt},
    {"sbRegionGroupHighlight", "Group Highlight", "Enable Region Group Highlight",
     [](TcvUserMap &m) -> bool & { return m.map.grouphighlight.enable; }, false,
     SettingChange::GroupHighlight, std::nullopt, std::nullopt},
    {"sbRegionHeatMap", "Heat Map", "Enable Region Heat Map",
     [](TcvUserMap &m) -> bool & { return m.map.heatmap.enable; }, false, SettingChange::HeatMap,
     ActionId::EditHeatMap, ActionId::EditRegionPropertiesInDataGrid},
    {"sbRegionsTooltip", "Tooltip", "Enable Regions Tooltip",
     [](TcvUserMap &m) -> bool & { return m.map.geometry_default.disableTooltip; }, true,
     SettingChange::PageOnly, std::nullopt, std::nullopt},
    {"sbRegionsAbbreviation", "Abbreviation", "Enable Regions Abbreviation",
     [](TcvUserMap &m) -> bool & { return m.map.geometry_default.geometryAbbreviation.enable; },
     false, SettingChange::PageOnly, std::nullopt, ActionId::EditRegionPropertiesInDataGrid},
    {"sbRegionBubbleMap", "Bubble Chart", "Enable Region Bubble Chart",
     [](TcvUserMap &m) -> bool & { return m.map.bubblemap.enable; }, false,
     SettingChange::BubbleMap, ActionId::EditBubbleMap, ActionId::EditRegionPropertiesInDataGrid},
    {"sbRegionPieChart", "Pie Chart", "Enable Region Pie Chart",
     [](TcvUserMap &m) -> bool & { return m.map.piechart.enable; }, false, SettingChange::PieChart,
     ActionId::EditPieChart, ActionId::EditPieChartDataInDataGrid},
};

// The data-grid buttons by switch; the names are the ones the data dialogs know them by.
const char *dataGridButtonName(const QString &switchName)
{
    // Only rows with a data-grid command reach this function, and of those only sbRegionPieChart
    // falls through to the last return.
    if (switchName == QLatin1String("sbRegionsAbbreviation"))
        return "sbRegionsAbbrEditDataGrid";
    if (switchName == QLatin1String("sbRegionHeatMap"))
        return "sbRegionHeatMapEditDataGrid";
    if (switchName == QLatin1String("sbRegionBubbleMap"))
        return "sbRegionBubbleChartEditDataGrid";
    return "sbPieChartEditDataGrid";
}

// Makes one checkable half of an On/Off pair; the QButtonGroup in makeSwitchGroup, not this
// function, keeps exactly one half down.
QToolButton *pairButton(QWidget *parent, const QString &name, const QString &text,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setMinimumWidth(36);
    // The chosen half of a pair stands out in the selection colour: a pressed-in grey
    // button reads too much like its neighbour.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { padding: 2px 6px; border: 1px solid palette(mid); border-radius: 3px;"
        " background: palette(button); }"
        "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text);"
        " border-color: palette(highlight); }"));
    return button;
}

// Makes the flat titled box that each of the four groups sits in.
QGroupBox *group(QWidget *parent, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setFlat(true);
    return box;
}

} // namespace

// Stacks the title, switch, style and reader groups top to bottom; the trailing stretch keeps them
// packed at the top.
MapPropertiesBlock::MapPropertiesBlock(const ActionLookup &action, QWidget *parent)
    : MapSettingsWidget(parent)
{
    setObjectName(QStringLiteral("pnlMapProperties"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(makeTitleGroup());
    layout->addWidget(makeSwitchGroup(action));
    layout->addWidget(makeStyleGroup(action));
    layout->addWidget(makeReadersGroup());
    layout->addStretch();
    // Any focus change in the application starts a new typing run, so the next title or
    // description edit gets a new merge key, for example maptitle#3 instead of maptitle#2.
    connect(qApp, &QApplication::focusChanged, this, [this] { ++mTypingRun; });
}

QWidget *MapPropertiesBlock::makeTitleGroup()
{
    QGroupBox *box = group(this, tr("Map Title"));
    mTitle = new QLineEdit(box);
    mTitle->setObjectName(QStringLiteral("edMapTitle"));
    mTitle->setAccessibleName(tr("Map Title"));
    auto *style = new QToolButton(box);
    style->setObjectName(QStringLiteral("sbMapTitleStyle"));
    style->setIcon(Icons::named(QStringLiteral("textstyle")));
    style->setToolTip(tr("Map Title Style"));
    style->setAutoRaise(true);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(mTitle, 1);
    row->addWidget(style);
    // textEdited fires only for user typing, not for setText in fill, so refilling pushes no
    // command through this path.
    connect(mTitle, &QLineEdit::textEdited, this, &MapPropertiesBlock::storeTitle);
    // Return also ends the run: text typed after Enter gets a new merge key and its own undo step.
    connect(mTitle, &QLineEdit::returnPressed, this, [this] { ++mTypingRun; });
    connect(style, &QToolButton::clicked, this, &MapPropertiesBlock::mapTitleStyleRequested);
    return box;
}

QWidget *MapPropertiesBlock::makeSwitchGroup(const ActionLookup &action)
{
    QGroupBox *box = group(this, tr("Regions"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(2);
    grid->setColumnStretch(0, 1);
    int row = 0;
    for (const SwitchRow &entry : kSwitches) {
        const QString name = QLatin1String(entry.name);
        const QString hint = QLatin1String(entry.hint);
        QString offHint = hint;
        // Builds the Off tooltip from the On one, for example "Enable Region Heat Map" becomes
        // "Disable Region Heat Map"; both double as undo texts in storeSwitch.
        offHint.replace(QLatin1String("Enable"), QLatin1String("Disable"));
        Switch pair;
        pair.on = pairButton(box, name + QLatin1String("On"), tr("On"), hint);
        pair.off = pairButton(box, name + QLatin1String("Off"), tr("Off"), offHint);
        pair.field = entry.field;
        pair.inverted = entry.inverted;
        pair.change = entry.change;
        pair.onHint = hint;
        pair.offHint = offHint;
        // Exactly one button of a pair is down.
        auto *buttons = new QButtonGroup(box);
        buttons->addButton(pair.on);
        buttons->addButton(pair.off);
        // Off starts checked so each pair shows a state before fill sets the real one.
        pair.off->setChecked(true);

        auto *caption = new QLabel(tr(entry.caption), box);
        // Points the caption at the On button so the label's buddy and accessibility go to the
        // pair.
        caption->setBuddy(pair.on);
        grid->addWidget(caption, row, 0);
        grid->addWidget(pair.on, row, 1);
        grid->addWidget(pair.off, row, 2);
        // Column 3 holds either the row's settings command or, for the abbreviation row alone, a
        // style button that only emits abbreviationStyleRequested.
        if (entry.settingAction) {
            QAction *command = action(*entry.settingAction);
            grid->addWidget(commandButton(box, name + QLatin1String("Setting"), command,
                                          command->icon(), command->text()),
                            row, 3);
        } else if (name == QLatin1String("sbRegionsAbbreviation")) {
            auto *style = new QToolButton(box);
            style->setObjectName(QStringLiteral("sbRegionsAbbreviationStyle"));
            style->setIcon(Icons::named(QStringLiteral("textstyle")));
            style->setToolTip(tr("Regions Abbreviation Style"));
            style->setAutoRaise(true);
            connect(style, &QToolButton::clicked, this,
                    &MapPropertiesBlock::abbreviationStyleRequested);
            grid->addWidget(style, row, 3);
        }
        if (entry.dataGridAction) {
            QAction *command = action(*entry.dataGridAction);
            grid->addWidget(commandButton(box, QLatin1String(dataGridButtonName(name)), command,
                                          Icons::named(QStringLiteral("datagrid")),
                                          command->text()),
                            row, 4);
        }
        // The pair is appended before its handlers are connected. The handlers look it up by index
        // when clicked and do not hold a reference, because later appends can move the list's
        // elements.
        mSwitches.append(pair);
        const int index = row;
        for (QToolButton *button : {pair.on, pair.off}) {
            connect(button, &QToolButton::clicked, this, [this, index] {
                const Switch &clicked = mSwitches[index];
                // Both buttons report the On button's state. By the time clicked is emitted, the
                // button group has already moved the check, so clicking Off stores false.
                storeSwitch(clicked, clicked.on->isChecked());
            });
        }
        ++row;
    }
    return box;
}

QWidget *MapPropertiesBlock::makeStyleGroup(const ActionLookup &action)
{
    QGroupBox *box = group(this, tr("Map"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    // These buttons take their text, icon and enabled state from the window's actions via
    // setDefaultAction.
    const std::pair<const char *, ActionId> commands[] = {
        {"bbMapBackgroundStyle", ActionId::EditMapBackgroundStyle},
        {"bbMapInfoboxStyle", ActionId::EditMapInfoboxStyle},
        {"bbMapPanAndZoom", ActionId::EditPanAndZoom},
    };
    for (const auto &[name, command] : commands) {
        auto *button = new QToolButton(box);
        button->setObjectName(QLatin1String(name));
        button->setDefaultAction(action(command));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        column->addWidget(button);
    }
    // Shows the publish size as text only; fill writes it and the size command beside it changes
    // it.
    mPublishSize = new QLabel(box);
    mPublishSize->setObjectName(QStringLiteral("lbPublishSize"));
    auto *size = new QToolButton(box);
    size->setObjectName(QStringLiteral("bbMapPublishSize"));
    size->setDefaultAction(action(ActionId::EditPublishSize));
    size->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    size->setAutoRaise(true);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(size);
    sizeRow->addWidget(mPublishSize, 1);
    column->addLayout(sizeRow);
    return box;
}

QWidget *MapPropertiesBlock::makeReadersGroup()
{
    QGroupBox *box = group(this, tr("Screen Readers"));
    auto *label = new QLabel(tr("Description for screen readers:"), box);
    mDescription = new QPlainTextEdit(box);
    mDescription->setObjectName(QStringLiteral("edReaderDescription"));
    mDescription->setAccessibleName(tr("Description for screen readers"));
    mDescription->setPlaceholderText(tr("Read before the description the map makes of itself"));
    // Tab moves focus out of the field instead of inserting a tab character.
    mDescription->setTabChangesFocus(true);
    // Fixes the field at four lines plus 12 pixels of frame; with a 16-pixel line spacing that is
    // 76 pixels.
    mDescription->setFixedHeight(mDescription->fontMetrics().lineSpacing() * 4 + 12);
    label->setBuddy(mDescription);
    mDataTable = new QCheckBox(tr("Show data table"), box);
    mDataTable->setObjectName(QStringLiteral("cbDataTable"));
    mDataTable->setToolTip(
        tr("A \"Show data table\" button under the published map opens a table of its values"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(mDescription);
    column->addWidget(mDataTable);
    // textChanged also fires for setPlainText in fill; the mFilling check in storeDescription
    // keeps that from pushing a command.
    connect(mDescription, &QPlainTextEdit::textChanged, this,
            &MapPropertiesBlock::storeDescription);
    // clicked fires only for user clicks, not for setChecked in fill.
    connect(mDataTable, &QCheckBox::clicked, this, &MapPropertiesBlock::storeDataTable);
    return box;
}

void MapPropertiesBlock::fill()
{
    // Holds mFilling true for the whole call and restores it on every return, so store slots
    // triggered by the setters below do nothing.
    QScopedValueRollback filling(mFilling, true);
    // Without a document, the text fields are cleared and the data table box is checked; the
    // switches keep whatever they last showed.
    if (!document()) {
        mTitle->clear();
        mPublishSize->clear();
        mDescription->clear();
        mDataTable->setChecked(true);
        return;
    }
    TcvUserMap &map = document()->userMap();
    // Compares before setting so a user typing in the title does not have the cursor moved when
    // their own edit comes back through settingChanged.
    if (mTitle->text() != map.map.maptitle.text)
        mTitle->setText(map.map.maptitle.text);
    for (const Switch &pair : std::as_const(mSwitches)) {
        // On is the stored bool XOR inverted: for the tooltip row, disableTooltip false shows On.
        const bool on = pair.field(map) != pair.inverted;
        (on ? pair.on : pair.off)->setChecked(true);
    }
    // Reads, for example, "800 x 600 pixels".
    mPublishSize->setText(tr("%1 x %2 pixels").arg(map.div.style.width).arg(map.div.style.height));
    // Setting the same text again would move the cursor of a user typing there.
    if (mDescription->toPlainText() != map.accessibility.description)
        mDescription->setPlainText(map.accessibility.description);
    mDataTable->setChecked(map.accessibility.datatable);
}

void MapPropertiesBlock::storeTitle()
{
    // Skips edits that leave the title unchanged, so no empty undo step is pushed.
    if (mFilling || !document() || document()->userMap().map.maptitle.text == mTitle->text())
        return;
    auto *command = new ChangeUserMapValue<QString>(
        document(), tr("Change Title"), SettingChange::MapTitle,
        [](TcvUserMap &m) -> QString & { return m.map.maptitle.text; }, mTitle->text());
    // Every edit in one typing run carries the same key, for example maptitle#5; a focus change or
    // Return moves on to maptitle#6.
    command->setMergeKey(QStringLiteral("maptitle#%1").arg(mTypingRun));
    document()->undoStack()->push(command);
}

void MapPropertiesBlock::storeSwitch(const Switch &pair, bool on)
{
    if (mFilling || !document())
        return;
    // Converts the pressed button into the stored value. Clicking the half that is already down
    // finds the field equal and pushes nothing.
    const bool value = on != pair.inverted;
    if (pair.field(document()->userMap()) == value)
        return;
    // The pair's tooltip of the chosen side becomes the undo text.
    document()->undoStack()->push(new ChangeUserMapValue<bool>(
        document(), on ? pair.onHint : pair.offHint, pair.change, pair.field, value));
}

void MapPropertiesBlock::storeDescription()
{
    if (mFilling || !document())
        return;
    const QString text = mDescription->toPlainText();
    if (document()->userMap().accessibility.description == text)
        return;
    auto *command = new ChangeUserMapValue<QString>(
        document(), tr("Description for screen readers"), SettingChange::Accessibility,
        [](TcvUserMap &m) -> QString & { return m.accessibility.description; }, text);
    // Uses the same run counter as the title, under its own readers# prefix, so the two fields
    // never share a key.
    command->setMergeKey(QStringLiteral("readers#%1").arg(mTypingRun));
    document()->undoStack()->push(command);
}

void MapPropertiesBlock::storeDataTable(bool shown)
{
    if (mFilling || !document() || document()->userMap().accessibility.datatable == shown)
        return;
    // The undo text names the direction of the change, show or hide.
    document()->undoStack()->push(new ChangeUserMapValue<bool>(
        document(), shown ? tr("Show Data Table") : tr("Hide Data Table"),
        SettingChange::Accessibility,
        [](TcvUserMap &m) -> bool & { return m.accessibility.datatable; }, shown));
}
