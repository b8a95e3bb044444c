// SPDX-License-Identifier: GPL-3.0-or-later
#include "panzoompanel.h"

#include "commandbutton.h"
#include "panzoomdialog.h"

#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The levels that restoreMaxZoom() and restoreMinZoom() write back.
constexpr int kDefaultMaxZoom = 20;
constexpr int kDefaultMinZoom = 1;

// A ribbon group: its controls above, its name below.
QWidget *ribbonGroup(QWidget *parent, const QString &name, const QString &caption,
                     QLayout *controls)
{
    // The group widget owns the column layout; the stretch between the controls and the caption
    // keeps the caption at the bottom.
    auto *group = new QWidget(parent);
    group->setObjectName(name);
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(6, 0, 6, 0);
    column->setSpacing(2);
    column->addLayout(controls);
    column->addStretch();
    auto *label = new QLabel(caption, group);
    label->setAlignment(Qt::AlignHCenter);
    label->setEnabled(false); // greyed, as a group caption
    column->addWidget(label);
    return group;
}

// Compares only the three control colours; applyZoomSetting() uses it to decide whether the
// colours need their own undo child.
bool sameStyle(const TcvZoomSettingStyle &a, const TcvZoomSettingStyle &b)
{
    return a.backgroundColor == b.backgroundColor && a.borderColor == b.borderColor &&
           a.symbolColor == b.symbolColor;
}

} // namespace

// Builds the three groups from left to right. fill() comes last because makeSettingGroup() is what
// fills mSwitches.
PanZoomPanel::PanZoomPanel(const ActionLookup &action, QWidget *parent) : MapSettingsWidget(parent)
{
    setObjectName(QStringLiteral("pnlRPanAndZoom"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(makeDefaultViewGroup(action));
    row->addWidget(makeRestrictionGroup(action));
    row->addWidget(makeSettingGroup(action));

    // Only these four actions get handlers here; the three Set actions get buttons in this panel
    // but no connection.
    connect(action(ActionId::EditPanAndZoom), &QAction::triggered, this,
            &PanZoomPanel::editPanAndZoom);
    connect(action(ActionId::EditZoomRestoreDefault), &QAction::triggered, this,
            &PanZoomPanel::restoreDefaultView);
    connect(action(ActionId::EditZoomRestoreMax), &QAction::triggered, this,
            &PanZoomPanel::restoreMaxZoom);
    connect(action(ActionId::EditZoomRestoreMin), &QAction::triggered, this,
            &PanZoomPanel::restoreMinZoom);
    fill();
}

QWidget *PanZoomPanel::makeDefaultViewGroup(const ActionLookup &action)
{
    auto *buttons = new QHBoxLayout;
    auto *group = ribbonGroup(this, QStringLiteral("pnlRDefaultView"), tr("Default View"), buttons);
    // The buttons run the window's actions, so a button and the menu entry run the same command.
    buttons->addWidget(commandButton(group, QStringLiteral("bbRSetMapView"),
                                     action(ActionId::EditZoomSetDefault), tr("Set"),
                                     tr("Set Default View")));
    buttons->addWidget(commandButton(group, QStringLiteral("bbRRestoreMapView"),
                                     action(ActionId::EditZoomRestoreDefault), tr("Reset"),
                                     tr("Reset Default View")));
    return group;
}

QWidget *PanZoomPanel::makeRestrictionGroup(const ActionLookup &action)
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    auto *group =
        ribbonGroup(this, QStringLiteral("pnlRZoomRestriction"), tr("Zoom Restriction"), grid);
    // One row per zoom limit: the caption in column 0, Set in column 1 and Reset in column 2.
    const struct
    {
        QString caption;
        const char *setName;
        ActionId setAction;
        const char *resetName;
        ActionId resetAction;
        QString setHint, resetHint;
    } rows[] = {
        {tr("Max Zoom "), "bbRSetMaxZoom", ActionId::EditZoomSetMax, "bbRRestoreMaxZoom",
         ActionId::EditZoomRestoreMax, tr("Set Max Zoom Level"), tr("Reset Max Zoom Level")},
        {tr("Min Zoom"), "bbRSetMinZoom", ActionId::EditZoomSetMin, "bbRRestoreMinZoom",
         ActionId::EditZoomRestoreMin, tr("Set Min Zoom Level"), tr("Reset Min Zoom Level")},
    };
    int line = 0;
    for (const auto &entry : rows) {
        grid->addWidget(new QLabel(entry.caption, group), line, 0);
        grid->addWidget(commandButton(group, QLatin1String(entry.setName), action(entry.setAction),
                                      tr("Set"), entry.setHint),
                        line, 1);
        grid->addWidget(commandButton(group, QLatin1String(entry.resetName),
                                      action(entry.resetAction), tr("Reset"), entry.resetHint),
                        line, 2);
        ++line;
    }
    return group;
}

QWidget *PanZoomPanel::makeSettingGroup(const ActionLookup &action)
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    auto *group = ribbonGroup(this, QStringLiteral("pnlRZoomSetting"), tr("Zoom Setting"), grid);
    // The Style button spans both rows of column 0.
    grid->addWidget(commandButton(group, QStringLiteral("bbRZoomSetting"),
                                  action(ActionId::EditPanAndZoom), tr("Style"),
                                  tr("Pan and Zoom Settings...")),
                    0, 0, 2, 1);
    // Ties each check box to its bool member of TcvZoomSetting and to the SettingChange its undo
    // command carries.
    const struct
    {
        const char *name;
        QString caption;
        QString hint;
        bool TcvZoomSetting::*member;
        SettingChange change;
    } switches[] = {
        {"cbShowHomeButton", tr("Show Home Button"), QString(), &TcvZoomSetting::homeControl,
         SettingChange::ZoomHomeControl},
        {"cbShowZoomControl", tr("Show Zoom Control"), QString(), &TcvZoomSetting::zoomControl,
         SettingChange::ZoomZoomControl},
        {"cbZoomDraggable", tr("Map Draggable"), tr("Pan Map with Mouse Dragging"),
         &TcvZoomSetting::draggable, SettingChange::ZoomDraggable},
        {"cbZoomMouseWheel", tr("Enable ScrollWheel"), tr("Enable Map Zooming with Mouse Wheel"),
         &TcvZoomSetting::mouseWheel, SettingChange::ZoomMouseWheel},
    };
    int index = 0;
    for (const auto &entry : switches) {
        auto *box = new QCheckBox(entry.caption, group);
        box->setObjectName(QLatin1String(entry.name));
        box->setToolTip(entry.hint);
        // Two boxes per column to the right of Style: indexes 0 and 1 in column 1, rows 0 and 1;
        // indexes 2 and 3 in column 2.
        grid->addWidget(box, index % 2, 1 + index / 2);
        // The same entry goes into mSwitches, for fill() and applyZoomSetting(), and into the
        // handler by value.
        const ZoomSwitch zoomSwitch{box, entry.member, entry.change};
        mSwitches.append(zoomSwitch);
        // clicked is emitted for user clicks and not for setChecked(), and mFilling adds a guard
        // while fill() runs.
        connect(box, &QCheckBox::clicked, this, [this, zoomSwitch](bool checked) {
            if (!mFilling)
                storeSwitch(zoomSwitch, checked);
        });
        ++index;
    }
    return group;
}

QMenu *PanZoomPanel::makeMenu(const ActionLookup &action, QWidget *parent)
{
    // Order: the dialog's action, a separator, then Set and Reset for the default view, the max
    // zoom and the min zoom.
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pmPanAndZoom"));
    menu->addAction(action(ActionId::EditPanAndZoom));
    menu->addSeparator();
    for (ActionId name :
         {ActionId::EditZoomSetDefault, ActionId::EditZoomRestoreDefault, ActionId::EditZoomSetMax,
          ActionId::EditZoomRestoreMax, ActionId::EditZoomSetMin, ActionId::EditZoomRestoreMin})
        menu->addAction(action(name));
    return menu;
}

void PanZoomPanel::fill()
{
    // The rollback restores mFilling when fill() returns.
    QScopedValueRollback filling(mFilling, true);
    for (const ZoomSwitch &zoomSwitch : std::as_const(mSwitches)) {
        // Without a document every box is disabled and unchecked; with one, each shows its stored
        // switch.
        zoomSwitch.box->setEnabled(document() != nullptr);
        zoomSwitch.box->setChecked(document() &&
                                   document()->userMap().map.zoom_setting.*zoomSwitch.member);
    }
}

void PanZoomPanel::editPanAndZoom()
{
    if (!document())
        return;
    // The dialog edits a copy of the current zoom setting; only an accepted result is applied, and
    // Cancel changes nothing.
    TfrmPanAndZoom dialog(document()->userMap().map.zoom_setting, window());
    if (dialog.exec() == QDialog::Accepted)
        applyZoomSetting(dialog.zoomSetting());
}

void PanZoomPanel::applyZoomSetting(const TcvZoomSetting &result)
{
    if (!document())
        return;
    // A parent command that gathers one child per change, so undo and redo treat the dialog's
    // result as one step.
    auto *step = new QUndoCommand(tr("Pan and Zoom Settings"));
    const TcvZoomSetting &current = document()->userMap().map.zoom_setting;
    for (const ZoomSwitch &zoomSwitch : std::as_const(mSwitches))
        storeSwitch(zoomSwitch, result.*zoomSwitch.member, step);
    // Colours are changed only when they differ, and their change is sent as PageOnly.
    if (!sameStyle(current.style, result.style)) {
        new ChangeUserMapValue<TcvZoomSettingStyle>(
            document(), tr("Pan and Zoom Colors"), SettingChange::PageOnly,
            [](TcvUserMap &m) -> TcvZoomSettingStyle & { return m.map.zoom_setting.style; },
            result.style, step);
    }
    // When the dialog changed nothing, the empty step is deleted instead of pushed, so no empty
    // undo entry appears.
    if (step->childCount() == 0) {
        delete step;
        return;
    }
    // Pushing runs redo() on the parent, which by default runs each child's redo().
    document()->undoStack()->push(step);
}

// Pushes the switch as its own step, or adds it to parent; nothing when it is already so.
void PanZoomPanel::storeSwitch(const ZoomSwitch &zoomSwitch, bool value, QUndoCommand *parent)
{
    // Nothing happens without a document or when the map already holds value.
    if (!document() || document()->userMap().map.zoom_setting.*zoomSwitch.member == value)
        return;
    // The undo text is the check box's caption. The getter returns a reference to the same member
    // in whatever user map the command works on.
    auto *command = new ChangeUserMapValue<bool>(
        document(), zoomSwitch.box->text(), zoomSwitch.change,
        [member = zoomSwitch.member](TcvUserMap &m) -> bool & {
            return m.map.zoom_setting.*member;
        },
        value, parent);
    // A child stays owned by its parent and is pushed along with it; only a lone command is pushed
    // here.
    if (!parent)
        document()->undoStack()->push(command);
}

void PanZoomPanel::restoreDefaultView()
{
    if (!document())
        return;
    const TcvMap &map = document()->userMap().map;
    const TcvZoomSettingInit &init = map.zoom_setting.init;
    // Exact comparison: when the current view already equals the stored initial zoom, lat and lng,
    // no command is pushed.
    if (map.zoom == init.zoom && map.lat == init.lat && map.lng == init.lng)
        return;
    document()->undoStack()->push(new ChangeDefaultViewCommand(
        document(), tr("Restore To Map Default View"), {init.zoom, init.lat, init.lng}));
}

void PanZoomPanel::restoreMaxZoom()
{
    storeZoomLevel(tr("Restore To Default Max Zoom"), &TcvZoomSetting::maxzoomlevel,
                   kDefaultMaxZoom);
}

void PanZoomPanel::restoreMinZoom()
{
    storeZoomLevel(tr("Restore To Default Min Zoom"), &TcvZoomSetting::minzoomlevel,
                   kDefaultMinZoom);
}

void PanZoomPanel::storeZoomLevel(const QString &text, int TcvZoomSetting::*member, int level)
{
    if (!document() || document()->userMap().map.zoom_setting.*member == level)
        return;
    // Shared by both restores: with maxzoomlevel at 18, restoreMaxZoom() pushes a change to 20; at
    // 20 already, nothing is pushed.
    document()->undoStack()->push(new ChangeUserMapValue<int>(
        document(), text, SettingChange::PageOnly,
        [member](TcvUserMap &m) -> int & { return m.map.zoom_setting.*member; }, level));
}
